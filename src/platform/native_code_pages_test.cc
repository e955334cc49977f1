// The conversions that the simulated desktop makes in Windows' place, held
// against what Windows answers: a mistake here would hide one in the module.
#include "platform/native_code_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"

namespace nirevo::platform::native {
namespace {

using namespace std::string_literals;

std::u16string ToWide(std::uint32_t code_page, const std::string& text) {
  std::u16string wide(text.size(), u'\0');
  const int units = MultiByteToWideChar(code_page, text.data(), static_cast<int>(text.size()),
                                        wide.data(), static_cast<int>(wide.size()));
  wide.resize(static_cast<std::size_t>(units > 0 ? units : 0));
  return wide;
}

std::string FromWide(std::uint32_t code_page, const std::u16string& wide) {
  std::string text(wide.size() * 4, '\0');
  const int bytes = WideCharToMultiByte(code_page, wide.data(), static_cast<int>(wide.size()),
                                        text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(bytes > 0 ? bytes : 0));
  return text;
}

struct Conversion {
  std::uint32_t code_page;
  std::string bytes;
  std::u16string wide;
};

TEST(NativeCodePagesTest, ConvertAsWindowsDoes) {
  // Both ways.
  const std::vector<Conversion> round_trips = {
      {kCodePageShiftJis, "\x83\x76\x83\x8c\x83\x43", u"プレイ"},
      {kCodePageShiftJis, "\x83\x5c\x95\x5c", u"ソ表"},   // 0x5C second bytes
      {kCodePageShiftJis, "\\~", u"\\~"},
      {kCodePageShiftJis, "\x81\x60\xb1", u"～ｱ"},  // full-width tilde, half-width katakana
      {kCodePageWestern, "Caf\xe9 \x96 \x80", u"Café – €"},
      {kCodePageUtf8, "\xe6\x9b\xb2\xf0\x9f\x8e\xb5", u"曲\U0001F3B5"},
  };
  for (const Conversion& c : round_trips) {
    EXPECT_EQ(ToWide(c.code_page, c.bytes), c.wide) << c.code_page << " " << c.bytes;
    EXPECT_EQ(FromWide(c.code_page, c.wide), c.bytes) << c.code_page << " " << c.bytes;
  }
  // One way: Windows' best fit, its default character, U+FFFD for bytes
  // that are no character.
  const std::vector<Conversion> to_bytes = {
      {kCodePageShiftJis, "\\", u"¥"},  // the yen sign is Shift_JIS's 0x5C
      {kCodePageShiftJis, "e?", u"é〜"},
      {kCodePageShiftJis, "??", u"\U0001F3B5"},
      {kCodePageWestern, "e?", u"ě曲"},
      {kCodePageUtf8, "\xef\xbf\xbd", u"\xd800"},  // a lone surrogate
  };
  for (const Conversion& c : to_bytes) {
    EXPECT_EQ(FromWide(c.code_page, c.wide), c.bytes) << c.code_page << " " << c.bytes;
  }
  const std::vector<Conversion> to_wide = {
      {kCodePageUtf8, "a\xff\xc3", u"a\xfffd\xfffd"},
      {kCodePageUtf8, "\xed\xa0\x80", u"\xfffd\xfffd\xfffd"},  // an encoded surrogate
  };
  for (const Conversion& c : to_wide) {
    EXPECT_EQ(ToWide(c.code_page, c.bytes), c.wide) << c.code_page << " " << c.bytes;
  }
}

TEST(NativeCodePagesTest, LeadBytesAreWindowsOwn) {
  for (unsigned char lead : {0x81, 0x9f, 0xe0, 0xfc}) {
    EXPECT_TRUE(IsDBCSLeadByteEx(kCodePageShiftJis, lead)) << int{lead};
  }
  for (unsigned char other : {0x00, 0x5c, 0x7f, 0x80, 0xa0, 0xb1, 0xdf, 0xfd}) {
    EXPECT_FALSE(IsDBCSLeadByteEx(kCodePageShiftJis, other)) << int{other};
  }
  for (unsigned char byte : {0x81, 0xe9, 0x5c}) {
    EXPECT_FALSE(IsDBCSLeadByteEx(kCodePageWestern, byte)) << int{byte};
    EXPECT_FALSE(IsDBCSLeadByteEx(kCodePageUtf8, byte)) << int{byte};
  }
}

TEST(NativeCodePagesTest, AnswerTheSizeOrNothingWhenTheResultDoesNotFit) {
  char16_t wide[2];
  EXPECT_EQ(MultiByteToWideChar(kCodePageShiftJis, "abc", 3, wide, 0), 3);  // the size
  EXPECT_EQ(MultiByteToWideChar(kCodePageShiftJis, "abc", 3, wide, 2), 0);  // no room
  char text[2];
  EXPECT_EQ(WideCharToMultiByte(kCodePageShiftJis, u"曲", 1, text, 1), 0);
  EXPECT_EQ(WideCharToMultiByte(kCodePageShiftJis, u"曲", 1, text, 2), 2);
  EXPECT_EQ(MultiByteToWideChar(1, "a", 1, wide, 2), 0);  // a code page without a table
}

}  // namespace
}  // namespace nirevo::platform::native
