// How the tools reach a person on Windows: in the language of the user's
// interface, and in an encoding that shows right wherever the text goes.
#ifndef NIREVO_TOOLS_COMMON_CONSOLE_TEXT_H_
#define NIREVO_TOOLS_COMMON_CONSOLE_TEXT_H_

#include <windows.h>

#include <string>
#include <string_view>

#include "language.h"

namespace nirevo::tools {

// Japanese where the user's interface language is (GetUserDefaultUILanguage).
Language UserLanguage();

// Writes UTF-8 `text` to the standard handle `which` (STD_OUTPUT_HANDLE or
// STD_ERROR_HANDLE): to a console as UTF-16 (WriteConsoleW), which shows
// right whatever the console's code page is; to a pipe or a file as the
// UTF-8 bytes themselves, so that a script reads one encoding everywhere.
// Answers false when nothing could be written.
bool WriteText(DWORD which, std::string_view text);

// `text` in the system's ANSI code page (a window title, a path) as UTF-8.
std::string SystemTextToUtf8(std::string_view text);
// `text` in `code_page` as UTF-8.
std::string TextToUtf8(UINT code_page, std::string_view text);

// Whether the standard handle `which` is a console.
bool IsConsole(DWORD which);

}  // namespace nirevo::tools

#endif  // NIREVO_TOOLS_COMMON_CONSOLE_TEXT_H_
