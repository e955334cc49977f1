/*
 * Loads a module DLL, calls its three entry points and copies its answers into strings. The
 * constructor either finds all three or records a failure, so ok() must be true before Load,
 * Request or Unload is called. Text goes out in fixed global blocks that the module then owns,
 * while an answer block belongs to this side and is freed once copied.
 */
#include "saori_host.h"

#include <cstring>
#include <utility>

namespace saori {
namespace {

template <typename Function>
Function Lookup(HMODULE library, Names names, const char* plain, const char* underscored) {
  FARPROC entry = GetProcAddress(library, plain);
  if (entry == nullptr && names == Names::kPlainThenUnderscored) {
    entry = GetProcAddress(library, underscored);
  }
  return reinterpret_cast<Function>(reinterpret_cast<void*>(entry));
}

// A fixed block is its own handle, and locking it gives its own address.
bool IsFixedBlock(HGLOBAL block) {
  if (GlobalHandle(block) != block) return false;
  void* address = GlobalLock(block);
  GlobalUnlock(block);
  return address == block;
}

HGLOBAL BlockWith(std::string_view text, std::size_t extra) {
  HGLOBAL block = GlobalAlloc(GMEM_FIXED, text.size() + extra);
  if (block == nullptr) return nullptr;
  if (!text.empty()) std::memcpy(block, text.data(), text.size());
  if (extra != 0) static_cast<char*>(block)[text.size()] = '\0';
  return block;
}

}  // namespace

Module::Module(const std::string& path, Names names) {
  char full[MAX_PATH] = {};
  char* file = nullptr;
  // The file part is null when the path names a directory, for instance with a final backslash.
  if (GetFullPathNameA(path.c_str(), MAX_PATH, full, &file) == 0 || file == nullptr) {
    Fail(LoadFailure::kBadPath, path);
    return;
  }
  directory_.assign(full, static_cast<std::size_t>(file - full));
  library_ = LoadLibraryA(full);
  if (library_ == nullptr) {
    Fail(LoadFailure::kCannotLoad, full, GetLastError());
    return;
  }
  load_ = Lookup<LoadFn>(library_, names, "load", "_load");
  request_ = Lookup<RequestFn>(library_, names, "request", "_request");
  unload_ = Lookup<UnloadFn>(library_, names, "unload", "_unload");
  if (load_ == nullptr || request_ == nullptr || unload_ == nullptr) {
    Fail(LoadFailure::kNotSaori, full);
  }
}

void Module::Fail(LoadFailure failure, std::string path, unsigned long code) {
  failure_ = failure;
  failed_path_ = std::move(path);
  failed_code_ = code;
}

Module::~Module() {
  // unload is code inside the DLL, so it must run before FreeLibrary.
  if (loaded_) Unload();
  if (library_ != nullptr) FreeLibrary(library_);
}

int Module::Load(std::string_view directory) {
  // Set before the call, so the destructor calls unload even when load answers failure.
  loaded_ = true;
  return load_(HandOver(BlockWith(directory, 0)), static_cast<long>(directory.size()));
}

std::optional<std::string> Module::Request(std::string_view text, bool extra_zero) {
  return RequestBlock(BlockWith(text, extra_zero ? 1 : 0), static_cast<long>(text.size()));
}

std::optional<std::string> Module::RequestBlock(HGLOBAL block, long length) {
  // The length goes both ways: the request's size in, the answer's size out. An extra zero byte is
  // not counted in it.
  HGLOBAL answer = request_(HandOver(block), &length);
  last_length_ = length;
  if (answer == nullptr) return std::nullopt;
  if (!IsFixedBlock(answer)) answers_were_fixed_blocks_ = false;
  std::string response(static_cast<const char*>(answer), static_cast<std::size_t>(length));
  GlobalFree(answer);
  return response;
}

int Module::Unload() {
  loaded_ = false;
  return unload_();
}

}  // namespace saori
