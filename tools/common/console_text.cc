/*
 * Converts text between code pages by way of UTF-16 and writes it to the standard handles. Widen
 * and ToUtf8 are the two halves of each conversion, and both answer an empty string for input they
 * cannot convert. WriteText chooses its route by asking whether the handle is a console.
 */
#include "console_text.h"

#include <climits>

namespace nirevo::tools {
namespace {

// Windows' UTF-16 text, in whatever type the headers give its characters.
using WideText = std::basic_string<WCHAR>;
using WideView = std::basic_string_view<WCHAR>;

WideText Widen(UINT code_page, std::string_view text) {
  // The Win32 conversion takes its length as an int and treats a length of 0 as an error.
  if (text.empty() || text.size() > INT_MAX) return {};
  const int size = static_cast<int>(text.size());
  // The first call, without a buffer, only measures; the second fills. The length passed counts no
  // terminator, so the result holds none.
  const int wide = MultiByteToWideChar(code_page, 0, text.data(), size, nullptr, 0);
  if (wide <= 0) return {};
  WideText result(static_cast<std::size_t>(wide), WCHAR{});
  MultiByteToWideChar(code_page, 0, text.data(), size, result.data(), wide);
  return result;
}

std::string ToUtf8(WideView text) {
  if (text.empty() || text.size() > INT_MAX) return {};
  const int size = static_cast<int>(text.size());
  const int narrow = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr,
                                         nullptr);
  if (narrow <= 0) return {};
  std::string result(static_cast<std::size_t>(narrow), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, result.data(), narrow, nullptr, nullptr);
  return result;
}

}  // namespace

Language UserLanguage() { return LanguageOfLangId(GetUserDefaultUILanguage()); }

bool WriteText(DWORD which, std::string_view text) {
  const HANDLE handle = GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  DWORD mode = 0;
  // GetConsoleMode fails for a pipe or a file, which is what sends those to the byte loop below.
  if (GetConsoleMode(handle, &mode)) {
    const WideText wide = Widen(CP_UTF8, text);
    DWORD written = 0;
    return wide.size() == 0 ||
           WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  }
  // A write may take less than it was given, so only the bytes taken are dropped. 70,000 bytes go
  // as 65,536 and then 4,464 when each write takes its whole chunk.
  while (!text.empty()) {
    DWORD written = 0;
    const DWORD chunk = text.size() > 65536 ? 65536 : static_cast<DWORD>(text.size());
    // A write that succeeds but takes nothing would otherwise repeat forever.
    if (!WriteFile(handle, text.data(), chunk, &written, nullptr) || written == 0) return false;
    text.remove_prefix(written);
  }
  return true;
}

std::string SystemTextToUtf8(std::string_view text) { return ToUtf8(Widen(CP_ACP, text)); }

// The byte 0xE9 in code page 1252 becomes one UTF-16 unit, U+00E9, and then two UTF-8 bytes.
std::string TextToUtf8(UINT code_page, std::string_view text) {
  return ToUtf8(Widen(code_page, text));
}

bool IsConsole(DWORD which) {
  DWORD mode = 0;
  const HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

}  // namespace nirevo::tools
