// nirevo-check: tells why nirevo.dll does or does not find the player. It
// runs the module's own window search, with the same code and the same Win32
// calls, and prints a few lines for each top-level window whose title
// contains "Winamp": first the verdict with its handle and process id, then
// its title, the executable path the search saw (or why it saw none) and the
// answer of each test, one to a line, so that it reads in an 80-column
// console; then which window the module would use; then it asks that window
// its playback state, with the module's own bounded wait, and says whether
// the player answers. Exit status 0 when a window qualifies and answers, 1
// otherwise, 2 for a wrong command line.
//
//   nirevo-check.exe [--lang ja|en]
//
// It speaks Japanese where the user's interface language is Japanese and
// English elsewhere; --lang chooses. A console shows the text whatever its
// code page; written to a pipe or a file, the text is UTF-8.
//
// Started by a double-click, it has a console window of its own, which would
// close with the report: then it waits for Enter first.
#include <windows.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "check_report.h"
#include "check_text.h"
#include "common/console_text.h"
#include "common/language.h"
#include "platform/platform.h"

namespace {

using nirevo::platform::Platform;
using nirevo::tools::Language;
namespace text = nirevo::check::text;

void Say(const std::string& line) { nirevo::tools::WriteText(STD_OUTPUT_HANDLE, line + "\n"); }

// True when the console was made for this program alone (a double-click in
// Explorer) and reads from the keyboard, so that waiting for Enter can end.
bool OwnsItsConsole() {
  DWORD processes[2];
  DWORD mode = 0;
  return GetConsoleProcessList(processes, 2) == 1 &&
         GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

int Finish(int status, Language language) {
  if (OwnsItsConsole()) {
    Say(std::string("\n") + text::kPressEnter.In(language));
    std::getchar();
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  Language language = nirevo::tools::UserLanguage();
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    const auto chosen = i + 1 < argc && argument == "--lang"
                            ? nirevo::tools::ParseLanguage(argv[++i])
                            : std::nullopt;
    if (!chosen) {
      nirevo::tools::WriteText(STD_ERROR_HANDLE, std::string(text::kUsage.In(language)) + "\n");
      return 2;
    }
    language = *chosen;
  }

  const nirevo::check::WholeReport report = nirevo::check::CheckForThePlayer(
      Platform::Current(), language, nirevo::tools::SystemTextToUtf8,
      static_cast<int>(sizeof(void*) * 8));
  for (const std::string& line : report.lines) Say(line);
  return Finish(report.status, language);
}
