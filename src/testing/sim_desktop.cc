/*
 * Answers platform calls from tables in memory: tests fill the windows, processes and files, and
 * the code under test reads them back through the calls. Process, snapshot and file handles are
 * keys into maps, so a release erases its entry, and releasing something unknown adds to
 * bad_releases_, which Balanced reports. A message to a player's window ends in SimPlayer::Answer,
 * and the title addresses it returns are read through ReadProcessMemory. Most calls hold an
 * AllocationFaults::Suspend, so that the simulation's own strings and map nodes do not meet a
 * fault meant for the code under test.
 */
#include "testing/sim_desktop.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/native_code_pages.h"
#include "testing/allocation_faults.h"

namespace nirevo::test {
namespace {

using platform::EntryPoint;
using platform::KernelHandle;
using platform::ModuleHandle;
using platform::WindowHandle;

// Stand-ins for looked-up entry points: only their addresses matter.
void PsapiEnumProcessModules() {}
void PsapiGetModuleFileNameExA() {}
void ToolhelpCreateSnapshot() {}
void ToolhelpProcess32First() {}
void ToolhelpProcess32Next() {}

// GetProcAddress finds a row by library and name together. The calls that take an entry point then
// compare it with the same address, so passing the wrong one fails the call.
struct KnownEntryPoint {
  const char* library;
  const char* name;
  EntryPoint entry;
};
constexpr KnownEntryPoint kEntryPoints[] = {
    {"PSAPI.DLL", "EnumProcessModules", &PsapiEnumProcessModules},
    {"PSAPI.DLL", "GetModuleFileNameExA", &PsapiGetModuleFileNameExA},
    {"kernel32.dll", "CreateToolhelp32Snapshot", &ToolhelpCreateSnapshot},
    {"kernel32.dll", "Process32First", &ToolhelpProcess32First},
    {"kernel32.dll", "Process32Next", &ToolhelpProcess32Next},
};

// Module handles are the addresses of these variables, which makes them distinct and non-null;
// their contents are not read. The executable's token is what EnumProcessModules reports and the
// one module that GetModuleFileNameExA accepts.
char psapi_module_token;
char kernel32_module_token;
char executable_module_token;
ModuleHandle PsapiModule() { return &psapi_module_token; }
ModuleHandle Kernel32Module() { return &kernel32_module_token; }

// How many bytes of `text` an ANSI call copies into `capacity` bytes with a
// terminator: all that fit, but never half of a Shift_JIS double-byte
// character, as Windows converts from UTF-16.
std::size_t CopiedLength(const std::string& text, std::size_t capacity) {
  // The parameter is unsigned because a plain char may be negative for bytes from 0x80 up, and the
  // range tests would then miss them.
  const auto lead = [](unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9f) || (byte >= 0xe0 && byte <= 0xfc);
  };
  // Capacity counts the terminator and must be at least 1: with 0, capacity - 1 below would wrap
  // to a huge number and the whole text would be copied. Both callers turn 0 away first.
  if (text.size() < capacity) return text.size();  // all of it fits
  std::size_t length = 0;
  while (length < text.size()) {
    // For the bytes 'a', 0x83, 0x65, 'b' and a capacity of 3, length goes to 1; the pair would
    // take it to 3, past the 2 usable bytes, so 1 is returned. The min keeps a lead byte at the
    // very end of the text from counting a missing second byte.
    const std::size_t next = std::min(length + (lead(text[length]) ? 2 : 1), text.size());
    if (next > capacity - 1) break;
    length = next;
  }
  return length;
}


}  // namespace

SimDesktop::SimDesktop() = default;

// Blocks that a test did not release are freed here, so they show up in Balanced but do not
// outlive the desktop.
SimDesktop::~SimDesktop() {
  for (void* block : blocks_) std::free(block);
}

// The handle is the window's position counted from 1, times 0x10: the first window is 0x10, the
// second 0x20, and none is null. Windows are not removed, so a handle stays valid. A reference to
// a SimWindow may dangle once the vector grows, but one to its SimPlayer holds, since that is
// allocated separately.
WindowHandle SimDesktop::AddWindow(const std::string& title, std::uint32_t process_id,
                                   bool is_player) {
  windows_.push_back({title, process_id, is_player ? std::make_unique<SimPlayer>() : nullptr});
  return reinterpret_cast<WindowHandle>(windows_.size() * 0x10);
}

// An unknown handle makes at() throw. Null does too, because 0 - 1 wraps to the largest index.
SimWindow& SimDesktop::window(WindowHandle handle) {
  return windows_.at(reinterpret_cast<std::uintptr_t>(handle) / 0x10 - 1);
}

// Looking up the process creates it when the id is new. A second player with the same id shares
// that process and only adds a window.
WindowHandle SimDesktop::AddPlayer(std::uint32_t process_id) {
  SimProcess& p = process(process_id);
  p.image_path = "C:\\Program Files\\Winamp\\winamp.exe";
  p.snapshot_name = p.image_path;
  return AddWindow("1. Artist - Title - Winamp", process_id, true);
}

// Processes, snapshots and files draw on one counter, and no value is handed out twice. Closing a
// handle a second time therefore cannot hit a newer one and is counted as a bad release.
KernelHandle SimDesktop::NewHandle() {
  next_handle_ += 4;
  return reinterpret_cast<KernelHandle>(next_handle_);
}

platform::BlockHandle SimDesktop::GlobalAlloc(std::size_t bytes) {
  // Asked before HostAlloc suspends the faults; this check is the only difference between a
  // module's block and the host's.
  if (AllocationFaults::ShouldFail()) return nullptr;
  return HostAlloc(bytes);
}

platform::BlockHandle SimDesktop::HostAlloc(std::size_t bytes) {
  const AllocationFaults::Suspend suspend;
  // malloc(0) may return null, which a caller would take for a failed allocation, so an empty
  // block gets one byte.
  void* block = std::malloc(bytes == 0 ? 1 : bytes);
  blocks_.insert(block);
  return block;
}

void SimDesktop::GlobalFree(platform::BlockHandle block) {
  const AllocationFaults::Suspend suspend;
  // The block is struck off before it is freed. One that is unknown or already released is only
  // counted, so the mistake fails the test's Balanced check instead of damaging the heap.
  if (blocks_.erase(block) == 0) {
    ++bad_releases_;
    return;
  }
  std::free(block);
}

// Allocates nothing of its own; what the callback allocates may fail.
bool SimDesktop::EnumWindows(platform::WindowEnumProc proc, std::intptr_t user) {
  // The handles are computed as in AddWindow. A callback that returns 0 ends the walk, and the
  // call then reports false although nothing failed.
  for (std::size_t i = 0; i < windows_.size(); ++i) {
    if (proc(reinterpret_cast<WindowHandle>((i + 1) * 0x10), user) == 0) return false;
  }
  return true;
}

int SimDesktop::GetWindowTextA(WindowHandle handle, char* text, int max_count) {
  const AllocationFaults::Suspend suspend;
  if (max_count <= 0) return 0;
  text[0] = '\0';
  const std::string& title = window(handle).title;
  // With a max_count of 16, AddPlayer's 26-byte title comes back as its first 15 bytes and a
  // terminator, and the result is 15.
  std::size_t n = CopiedLength(title, static_cast<std::size_t>(max_count));
  std::memcpy(text, title.data(), n);
  text[n] = '\0';
  return static_cast<int>(n);
}

std::uint32_t SimDesktop::GetWindowThreadProcessId(WindowHandle handle,
                                                   std::uint32_t* process_id) {
  const AllocationFaults::Suspend suspend;
  std::uint32_t id = window(handle).process_id;
  if (process_id != nullptr) *process_id = id;
  // The result stands for a thread id: process 100 gives 101. A window with process id 0 acts like
  // a failed call, with 0 both written and returned.
  return id == 0 ? 0 : id + 1;
}

bool SimDesktop::GetVersionExA(std::uint32_t* id) {
  const AllocationFaults::Suspend suspend;
  *id = platform_id;
  return true;
}

ModuleHandle SimDesktop::LoadLibraryA(const char* name) {
  const AllocationFaults::Suspend suspend;
  // The name must match exactly, including case. Each load returns the same handle and adds one to
  // the count, so each needs its own FreeLibrary.
  if (!psapi_present || std::strcmp(name, "PSAPI.DLL") != 0) return nullptr;
  ++libraries_;
  ++libraries_ever_;
  return PsapiModule();
}

void SimDesktop::FreeLibrary(ModuleHandle library) {
  const AllocationFaults::Suspend suspend;
  // The kernel32 handle from GetModuleHandleA was not counted as a load, so freeing it is a bad
  // release.
  if (library != PsapiModule() || libraries_ == 0) {
    ++bad_releases_;
    return;
  }
  --libraries_;
}

ModuleHandle SimDesktop::GetModuleHandleA(const char* name) {
  const AllocationFaults::Suspend suspend;
  if (std::strcmp(name, "kernel32.dll") != 0) return nullptr;
  return Kernel32Module();
}

EntryPoint SimDesktop::GetProcAddress(ModuleHandle module, const char* name) {
  const AllocationFaults::Suspend suspend;
  // A name listed as missing is refused for either library, before the table is searched.
  if (missing_entry_points.count(name) != 0) return nullptr;
  const char* library = module == PsapiModule()      ? "PSAPI.DLL"
                        : module == Kernel32Module() ? "kernel32.dll"
                                                     : nullptr;
  if (library == nullptr) return nullptr;
  for (const KnownEntryPoint& known : kEntryPoints) {
    if (std::strcmp(known.library, library) == 0 && std::strcmp(known.name, name) == 0) {
      return known.entry;
    }
  }
  return nullptr;
}

KernelHandle SimDesktop::OpenProcess(std::uint32_t access, std::uint32_t process_id) {
  const AllocationFaults::Suspend suspend;
  auto found = processes_.find(process_id);
  // refused_access is compared with the whole access value, not bit by bit, so a process can
  // refuse one combination of rights and still open with another.
  if (found == processes_.end() || !found->second.openable ||
      found->second.refused_access == access) {
    return nullptr;
  }
  KernelHandle handle = NewHandle();
  process_handles_[handle] = process_id;
  ++processes_ever_;
  return handle;
}

void SimDesktop::CloseHandle(KernelHandle handle) {
  const AllocationFaults::Suspend suspend;
  // Handles are unique across the maps, so at most one erase succeeds. A file handle passed here
  // is a bad release, because files are closed by CloseTextFile.
  if (process_handles_.erase(handle) == 0 && snapshots_.erase(handle) == 0) ++bad_releases_;
}

bool SimDesktop::EnumProcessModules(EntryPoint entry, KernelHandle process,
                                    ModuleHandle* modules, std::uint32_t bytes,
                                    std::uint32_t* bytes_needed) {
  const AllocationFaults::Suspend suspend;
  auto open = process_handles_.find(process);
  if (entry != &PsapiEnumProcessModules || open == process_handles_.end() ||
      !processes_[open->second].modules_readable) {
    return false;
  }
  *bytes_needed = sizeof(ModuleHandle);
  // Each process has one module, its executable. A buffer too small for it is left alone, yet the
  // call succeeds and the needed size tells the caller.
  if (bytes >= sizeof(ModuleHandle)) modules[0] = &executable_module_token;
  return true;
}

std::uint32_t SimDesktop::GetModuleFileNameExA(EntryPoint entry, KernelHandle process,
                                               ModuleHandle module, char* path,
                                               std::uint32_t capacity) {
  const AllocationFaults::Suspend suspend;
  auto open = process_handles_.find(process);
  if (entry != &PsapiGetModuleFileNameExA || open == process_handles_.end() ||
      module != &executable_module_token || capacity == 0) {
    return 0;
  }
  const std::string& image = processes_[open->second].image_path;
  std::size_t n = CopiedLength(image, capacity);
  std::memcpy(path, image.data(), n);
  path[n] = '\0';
  return static_cast<std::uint32_t>(n);
}

KernelHandle SimDesktop::CreateToolhelp32Snapshot(EntryPoint entry, std::uint32_t flags,
                                                  std::uint32_t) {
  const AllocationFaults::Suspend suspend;
  // Failure is the invalid handle value, not null, so callers have to test for that.
  if (entry != &ToolhelpCreateSnapshot || flags != platform::kSnapshotProcesses) {
    return platform::InvalidHandleValue();
  }
  KernelHandle handle = NewHandle();
  snapshots_[handle] = 0;
  return handle;
}

// Processes are reported in order of their ids, straight from the live table: one added after the
// snapshot was made can still appear. Past the end, neither the output nor the stored position
// changes.
bool SimDesktop::WalkTo(KernelHandle snapshot, std::size_t index, platform::ProcessEntry* out) {
  auto open = snapshots_.find(snapshot);
  if (open == snapshots_.end() || index >= processes_.size()) return false;
  auto process = std::next(processes_.begin(), static_cast<long>(index));
  open->second = index + 1;
  *out = platform::ProcessEntry{};
  out->process_id = process->first;
  // The entry was zeroed just before and the last byte is left out of the copy, so a name that is
  // too long is cut but still terminated.
  std::strncpy(out->exe_file, process->second.snapshot_name.c_str(), sizeof out->exe_file - 1);
  return true;
}

bool SimDesktop::Process32First(EntryPoint entry, KernelHandle snapshot,
                                platform::ProcessEntry* out) {
  const AllocationFaults::Suspend suspend;
  if (entry != &ToolhelpProcess32First) return false;
  return WalkTo(snapshot, 0, out);
}

bool SimDesktop::Process32Next(EntryPoint entry, KernelHandle snapshot,
                               platform::ProcessEntry* out) {
  const AllocationFaults::Suspend suspend;
  if (entry != &ToolhelpProcess32Next) return false;
  auto open = snapshots_.find(snapshot);
  return open != snapshots_.end() && WalkTo(snapshot, open->second, out);
}

bool SimDesktop::SendMessageTimeoutA(WindowHandle handle, std::uint32_t message,
                                     std::uintptr_t wparam, std::intptr_t lparam,
                                     std::uint32_t flags, std::uint32_t timeout_ms,
                                     std::uintptr_t* result) {
  const AllocationFaults::Suspend suspend;
  *result = 0;
  SimWindow& target = window(handle);
  if (!target.player) return true;  // DefWindowProc answers 0
  SimPlayer& player = *target.player;
  // Closed is tested before hung, so a player that is both counts as gone and the message is not
  // kept in unanswered.
  if (player.closes_after && *player.closes_after <= 0) return false;  // no such window
  player.last_send_flags = flags;
  player.last_send_timeout_ms = timeout_ms;
  // A hung player fails the call at once, without waiting for timeout_ms. The message is kept so
  // that a test can see what was sent.
  if (player.hangs_after && *player.hangs_after <= 0) {
    player.unanswered.push_back({message, wparam, lparam});
    return false;
  }
  // Only answered messages count down. With hangs_after at 2, two messages are answered while it
  // goes to 1 and 0, and the third is left unanswered.
  for (std::optional<int>* countdown : {&player.hangs_after, &player.closes_after}) {
    if (*countdown) --**countdown;
  }
  *result = static_cast<std::uintptr_t>(player.Answer({message, wparam, lparam}));
  return true;
}

bool SimDesktop::ReadProcessMemory(KernelHandle process, std::uintptr_t address, void* buffer,
                                   std::size_t bytes, std::size_t* bytes_read) {
  const AllocationFaults::Suspend suspend;
  *bytes_read = 0;
  auto open = process_handles_.find(process);
  if (open == process_handles_.end()) return false;
  const auto& memory = processes_[open->second].memory;
  // upper_bound gives the first region that starts after the address, so the one before it is the
  // only candidate. If there is none before it, the address lies below all memory.
  auto region = memory.upper_bound(address);
  if (region == memory.begin()) return false;
  --region;
  std::size_t offset = address - region->first;
  if (offset >= region->second.size()) return false;
  // A read stops at the end of its region. With 64 bytes at 0x1000, reading 32 from 0x1030 starts
  // at offset 48, copies 16, reports 16 and returns false.
  std::size_t available = std::min(bytes, region->second.size() - offset);
  std::memcpy(buffer, region->second.data() + offset, available);
  *bytes_read = available;
  return available == bytes;
}

bool SimDesktop::IsDBCSLeadByteEx(std::uint32_t code_page, unsigned char byte) {
  return platform::native::IsDBCSLeadByteEx(code_page, byte);
}

int SimDesktop::MultiByteToWideChar(std::uint32_t code_page, const char* text, int count,
                                    char16_t* wide, int capacity) {
  const AllocationFaults::Suspend suspend;
  return platform::native::MultiByteToWideChar(code_page, text, count, wide, capacity);
}

int SimDesktop::WideCharToMultiByte(std::uint32_t code_page, const char16_t* wide, int count,
                                    char* text, int capacity) {
  const AllocationFaults::Suspend suspend;
  return platform::native::WideCharToMultiByte(code_page, wide, count, text, capacity);
}

platform::FileHandle SimDesktop::CreateTextFile(const char* path) {
  const AllocationFaults::Suspend suspend;
  const std::string name = path;
  const std::size_t separator = name.rfind('\\');
  // The directory keeps its final backslash, as the entries in directories do. A path without a
  // backslash is refused, and a refused path leaves any earlier contents as they were.
  if (separator == std::string::npos || directories.count(name.substr(0, separator + 1)) == 0 ||
      locked_files.count(name) != 0) {
    return nullptr;
  }
  // Opening creates the file or empties an existing one. The text stays in files after the handle
  // is closed, where tests can read it.
  files[name].clear();
  platform::FileHandle file = NewHandle();
  open_files_[file] = name;
  return file;
}

bool SimDesktop::WriteTextFile(platform::FileHandle file, const char* text, std::size_t bytes) {
  const AllocationFaults::Suspend suspend;
  auto open = open_files_.find(file);
  if (open == open_files_.end()) return false;
  files[open->second].append(text, bytes);
  return true;
}

bool SimDesktop::CloseTextFile(platform::FileHandle file) {
  const AllocationFaults::Suspend suspend;
  if (open_files_.erase(file) == 0) {
    ++bad_releases_;
    return false;
  }
  return true;
}

}  // namespace nirevo::test
