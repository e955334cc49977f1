// The window search. Title tests come first, so that the costly image-path
// lookup runs only for windows whose title could be the player's.
#include "player/window_search.h"

#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "player/image_path.h"

namespace nirevo::player {
namespace {

constexpr std::string_view kRejectedTitleText = "Winamp AL";
constexpr std::string_view kPlayerPathText = "\\Winamp\\winamp.exe";

// The first room a title and a path are fetched into: enough for nearly
// every window, so that one call is the rule.
constexpr std::size_t kFirstTitleCapacity = 256;
constexpr std::size_t kFirstPathCapacity = 260;  // MAX_PATH
// The longest path the system reports: 32,767 UTF-16 units, each at most two
// bytes in an ANSI code page, and a terminator. A title has no such bound; it
// grows as long as memory lasts.
constexpr std::size_t kLastPathCapacity = 65536;
constexpr std::size_t kLastTitleCapacity = std::size_t{1} << 30;

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Fetches a text whole into `text`. `fetch(buffer, capacity)` writes a
// zero-terminated text of at most capacity - 1 bytes and answers whether it
// succeeded. A text that does not fit is cut to capacity - 1 bytes, or one
// less where the cut would split a double-byte character; a text that comes
// back that long may have been cut, so it is fetched again with twice the
// room, up to `last_capacity`. Answers false, with `text` empty, when a
// fetch fails.
template <typename Fetch>
bool FetchWhole(std::string& text, std::size_t capacity, std::size_t last_capacity,
                Fetch fetch) {
  for (;; capacity *= 2) {
    text.assign(capacity, '\0');
    if (!fetch(text.data(), static_cast<int>(capacity))) {
      text.clear();
      return false;
    }
    text.resize(strnlen(text.data(), capacity));
    if (text.size() + 2 < capacity || capacity >= last_capacity) return true;
  }
}

}  // namespace

platform::WindowHandle FindPlayerWindow(platform::Platform& platform,
                                        const char* text, SearchObserver* observer) {
  TPlayerSearch search{&platform, nullptr, {}, observer, {}, {}, false};
  std::strncpy(search.text, text, sizeof search.text - 1);
  platform.EnumWindows(&PlayerWindowProc, reinterpret_cast<std::intptr_t>(&search));
  // Memory ran out for a title or a path: no answer about the player would
  // be true, so the request ends as any other that runs out of memory.
  if (search.out_of_memory) throw std::bad_alloc();
  return search.hwnd;
}

int PlayerWindowProc(platform::WindowHandle window, std::intptr_t user) {
  auto& search = *reinterpret_cast<TPlayerSearch*>(user);
  // No exception may cross the system's enumeration: it is caught here and
  // the enumeration stopped.
  try {
    platform::Platform& platform = *search.platform;
    std::string& title = search.title;
    FetchWhole(title, kFirstTitleCapacity, kLastTitleCapacity, [&](char* buffer, int capacity) {
      platform.GetWindowTextA(window, buffer, capacity);  // an empty title on failure
      return true;
    });
    if (!Contains(title, search.text)) return 1;
    WindowVerdict verdict{window, title, false, false, {}, {}, false};
    if (Contains(title, kRejectedTitleText)) {
      verdict.rejected_title = true;
      if (search.observer != nullptr) search.observer->Saw(verdict);
      return 1;
    }

    ImagePathTrace* trace = search.observer != nullptr ? &verdict.trace : nullptr;
    std::string& path = search.path;
    if (FetchWhole(path, kFirstPathCapacity, kLastPathCapacity, [&](char* buffer, int capacity) {
          return GetWindowImagePath(platform, window, buffer, capacity, trace) != 0;
        })) {
      verdict.path_found = true;
      verdict.path = path;
      verdict.path_matches = Contains(path, kPlayerPathText);
      if (verdict.path_matches) search.hwnd = window;
    }
    if (search.observer != nullptr) search.observer->Saw(verdict);
    return 1;
  } catch (const std::bad_alloc&) {
    search.out_of_memory = true;
    return 0;
  }
}

}  // namespace nirevo::player
