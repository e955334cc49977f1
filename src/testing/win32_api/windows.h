// A stand-in for the Windows SDK's <windows.h>, for the native build of the
// Win32 platform (src/platform/win32_platform.cc) and of the tools' console
// text (tools/common/console_text.cc): the types, constants and functions
// those files use, the constants with the SDK's values, and each
// function recording what it was called with (win32_calls.h), so that a
// native test reads the flags and code pages the platform passes, which no
// simulated desktop sees. Never part of the DLL.
#ifndef NIREVO_TESTING_WIN32_API_WINDOWS_H_
#define NIREVO_TESTING_WIN32_API_WINDOWS_H_

#include <cstddef>
#include <cstdint>

#define WINAPI
#define CALLBACK
#define FALSE 0
#define TRUE 1
#define MAX_PATH 260

using BOOL = int;
using BYTE = unsigned char;
using UINT = unsigned int;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using SIZE_T = std::size_t;
using DWORD_PTR = std::uintptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using WORD = std::uint16_t;
using LANGID = WORD;
using HANDLE = void*;
using HWND = void*;
using HMODULE = void*;
using HINSTANCE = void*;
using HGLOBAL = void*;
using LPVOID = void*;
using LPCVOID = const void*;
using LPCSTR = const char*;
using LPSTR = char*;
using WCHAR = char16_t;  // two bytes, as on Windows
using LPWSTR = WCHAR*;
using LPCWCH = const WCHAR*;
using LPCCH = const char*;
using LPBOOL = BOOL*;
using PDWORD_PTR = DWORD_PTR*;
using LPDWORD = DWORD*;
using FARPROC = std::intptr_t (*)();
using WNDENUMPROC = BOOL(CALLBACK*)(HWND, LPARAM);

// GlobalAlloc's flags.
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
// SendMessageTimeoutA's flags.
#define SMTO_NORMAL 0x0000
#define SMTO_BLOCK 0x0001
#define SMTO_ABORTIFHUNG 0x0002
#define SMTO_NOTIMEOUTIFNOTHUNG 0x0008
// The conversions' code pages and flags.
#define CP_ACP 0
#define CP_OEMCP 1
#define CP_UTF8 65001
#define MB_PRECOMPOSED 0x00000001
#define MB_ERR_INVALID_CHARS 0x00000008
#define WC_COMPOSITECHECK 0x00000200
#define WC_NO_BEST_FIT_CHARS 0x00000400
#define WC_ERR_INVALID_CHARS 0x00000080
// The standard handles, and what GetStdHandle answers for none.
#define STD_OUTPUT_HANDLE (static_cast<DWORD>(-11))
#define STD_ERROR_HANDLE (static_cast<DWORD>(-12))
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)))
// OpenProcess's access rights.
#define PROCESS_VM_READ 0x0010
#define PROCESS_QUERY_INFORMATION 0x0400
#define PROCESS_ALL_ACCESS 0x001FFFFF

struct OSVERSIONINFOA {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  char szCSDVersion[128];
};

HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes);
HGLOBAL WINAPI GlobalFree(HGLOBAL block);
BOOL WINAPI EnumWindows(WNDENUMPROC proc, LPARAM lparam);
int WINAPI GetWindowTextA(HWND window, LPSTR text, int max_count);
DWORD WINAPI GetWindowThreadProcessId(HWND window, LPDWORD process_id);
BOOL WINAPI GetVersionExA(OSVERSIONINFOA* info);
HMODULE WINAPI LoadLibraryA(LPCSTR name);
BOOL WINAPI FreeLibrary(HMODULE library);
HMODULE WINAPI GetModuleHandleA(LPCSTR name);
FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR name);
HANDLE WINAPI OpenProcess(DWORD access, BOOL inherit, DWORD process_id);
BOOL WINAPI CloseHandle(HANDLE handle);
LRESULT WINAPI SendMessageTimeoutA(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                   UINT flags, UINT timeout_ms, PDWORD_PTR result);
BOOL WINAPI ReadProcessMemory(HANDLE process, LPCVOID address, LPVOID buffer, SIZE_T bytes,
                              SIZE_T* bytes_read);
UINT WINAPI GetACP();
BOOL WINAPI IsDBCSLeadByteEx(UINT code_page, BYTE byte);
int WINAPI MultiByteToWideChar(UINT code_page, DWORD flags, LPCCH text, int count, LPWSTR wide,
                               int capacity);
int WINAPI WideCharToMultiByte(UINT code_page, DWORD flags, LPCWCH wide, int count, LPSTR text,
                               int capacity, LPCCH default_char, LPBOOL used_default);
HANDLE WINAPI GetStdHandle(DWORD which);
BOOL WINAPI GetConsoleMode(HANDLE console, LPDWORD mode);
BOOL WINAPI WriteConsoleW(HANDLE console, const void* text, DWORD count, LPDWORD written,
                          LPVOID reserved);
BOOL WINAPI WriteFile(HANDLE file, LPCVOID bytes, DWORD count, LPDWORD written, LPVOID overlapped);
LANGID WINAPI GetUserDefaultUILanguage();

#endif  // NIREVO_TESTING_WIN32_API_WINDOWS_H_
