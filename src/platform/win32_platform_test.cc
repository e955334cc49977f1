// The Win32 platform as the DLL builds it, against stand-ins of the Win32
// functions that note their arguments (src/testing/win32_api/): the flags,
// code pages and sizes it passes, which only Windows itself, or Wine in the
// end-to-end lines, would otherwise read.
#include "platform/win32_platform.h"

#include <gtest/gtest.h>
#include <psapi.h>
#include <tlhelp32.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "win32_calls.h"

namespace nirevo::platform {
namespace {

using test::win32::Call;
using test::win32::Calls;
using test::win32::NextAnswers;

// The recorded calls hold their arguments as plain integers, so handles and buffer addresses are
// turned into numbers before they are compared.
std::uintptr_t Number(const void* pointer) { return reinterpret_cast<std::uintptr_t>(pointer); }

// The recorded calls and the prepared answers are reached through free functions and do not belong
// to the fixture, so the constructor resets both before each test body. The comparisons with the
// whole of Calls() rely on starting from an empty record.
class Win32PlatformTest : public ::testing::Test {
 protected:
  Win32PlatformTest() {
    test::win32::Forget();
    NextAnswers() = {};
  }
  Platform& platform = TheWin32Platform();
  // An arbitrary non-null value; it is handed on and compared as a number, never dereferenced
  // here.
  void* const window = reinterpret_cast<void*>(0x1234);
};

// Compares the whole record at once, so an extra, missing or reordered call fails just as a wrong
// argument does. The expected values are written as numbers, not with the constants passed in, so
// that a wrong constant cannot agree with itself.
TEST_F(Win32PlatformTest, PassesTheFlagsAndCodePagesWindowsDocuments) {
  char text[8] = {};
  char16_t wide[8] = {};
  platform.GlobalAlloc(40);
  platform.OpenProcess(kProcessVmRead, 42);
  platform.MultiByteToWideChar(kCodePageShiftJis, text, 3, wide, 8);
  platform.WideCharToMultiByte(kCodePageUtf8, wide, 3, text, 8);
  platform.IsDBCSLeadByteEx(kCodePageShiftJis, 0x83);
  platform.CreateToolhelp32Snapshot(reinterpret_cast<EntryPoint>(&::CreateToolhelp32Snapshot),
                                    kSnapshotProcesses, 0);
  // These lists are longer than the argument lists above: the zero conversion flags, the zero for
  // inheritance and the two trailing zeros of WideCharToMultiByte have to be supplied by the
  // platform itself.
  const std::vector<Call> expected = {
      {"GlobalAlloc", {0x0000 /* GMEM_FIXED */, 40}},
      {"OpenProcess", {0x0010 /* PROCESS_VM_READ */, 0 /* not inherited */, 42}},
      // No flags: as Windows converts by default, best fit and default
      // characters included, never failing on a character.
      {"MultiByteToWideChar", {932, 0, Number(text), 3, Number(wide), 8}},
      {"WideCharToMultiByte", {65001, 0, Number(wide), 3, Number(text), 8, 0, 0}},
      {"IsDBCSLeadByteEx", {932, 0x83}},
      {"CreateToolhelp32Snapshot", {0x2 /* TH32CS_SNAPPROCESS */, 0}},
  };
  EXPECT_EQ(Calls(), expected);
}

// The prepared result needs 47 bits. Cut to 32 bits on its way back it would read 0x12340000, so
// this also checks that the answer keeps its full pointer width.
TEST_F(Win32PlatformTest, SendsWithTheFlagsAndTimeoutGivenAndAnswersTheResult) {
  NextAnswers().message_result = 0x7ff612340000;
  std::uintptr_t result = 0;
  EXPECT_TRUE(platform.SendMessageTimeoutA(window, 0x400, 3, 212, kSendNormal | kSendAbortIfHung,
                                           1000, &result));
  EXPECT_EQ(result, std::uintptr_t{0x7ff612340000});
  EXPECT_EQ(Calls(), (std::vector<Call>{{"SendMessageTimeoutA",
                                         {Number(window), 0x400, 3, 212, 0x0002, 1000}}}));
  // Only the function's own return value changes here; the message result prepared above is left
  // as it was, so the false answer has to come from the return value.
  NextAnswers().result = 0;  // timed out, or the window is gone
  EXPECT_FALSE(platform.SendMessageTimeoutA(window, 0x400, 0, 125, 0, 1000, &result));
}

// A read succeeds only when the call succeeds and the count is full: 100 of 256 bytes is refused
// although the count is still reported, 256 of 256 is accepted, and a failed call is refused with
// the prepared count left at 256.
TEST_F(Win32PlatformTest, AReadOfFewerBytesThanAskedIsNoRead) {
  char buffer[256];
  std::size_t bytes_read = 0;
  void* const process = reinterpret_cast<void*>(0x44);
  NextAnswers().bytes_read = 100;
  EXPECT_FALSE(platform.ReadProcessMemory(process, 0x400000, buffer, sizeof buffer, &bytes_read));
  EXPECT_EQ(bytes_read, 100u);
  NextAnswers().bytes_read = sizeof buffer;
  EXPECT_TRUE(platform.ReadProcessMemory(process, 0x400000, buffer, sizeof buffer, &bytes_read));
  NextAnswers().result = 0;
  EXPECT_FALSE(platform.ReadProcessMemory(process, 0x400000, buffer, sizeof buffer, &bytes_read));
}

TEST_F(Win32PlatformTest, SizesTheStructuresItPassesAndEndsTheNamesItCopies) {
  std::uint32_t platform_id = 0;
  NextAnswers().platform_id = 1;
  EXPECT_TRUE(platform.GetVersionExA(&platform_id));
  EXPECT_EQ(platform_id, 1u);
  EXPECT_EQ(test::win32::LastVersionInfoSize(), sizeof(OSVERSIONINFOA));

  // A name that fills the whole field comes back cut, with its terminator.
  const std::string longest(MAX_PATH, 'n');
  // MAX_PATH characters leave no room for a terminator in a field of MAX_PATH bytes. Of 260
  // characters, 259 must come back, followed by the zero.
  NextAnswers().exe_file = longest.c_str();
  NextAnswers().process_id = 7;
  ProcessEntry entry;
  EXPECT_TRUE(platform.Process32First(reinterpret_cast<EntryPoint>(&::Process32First), nullptr, &entry));
  EXPECT_EQ(test::win32::LastProcessEntrySize(), sizeof(PROCESSENTRY32));
  EXPECT_EQ(entry.process_id, 7u);
  EXPECT_EQ(std::string(entry.exe_file), longest.substr(0, MAX_PATH - 1));
  NextAnswers().exe_file = "winamp.exe";
  EXPECT_TRUE(platform.Process32Next(reinterpret_cast<EntryPoint>(&::Process32Next), nullptr, &entry));
  EXPECT_EQ(std::string(entry.exe_file).substr(0, 10), "winamp.exe");
  // Process32First and Process32Next share one signature, so only the recorded name shows which of
  // the two was really called.
  EXPECT_EQ(Calls().back().function, "Process32Next");
}

// An EntryPoint does not carry the signature of its function, so the platform must cast it back to
// the right one before the call. Arguments that arrive in the right places and number show that it
// did.
TEST_F(Win32PlatformTest, CallsEachEntryPointAsTheFunctionItWasLookedUpAs) {
  ModuleHandle modules[4];
  std::uint32_t needed = 0;
  void* const process = reinterpret_cast<void*>(0x44);
  EXPECT_TRUE(platform.EnumProcessModules(reinterpret_cast<EntryPoint>(&::EnumProcessModules),
                                          process, modules, sizeof modules, &needed));
  // The size is counted in bytes, not in modules: four handles make 32 where a pointer takes eight
  // bytes.
  EXPECT_EQ(needed, sizeof modules);
  char path[MAX_PATH];
  platform.GetModuleFileNameExA(reinterpret_cast<EntryPoint>(&::GetModuleFileNameExA), process,
                                modules[0], path, sizeof path);
  EXPECT_EQ(Calls().back(), (Call{"GetModuleFileNameExA",
                                  {Number(process), Number(modules[0]), Number(path), MAX_PATH}}));
}

}  // namespace
}  // namespace nirevo::platform
