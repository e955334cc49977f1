/*
 * Checks the exact bytes of the requests built from options and arguments, and the UTF-8 text made
 * from answers in different character sets. FromCodePage does the conversions through the
 * platform's native functions, and its two wrappers fix the code page so that they fit the ToUtf8
 * function pointer. One stands for the system's code page, the other for Shift_JIS.
 */
#include "saori_call_request.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/native_code_pages.h"
#include "platform/platform.h"

namespace saori_call {
namespace {

// Windows' own conversion of a code page's text to UTF-8, as the tool's
// console makes it (through UTF-16).
std::string FromCodePage(std::uint32_t code_page, std::string_view text) {
  namespace native = nirevo::platform::native;
  // In the two code pages used here a byte gives at most one UTF-16 unit, so the text's size is
  // enough.
  std::u16string wide(text.size(), u'\0');
  const int units = native::MultiByteToWideChar(code_page, text.data(), static_cast<int>(text.size()),
                                                wide.data(), static_cast<int>(wide.size()));
  // A UTF-16 unit takes at most three bytes in UTF-8; a surrogate pair takes four for its two
  // units. "caf\xe9" has 4 units, gets room for 12 bytes and uses 5.
  std::string utf8(wide.size() * 3, '\0');
  const int bytes = native::WideCharToMultiByte(nirevo::platform::kCodePageUtf8, wide.data(), units,
                                                utf8.data(), static_cast<int>(utf8.size()));
  // A failed conversion returns 0 and so gives an empty string.
  utf8.resize(static_cast<std::size_t>(bytes > 0 ? bytes : 0));
  return utf8;
}
std::string FromShiftJis(std::string_view text) { return FromCodePage(932, text); }
// The system's code page of an English Windows.
std::string FromWestern(std::string_view text) { return FromCodePage(1252, text); }

TEST(SaoriCallRequestTest, AsksInTheCharacterSetItWasToldAndSendsItsArgumentsInIt) {
  struct Case {
    RequestOptions options;
    std::vector<std::string> arguments;
    std::string request;
  };
  // Options are listed as security, utf8, version; {} keeps the defaults. The fifth case has both
  // an argument and version set, and version wins.
  const std::vector<Case> cases = {
      {{}, {"gettitle", "2"},
       "EXECUTE SAORI/1.0\r\nCharset: Shift_JIS\r\nSender: saori-call\r\nSecurityLevel: Local\r\n"
       "Argument0: gettitle\r\nArgument1: 2\r\n\r\n"},
      // Arguments in the system's code page (here 1252's é), sent as UTF-8.
      {{"Local", true, false}, {"caf\xe9"},
       "EXECUTE SAORI/1.0\r\nCharset: UTF-8\r\nSender: saori-call\r\nSecurityLevel: Local\r\n"
       "Argument0: café\r\n\r\n"},
      // Without --utf8, as given.
      {{"Local", false, false}, {"caf\xe9"},
       "EXECUTE SAORI/1.0\r\nCharset: Shift_JIS\r\nSender: saori-call\r\nSecurityLevel: Local\r\n"
       "Argument0: caf\xe9\r\n\r\n"},
      {{"", false, false}, {"play"},
       "EXECUTE SAORI/1.0\r\nCharset: Shift_JIS\r\nSender: saori-call\r\nArgument0: play\r\n\r\n"},
      {{"External", true, true}, {"play"},
       "GET Version SAORI/1.0\r\nCharset: UTF-8\r\nSender: saori-call\r\nSecurityLevel: External\r\n\r\n"},
      {{}, {}, "GET Version SAORI/1.0\r\nCharset: Shift_JIS\r\nSender: saori-call\r\nSecurityLevel: Local\r\n\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RequestText(c.options, c.arguments, FromWestern), c.request);
  }
}

TEST(SaoriCallRequestTest, ShowsAnAnswerInTheSetItNames) {
  // The bytes 83 76, 83 8c and 83 43 are the three characters プレイ. The single byte 5c must stay a
  // backslash.
  const std::string sjis =
      "SAORI/1.0 200 OK\r\nCharset: Shift_JIS\r\nResult: \x83\x76\x83\x8c\x83\x43 \\\r\n\r\n";
  EXPECT_EQ(AsUtf8(sjis, FromShiftJis),
            "SAORI/1.0 200 OK\r\nCharset: Shift_JIS\r\nResult: プレイ \\\r\n\r\n");
  const std::string utf8 = "SAORI/1.0 200 OK\r\nCharset: UTF-8\r\nResult: 曲\r\n\r\n";
  // UTF-8 must come back unchanged: converting it again as Shift_JIS would garble 曲.
  EXPECT_EQ(AsUtf8(utf8, FromShiftJis), utf8);
  // No Charset, or another: read as Shift_JIS, as hosts read it.
  EXPECT_EQ(AsUtf8("SAORI/1.0 500 Internal Server Error\r\n\r\n", FromShiftJis),
            "SAORI/1.0 500 Internal Server Error\r\n\r\n");
  EXPECT_EQ(AsUtf8("SAORI/1.0 200 OK\r\nCharset: UTF-8X\r\nResult: \x83\x76\r\n\r\n", FromShiftJis),
            "SAORI/1.0 200 OK\r\nCharset: UTF-8X\r\nResult: プ\r\n\r\n");
}

}  // namespace
}  // namespace saori_call
