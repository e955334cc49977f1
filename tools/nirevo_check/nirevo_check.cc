// nirevo-check: tells why nirevo.dll does or does not find the player. It
// runs the module's own window search, with the same code and the same Win32
// calls, and prints one line for each top-level window whose title contains
// "Winamp": its handle, process id, title, the executable path the search saw
// (or why it saw none), the verdict of each test, and which window the module
// would use; then it asks that window its playback state, with the module's
// own bounded wait, and says whether the player answers. Exit status 0 when a
// window qualifies and answers, 1 otherwise, 2 for a wrong command line.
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

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "check_report.h"
#include "check_text.h"
#include "common/console_text.h"
#include "common/language.h"
#include "platform/platform.h"
#include "player/window_search.h"

namespace {

using nirevo::platform::Platform;
using nirevo::platform::WindowHandle;
using nirevo::tools::Fill;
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

std::string InspectionLine(Platform& platform, Language language) {
  std::uint32_t platform_id = 0;
  if (!platform.GetVersionExA(&platform_id)) return text::kInspectionNoVersion.In(language);
  if (platform_id == nirevo::platform::kPlatformWin32Nt) return text::kInspectionPsapi.In(language);
  if (platform_id == nirevo::platform::kPlatformWin32Windows) {
    return text::kInspectionToolhelp.In(language);
  }
  return Fill(text::kInspectionUnknown.In(language), {std::to_string(platform_id)});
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

  Platform& platform = Platform::Current();
  Say(Fill(text::kHeading.In(language), {std::to_string(sizeof(void*) * 8)}));
  Say(InspectionLine(platform, language));

  nirevo::check::Report report(platform, language, nirevo::tools::SystemTextToUtf8);
  const WindowHandle player =
      nirevo::player::FindPlayerWindow(platform, nirevo::player::kPlayerTitleText, &report);
  for (const std::string& line : report.lines()) Say(line);
  if (report.lines().empty()) Say(text::kNoWinampTitle.In(language));
  if (player == nullptr) {
    Say(text::kResultNone.In(language));
    return Finish(1, language);
  }
  Say(Fill(text::kResultWindow.In(language), {nirevo::check::HandleText(player)}));
  const nirevo::check::AnswerCheck answer =
      nirevo::check::AskThePlayer(platform, player, language);
  Say(answer.line);
  return Finish(answer.answered ? 0 : 1, language);
}
