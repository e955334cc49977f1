/*
 * Drives the window search against a simulated desktop, checking which window it answers, what it
 * reports to an observer and how many libraries and processes it touches on the way. A window is
 * described by its title and by its process, whose path is stored both for the PSAPI lookup and
 * for the Toolhelp walk, so that one table of cases serves both platform families. Single-window
 * cases build a desktop of their own; the tests about order, cost and failures share the
 * fixture's. The load and open counters run for the life of a desktop, so a test that compares
 * them must account for its earlier searches.
 */
#include "player/window_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/sim_desktop.h"

namespace nirevo::player {
namespace {

using platform::WindowHandle;
using test::SimDesktop;

// Contains "\Winamp\winamp.exe", so a window given this path is rejected for its title or for a
// failed lookup, not for the path.
constexpr char kInstalled[] = "C:\\Program Files\\Winamp\\winamp.exe";

class WindowSearchTest : public ::testing::Test {
 protected:
  // Windows may share a process id; the path belongs to the process, so a later Add with the same
  // id replaces it for the earlier window too.
  WindowHandle Add(const std::string& title, std::uint32_t pid, const std::string& path) {
    desktop.process(pid).image_path = path;
    desktop.process(pid).snapshot_name = path;
    return desktop.AddWindow(title, pid);
  }
  WindowHandle Find() { return FindPlayerWindow(desktop, kPlayerTitleText); }
  // Checked after each test of the fixture, so the searches that fail halfway are held to it as
  // well as those that succeed.
  void TearDown() override { EXPECT_TRUE(desktop.Balanced()); }

  SimDesktop desktop;
};

// The image path is read through PSAPI on the NT family and from the
// Toolhelp walk on the 95 family; every path test holds on both.
constexpr std::uint32_t kBothPlatforms[] = {platform::kPlatformWin32Nt,
                                            platform::kPlatformWin32Windows};

// Whether the search, on a desktop of the given platform with this one
// window, finds it.
bool FoundAlone(std::uint32_t platform_id, const std::string& title, const std::string& path) {
  // A desktop per call keeps windows and settings of one case from reaching the next.
  SimDesktop fresh;
  fresh.platform_id = platform_id;
  fresh.process(7).image_path = path;
  fresh.process(7).snapshot_name = path;
  const WindowHandle window = fresh.AddWindow(title, 7);
  const WindowHandle found = FindPlayerWindow(fresh, kPlayerTitleText);
  EXPECT_TRUE(fresh.Balanced());
  // Pins down which window was found, since the caller learns only whether there was one.
  EXPECT_TRUE(found == nullptr || found == window);
  return found != nullptr;
}

TEST_F(WindowSearchTest, QualifiesByTitleAndImagePath) {
  struct Case { std::string title; std::string path; bool qualifies; };
  // Both tests are case-sensitive substring searches, and the path fragment begins with a
  // backslash: "C:\My Winamp\winamp.exe" fails because a space stands before "Winamp", and
  // "NotWinamp" fails for its "t".
  const std::vector<Case> cases = {
      {"Winamp", "D:\\Program Files\\Winamp\\winamp.exe", true},
      {"1. Artist - Title - Winamp", kInstalled, true},
      {"Winamp", "D:\\Program Files\\WINAMP\\winamp.exe", false},
      {"Winamp", "D:\\Program Files\\Winamp\\Winamp.exe", false},
      {"Winamp", "D:\\Tools\\winamp.exe", false},
      {"Winamp", "C:\\My Winamp\\winamp.exe", false},
      {"Winamp", "C:\\Program Files\\NotWinamp\\winamp.exe", false},
      {"Winamp", "D:/Program Files/Winamp/winamp.exe", false},
      {"winamp", kInstalled, false},
      {"Winamp AL", kInstalled, false},
      {"Winamp - Winamp AL", kInstalled, false},
      {"notes about Winamp.txt - Editor", "C:\\Windows\\notepad.exe", false},
      {"", kInstalled, false},
  };
  for (std::uint32_t platform_id : kBothPlatforms) {
    for (const Case& c : cases) {
      EXPECT_EQ(FoundAlone(platform_id, c.title, c.path), c.qualifies)
          << c.title << " | " << c.path << " | platform " << platform_id;
    }
  }
}

TEST_F(WindowSearchTest, NoWindowsNoPlayer) { EXPECT_EQ(Find(), nullptr); }

// The search overwrites its answer at each qualifying window and leaves it alone at the others, so
// the first window is replaced by the second and the three decoys after it change nothing.
TEST_F(WindowSearchTest, TheLastQualifyingWindowWinsAndDecoysDoNotClearIt) {
  Add("Winamp", 1, kInstalled);
  WindowHandle second = Add("2. Other - Winamp", 2, kInstalled);
  // Process 2 has the player's path, so the title alone turns this window away.
  Add("Winamp AL", 2, kInstalled);
  Add("Winamp.txt - Editor", 3, "C:\\Windows\\notepad.exe");
  Add("Calculator", 4, kInstalled);
  EXPECT_EQ(Find(), second);
}

TEST_F(WindowSearchTest, TheWholeTitleIsTestedHoweverLong) {
  // A Shift_JIS character is two bytes; a text that does not fit is cut
  // before a character it would split, one byte short of the buffer.
  const auto japanese = [](std::size_t characters) {
    std::string text;
    for (std::size_t i = 0; i < characters; ++i) text += "\x8c\xf0";  // 交
    return text;
  };
  struct Case { std::string title; bool qualifies; };
  // The first buffer is 256 bytes, and a title of 254 or more is fetched again. 248 + 6 = 254 fits
  // but is still refetched, as it might have been cut before a double-byte character; 249 + 6 =
  // 255 just fits. "1. x" and 126 characters cut to 4 + 250 = 254 bytes, "1. xx" to 5 + 250 = 255.
  // The 5009-byte titles need five doublings, to 8192.
  const std::vector<Case> cases = {
      {std::string(248, 'x') + "Winamp", true},
      {std::string(249, 'x') + "Winamp", true},
      {std::string(291, 'x') + " - Winamp", true},
      {"1. " + japanese(150) + " - Winamp", true},
      {"1. x" + japanese(126) + " - Winamp", true},  // the first cut falls one byte short
      {"1. xx" + japanese(126) + " - Winamp", true},
      {std::string(5000, 'x') + " - Winamp", true},
      {std::string(250, 'x') + " - Winamp" + std::string(50, 'x') + "Winamp AL", false},
      {std::string(5000, 'x') + "Winamp AL", false},
  };
  for (std::uint32_t platform_id : kBothPlatforms) {
    for (const Case& c : cases) {
      EXPECT_EQ(FoundAlone(platform_id, c.title, kInstalled), c.qualifies)
          << c.title.size() << " bytes, platform " << platform_id;
    }
  }
}

TEST_F(WindowSearchTest, TheWholePathIsTestedAsFarAsTheSystemReportsIt) {
  // Puts the end of the 18-byte fragment at offset `bytes` and adds `tail` bytes after it. `bytes`
  // must be at least 21, the drive prefix and the fragment, or the unsigned subtraction wraps.
  const auto path_ending_at = [](std::size_t bytes, std::size_t tail) {
    const std::string fragment = "\\Winamp\\winamp.exe";
    return "C:\\" + std::string(bytes - 3 - fragment.size(), 'd') + fragment +
           std::string(tail, 'x');
  };
  // PSAPI reports a path of any length; the Toolhelp record holds 259 bytes,
  // and what it cut is all there is to test.
  struct Case { std::string path; bool seen_on_nt; bool seen_on_95; };
  // 254 bytes settle in the first 260-byte buffer, while 259 fill it and cause a second fetch. At
  // 260 the Toolhelp record loses the final "e", so the fragment no longer matches there. 4000
  // bytes take four doublings, to 4160.
  const std::vector<Case> cases = {{path_ending_at(254, 0), true, true},
                                   {path_ending_at(255, 4), true, true},
                                   {path_ending_at(259, 0), true, true},
                                   {path_ending_at(260, 0), true, false},
                                   {path_ending_at(4000, 0), true, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(FoundAlone(platform::kPlatformWin32Nt, "Winamp", c.path), c.seen_on_nt)
        << c.path.size() << " bytes, NT";
    EXPECT_EQ(FoundAlone(platform::kPlatformWin32Windows, "Winamp", c.path), c.seen_on_95)
        << c.path.size() << " bytes, 95";
  }
}

// Both processes have the player's path, so a search that looked up paths before testing titles
// would show in the counters.
TEST_F(WindowSearchTest, OnlyTitleMatchesCostAPathLookup) {
  Add("Calculator", 1, kInstalled);
  Add("Winamp AL", 1, kInstalled);
  EXPECT_EQ(Find(), nullptr);
  EXPECT_EQ(desktop.libraries_loaded_ever(), 0);
  EXPECT_EQ(desktop.processes_opened_ever(), 0);
}

TEST_F(WindowSearchTest, ProcessThatCannotBeOpenedDoesNotQualify) {
  Add("Winamp", 1, kInstalled);
  desktop.process(1).openable = false;
  EXPECT_EQ(Find(), nullptr);
  // One load shows that the lookup got as far as its library before the process refused to open.
  EXPECT_EQ(desktop.libraries_loaded_ever(), 1);
}

TEST_F(WindowSearchTest, MissingPsapiOrEntryPointsFindNothing) {
  Add("Winamp", 1, kInstalled);
  desktop.psapi_present = false;
  EXPECT_EQ(Find(), nullptr);
  desktop.psapi_present = true;
  // Each pass replaces the set, so one name is missing at a time.
  for (const char* name : {"EnumProcessModules", "GetModuleFileNameExA"}) {
    desktop.missing_entry_points = {name};
    EXPECT_EQ(Find(), nullptr) << name;
    // The counter is cumulative, so zero also covers the search without PSAPI above: the entry
    // points are resolved before a process is opened.
    EXPECT_EQ(desktop.processes_opened_ever(), 0) << name;
  }
}

TEST_F(WindowSearchTest, ToolhelpPathOnTheWindows95Family) {
  desktop.platform_id = platform::kPlatformWin32Windows;
  Add("Notepad", 1, "C:\\WINDOWS\\NOTEPAD.EXE");
  WindowHandle player = Add("Winamp", 2, kInstalled);
  EXPECT_EQ(Find(), player);
  // The Toolhelp functions are reached without loading a library.
  EXPECT_EQ(desktop.libraries_loaded_ever(), 0);

  // A bare file name lacks the "\Winamp\" directory part, so the player is not recognised.
  desktop.process(2).snapshot_name = "winamp.exe";  // a walk that gives file names only
  EXPECT_EQ(Find(), nullptr);

  // With the full path restored, the nulls below can come only from the missing entry points.
  desktop.process(2).snapshot_name = kInstalled;
  for (const char* name : {"CreateToolhelp32Snapshot", "Process32First", "Process32Next"}) {
    desktop.missing_entry_points = {name};
    EXPECT_EQ(Find(), nullptr) << name;
  }
}

TEST_F(WindowSearchTest, ProcessMissingFromTheSnapshotDoesNotQualify) {
  desktop.platform_id = platform::kPlatformWin32Windows;
  // Gives the snapshot an entry, so that the walk has something to pass over before it ends
  // without process 9.
  desktop.process(1).snapshot_name = "C:\\other.exe";
  desktop.AddWindow("Winamp", 9);  // process 9 is not in the snapshot
  EXPECT_EQ(Find(), nullptr);
}

TEST_F(WindowSearchTest, UnknownPlatformIdsFindNothing) {
  Add("Winamp", 1, kInstalled);
  for (std::uint32_t id : {0u, 3u, 4u}) {
    desktop.platform_id = id;
    EXPECT_EQ(Find(), nullptr) << id;
  }
}

// The record keeps 31 bytes and a terminator, so only the 31 letters W are searched for. The title
// contains those but not "-anything", so it matches only if the text was cut.
TEST_F(WindowSearchTest, SearchTextLongerThanTheRecordIsCut) {
  WindowHandle player = Add(std::string(31, 'W') + "inamp", 1, kInstalled);
  EXPECT_EQ(FindPlayerWindow(desktop, (std::string(31, 'W') + "-anything").c_str()), player);
}

// What an observer was told, one line per window.
class VerdictLog : public SearchObserver {
 public:
  // Builds the line as an owned string, because the verdict's views are valid only during this
  // call.
  void Saw(const WindowVerdict& v) override {
    // Indexed by the numeric value of the trace's failure, so the order must follow that
    // enumeration.
    static const char* const kFailures[] = {
        "none", "version query failed", "unknown platform", "PSAPI missing", "PSAPI incomplete",
        "process not opened", "module not readable", "Toolhelp missing", "snapshot failed",
        "not in snapshot"};
    std::string line = std::string(v.title) + " | ";
    // A rejected title ends the test before the path lookup, so there is no trace to print.
    if (v.rejected_title) {
      line += "Winamp AL";
    } else {
      line += "pid " + std::to_string(v.trace.process_id) + " platform " +
              std::to_string(v.trace.platform_id) + " | ";
      line += v.path_found ? std::string(v.path) + (v.path_matches ? " | player" : " | other")
                           : kFailures[static_cast<int>(v.trace.failure)];
    }
    lines.push_back(line);
  }
  std::vector<std::string> lines;
};

// Seven windows give six lines: "Calculator" fails the title test and is not reported. The window
// of process 9 comes last, so the last line shows how each platform setting fails for it.
TEST_F(WindowSearchTest, ObserverIsToldEachVerdictWithoutChangingTheSearch) {
  Add("Calculator", 1, kInstalled);
  Add("Winamp notes.txt - Editor", 2, "C:\\Windows\\notepad.exe");
  Add("Winamp", 3, "C:\\Tools\\winamp.exe");
  Add("Winamp AL", 4, kInstalled);
  Add("Winamp", 5, kInstalled);
  desktop.process(5).openable = false;
  WindowHandle player = Add("1. Artist - Title - Winamp", 6, kInstalled);
  desktop.AddWindow("Winamp", 9);  // no such process

  VerdictLog log;
  EXPECT_EQ(FindPlayerWindow(desktop, kPlayerTitleText, &log), player);
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "Winamp notes.txt - Editor | pid 2 platform 2 | C:\\Windows\\notepad.exe | other",
                           "Winamp | pid 3 platform 2 | C:\\Tools\\winamp.exe | other",
                           "Winamp AL | Winamp AL",
                           "Winamp | pid 5 platform 2 | process not opened",
                           "1. Artist - Title - Winamp | pid 6 platform 2 | " + std::string(kInstalled) + " | player",
                           "Winamp | pid 9 platform 2 | process not opened",
                       }));
  // The same calls as without an observer: as many libraries and processes.
  const int libraries = desktop.libraries_loaded_ever();
  const int processes = desktop.processes_opened_ever();
  EXPECT_EQ(Find(), player);
  // Both counters were read after one search; a second that makes the same calls doubles them.
  EXPECT_EQ(desktop.libraries_loaded_ever(), 2 * libraries);
  EXPECT_EQ(desktop.processes_opened_ever(), 2 * processes);

  desktop.platform_id = platform::kPlatformWin32Windows;
  // Cleared before each search, so that the last line belongs to that search.
  log.lines.clear();
  EXPECT_EQ(FindPlayerWindow(desktop, kPlayerTitleText, &log), player);
  EXPECT_EQ(log.lines.back(), "Winamp | pid 9 platform 1 | not in snapshot");
  desktop.platform_id = 3;
  log.lines.clear();
  EXPECT_EQ(FindPlayerWindow(desktop, kPlayerTitleText, &log), nullptr);
  EXPECT_EQ(log.lines.back(), "Winamp | pid 9 platform 3 | unknown platform");
  desktop.platform_id = platform::kPlatformWin32Nt;
  desktop.psapi_present = false;
  log.lines.clear();
  EXPECT_EQ(FindPlayerWindow(desktop, kPlayerTitleText, &log), nullptr);
  EXPECT_EQ(log.lines.back(), "Winamp | pid 9 platform 2 | PSAPI missing");
}

}  // namespace
}  // namespace nirevo::player
