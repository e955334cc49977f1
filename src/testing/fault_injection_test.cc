// The fault injection that the platform-fault tests and the end-to-end
// fault lines rest on, held against what it promises: the chosen call, and
// only that one, fails as the real call can; the others and every release
// go through.
#include "testing/fault_injection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "testing/sim_desktop.h"

namespace nirevo::test {
namespace {

// The name only labels failure messages. The function runs three times for each row, so it must
// give back what it obtained and must not depend on what an earlier run left behind.
struct FailedCall {
  std::string name;
  // Makes the call; true when it answered as the failure is promised.
  std::function<bool(FaultInjection&, SimDesktop&, platform::WindowHandle)> failed;
};

TEST(FaultInjectionTest, TheChosenCallFailsAsPromisedAndOnlyThatOne) {
  char text[16];
  char16_t wide[16];
  // A false answer means either that the call went through or that it failed in another way than
  // promised, so the loop below can use the same function for both outcomes.
  const std::vector<FailedCall> calls = {
      {"GlobalAlloc",
       [](FaultInjection& f, SimDesktop&, auto) {
         const platform::BlockHandle block = f.GlobalAlloc(8);
         // A block from a call that went through has to go back, or the Balanced check at the end
         // of the loop would fail.
         if (block != nullptr) f.GlobalFree(block);
         return block == nullptr;
       }},
      {"EnumWindows",
       [](FaultInjection& f, SimDesktop&, auto) {
         int seen = 0;
         const bool ok = f.EnumWindows(
             [](platform::WindowHandle, std::intptr_t user) {
               ++*reinterpret_cast<int*>(user);
               return 1;
             },
             reinterpret_cast<std::intptr_t>(&seen));
         // AddPlayer adds one window, so a call that goes through ends with ok true and seen at 1.
         // The failing call must not reach the callback at all.
         return !ok && seen == 0;
       }},
      {"GetWindowTextA",
       [&text](FaultInjection& f, SimDesktop&, platform::WindowHandle w) {
         // The buffer starts out filled, so an empty string afterwards can only mean that the
         // failing call cleared it.
         std::strcpy(text, "old");
         return f.GetWindowTextA(w, text, sizeof text) == 0 && text[0] == '\0';
       }},
      {"GetWindowThreadProcessId",
       [](FaultInjection& f, SimDesktop&, platform::WindowHandle w) {
         // 99 is neither 0 nor the player's process id, 100, so a 0 afterwards was written by the
         // failing call.
         std::uint32_t id = 99;
         f.GetWindowThreadProcessId(w, &id);
         return id == 0;
       }},
      {"GetVersionExA",
       [](FaultInjection& f, SimDesktop&, auto) {
         std::uint32_t id = 0;
         return !f.GetVersionExA(&id);
       }},
      {"OpenProcess",
       [](FaultInjection& f, SimDesktop&, auto) {
         const platform::KernelHandle process = f.OpenProcess(platform::kProcessVmRead, kPlayerProcessId);
         if (process != nullptr) f.CloseHandle(process);
         return process == nullptr;
       }},
      {"SendMessageTimeoutA",
       [](FaultInjection& f, SimDesktop&, platform::WindowHandle w) {
         std::uintptr_t result = 7;
         return !f.SendMessageTimeoutA(w, 0x400, 0, 104, 0, 1000, &result);
       }},
      {"MultiByteToWideChar",
       [&wide](FaultInjection& f, SimDesktop&, auto) { return f.MultiByteToWideChar(932, "ab", 2, wide, 16) == 0; }},
      {"WideCharToMultiByte",
       [&text](FaultInjection& f, SimDesktop&, auto) { return f.WideCharToMultiByte(932, u"ab", 2, text, 16) == 0; }},
      {"CreateTextFile",
       [](FaultInjection& f, SimDesktop& desktop, auto) {
         const platform::FileHandle file = f.CreateTextFile("C:\\nirevo\\x.txt");
         if (file != nullptr) desktop.CloseTextFile(file);  // not a call of the wrapper's
         return file == nullptr;
       }},
  };
  for (const FailedCall& call : calls) {
    // A new desktop and wrapper for each row keep one call's count and handles from reaching the
    // next row.
    SimDesktop desktop;
    const platform::WindowHandle window = desktop.AddPlayer();
    FaultInjection faults(desktop);
    // For GlobalAlloc the runs are calls 1, 2 and 3, and only the second gets null. If GlobalFree
    // were counted, the first run's release would be call 2 and the second allocation would go
    // through as call 3.
    faults.FailCall(2);
    EXPECT_FALSE(call.failed(faults, desktop, window)) << call.name << ": the first call failed";
    EXPECT_FALSE(faults.failure_injected()) << call.name;
    EXPECT_TRUE(call.failed(faults, desktop, window)) << call.name << ": the chosen second call did not fail";
    EXPECT_TRUE(faults.failure_injected()) << call.name;
    EXPECT_FALSE(call.failed(faults, desktop, window)) << call.name << ": the third call failed";
    EXPECT_TRUE(desktop.Balanced()) << call.name;
  }
}

TEST(FaultInjectionTest, AFailedReadOrWriteMovesHalfTheBytesAndReleasesAreNotCounted) {
  SimDesktop desktop;
  desktop.AddPlayer();
  // The region holds all 64 bytes that the read asks for, so the desktop alone would answer in
  // full and a short read can only come from the wrapper.
  desktop.process(kPlayerProcessId).memory[0x1000] = std::string(64, 'a');
  FaultInjection faults(desktop);
  const platform::KernelHandle process = desktop.OpenProcess(platform::kProcessVmRead, kPlayerProcessId);
  char buffer[64] = {};
  std::size_t bytes_read = 0;
  faults.FailCall(1);
  EXPECT_FALSE(faults.ReadProcessMemory(process, 0x1000, buffer, sizeof buffer, &bytes_read));
  EXPECT_EQ(bytes_read, sizeof buffer / 2);
  EXPECT_EQ(std::string(buffer, 32), std::string(32, 'a'));
  // The buffer began as zeros, so a zero at index 32 shows that nothing was written past the first
  // half.
  EXPECT_EQ(buffer[32], '\0');

  // A release between is not a call of its own: the next call counted is
  // the one chosen.
  faults.FailCall(2);
  const platform::KernelHandle first = faults.OpenProcess(platform::kProcessVmRead, kPlayerProcessId);
  EXPECT_NE(first, nullptr);
  faults.CloseHandle(first);
  faults.CloseHandle(process);
  // The first open was call 1 and this one is call 2. With the two closes counted it would be call
  // 4 and would return a handle.
  EXPECT_EQ(faults.OpenProcess(platform::kProcessVmRead, kPlayerProcessId), nullptr);
  EXPECT_TRUE(faults.failure_injected());
  EXPECT_TRUE(desktop.Balanced());
}

}  // namespace
}  // namespace nirevo::test
