/*
 * Runs the report over a simulated desktop and compares its lines with expected ones, in English
 * and Japanese. Each test sets up a SimDesktop, then goes in at one of three levels: a Report
 * passed to the search, AskThePlayer on a known window, or CheckForThePlayer for the whole text
 * and exit status. Expected wording is written out here rather than taken from the text table, so
 * a changed text fails a comparison. The last test measures instead of comparing: it checks that
 * lines fit 80 columns, so it takes some texts straight from the table.
 */
#include "check_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check_text.h"
#include "common/language.h"
#include "saori_call/saori_call_text.h"
#include "testing/sim_desktop.h"

namespace nirevo::check {
namespace {

using test::SimDesktop;
using tools::Language;
using Lines = std::vector<std::string>;

// Holds "\Winamp\winamp.exe", the part the path condition asks for. A process given this path and
// still turned down was therefore turned down for another reason.
const char kInstalled[] = "C:\\Program Files\\Winamp\\winamp.exe";

// The lines of the block that starts with `verdict_line`: up to the next
// empty line.
Lines Block(const Lines& lines, const std::string& verdict_line) {
  // Compares the whole line and takes the first match. The block may also end with the list, as
  // the last one has no empty line after it. With no match the result is empty, so the caller's
  // comparison fails and prints what the report did hold.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != verdict_line) continue;
    Lines block;
    for (std::size_t k = i; k < lines.size() && !lines[k].empty(); ++k) block.push_back(lines[k]);
    return block;
  }
  return {};
}

// Two windows whose paths cannot be read, each for its own reason, come before the real player.
// Both have a fitting title and a process with the right path, so the failed lookup is all that
// keeps them from qualifying.
TEST(CheckReportTest, EachWindowSaysWhyItsPathWasNotSeen) {
  SimDesktop desktop;
  desktop.process(60).image_path = kInstalled;
  desktop.process(60).openable = false;
  const platform::WindowHandle locked = desktop.AddWindow("Locked - Winamp", 60);
  desktop.process(70).image_path = kInstalled;
  desktop.process(70).modules_readable = false;
  const platform::WindowHandle other = desktop.AddWindow("Other bitness - Winamp", 70);
  const platform::WindowHandle player = desktop.AddPlayer();

  Report report(desktop, Language::kEnglish);
  ASSERT_EQ(player::FindPlayerWindow(desktop, player::kPlayerTitleText, &report), player);
  // The whole list is compared, which also fixes the order of the blocks (the order the windows
  // were added) and the empty line before each. Process 100, the title and the path in the last
  // block are what AddPlayer sets up by itself.
  const Lines expected = {
      "",
      "not the player: window " + HandleText(locked) + ", pid 60",
      "  title: \"Locked - Winamp\"",
      "  path: none (the process could not be opened)",
      "  title contains \"Winamp\": yes",
      "  title does not contain \"Winamp AL\": yes",
      "  path contains \"\\Winamp\\winamp.exe\": not checked",
      "",
      "not the player: window " + HandleText(other) + ", pid 70",
      "  title: \"Other bitness - Winamp\"",
      "  path: none (its module list could not be read: a 64-bit program?)",
      "  title contains \"Winamp\": yes",
      "  title does not contain \"Winamp AL\": yes",
      "  path contains \"\\Winamp\\winamp.exe\": not checked",
      "",
      "qualifies: window " + HandleText(player) + ", pid 100",
      "  title: \"1. Artist - Title - Winamp\"",
      "  path: \"" + std::string(kInstalled) + "\"",
      "  title contains \"Winamp\": yes",
      "  title does not contain \"Winamp AL\": yes",
      "  path contains \"\\Winamp\\winamp.exe\": yes"};
  EXPECT_EQ(report.lines(), expected);
  EXPECT_TRUE(desktop.Balanced());
}

TEST(CheckReportTest, AWindowRejectedByTitleShowsItsOwnProcess) {
  SimDesktop desktop;
  // The path would qualify, so only "Winamp AL" in the title can rule this window out.
  desktop.process(80).image_path = kInstalled;
  const platform::WindowHandle al = desktop.AddWindow("Winamp AL - Winamp", 80);
  // The file name is right but the directory is not: "\Tools\winamp.exe" does not contain
  // "\Winamp\winamp.exe". The path is found here, so the report must answer "no" and not "not
  // checked".
  desktop.process(90).image_path = "C:\\Tools\\winamp.exe";
  const platform::WindowHandle tools = desktop.AddWindow("1. Artist - Title - Winamp", 90);

  Report report(desktop, Language::kEnglish);
  ASSERT_EQ(player::FindPlayerWindow(desktop, player::kPlayerTitleText, &report), nullptr);
  // The search does not look up the process of a window it rejects by title, so the 80 here shows
  // that Saw asked the platform for it. If it had not, Block would find no such line and return an
  // empty list.
  EXPECT_EQ(Block(report.lines(), "not the player: window " + HandleText(al) + ", pid 80"),
            (Lines{"not the player: window " + HandleText(al) + ", pid 80",
                   "  title: \"Winamp AL - Winamp\"",
                   "  path: not looked up (the title rules the window out)",
                   "  title contains \"Winamp\": yes",
                   "  title does not contain \"Winamp AL\": no",
                   "  path contains \"\\Winamp\\winamp.exe\": not checked"}))
      << testing::PrintToString(report.lines());
  EXPECT_EQ(Block(report.lines(), "not the player: window " + HandleText(tools) + ", pid 90"),
            (Lines{"not the player: window " + HandleText(tools) + ", pid 90",
                   "  title: \"1. Artist - Title - Winamp\"", "  path: \"C:\\Tools\\winamp.exe\"",
                   "  title contains \"Winamp\": yes",
                   "  title does not contain \"Winamp AL\": yes",
                   "  path contains \"\\Winamp\\winamp.exe\": no"}))
      << testing::PrintToString(report.lines());
  EXPECT_TRUE(desktop.Balanced());
}

TEST(CheckReportTest, SaysWhetherThePlayerAnswers) {
  SimDesktop desktop;
  const platform::WindowHandle window = desktop.AddPlayer();
  // The three states with a meaning, and 2 for all the others. An unknown state still counts as an
  // answer, so answered is expected to be true for it as well.
  const std::pair<int, const char*> states[] = {
      {0, "playback state 0: stopped"}, {1, "playback state 1: playing"},
      {3, "playback state 3: paused"},  {2, "playback state 2: unknown"}};
  for (const auto& [state, words] : states) {
    desktop.player(window).playing = state;
    const AnswerCheck answers = AskThePlayer(desktop, window, Language::kEnglish);
    EXPECT_TRUE(answers.answered) << state;
    EXPECT_NE(answers.line.find(words), std::string::npos) << answers.line;
  }

  // Whether its titles come in Unicode; a player that stops answering at
  // that question is one that does not answer.
  EXPECT_NE(AskThePlayer(desktop, window, Language::kEnglish).line.find("titles: no Unicode title"),
            std::string::npos);
  // Until now the player had no playlist, and the question for a Unicode title came back as zero.
  // With one entry the address is not zero, which is all that AskThePlayer looks at; it does not
  // read the title.
  desktop.player(window).SetPlaylist(desktop.process(test::kPlayerProcessId), {u"a"}, 932);
  EXPECT_NE(AskThePlayer(desktop, window, Language::kEnglish)
                .line.find("titles: the player gives them in Unicode"),
            std::string::npos);
  // The number of questions answered before the player falls silent. With 0 the playback state
  // fails, which is the first check in AskThePlayer. With 2 the state and the list position are
  // answered and the title address is not, which is the second check.
  for (int answered : {0, 2}) {
    desktop.player(window).hangs_after = answered;
    const AnswerCheck hung = AskThePlayer(desktop, window, Language::kEnglish);
    EXPECT_FALSE(hung.answered) << answered;
    desktop.player(window).hangs_after.reset();
  }

  // Checks the wording too, since the loop above looks only at the flag.
  desktop.player(window).hangs_after = 0;
  const AnswerCheck hung = AskThePlayer(desktop, window, Language::kEnglish);
  EXPECT_FALSE(hung.answered);
  EXPECT_NE(hung.line.find("answer: the player does not answer: commands are refused"),
            std::string::npos)
      << hung.line;
}

// The same report in Japanese, whole, with the system's titles and paths
// (and only those) passed through the converter.
std::string Marked(std::string_view system_text) { return "<" + std::string(system_text) + ">"; }

// One desktop holds the three outcomes a window can have: path not read, title rejected,
// qualifies. Marked puts angle brackets around what it converts, so a title or path that skipped
// the converter, or a fixed text that went through it, shows up in the comparison.
TEST(CheckReportTest, SpeaksJapanese) {
  SimDesktop desktop;
  desktop.process(70).image_path = kInstalled;
  desktop.process(70).modules_readable = false;
  const platform::WindowHandle unreadable = desktop.AddWindow("Other - Winamp", 70);
  desktop.process(80).image_path = kInstalled;
  const platform::WindowHandle al = desktop.AddWindow("Winamp AL", 80);
  const platform::WindowHandle window = desktop.AddPlayer();
  desktop.player(window).playing = 3;

  const WholeReport paused = CheckForThePlayer(desktop, Language::kJapanese, Marked, 32);
  // A text of two lines takes two elements here, as with the unreadable module list, the result
  // and the answer. An empty line stands before each window's block and before the result, but not
  // between the result, the answer and the titles.
  const Lines expected = {
      "nirevo-check（32ビット版）：モジュールと同じ方法でプレイヤーを探します",
      "プロセスの調べ方：PSAPI（Windows NT 系、プラットフォーム ID 2）",
      "",
      "プレイヤーではありません：ウィンドウ " + HandleText(unreadable) + "、pid 70",
      "  タイトル：\"<Other - Winamp>\"",
      "  パス：なし（モジュール一覧を読めませんでした。",
      "              64ビットのプログラムの可能性があります）",
      "  タイトルに \"Winamp\" を含む：はい",
      "  タイトルに \"Winamp AL\" を含まない：はい",
      "  パスに \"\\Winamp\\winamp.exe\" を含む：調べていません",
      "",
      "プレイヤーではありません：ウィンドウ " + HandleText(al) + "、pid 80",
      "  タイトル：\"<Winamp AL>\"",
      "  パス：調べていません（タイトルで対象外です）",
      "  タイトルに \"Winamp\" を含む：はい",
      "  タイトルに \"Winamp AL\" を含まない：いいえ",
      "  パスに \"\\Winamp\\winamp.exe\" を含む：調べていません",
      "",
      "プレイヤーとみなします：ウィンドウ " + HandleText(window) + "、pid 100",
      "  タイトル：\"<1. Artist - Title - Winamp>\"",
      "  パス：\"<" + std::string(kInstalled) + ">\"",
      "  タイトルに \"Winamp\" を含む：はい",
      "  タイトルに \"Winamp AL\" を含まない：はい",
      "  パスに \"\\Winamp\\winamp.exe\" を含む：はい",
      "",
      "結果：モジュールはウィンドウ " + HandleText(window) + "（条件を満たす最後のもの）を使うので、",
      "      iswinamprun は 1 を返します",
      "応答：プレイヤーは応答しました（再生状態 3：一時停止中）。",
      "      コマンドは届きます",
      "曲名：Unicode の曲名がありません（Winamp 5 より前のプレイヤーか、",
      "      プレイリストが空です）。システムの文字コードにない文字は失われます"};
  EXPECT_EQ(paused.lines, expected);
  EXPECT_EQ(paused.status, 0);

  // The same desktop again with the player silenced. The window is still found, so the status of 1
  // comes from the missing answer and not from the search.
  desktop.player(window).hangs_after = 0;
  const WholeReport hung = CheckForThePlayer(desktop, Language::kJapanese, Marked, 32);
  EXPECT_EQ(hung.status, 1);
  // The text for no answer is itself two lines and ends the report, because AskThePlayer returns
  // before it gets to the titles. Stepping back two from the end is valid, as the heading and the
  // inspection line are there in any case.
  EXPECT_EQ(Lines(hung.lines.end() - 2, hung.lines.end()),
            (Lines{"応答：プレイヤーが応答しません。応答するまでコマンドは拒否されます（400）。",
                   "      iswinamprun は 1 を返し続けます"}));
  EXPECT_TRUE(desktop.Balanced());
}

// The whole report over a desktop with the player alone, for each
// platform's way of inspecting processes and each reason the player's path
// was not seen, in both languages: the same report but for the inspection,
// the path and what follows from it.
std::string ReportOfThePlayerAlone(Language language, platform::WindowHandle window,
                                   const std::string& inspection, const std::string& path) {
  const std::string handle = HandleText(window);
  // A path that was found is printed in quotes and none of the reasons passed in has one, so a
  // quote tells the two kinds apart. It decides the verdict, the answer about the path and the
  // ending: "  path: none (PSAPI.DLL is missing)" gives "not the player", "not checked" and no
  // window.
  const bool found = path.find("\"") != std::string::npos;
  if (language == Language::kEnglish) {
    return "nirevo-check (32-bit): the module's own search for the player's window\n" +
           inspection + "\n\n" + (found ? "qualifies" : "not the player") + ": window " +
           handle + ", pid 100\n"
           "  title: \"1. Artist - Title - Winamp\"\n" + path + "\n"
           "  title contains \"Winamp\": yes\n"
           "  title does not contain \"Winamp AL\": yes\n"
           "  path contains \"\\Winamp\\winamp.exe\": " + (found ? "yes" : "not checked") +
           "\n\n" +
           (found ? "result: the module would use window " + handle +
                        " (the last that qualifies),\n"
                        "        so iswinamprun answers 1\n"
                        "answer: the player answers (playback state 0: stopped),\n"
                        "        so commands reach it\n"
                        "titles: no Unicode title (a player older than Winamp 5, or an empty\n"
                        "        playlist): a character the system's code page lacks is lost\n"
                  : "result: no window qualifies, so iswinamprun answers 0\n");
  }
  // The same layout in Japanese. A reason that takes two lines, like the one for the missing entry
  // points, comes in with its break inside; that works because the test compares joined text and
  // not separate lines.
  return "nirevo-check（32ビット版）：モジュールと同じ方法でプレイヤーを探します\n" + inspection +
         "\n\n" + (found ? "プレイヤーとみなします" : "プレイヤーではありません") +
         "：ウィンドウ " + handle + "、pid 100\n"
         "  タイトル：\"1. Artist - Title - Winamp\"\n" + path + "\n"
         "  タイトルに \"Winamp\" を含む：はい\n"
         "  タイトルに \"Winamp AL\" を含まない：はい\n"
         "  パスに \"\\Winamp\\winamp.exe\" を含む：" + (found ? "はい" : "調べていません") +
         "\n\n" +
         (found ? "結果：モジュールはウィンドウ " + handle + "（条件を満たす最後のもの）を使うので、\n"
                      "      iswinamprun は 1 を返します\n"
                      "応答：プレイヤーは応答しました（再生状態 0：停止中）。\n"
                      "      コマンドは届きます\n"
                      "曲名：Unicode の曲名がありません（Winamp 5 より前のプレイヤーか、\n"
                      "      プレイリストが空です）。システムの文字コードにない文字は失われます\n"
                : "結果：条件を満たすウィンドウがないので、iswinamprun は 0 を返します\n");
}

TEST(CheckReportTest, NamesEachPlatformAndEachReasonInBothLanguages) {
  struct Case {
    // Changes a fresh desktop before the player is added to it; the player is the same in all the
    // cases.
    std::function<void(SimDesktop&)> set_up;
    std::string english_inspection, english_path;
    std::string japanese_inspection, japanese_path;
    int status;
  };
  const std::string found = std::string("\"") + kInstalled + "\"";
  // The inspection line depends on the platform id alone. The cases with PSAPI missing or
  // incomplete therefore still name PSAPI there, and the trouble shows only in the path line. A
  // case has status 0 exactly when its path was found, since the player answers in all of them.
  const std::vector<Case> cases = {
      {[](SimDesktop&) {},
       "process inspection: PSAPI (Windows NT family, platform id 2)", "  path: " + found,
       "プロセスの調べ方：PSAPI（Windows NT 系、プラットフォーム ID 2）", "  パス：" + found, 0},
      {[](SimDesktop& d) { d.platform_id = platform::kPlatformWin32Windows; },
       "process inspection: Toolhelp (Windows 95 family, platform id 1)", "  path: " + found,
       "プロセスの調べ方：Toolhelp（Windows 95 系、プラットフォーム ID 1）", "  パス：" + found, 0},
      {[](SimDesktop& d) { d.platform_id = 3; },
       "process inspection: none (unknown platform id 3)", "  path: none (unknown platform)",
       "プロセスの調べ方：なし（不明なプラットフォーム ID 3）", "  パス：なし（不明なプラットフォームです）",
       1},
      {[](SimDesktop& d) { d.psapi_present = false; },
       "process inspection: PSAPI (Windows NT family, platform id 2)",
       "  path: none (PSAPI.DLL is missing)",
       "プロセスの調べ方：PSAPI（Windows NT 系、プラットフォーム ID 2）",
       "  パス：なし（PSAPI.DLL がありません）", 1},
      {[](SimDesktop& d) { d.missing_entry_points.insert("GetModuleFileNameExA"); },
       "process inspection: PSAPI (Windows NT family, platform id 2)",
       "  path: none (PSAPI.DLL lacks EnumProcessModules or GetModuleFileNameExA)",
       "プロセスの調べ方：PSAPI（Windows NT 系、プラットフォーム ID 2）",
       "  パス：なし（PSAPI.DLL に EnumProcessModules か\n"
       "              GetModuleFileNameExA がありません）",
       1},
      {[](SimDesktop& d) {
         // Both settings are needed: the desktop's own platform id is the NT one, which is
         // inspected through PSAPI, so a missing Toolhelp function would not show there.
         d.platform_id = platform::kPlatformWin32Windows;
         d.missing_entry_points.insert("Process32Next");
       },
       "process inspection: Toolhelp (Windows 95 family, platform id 1)",
       "  path: none (kernel32 lacks the Toolhelp functions)",
       "プロセスの調べ方：Toolhelp（Windows 95 系、プラットフォーム ID 1）",
       "  パス：なし（kernel32 に Toolhelp の関数がありません）", 1},
  };
  for (const Case& c : cases) {
    for (const Language language : {Language::kEnglish, Language::kJapanese}) {
      // A new desktop for each language as well, so that no setting carries over from one run to
      // the next.
      SimDesktop desktop;
      c.set_up(desktop);
      const platform::WindowHandle window = desktop.AddPlayer();
      const WholeReport report = CheckForThePlayer(desktop, language, nullptr, 32);
      std::string text;
      // Puts a break after the last line too, which is why the expected text ends with one.
      for (const std::string& line : report.lines) text += line + "\n";
      const bool english = language == Language::kEnglish;
      EXPECT_EQ(text, ReportOfThePlayerAlone(language, window,
                                             english ? c.english_inspection : c.japanese_inspection,
                                             english ? c.english_path : c.japanese_path));
      EXPECT_EQ(report.status, c.status) << text;
      EXPECT_TRUE(desktop.Balanced());
    }
  }
}

TEST(CheckReportTest, NoPlayerIsExitStatusOne) {
  // Without the decoy no window reaches the report. With it, one window does and is rejected by
  // its title. Both end with the same result line and status, and differ in whether the report
  // says that no title has "Winamp".
  for (const bool decoy : {false, true}) {
    SimDesktop desktop;
    if (decoy) desktop.AddWindow("Winamp AL", 80);
    const WholeReport report = CheckForThePlayer(desktop, Language::kEnglish, nullptr, 64);
    EXPECT_EQ(report.status, 1);
    // The 64 passed in shows up only in the heading; the search does not get it.
    EXPECT_EQ(report.lines.front(),
              "nirevo-check (64-bit): the module's own search for the player's window");
    EXPECT_EQ(report.lines.back(), "result: no window qualifies, so iswinamprun answers 0");
    const bool says_none = std::find(report.lines.begin(), report.lines.end(),
                                     "no top-level window has \"Winamp\" in its title") !=
                           report.lines.end();
    // The decoy's title does contain "Winamp", so saying that no window has it would be false. Its
    // block makes the report's own lines non-empty, and that leaves the sentence out.
    EXPECT_EQ(says_none, !decoy) << testing::PrintToString(report.lines);
  }
}

// The columns `line` takes in a console: a character outside ASCII (the
// Japanese ones: kana, kanji, full-width punctuation) takes two.
std::size_t Columns(std::string_view line) {
  std::size_t columns = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    // Where char is signed, a byte of 0x80 or more would be negative and pass the test for ASCII
    // below. The cast keeps it in the range 128 to 255.
    const auto byte = static_cast<unsigned char>(line[i]);
    if (byte < 0x80) {
      // UTF-8 continuation bytes have the form 10xxxxxx, so masking them with 0xC0 gives 0x80, and
      // they add nothing. "タ" is E3 82 BF: E3 adds 2, and 82 and BF are skipped.
      ++columns;
    } else if ((byte & 0xC0) != 0x80) {
      columns += 2;  // the lead byte of a character outside ASCII
    }
  }
  return columns;
}

// Every line nirevo-check prints, and saori-call's help, fits an 80-column
// console, the default of a console Windows opens for a double-clicked
// program, in both languages, whatever it found: with titles and paths of an ordinary length, since
// those are the system's own.
TEST(CheckReportTest, EveryLineFitsAnEightyColumnConsole) {
  using player::ImagePathFailure;
  // The desktops are chosen for the different lines they bring out: no window, several playback
  // states, Unicode titles, a silent player, windows turned down, and other ways of inspection.
  // INT32_MIN is there for its width: "-2147483648" has 11 characters, the most a 32-bit state can
  // take.
  const std::function<void(SimDesktop&)> desktops[] = {
      [](SimDesktop&) {},
      [](SimDesktop& d) { d.AddPlayer(); },
      [](SimDesktop& d) { d.player(d.AddPlayer()).playing = 3; },
      [](SimDesktop& d) { d.player(d.AddPlayer()).playing = 2; },
      [](SimDesktop& d) { d.player(d.AddPlayer()).playing = INT32_MIN; },
      [](SimDesktop& d) {
        d.player(d.AddPlayer()).SetPlaylist(d.process(test::kPlayerProcessId), {u"a"}, 932);
      },
      [](SimDesktop& d) { d.player(d.AddPlayer()).hangs_after = 0; },
      [](SimDesktop& d) {
        d.process(60).image_path = kInstalled;
        d.process(60).openable = false;
        d.AddWindow("1. Artist - Title - Winamp", 60);
        d.process(70).image_path = kInstalled;
        d.process(70).modules_readable = false;
        d.AddWindow("1. Artist - Title - Winamp", 70);
        // A process id of ten digits, as many as a 32-bit id can have, to make the verdict line as
        // wide as the id can make it. The "Winamp AL" window shares it, so the id that Saw looks
        // up by itself is measured too.
        d.process(4000000000u).image_path = "C:\\Tools\\winamp.exe";
        d.AddWindow("1. Artist - Title - Winamp", 4000000000u);
        d.AddWindow("Winamp AL", 4000000000u);
      },
      [](SimDesktop& d) {
        d.platform_id = platform::kPlatformWin32Windows;
        d.AddPlayer();
      },
      [](SimDesktop& d) {
        d.platform_id = 3;
        d.AddPlayer();
      },
      [](SimDesktop& d) {
        d.psapi_present = false;
        d.AddPlayer();
      },
  };
  for (const Language language : {Language::kEnglish, Language::kJapanese}) {
    for (const auto& set_up : desktops) {
      SimDesktop desktop;
      set_up(desktop);
      const WholeReport report = CheckForThePlayer(desktop, language, nullptr, 32);
      for (const std::string& line : report.lines) {
        EXPECT_LE(Columns(line), 80u) << line;
      }
    }
    // Every reason a path was not seen, as the report shows it.
    for (ImagePathFailure failure :
         {ImagePathFailure::kVersionQueryFailed, ImagePathFailure::kUnknownPlatform,
          ImagePathFailure::kPsapiMissing, ImagePathFailure::kPsapiIncomplete,
          ImagePathFailure::kProcessNotOpened, ImagePathFailure::kModuleNotReadable,
          ImagePathFailure::kToolhelpMissing, ImagePathFailure::kSnapshotFailed,
          ImagePathFailure::kNotInSnapshot}) {
      // The desktops above lead to only some of these reasons; none makes a snapshot fail, for
      // example. The text is put together as Saw does it, so the label before the reason counts
      // towards the width.
      const std::string text =
          tools::Fill(text::kPathNone.In(language), {text::WhyNoPath(failure).In(language)});
      std::size_t start = 0;
      // Measures the piece after the last break as well, which is why the search is inside the
      // loop. On that pass end is npos, and substr stops at the end of the text. The step then
      // wraps start to 0, but the condition ends the loop before it is used.
      for (std::size_t end = 0; end != std::string::npos; start = end + 1) {
        end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        EXPECT_LE(Columns(line), 80u) << line;
      }
    }
    // These two texts are not part of the report, so they are measured separately. getline gives
    // no extra empty line for a break at the end, which makes no difference to a width check.
    for (const std::string text : {text::kPressEnter.In(language),
                                   saori_call::text::kUsage.In(language)}) {
      std::istringstream lines(text);
      for (std::string line; std::getline(lines, line);) EXPECT_LE(Columns(line), 80u) << line;
    }
  }
  // Four kana and the full-width colon take 2 columns each, which makes 10, and the quoted letter
  // adds 3. A wrong count in Columns could otherwise let lines that are too long pass.
  EXPECT_EQ(Columns("タイトル：\"a\""), 13u);  // the count itself
}

}  // namespace
}  // namespace nirevo::check
