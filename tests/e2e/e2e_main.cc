// The end-to-end suite's entry point. Besides GoogleTest's own flags:
//   --module=PATH     the module under test (default: nirevo.dll beside this
//                     program)
//   --player=PATH     the installed player to start (default: kInstalledPlayer)
//   --plain-dll=PATH  the build that also exports the plain names, for the
//                     host that looks only for those
//   --tools=DIR       the folder of saori-call.exe and nirevo-check.exe
//                     (default: beside this program)
//   --windows=nt|98   the Windows the line runs under: the platform the
//                     prefix must report to this program (NT, or the
//                     Windows 95 family under the Windows 98 setting)
//   --language=ja|en  the user's interface language the line runs under
//                     (Wine takes it from LC_ALL): Japanese, or another
//                     (the default)
//   --warm-up         only start the desktop's process and the installed
//                     player once, and wait for its window: the first
//                     program of a new Wine server and prefix pays for what
//                     Wine starts and caches then
//   --hold-desktop    after the warm-up, stay (until ended) so that the
//                     desktop stays: Wine closes it, and ends its process,
//                     once no program uses it, and a window that comes then
//                     meets Wine's own wait for its process again
//   --expect-tests=N  the line's verdict: exit 0 only when exactly N tests
//                     ran and every one passed, none skipped
// Prints the folder of the tools it runs and how long the slowest player
// took to show its window, so a run's output tells what ran, and how slow;
// then the verdict, "line passed: N tests." or "line failed: …" saying
// what ran. The CTest list of the lines (cmake/e2e_lines.cmake) gives each
// line's N and takes the exit status as the line's.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "desktop.h"
#include "player_process.h"
#include "waits.h"

namespace e2e {
namespace {
std::string module_path;
std::string plain_dll;
std::string tools_dir;
DWORD expected_platform = 0;
bool expects_japanese = false;
}  // namespace

DWORD ExpectedPlatformId() { return expected_platform; }
bool ExpectsJapanese() { return expects_japanese; }

const std::string& ModulePath() {
  if (module_path.empty()) module_path = BesideThisProgram("nirevo.dll");
  return module_path;
}
const std::string& PlainNamesDll() { return plain_dll; }
std::string ToolPath(const std::string& name) {
  return tools_dir.empty() ? BesideThisProgram(name) : tools_dir + "\\" + name;
}

}  // namespace e2e

namespace {

// The line's verdict, said and answered as the exit status: 0 only when
// exactly the tests the line declares ran, every one passed and none was
// skipped, so that a line that ran fewer, more or none, skipped one, or
// ended early is red, saying which.
int LineVerdict(int result, int expected_tests) {
  const ::testing::UnitTest& tests = *::testing::UnitTest::GetInstance();
  const int ran = tests.test_to_run_count();
  const int passed = tests.successful_test_count();
  const int skipped = tests.skipped_test_count();
  const int failed = tests.failed_test_count();
  if (result == 0 && ran == expected_tests && passed == ran && skipped == 0 && failed == 0) {
    std::printf("line passed: %d tests.\n", ran);
    return 0;
  }
  if (expected_tests < 0) {
    std::printf("line failed: no --expect-tests=N declares its tests, %d ran.\n", ran);
  } else {
    std::printf("line failed: %d tests declared, %d ran: %d passed, %d skipped, %d failed.\n",
                expected_tests, ran, passed, skipped, failed);
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  bool warm_up = false;
  bool hold_desktop = false;
  int expected_tests = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.rfind("--module=", 0) == 0) {
      e2e::module_path = std::string(argument.substr(9));
    } else if (argument.rfind("--player=", 0) == 0) {
      e2e::SetInstalledPlayer(std::string(argument.substr(9)));
    } else if (argument.rfind("--plain-dll=", 0) == 0) {
      e2e::plain_dll = std::string(argument.substr(12));
    } else if (argument.rfind("--tools=", 0) == 0) {
      e2e::tools_dir = std::string(argument.substr(8));
    } else if (argument == "--windows=nt") {
      e2e::expected_platform = VER_PLATFORM_WIN32_NT;
    } else if (argument == "--windows=98") {
      e2e::expected_platform = VER_PLATFORM_WIN32_WINDOWS;
    } else if (argument == "--language=ja" || argument == "--language=en") {
      e2e::expects_japanese = argument == "--language=ja";
    } else if (argument == "--warm-up") {
      warm_up = true;
    } else if (argument == "--hold-desktop") {
      hold_desktop = true;
    } else if (argument.rfind("--expect-tests=", 0) == 0) {
      expected_tests = std::atoi(argv[i] + 15);
    } else {
      std::fprintf(stderr, "unknown argument: %s\n", argv[i]);
      return 2;
    }
  }
  std::string waits_error;
  if (!e2e::WaitsAreGiven(&waits_error)) {
    std::fprintf(stderr, "%s\n", waits_error.c_str());
    return 2;
  }
  if (warm_up) {
    // The desktop first, before any window is made or looked for (see
    // desktop.h), then one player.
    std::string error;
    const ULONGLONG start = GetTickCount64();
    if (!e2e::StartDesktop(&error)) {
      std::printf("warm-up: %s\n", error.c_str());
      return 1;
    }
    std::printf("warm-up: the desktop came up after %.1f s\n", (GetTickCount64() - start) / 1000.0);
    std::fflush(stdout);
    {
      const e2e::PlayerProcess player(e2e::InstalledPlayer());  // ended before the suites
      if (!player.running()) {
        std::printf("warm-up: %s\n", player.error().c_str());
        return 1;
      }
    }
    std::printf("warm-up: the player's window came after %.1f s\n", e2e::SlowestStartMs() / 1000.0);
    std::fflush(stdout);
    if (hold_desktop) e2e::HoldDesktop();
    return 0;
  }
  const std::string tool = e2e::ToolPath("saori-call.exe");
  std::printf("tools from: %s\n", tool.substr(0, tool.rfind('\\')).c_str());
  const int result = RUN_ALL_TESTS();
  std::printf("slowest player start: %.1f s\n", e2e::SlowestStartMs() / 1000.0);
  return LineVerdict(result, expected_tests);
}
