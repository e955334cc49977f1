// "gettitlevalue": the title in "Value0" as SakuraScript text, escaped in the
// answer's own character set, in "Value1" as it is, and every slot sent
// again when there is no title, so that a ghost never speaks an older one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/player_fixture.h"

namespace nirevo::player {
namespace {

using namespace std::string_literals;
using test::Answer;
using test::NoTitleToSpeak;

constexpr std::uint32_t kShiftJis = platform::kCodePageShiftJis;
constexpr std::uint32_t kWestern = platform::kCodePageWestern;

class SpeakableTitleTest : public test::PlayerFixture {
 protected:
  std::string Request(std::string_view charset, std::string_view argument1 = {}) {
    std::vector<std::pair<std::string, std::string>> headers = {
        {"Charset", std::string(charset)}, {"SecurityLevel", "Local"},
        {"Argument0", "gettitlevalue"}};
    if (!argument1.empty()) headers.emplace_back("Argument1", std::string(argument1));
    return host.Request(test::ExecuteText(headers));
  }
  static std::string Spoken(std::string_view charset, const std::string& number,
                            const std::string& spoken, const std::string& raw) {
    return Answer("200 OK", {{"Result", number}, {"Value0", spoken}, {"Value1", raw}}, charset);
  }
};

// A title, and what a ghost gets in each set: the text to speak and the
// title as it is.
struct SpokenCase {
  std::u16string title;
  std::string utf8_spoken, utf8_raw;
  std::string sjis_spoken, sjis_raw;
};

TEST_F(SpeakableTitleTest, ValueZeroIsTheTitleAsSakuraScriptText) {
  // ソ表能十: each has 0x5C as its second byte in Shift_JIS, left whole.
  const std::string kFourSjis = "\x83\x5c\x95\x5c\x94\x5c\x8f\x5c";
  const std::vector<SpokenCase> cases = {
      {u"\\(^o^)/", "\\\\(^o^)/", "\\(^o^)/", "\\\\(^o^)/", "\\(^o^)/"},
      {u"勇気100%", "勇気100\\%", "勇気100%", "\x97\x45\x8b\x43" "100\\%",
       "\x97\x45\x8b\x43" "100%"},
      {u"a\\\\b", "a\\\\\\\\b", "a\\\\b", "a\\\\\\\\b", "a\\\\b"},
      {u"\\-", "\\\\-", "\\-", "\\\\-", "\\-"},
      {u"\\![open,file,a]", "\\\\![open,file,a]", "\\![open,file,a]", "\\\\![open,file,a]",
       "\\![open,file,a]"},
      {u"ソ表能十", "ソ表能十", "ソ表能十", kFourSjis, kFourSjis},
      {u"ソ\\表%", "ソ\\\\表\\%", "ソ\\表%", "\x83\x5c\\\\\x95\x5c\\%", "\x83\x5c\\\x95\x5c%"},
      // Shift_JIS has no yen sign of its own: Windows writes it as 0x5C,
      // which the baseware reads as a backslash.
      {u"¥100", "¥100", "¥100", "\\\\100", "\\100"},
      {u"plain", "plain", "plain", "plain", "plain"},
  };
  std::vector<std::u16string> titles;
  for (const SpokenCase& c : cases) titles.push_back(c.title);
  player.SetPlaylist(player_process(), titles, kShiftJis);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const SpokenCase& c = cases[i];
    const std::string number = std::to_string(i + 1);
    EXPECT_EQ(Request("UTF-8", number), Spoken("UTF-8", number, c.utf8_spoken, c.utf8_raw))
        << c.utf8_raw;
    EXPECT_EQ(Request("Shift_JIS", number), Spoken("Shift_JIS", number, c.sjis_spoken, c.sjis_raw))
        << c.utf8_raw;
  }
  // Without a number: the current entry, numbered from 1.
  player.position = 0;
  EXPECT_EQ(Request("UTF-8"), Spoken("UTF-8", "1", cases[0].utf8_spoken, cases[0].utf8_raw));
}

TEST_F(SpeakableTitleTest, AnOlderPlayersTitleIsEscapedAfterItsConversion) {
  player.knows_wide_titles = false;
  struct Case {
    std::uint32_t system;
    std::string ansi;  // as the player holds it
    std::string utf8_spoken, utf8_raw;
    std::string sjis_spoken, sjis_raw;
  };
  const std::vector<Case> cases = {
      // Japanese Windows: the player's bytes, by character.
      {kShiftJis, "\x83\x5c\\%", "ソ\\\\\\%", "ソ\\%", "\x83\x5c\\\\\\%", "\x83\x5c\\%"},
      // Western Windows: 0xA5 is the yen sign, a backslash in Shift_JIS.
      {kWestern, "\\(^o^)/ 100% \xa5" "5 caf\xe9", "\\\\(^o^)/ 100\\% ¥5 café",
       "\\(^o^)/ 100% ¥5 café", "\\\\(^o^)/ 100\\% \\\\5 cafe", "\\(^o^)/ 100% \\5 cafe"},
  };
  for (const Case& c : cases) {
    desktop.ansi_code_page = c.system;
    player.SetPlaylist(player_process(), std::vector<std::string>{c.ansi});
    EXPECT_EQ(Request("UTF-8", "1"), Spoken("UTF-8", "1", c.utf8_spoken, c.utf8_raw)) << c.utf8_raw;
    EXPECT_EQ(Request("Shift_JIS", "1"), Spoken("Shift_JIS", "1", c.sjis_spoken, c.sjis_raw))
        << c.utf8_raw;
  }
}

TEST_F(SpeakableTitleTest, NoTitleToSpeakSendsEverySlotEmpty) {
  player.SetPlaylist(player_process(), {u"one", u"", u"three"}, kShiftJis);
  EXPECT_EQ(Request("UTF-8", "2"), NoTitleToSpeak("UTF-8"));  // an empty title
  EXPECT_EQ(Request("Shift_JIS", "4"), NoTitleToSpeak());       // past the playlist's end
  EXPECT_EQ(Request("Shift_JIS", "0"), NoTitleToSpeak());
  player.position = 7;
  EXPECT_EQ(Request("Shift_JIS"), NoTitleToSpeak());  // an empty playlist's position

  player.position = 0;
  player_process().refused_access = platform::kProcessVmRead;  // unreadable
  EXPECT_EQ(Request("Shift_JIS"), NoTitleToSpeak());
  player_process().refused_access = 0;

  // A player that stops answering at any of the messages, or closes.
  for (int answered = 0; answered < 2; ++answered) {
    player.hangs_after = answered;
    EXPECT_EQ(Request("UTF-8"), NoTitleToSpeak("UTF-8")) << "hung after " << answered;
    player.hangs_after.reset();
    player.closes_after = answered;
    EXPECT_EQ(Request("UTF-8"), NoTitleToSpeak("UTF-8")) << "closed after " << answered;
    player.closes_after.reset();
  }

  desktop.window(window).title = "Untitled - Notepad";  // no player at all
  EXPECT_EQ(Request("Shift_JIS"), NoTitleToSpeak());
  EXPECT_EQ(Request("Shift_JIS", "1"), NoTitleToSpeak());

  // A number that is no number is refused, player or not.
  EXPECT_EQ(Request("Shift_JIS", "abc"), Answer("400 Bad Request"));
  desktop.window(window).title = "1. Artist - Title - Winamp";
  for (const char* bad : {"abc", "1234567890", "+1", "1.5"}) {
    EXPECT_EQ(Request("Shift_JIS", bad), Answer("400 Bad Request")) << bad;
  }
  EXPECT_EQ(Request("Shift_JIS", "3"), Spoken("Shift_JIS", "3", "three", "three"));
}

}  // namespace
}  // namespace nirevo::player
