// Titles in the answer's character set: read in UTF-16 from a player that
// offers it, in the system's ANSI code page from an older one, and written
// as Windows converts them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/playlist_title.h"
#include "testing/player_fixture.h"

namespace nirevo::player {
namespace {

using namespace std::string_literals;
using test::Answer;
using test::Message;
using test::UserMessage;

constexpr std::uint32_t kShiftJis = platform::kCodePageShiftJis;
constexpr std::uint32_t kWestern = platform::kCodePageWestern;

// Titles that ghosts meet, in UTF-16 as Winamp 5 holds them.
const std::u16string kJapanese = u"交響曲第九番（Live）";
const std::u16string kAccented = u"Beyoncé – Halo";
const std::u16string kEmoji = u"\U0001F3B5 Song";
const std::u16string kTildes = u"A〜B～C";  // wave dash, then full-width tilde
const std::u16string kKorean = u"안녕";

// The same in UTF-8, and in Shift_JIS as Windows converts them: the best
// fit of a character the code page lacks (é as e), else '?', one per
// UTF-16 unit; the full-width tilde is Shift_JIS's 0x8160, the wave dash is
// not.
const std::string kJapaneseUtf8 = "交響曲第九番（Live）";
const std::string kJapaneseSjis = "\x8c\xf0\x8b\xbf\x8b\xc8\x91\xe6\x8b\xe3\x94\xd4\x81\x69Live\x81\x6a";

class TitleCharsetsTest : public test::PlayerFixture {
 protected:
  std::string Request(std::string_view charset, std::vector<std::pair<std::string, std::string>> arguments) {
    std::vector<std::pair<std::string, std::string>> headers = {{"Charset", std::string(charset)},
                                                                {"SecurityLevel", "Local"}};
    headers.insert(headers.end(), arguments.begin(), arguments.end());
    return host.Request(test::ExecuteText(headers));
  }
  std::string GetTitle(std::string_view charset, int position) {
    return Request(charset, {{"Argument0", "gettitle"}, {"Argument1", std::to_string(position)}});
  }
};

struct TitleCase {
  std::u16string title;
  std::string utf8;
  std::string shift_jis;
};

TEST_F(TitleCharsetsTest, UnicodeTitlesReachEitherCharset) {
  const std::vector<TitleCase> cases = {
      {kJapanese, kJapaneseUtf8, kJapaneseSjis},
      {kAccented, "Beyoncé – Halo", "Beyonce ? Halo"},
      {kEmoji, "\U0001F3B5 Song", "?? Song"},
      {kTildes, "A〜B～C", "A?B\x81\x60" "C"},
      {kKorean, "안녕", "??"},
      {u"plain", "plain", "plain"},
  };
  std::vector<std::u16string> titles;
  for (const TitleCase& c : cases) titles.push_back(c.title);
  // The system's own code page does not matter when the player gives UTF-16.
  for (std::uint32_t system : {kShiftJis, kWestern}) {
    desktop.ansi_code_page = system;
    player.SetPlaylist(player_process(), titles, system);
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const int position = static_cast<int>(i) + 1;
      EXPECT_EQ(GetTitle("UTF-8", position), Answer("200 OK", {{"Result", cases[i].utf8}}, "UTF-8"))
          << cases[i].utf8 << " on code page " << system;
      EXPECT_EQ(GetTitle("Shift_JIS", position), Answer("200 OK", {{"Result", cases[i].shift_jis}}))
          << cases[i].utf8 << " on code page " << system;
    }
  }
}

TEST_F(TitleCharsetsTest, TheCharsetHeaderChoosesTheAnswersSet) {
  player.SetPlaylist(player_process(), {kJapanese}, kShiftJis);
  const std::string utf8 = Answer("200 OK", {{"Result", kJapaneseUtf8}}, "UTF-8");
  const std::string sjis = Answer("200 OK", {{"Result", kJapaneseSjis}});
  // Any letter case of UTF-8; anything else, and no header at all, Shift_JIS.
  for (const char* charset : {"UTF-8", "utf-8", "Utf-8"}) {
    EXPECT_EQ(GetTitle(charset, 1), utf8) << charset;
  }
  for (const char* charset : {"Shift_JIS", "UTF8", "UTF-8 ", "", "EUC-JP"}) {
    EXPECT_EQ(GetTitle(charset, 1), sjis) << charset;
  }
  EXPECT_EQ(host.Execute("gettitle", "1"), sjis);
  // The first "Charset" counts, as for every header.
  EXPECT_EQ(host.Request(test::ExecuteText({{"Charset", "UTF-8"}, {"Charset", "Shift_JIS"},
                                            {"Argument0", "gettitle"}})),
            utf8);
  // Every answer names its set: a version query, 204 and 400 too.
  EXPECT_EQ(host.Request("GET Version SAORI/1.0\r\nCharset: UTF-8\r\n\r\n"),
            Answer("200 OK", {}, "UTF-8"));
  EXPECT_EQ(Request("utf-8", {{"Argument0", "play"}}), Answer("204 No Content", {}, "UTF-8"));
  EXPECT_EQ(Request("UTF-8", {{"Argument0", "nosuchword"}, {"Argument1", "1"}}),
            Answer("400 Bad Request", {}, "UTF-8"));
}

TEST_F(TitleCharsetsTest, AnOlderPlayerIsAskedForUnicodeOncePerRequest) {
  player.knows_wide_titles = false;
  player.SetPlaylist(player_process(), {kJapanese, u"Two", u"Three"}, kShiftJis);
  player.received.clear();
  EXPECT_EQ(host.Execute("getplaylist"),
            Answer("200 OK", {{"Result", "3"}, {"Value0", kJapaneseSjis}, {"Value1", "Two"},
                              {"Value2", "Three"}}));
  EXPECT_EQ(player.received, (std::vector<Message>{UserMessage(0, 124), UserMessage(0, 213),
                                                   UserMessage(0, 212), UserMessage(1, 212),
                                                   UserMessage(2, 212)}));

  // A Unicode player asks 213 alone, and an entry it has no address for is
  // not read as ANSI.
  player.knows_wide_titles = true;
  player.wide_title_address[1] = 0;
  player.received.clear();
  EXPECT_EQ(Request("UTF-8", {{"Argument0", "getplaylist"}}),
            Answer("200 OK", {{"Result", "3"}, {"Value0", kJapaneseUtf8}, {"Value2", "Three"}},
                   "UTF-8"));
  EXPECT_EQ(player.received, (std::vector<Message>{UserMessage(0, 124), UserMessage(0, 213),
                                                   UserMessage(1, 213), UserMessage(2, 213)}));
}

TEST_F(TitleCharsetsTest, AnOlderPlayersTitlesAreConvertedFromTheSystemsCodePage) {
  player.knows_wide_titles = false;
  struct Case {
    std::uint32_t system;
    std::string ansi;  // as the player holds it
    std::string utf8;
    std::string shift_jis;
  };
  const std::vector<Case> cases = {
      // Japanese Windows: Shift_JIS bytes pass unchanged, even ones that are
      // no character; the full-width tilde is U+FF5E in UTF-8.
      {kShiftJis, kJapaneseSjis, kJapaneseUtf8, kJapaneseSjis},
      {kShiftJis, "A\x81\x60" "B", "A～B", "A\x81\x60" "B"},
      {kShiftJis, "\xfd\xfe", "\uf8f1\uf8f2", "\xfd\xfe"},
      // Western Windows: its bytes are not Shift_JIS.
      {kWestern, "Caf\xe9s \x96 1", "Cafés – 1", "Cafes ? 1"},
  };
  for (const Case& c : cases) {
    desktop.ansi_code_page = c.system;
    player.SetPlaylist(player_process(), std::vector<std::string>{c.ansi});
    EXPECT_EQ(GetTitle("UTF-8", 1), Answer("200 OK", {{"Result", c.utf8}}, "UTF-8")) << c.utf8;
    EXPECT_EQ(GetTitle("Shift_JIS", 1), Answer("200 OK", {{"Result", c.shift_jis}})) << c.utf8;
  }
}

TEST_F(TitleCharsetsTest, AnAnsiReadThatCutsADoubleByteCharacterDropsItsHalf) {
  player.knows_wide_titles = false;
  // 'a' and then double-byte characters, past the 256 bytes read: the last
  // byte read is the first half of one.
  std::string title = "a";
  for (int i = 0; i < 150; ++i) title += "\x83\x76";
  player.SetPlaylist(player_process(), std::vector<std::string>{title});
  EXPECT_EQ(GetTitle("Shift_JIS", 1), Answer("200 OK", {{"Result", title.substr(0, 255)}}));
  std::string utf8 = "a";
  for (int i = 0; i < 127; ++i) utf8 += "プ";
  EXPECT_EQ(GetTitle("UTF-8", 1), Answer("200 OK", {{"Result", utf8}}, "UTF-8"));

  // On a single-byte code page every byte is a character: all 256 stay,
  // though 0xE9 would be a lead byte in Shift_JIS.
  desktop.ansi_code_page = kWestern;
  player.SetPlaylist(player_process(), std::vector<std::string>{"a" + std::string(299, '\xe9')});
  std::string accented = "a";
  for (int i = 0; i < 255; ++i) accented += "é";
  EXPECT_EQ(GetTitle("UTF-8", 1), Answer("200 OK", {{"Result", accented}}, "UTF-8"));
  EXPECT_EQ(GetTitle("Shift_JIS", 1), Answer("200 OK", {{"Result", "a" + std::string(255, 'e')}}));
}

TEST_F(TitleCharsetsTest, ALongUnicodeTitleIsReadWholeInSteps) {
  const std::u16string long_title = std::u16string(3000, u'あ') + u"end";
  std::string expected_utf8;
  for (int i = 0; i < 3000; ++i) expected_utf8 += "あ";
  player.SetPlaylist(player_process(), {long_title}, kShiftJis);
  EXPECT_EQ(GetTitle("UTF-8", 1), Answer("200 OK", {{"Result", expected_utf8 + "end"}}, "UTF-8"));

  // Longer than the limit: cut there, and never within a surrogate pair.
  std::u16string longest;
  while (longest.size() < kWideTitleLimit + 10) longest += u"\U0001F3B5";
  player.SetPlaylist(player_process(), {u"x" + longest}, kShiftJis);
  std::string cut = "x";
  for (std::size_t i = 0; i < (kWideTitleLimit - 1) / 2; ++i) cut += "\U0001F3B5";
  EXPECT_EQ(GetTitle("UTF-8", 1), Answer("200 OK", {{"Result", cut}}, "UTF-8"));
}

TEST_F(TitleCharsetsTest, AUnicodeTitleEndingAtItsPagesEndIsRead) {
  // The title's terminator is the last word of a page and the next page is
  // not readable: no step may reach into it.
  const std::uintptr_t page = 0x00900000;
  const std::u16string title = u"Edge of the page";
  std::string memory(4096, '\0');
  const std::size_t start = 4096 - 2 * (title.size() + 1);
  for (std::size_t i = 0; i < title.size(); ++i) {
    memory[start + 2 * i] = static_cast<char>(title[i]);
  }
  player_process().memory[page] = memory;
  player.SetPlaylist(player_process(), {u"unused"}, kShiftJis);
  player.wide_title_address[0] = page + start;
  EXPECT_EQ(GetTitle("UTF-8", 1), Answer("200 OK", {{"Result", "Edge of the page"}}, "UTF-8"));

  // One that runs on into memory that cannot be read is not read at all.
  memory.replace(4096 - 2, 2, "x\0"s);
  player_process().memory[page] = memory;
  EXPECT_EQ(GetTitle("UTF-8", 1), Answer("200 OK", {}, "UTF-8"));
}

TEST_F(TitleCharsetsTest, ALineBreakInATitleNeverStartsAHeader) {
  player.SetPlaylist(player_process(), {u"a\r\nResult: （nirevo,stop）\nb"}, kShiftJis);
  EXPECT_EQ(Request("UTF-8", {{"Argument0", "gettitle"}}),
            Answer("200 OK", {{"Result", "a  Result: （nirevo,stop） b"}}, "UTF-8"));
  player.knows_wide_titles = false;
  EXPECT_EQ(host.Execute("getplaylist"),
            Answer("200 OK", {{"Result", "1"},
                              {"Value0", "a  Result: \x81\x69nirevo,stop\x81\x6a b"}}));
}

}  // namespace
}  // namespace nirevo::player
