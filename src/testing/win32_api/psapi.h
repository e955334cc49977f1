// A stand-in for the SDK's <psapi.h>: the declarations whose types the Win32
// platform takes (see windows.h here).
#ifndef NIREVO_TESTING_WIN32_API_PSAPI_H_
#define NIREVO_TESTING_WIN32_API_PSAPI_H_

#include <windows.h>

BOOL WINAPI EnumProcessModules(HANDLE process, HMODULE* modules, DWORD bytes, LPDWORD needed);
DWORD WINAPI GetModuleFileNameExA(HANDLE process, HMODULE module, LPSTR path, DWORD capacity);

#endif  // NIREVO_TESTING_WIN32_API_PSAPI_H_
