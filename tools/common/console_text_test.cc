// The tools' console text as the Windows builds make it, against stand-ins
// of the Win32 functions that note their arguments (src/testing/win32_api/):
// which handle gets what, in which code page, which only Windows itself, or
// Wine in the end-to-end lines, would otherwise read.
#include "console_text.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "win32_calls.h"

namespace nirevo::tools {
namespace {

using test::win32::Call;
using test::win32::Calls;
using test::win32::NextAnswers;

class ConsoleTextTest : public ::testing::Test {
 protected:
  ConsoleTextTest() {
    test::win32::Forget();
    NextAnswers() = {};
  }
  // The calls to `function`, and each one's argument `index`.
  static std::vector<std::uintptr_t> Arguments(const std::string& function, std::size_t index) {
    std::vector<std::uintptr_t> arguments;
    for (const Call& call : Calls()) {
      if (call.function == function) arguments.push_back(call.arguments.at(index));
    }
    return arguments;
  }
  const std::uintptr_t handle = reinterpret_cast<std::uintptr_t>(NextAnswers().std_handle);
};

// To a console the text goes as UTF-16 read from UTF-8, whatever the
// console's code page; never as bytes, which the console would read in its
// own code page (932 on a Japanese system).
TEST_F(ConsoleTextTest, AConsoleGetsTheTextAsUtf16ReadFromUtf8) {
  NextAnswers().console = true;
  const std::string text = "曲名：\\(^o^)/\n";
  ASSERT_TRUE(WriteText(STD_ERROR_HANDLE, text));
  EXPECT_EQ(Calls().front(), (Call{"GetStdHandle", {static_cast<DWORD>(-12)}}));
  EXPECT_EQ(Arguments("MultiByteToWideChar", 0), (std::vector<std::uintptr_t>{65001, 65001}));
  EXPECT_EQ(Arguments("MultiByteToWideChar", 1), (std::vector<std::uintptr_t>{0, 0}));
  EXPECT_EQ(Arguments("MultiByteToWideChar", 3),
            (std::vector<std::uintptr_t>{text.size(), text.size()}));
  EXPECT_EQ(Arguments("WriteConsoleW", 0), std::vector<std::uintptr_t>{handle});
  EXPECT_TRUE(Arguments("WriteFile", 0).empty());
}

// To a pipe or a file the text goes as its UTF-8 bytes, all of them however
// few each write takes, so that a script reads one encoding everywhere.
TEST_F(ConsoleTextTest, APipeGetsEveryUtf8ByteUnchanged) {
  const std::string text = std::string(70000, 'a') + "曲名\n";
  for (const std::uint32_t most : {0xFFFFFFFFu, 4096u, 1u}) {
    test::win32::Forget();
    NextAnswers().most_written = most;
    const std::string short_text = most == 1 ? "曲名\n" : text;
    ASSERT_TRUE(WriteText(STD_OUTPUT_HANDLE, short_text)) << most;
    EXPECT_EQ(test::win32::Written(), short_text) << most;
    EXPECT_EQ(Arguments("GetStdHandle", 0), std::vector<std::uintptr_t>{static_cast<DWORD>(-11)});
    EXPECT_TRUE(Arguments("MultiByteToWideChar", 0).empty());
    EXPECT_TRUE(Arguments("WriteConsoleW", 0).empty());
  }
  // A write that takes nothing, or a handle that is none, is said.
  NextAnswers().most_written = 0;
  EXPECT_FALSE(WriteText(STD_OUTPUT_HANDLE, "a"));
  NextAnswers().std_handle = INVALID_HANDLE_VALUE;
  EXPECT_FALSE(WriteText(STD_OUTPUT_HANDLE, "a"));
  NextAnswers().std_handle = nullptr;
  EXPECT_FALSE(WriteText(STD_OUTPUT_HANDLE, "a"));
}

// The system's texts are read in its ANSI code page, a code page's in that
// one, and both written out as UTF-8.
TEST_F(ConsoleTextTest, ReadsEachTextInItsOwnCodePage) {
  SystemTextToUtf8("\x8b\xc8");
  TextToUtf8(932, "\x8b\xc8");
  EXPECT_EQ(Arguments("MultiByteToWideChar", 0), (std::vector<std::uintptr_t>{0, 0, 932, 932}));
  EXPECT_EQ(Arguments("WideCharToMultiByte", 0),
            (std::vector<std::uintptr_t>{65001, 65001, 65001, 65001}));
}

TEST_F(ConsoleTextTest, SpeaksTheLanguageOfTheUsersInterface) {
  NextAnswers().ui_language = 0x0411;  // Japanese (Japan)
  EXPECT_EQ(UserLanguage(), Language::kJapanese);
  NextAnswers().ui_language = 0x0409;  // English (United States)
  EXPECT_EQ(UserLanguage(), Language::kEnglish);
}

}  // namespace
}  // namespace nirevo::tools
