// The platform on Windows: every method forwards to the Win32 call it is
// named after. PSAPI and Toolhelp are called through the entry points that
// the module looked up at run time; there is no link-time dependency on them.
#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstring>
#include <type_traits>

#include "platform/win32_platform.h"

namespace nirevo::platform {
namespace {

// Each entry point's type is the SDK's declaration of the function it was
// looked up as, calling convention included: a hand-written type that drops
// WINAPI still calls a 32-bit __stdcall function as __cdecl. Only the types
// are taken; nothing links against PSAPI.
using EnumProcessModulesFn = decltype(&::EnumProcessModules);
using GetModuleFileNameExAFn = decltype(&::GetModuleFileNameExA);
using CreateToolhelp32SnapshotFn = decltype(&::CreateToolhelp32Snapshot);
using Process32Fn = decltype(&::Process32First);
// Each type stays tied to the SDK's even if the lines above are rewritten
// by hand; the 32-bit build tells a dropped WINAPI apart.
static_assert(std::is_same_v<EnumProcessModulesFn, decltype(&::EnumProcessModules)>);
static_assert(std::is_same_v<GetModuleFileNameExAFn, decltype(&::GetModuleFileNameExA)>);
static_assert(std::is_same_v<CreateToolhelp32SnapshotFn, decltype(&::CreateToolhelp32Snapshot)>);
static_assert(std::is_same_v<Process32Fn, decltype(&::Process32First)>);
// Process32Next must have the same type as Process32First, because WalkProcesses takes either one
// as a Process32Fn.
static_assert(std::is_same_v<Process32Fn, decltype(&::Process32Next)>);

// The seam's entry points are generic function pointers; each is called as
// the function it was looked up as.
template <typename Function>
Function As(EntryPoint entry) {
  // The cast checks nothing: `Function` must be the real type of the looked-up function, and the
  // caller must have ruled out a null entry before the result is called.
  return reinterpret_cast<Function>(entry);
}

// EnumWindows passes a single LPARAM to its callback, so the seam's function and its user value
// travel together behind one pointer.
struct EnumCallback {
  WindowEnumProc proc;
  std::intptr_t user;
};

// Windows needs a CALLBACK function, while the seam's callback is a plain one; this adapter stands
// between them. A zero answer becomes FALSE, which stops the enumeration.
BOOL CALLBACK ForwardWindow(HWND window, LPARAM lparam) {
  const auto* callback = reinterpret_cast<const EnumCallback*>(lparam);
  return callback->proc(window, callback->user) != 0 ? TRUE : FALSE;
}

// One step of a process listing, shared by Process32First and Process32Next, which differ only in
// the function passed as `walk`. At the end of the list or on failure it answers false and leaves
// `out` untouched.
bool WalkProcesses(Process32Fn walk, KernelHandle snapshot, ProcessEntry* out) {
  PROCESSENTRY32 entry;
  std::memset(&entry, 0, sizeof entry);
  // Toolhelp refuses a structure whose dwSize is not filled in. It is set after the memset, which
  // would otherwise wipe it.
  entry.dwSize = sizeof entry;  // 296 bytes on the 32-bit build
  if (!walk(static_cast<HANDLE>(snapshot), &entry)) return false;
  out->process_id = entry.th32ProcessID;
  // Both arrays must be 260 bytes for the memcpy below. With UNICODE defined, szExeFile would hold
  // 260 two-byte characters, 520 bytes, and the build stops here.
  static_assert(sizeof out->exe_file == sizeof entry.szExeFile);
  std::memcpy(out->exe_file, entry.szExeFile, sizeof out->exe_file);
  // Keeps ProcessEntry's promise of a terminated name whatever the last copied byte was.
  out->exe_file[sizeof out->exe_file - 1] = '\0';
  return true;
}

class Win32Platform final : public Platform {
 public:
  BlockHandle GlobalAlloc(std::size_t bytes) override {
    // GMEM_FIXED makes the returned handle the block's address, as BlockHandle requires. The
    // contents are not cleared.
    return ::GlobalAlloc(GMEM_FIXED, bytes);
  }
  void GlobalFree(BlockHandle block) override { ::GlobalFree(static_cast<HGLOBAL>(block)); }

  bool EnumWindows(WindowEnumProc proc, std::intptr_t user) override {
    // A local is enough, because EnumWindows makes all its callbacks before it returns.
    EnumCallback callback{proc, user};
    return ::EnumWindows(&ForwardWindow, reinterpret_cast<LPARAM>(&callback)) != FALSE;
  }
  int GetWindowTextA(WindowHandle window, char* text, int max_count) override {
    return ::GetWindowTextA(static_cast<HWND>(window), text, max_count);
  }
  std::uint32_t GetWindowThreadProcessId(WindowHandle window,
                                         std::uint32_t* process_id) override {
    // Starting from 0 gives the caller process id 0 when the call fails without storing one.
    DWORD id = 0;
    DWORD thread = ::GetWindowThreadProcessId(static_cast<HWND>(window), &id);
    if (process_id != nullptr) *process_id = id;
    return thread;
  }

  bool GetVersionExA(std::uint32_t* platform_id) override {
    OSVERSIONINFOA info;
    std::memset(&info, 0, sizeof info);
    // Windows reads this size to tell which version structure it was given, and fails the call if
    // it does not match.
    info.dwOSVersionInfoSize = sizeof info;  // 148 bytes
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
    if (!::GetVersionExA(&info)) return false;
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
    *platform_id = info.dwPlatformId;
    return true;
  }

  ModuleHandle LoadLibraryA(const char* name) override { return ::LoadLibraryA(name); }
  void FreeLibrary(ModuleHandle library) override {
    ::FreeLibrary(static_cast<HMODULE>(library));
  }
  ModuleHandle GetModuleHandleA(const char* name) override { return ::GetModuleHandleA(name); }
  EntryPoint GetProcAddress(ModuleHandle module, const char* name) override {
    // The pointer changes type only; As() casts it back before the call. A missing name stays
    // null.
    return reinterpret_cast<EntryPoint>(::GetProcAddress(static_cast<HMODULE>(module), name));
  }

  KernelHandle OpenProcess(std::uint32_t access, std::uint32_t process_id) override {
    // FALSE keeps child processes from inheriting the handle.
    return ::OpenProcess(access, FALSE, process_id);
  }
  void CloseHandle(KernelHandle handle) override { ::CloseHandle(static_cast<HANDLE>(handle)); }

  bool EnumProcessModules(EntryPoint entry, KernelHandle process, ModuleHandle* modules,
                          std::uint32_t bytes, std::uint32_t* bytes_needed) override {
    // The caller's array is filled as an array of HMODULE, so the elements must be equally large.
    static_assert(sizeof(ModuleHandle) == sizeof(HMODULE));
    DWORD needed = 0;
    // `needed` is the size of the whole list and may exceed `bytes`. On a 32-bit build with 4-byte
    // handles, 10 modules need 40 bytes; a 32-byte array receives the first 8 and 40 is still
    // reported.
    BOOL ok = As<EnumProcessModulesFn>(entry)(static_cast<HANDLE>(process),
                                              reinterpret_cast<HMODULE*>(modules), bytes, &needed);
    *bytes_needed = needed;
    return ok != FALSE;
  }
  std::uint32_t GetModuleFileNameExA(EntryPoint entry, KernelHandle process, ModuleHandle module,
                                     char* path, std::uint32_t capacity) override {
    return As<GetModuleFileNameExAFn>(entry)(static_cast<HANDLE>(process),
                                             static_cast<HMODULE>(module), path, capacity);
  }

  KernelHandle CreateToolhelp32Snapshot(EntryPoint entry, std::uint32_t flags,
                                        std::uint32_t process_id) override {
    // Toolhelp's INVALID_HANDLE_VALUE has the same bits as InvalidHandleValue(), so a failure
    // needs no translation.
    return As<CreateToolhelp32SnapshotFn>(entry)(flags, process_id);
  }
  bool Process32First(EntryPoint entry, KernelHandle snapshot, ProcessEntry* out) override {
    return WalkProcesses(As<Process32Fn>(entry), snapshot, out);
  }
  bool Process32Next(EntryPoint entry, KernelHandle snapshot, ProcessEntry* out) override {
    return WalkProcesses(As<Process32Fn>(entry), snapshot, out);
  }

  bool SendMessageTimeoutA(WindowHandle window, std::uint32_t message, std::uintptr_t wparam,
                           std::intptr_t lparam, std::uint32_t flags, std::uint32_t timeout_ms,
                           std::uintptr_t* result) override {
    // The seam's flags go to Windows unconverted, so the build checks that the values agree.
    static_assert(kSendNormal == SMTO_NORMAL && kSendAbortIfHung == SMTO_ABORTIFHUNG);
    DWORD_PTR answer = 0;
    // The return value tells only whether the window answered; what it answered arrives in
    // `answer`. A window that answers 0 therefore still gives true, with 0 in `*result`.
    const LRESULT answered = ::SendMessageTimeoutA(static_cast<HWND>(window), message, wparam,
                                                   lparam, flags, timeout_ms, &answer);
    *result = answer;
    return answered != 0;
  }

  bool ReadProcessMemory(KernelHandle process, std::uintptr_t address, void* buffer,
                         std::size_t bytes, std::size_t* bytes_read) override {
    // The count is stored on failure too: if 64 bytes are asked for and 40 copied, the caller gets
    // false and 40.
    SIZE_T read = 0;
    BOOL ok = ::ReadProcessMemory(static_cast<HANDLE>(process),
                                  reinterpret_cast<LPCVOID>(address), buffer, bytes, &read);
    *bytes_read = read;
    // Win32 may report success for fewer bytes than asked; that is no whole read.
    return ok != FALSE && read == bytes;
  }

  std::uint32_t GetACP() override { return ::GetACP(); }
  bool IsDBCSLeadByteEx(std::uint32_t code_page, unsigned char byte) override {
    return ::IsDBCSLeadByteEx(code_page, byte) != FALSE;
  }
  int MultiByteToWideChar(std::uint32_t code_page, const char* text, int count, char16_t* wide,
                          int capacity) override {
    // Equal unit sizes let the buffers be cast and keep `count` and `capacity` in the same units
    // on both sides. A character outside the BMP counts as two.
    static_assert(sizeof(char16_t) == sizeof(WCHAR));
    return ::MultiByteToWideChar(code_page, 0, text, count, reinterpret_cast<LPWSTR>(wide),
                                 capacity);
  }
  int WideCharToMultiByte(std::uint32_t code_page, const char16_t* wide, int count, char* text,
                          int capacity) override {
    // The last two arguments, a default character and a flag for its use, must be null for UTF-8,
    // or Windows rejects the call.
    return ::WideCharToMultiByte(code_page, 0, reinterpret_cast<LPCWCH>(wide), count, text,
                                 capacity, nullptr, nullptr);
  }

  // The explicit "t" asks for text mode even if the runtime's default mode was set to binary.
  FileHandle CreateTextFile(const char* path) override { return std::fopen(path, "wt"); }
  bool WriteTextFile(FileHandle file, const char* text, std::size_t bytes) override {
    // fwrite counts the bytes it was given, not the CR added for each LF: "a\n" counts as 2
    // although 3 bytes reach the file, so the comparison holds.
    return std::fwrite(text, 1, bytes, static_cast<std::FILE*>(file)) == bytes;
  }
  bool CloseTextFile(FileHandle file) override {
    return std::fclose(static_cast<std::FILE*>(file)) == 0;
  }
};

}  // namespace

Platform& TheWin32Platform() {
  // Built on the first call and shared by every later one, so callers keep the reference and
  // release nothing.
  static Win32Platform platform;
  return platform;
}

}  // namespace nirevo::platform
