// saori-call: a SAORI/1.0 host on the command line. It loads a module DLL,
// calls its load with the DLL's directory, sends one request, prints the
// response and calls unload.
//
//   saori-call [options] MODULE.dll [ARGUMENT0 [ARGUMENT1 ...]]
//
//   --security LEVEL  the SecurityLevel header (default Local; "" leaves it out)
//   --utf8            ask for the answer in UTF-8 ("Charset: UTF-8"; the
//                     arguments, given in the system's code page, are sent
//                     in UTF-8 too)
//   --raw FILE        send FILE's bytes as the request ("-" reads standard input)
//   --version         send "GET Version SAORI/1.0" instead of EXECUTE
//   --echo            print the request before the response
//   --quiet           print nothing; only the exit status tells
//   --lang ja|en      the language of its own messages (by default the
//                     user's interface language: Japanese, or English)
//
// Exit status: 0 for a 2xx response, 1 for any other response, 2 when the
// module cannot be used or the command line is wrong. The response goes to
// standard output byte for byte, but to a console as the text its
// "Charset" names, which shows right whatever the console's code page; its
// own messages go to standard error, to a console the same way, elsewhere
// as UTF-8.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/console_text.h"
#include "common/language.h"
#include "saori_call_request.h"
#include "saori_call_text.h"
#include "saori_host.h"

namespace {

using nirevo::tools::Fill;
using nirevo::tools::Language;
namespace text = saori_call::text;

void Complain(const std::string& message) {
  nirevo::tools::WriteText(STD_ERROR_HANDLE, message);
}

int Usage(Language language) {
  Complain(text::kUsage.In(language));
  return 2;
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

bool ReadAll(std::FILE* file, std::string* text) {
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) != 0;) {
    text->append(buffer, got);
  }
  return std::ferror(file) == 0;
}

bool ReadAll(const std::string& name, std::string* text) {
  if (name == "-") {
    _setmode(_fileno(stdin), _O_BINARY);
    return ReadAll(stdin, text);
  }
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(name.c_str(), "rb"));
  return file != nullptr && ReadAll(file.get(), text);
}

// Shift_JIS text (code page 932) as UTF-8, for a console.
std::string ShiftJisToUtf8(std::string_view text) { return nirevo::tools::TextToUtf8(932, text); }

}  // namespace

int main(int argc, char** argv) {
  saori_call::RequestOptions options;
  std::string raw_file;
  bool quiet = false;
  bool echo = false;
  Language language = nirevo::tools::UserLanguage();
  int i = 1;
  for (; i < argc; ++i) {
    std::string option = argv[i];
    if (option == "--security" && i + 1 < argc) {
      options.security = argv[++i];
    } else if (option == "--raw" && i + 1 < argc) {
      raw_file = argv[++i];
    } else if (option == "--utf8") {
      options.utf8 = true;
    } else if (option == "--version") {
      options.version = true;
    } else if (option == "--echo") {
      echo = true;
    } else if (option == "--quiet") {
      quiet = true;
    } else if (option == "--lang" && i + 1 < argc && nirevo::tools::ParseLanguage(argv[i + 1])) {
      language = *nirevo::tools::ParseLanguage(argv[++i]);
    } else if (option.rfind("--", 0) == 0) {
      return Usage(language);
    } else {
      break;
    }
  }
  if (i >= argc) return Usage(language);
  const std::string module_path = argv[i++];
  std::vector<std::string> arguments(argv + i, argv + argc);

  std::string text;
  if (!raw_file.empty()) {
    if (!ReadAll(raw_file, &text)) {
      Complain(Fill(text::kCannotRead.In(language), {nirevo::tools::SystemTextToUtf8(raw_file)}));
      return 2;
    }
  } else {
    text = saori_call::RequestText(options, std::move(arguments), nirevo::tools::SystemTextToUtf8);
  }

  saori::Module module(module_path);
  if (!module.ok()) {
    Complain("saori-call: " +
             saori::LoadFailureText(module.failure(),
                                    nirevo::tools::SystemTextToUtf8(module.failed_path()),
                                    module.failed_code(), language) +
             "\n");
    return 2;
  }
  module.Load(module.directory());
  std::optional<std::string> response = module.Request(text);
  if (!response) {
    Complain(text::kNoBlock.In(language));
    return 2;
  }
  if (!quiet) {
    if (nirevo::tools::IsConsole(STD_OUTPUT_HANDLE)) {
      if (echo) nirevo::tools::WriteText(STD_OUTPUT_HANDLE, saori_call::AsUtf8(text, ShiftJisToUtf8));
      nirevo::tools::WriteText(STD_OUTPUT_HANDLE, saori_call::AsUtf8(*response, ShiftJisToUtf8));
    } else {
      _setmode(_fileno(stdout), _O_BINARY);
      if (echo) std::fwrite(text.data(), 1, text.size(), stdout);
      std::fwrite(response->data(), 1, response->size(), stdout);
      std::fflush(stdout);
    }
  }
  const int status = saori::StatusOf(*response);
  return status >= 200 && status < 300 ? 0 : 1;
}
