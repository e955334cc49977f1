// The platform of a build without Win32: the host's text blocks live in the
// C heap and the desktop is empty, so the player is never found. Tests
// install a simulated desktop instead.
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/native_code_pages.h"
#include "platform/native_platform.h"

namespace nirevo::platform {
namespace {

// Calls about windows, processes and libraries answer a fixed failure or empty result, while
// memory, files and text conversion do real work. The class holds no data, so one shared instance
// serves every caller.
class NativePlatform final : public Platform {
 public:
  BlockHandle GlobalAlloc(std::size_t bytes) override {
    // malloc(0) may answer null, which the caller would read as out of memory. Asking for 1 byte
    // instead keeps null for real failures.
    return std::malloc(bytes == 0 ? 1 : bytes);
  }
  void GlobalFree(BlockHandle block) override { std::free(block); }

  // Answers true without calling the callback: an empty desktop is a successful enumeration of no
  // windows, not a failure.
  bool EnumWindows(WindowEnumProc, std::intptr_t) override { return true; }
  int GetWindowTextA(WindowHandle, char* text, int max_count) override {
    // The title is terminated even though 0 is answered, so the buffer reads as an empty string.
    // With max_count 0 there is no room for the terminator and nothing is written.
    if (max_count > 0) text[0] = '\0';
    return 0;
  }
  std::uint32_t GetWindowThreadProcessId(WindowHandle,
                                         std::uint32_t* process_id) override {
    if (process_id != nullptr) *process_id = 0;
    return 0;
  }
  bool GetVersionExA(std::uint32_t*) override { return false; }
  ModuleHandle LoadLibraryA(const char*) override { return nullptr; }
  void FreeLibrary(ModuleHandle) override {}
  ModuleHandle GetModuleHandleA(const char*) override { return nullptr; }
  EntryPoint GetProcAddress(ModuleHandle, const char*) override {
    return nullptr;
  }
  KernelHandle OpenProcess(std::uint32_t, std::uint32_t) override {
    return nullptr;
  }
  void CloseHandle(KernelHandle) override {}
  bool EnumProcessModules(EntryPoint, KernelHandle, ModuleHandle*,
                          std::uint32_t, std::uint32_t*) override {
    return false;
  }
  std::uint32_t GetModuleFileNameExA(EntryPoint, KernelHandle, ModuleHandle,
                                     char*, std::uint32_t) override {
    return 0;
  }
  KernelHandle CreateToolhelp32Snapshot(EntryPoint, std::uint32_t,
                                        std::uint32_t) override {
    // Failure is all bits set here, not null. OwnedSnapshot takes only this value as empty, so a
    // null would count as a live handle and go to CloseHandle.
    return InvalidHandleValue();
  }
  bool Process32First(EntryPoint, KernelHandle, ProcessEntry*) override {
    return false;
  }
  bool Process32Next(EntryPoint, KernelHandle, ProcessEntry*) override {
    return false;
  }
  bool SendMessageTimeoutA(WindowHandle, std::uint32_t, std::uintptr_t, std::intptr_t,
                           std::uint32_t, std::uint32_t, std::uintptr_t* result) override {
    *result = 0;
    return false;
  }
  bool ReadProcessMemory(KernelHandle, std::uintptr_t, void*, std::size_t,
                         std::size_t* bytes_read) override {
    if (bytes_read != nullptr) *bytes_read = 0;
    return false;
  }
  // A Japanese Windows, the one most ghost authors use.
  std::uint32_t GetACP() override { return kCodePageShiftJis; }
  bool IsDBCSLeadByteEx(std::uint32_t code_page, unsigned char byte) override {
    // The native:: prefix is needed: inside the class the bare name finds this member, which would
    // call itself forever. The two conversions below need it too.
    return native::IsDBCSLeadByteEx(code_page, byte);
  }
  int MultiByteToWideChar(std::uint32_t code_page, const char* text, int count, char16_t* wide,
                          int capacity) override {
    return native::MultiByteToWideChar(code_page, text, count, wide, capacity);
  }
  int WideCharToMultiByte(std::uint32_t code_page, const char16_t* wide, int count, char* text,
                          int capacity) override {
    return native::WideCharToMultiByte(code_page, wide, count, text, capacity);
  }
  FileHandle CreateTextFile(const char* path) override {
    return std::fopen(path, "w");
  }
  bool WriteTextFile(FileHandle file, const char* text,
                     std::size_t bytes) override {
    // An element size of 1 makes fwrite answer a byte count, so a short write compares unequal.
    return std::fwrite(text, 1, bytes, static_cast<std::FILE*>(file)) == bytes;
  }
  bool CloseTextFile(FileHandle file) override {
    // Closing flushes buffered text, so a write error can first show up here.
    return std::fclose(static_cast<std::FILE*>(file)) == 0;
  }
};

// Not owned: whoever installs a platform keeps it alive until another one, or null, replaces it.
Platform* installed = nullptr;

}  // namespace

Platform& Platform::Current() {
  static NativePlatform platform;
  return installed != nullptr ? *installed : platform;
}

Platform* SetCurrentPlatform(Platform* platform) {
  // The former pointer goes back to the caller, who can restore it later; a null restores the
  // built-in platform.
  return std::exchange(installed, platform);
}

}  // namespace nirevo::platform
