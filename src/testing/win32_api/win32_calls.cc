// The stand-in Win32 functions: each notes its call and answers as told.
#include "win32_calls.h"

#include <psapi.h>
#include <tlhelp32.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>

namespace nirevo::test::win32 {
namespace {

std::vector<Call> calls;
Answers answers;
std::uint32_t version_info_size = 0;
std::uint32_t process_entry_size = 0;
std::string written;

template <typename T>
std::uintptr_t Number(T value) {
  if constexpr (std::is_pointer_v<T>) {
    return reinterpret_cast<std::uintptr_t>(value);
  } else {
    // Signed values are sign-extended on the way: a count of -1 is recorded with all bits set, so
    // an expected call must convert its -1 the same way.
    return static_cast<std::uintptr_t>(value);
  }
}

}  // namespace

// Pointers are recorded as addresses, not as what they point at, so a test can compare them after
// the buffer is gone but cannot read the text back from the record. The answer is the shared
// `result`, which each caller casts to its own return type.
template <typename... Arguments>
std::uintptr_t Note(const char* function, Arguments... arguments) {
  calls.push_back({function, {Number(arguments)...}});
  return answers.result;
}

const std::vector<Call>& Calls() { return calls; }
// Clears the calls and the written bytes only. The answers and the two noted structure sizes stay
// as they were, so a test that changes an answer has to set it back itself.
void Forget() {
  calls.clear();
  written.clear();
}
const std::string& Written() { return written; }
Answers& NextAnswers() { return answers; }
std::uint32_t LastVersionInfoSize() { return version_info_size; }
std::uint32_t LastProcessEntrySize() { return process_entry_size; }

// Shared by both steps of the process walk. Every step gives the same entry, so a loop that runs
// until Process32Next fails ends only once `result` is 0. The name is cut at the field's size and
// gets no zero after it: "ab" leaves 'a', 'b' and then 258 times 'x'.
BOOL WalkProcess(const char* function, HANDLE snapshot, PROCESSENTRY32* entry) {
  process_entry_size = entry->dwSize;
  entry->th32ProcessID = answers.process_id;
  std::memset(entry->szExeFile, 'x', sizeof entry->szExeFile);  // no terminator of its own
  std::memcpy(entry->szExeFile, answers.exe_file,
              std::min(std::strlen(answers.exe_file), sizeof entry->szExeFile));
  return static_cast<BOOL>(Note(function, snapshot));
}

}  // namespace nirevo::test::win32

using nirevo::test::win32::Note;

HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes) {
  return reinterpret_cast<HGLOBAL>(Note("GlobalAlloc", flags, bytes));
}
HGLOBAL WINAPI GlobalFree(HGLOBAL block) {
  // The answer is null whatever `result` holds, since null is how GlobalFree reports success.
  Note("GlobalFree", block);
  return nullptr;
}
BOOL WINAPI EnumWindows(WNDENUMPROC proc, LPARAM lparam) {
  // Noted before the callback runs, so that calls made from inside the callback come after this
  // one in the record. One made-up window is offered, and the callback's own answer is returned.
  Note("EnumWindows", lparam);
  return proc(reinterpret_cast<HWND>(0x1234), lparam);
}
int WINAPI GetWindowTextA(HWND window, LPSTR text, int max_count) {
  return static_cast<int>(Note("GetWindowTextA", window, text, max_count));
}
DWORD WINAPI GetWindowThreadProcessId(HWND window, LPDWORD process_id) {
  *process_id = nirevo::test::win32::NextAnswers().process_id;
  return static_cast<DWORD>(Note("GetWindowThreadProcessId", window));
}
BOOL WINAPI GetVersionExA(OSVERSIONINFOA* info) {
  // The size is kept aside because the structure belongs to the caller and the record holds no
  // arguments for this call.
  nirevo::test::win32::version_info_size = info->dwOSVersionInfoSize;
  info->dwPlatformId = nirevo::test::win32::NextAnswers().platform_id;
  return static_cast<BOOL>(Note("GetVersionExA"));
}
HMODULE WINAPI LoadLibraryA(LPCSTR name) {
  return reinterpret_cast<HMODULE>(Note("LoadLibraryA", name));
}
BOOL WINAPI FreeLibrary(HMODULE library) { return static_cast<BOOL>(Note("FreeLibrary", library)); }
HMODULE WINAPI GetModuleHandleA(LPCSTR name) {
  return reinterpret_cast<HMODULE>(Note("GetModuleHandleA", name));
}
FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR name) {
  return reinterpret_cast<FARPROC>(Note("GetProcAddress", module, name));
}
HANDLE WINAPI OpenProcess(DWORD access, BOOL inherit, DWORD process_id) {
  return reinterpret_cast<HANDLE>(Note("OpenProcess", access, inherit, process_id));
}
BOOL WINAPI CloseHandle(HANDLE handle) { return static_cast<BOOL>(Note("CloseHandle", handle)); }
LRESULT WINAPI SendMessageTimeoutA(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                   UINT flags, UINT timeout_ms, PDWORD_PTR result) {
  *result = nirevo::test::win32::NextAnswers().message_result;
  return static_cast<LRESULT>(
      Note("SendMessageTimeoutA", window, message, wparam, lparam, flags, timeout_ms));
}
BOOL WINAPI ReadProcessMemory(HANDLE process, LPCVOID address, LPVOID buffer, SIZE_T bytes,
                              SIZE_T* bytes_read) {
  *bytes_read = nirevo::test::win32::NextAnswers().bytes_read;
  return static_cast<BOOL>(Note("ReadProcessMemory", process, address, buffer, bytes));
}
UINT WINAPI GetACP() { return static_cast<UINT>(Note("GetACP")); }
BOOL WINAPI IsDBCSLeadByteEx(UINT code_page, BYTE byte) {
  return static_cast<BOOL>(Note("IsDBCSLeadByteEx", code_page, byte));
}
int WINAPI MultiByteToWideChar(UINT code_page, DWORD flags, LPCCH text, int count, LPWSTR wide,
                               int capacity) {
  return static_cast<int>(Note("MultiByteToWideChar", code_page, flags, text, count, wide, capacity));
}
int WINAPI WideCharToMultiByte(UINT code_page, DWORD flags, LPCWCH wide, int count, LPSTR text,
                               int capacity, LPCCH default_char, LPBOOL used_default) {
  return static_cast<int>(Note("WideCharToMultiByte", code_page, flags, wide, count, text, capacity,
                               default_char, used_default));
}
BOOL WINAPI EnumProcessModules(HANDLE process, HMODULE* modules, DWORD bytes, LPDWORD needed) {
  *needed = bytes;
  return static_cast<BOOL>(Note("EnumProcessModules", process, modules, bytes));
}
DWORD WINAPI GetModuleFileNameExA(HANDLE process, HMODULE module, LPSTR path, DWORD capacity) {
  return static_cast<DWORD>(Note("GetModuleFileNameExA", process, module, path, capacity));
}
HANDLE WINAPI CreateToolhelp32Snapshot(DWORD flags, DWORD process_id) {
  return reinterpret_cast<HANDLE>(Note("CreateToolhelp32Snapshot", flags, process_id));
}
BOOL WINAPI Process32First(HANDLE snapshot, PROCESSENTRY32* entry) {
  return nirevo::test::win32::WalkProcess("Process32First", snapshot, entry);
}
BOOL WINAPI Process32Next(HANDLE snapshot, PROCESSENTRY32* entry) {
  return nirevo::test::win32::WalkProcess("Process32Next", snapshot, entry);
}
HANDLE WINAPI GetStdHandle(DWORD which) {
  // The handle has an answer of its own, so a test can make other calls fail through `result` and
  // still hand out a handle, or the reverse.
  Note("GetStdHandle", which);
  return nirevo::test::win32::NextAnswers().std_handle;
}
BOOL WINAPI GetConsoleMode(HANDLE console, LPDWORD mode) {
  *mode = 0;
  Note("GetConsoleMode", console);
  // Failing here is how a handle shows that it is not a console, for instance when output is
  // redirected to a file.
  return nirevo::test::win32::NextAnswers().console;
}
BOOL WINAPI WriteConsoleW(HANDLE console, const void* text, DWORD count, LPDWORD written,
                          LPVOID reserved) {
  *written = count;
  // The whole count is reported as written, whatever `most_written` says; that limit applies to
  // WriteFile alone.
  return static_cast<BOOL>(Note("WriteConsoleW", console, text, count, reserved));
}
BOOL WINAPI WriteFile(HANDLE file, LPCVOID bytes, DWORD count, LPDWORD written,
                      LPVOID overlapped) {
  *written = std::min(count, nirevo::test::win32::NextAnswers().most_written);
  // Only the accepted part is kept. With `most_written` at 3, a write of 5 bytes reports 3 and
  // appends 3, while the record still shows the 5 that were asked for. A caller that sends the
  // rest in further writes therefore leaves the full text in Written().
  nirevo::test::win32::written.append(static_cast<const char*>(bytes), *written);
  return static_cast<BOOL>(Note("WriteFile", file, count, overlapped));
}
LANGID WINAPI GetUserDefaultUILanguage() {
  Note("GetUserDefaultUILanguage");
  return nirevo::test::win32::NextAnswers().ui_language;
}
