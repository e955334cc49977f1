// A stand-in for the SDK's <tlhelp32.h>: the declarations whose types the
// Win32 platform takes and the process entry it fills (see windows.h here).
#ifndef NIREVO_TESTING_WIN32_API_TLHELP32_H_
#define NIREVO_TESTING_WIN32_API_TLHELP32_H_

#include <windows.h>

#define TH32CS_SNAPPROCESS 0x00000002

struct PROCESSENTRY32 {
  DWORD dwSize;
  DWORD cntUsage;
  DWORD th32ProcessID;
  std::uintptr_t th32DefaultHeapID;
  DWORD th32ModuleID;
  DWORD cntThreads;
  DWORD th32ParentProcessID;
  LONG pcPriClassBase;
  DWORD dwFlags;
  char szExeFile[MAX_PATH];
};

HANDLE WINAPI CreateToolhelp32Snapshot(DWORD flags, DWORD process_id);
BOOL WINAPI Process32First(HANDLE snapshot, PROCESSENTRY32* entry);
BOOL WINAPI Process32Next(HANDLE snapshot, PROCESSENTRY32* entry);

#endif  // NIREVO_TESTING_WIN32_API_TLHELP32_H_
