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

// The room a title and a path are first fetched into, on the stack: enough
// for nearly every window, so that one call and no allocation is the rule.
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

// A text fetched whole. `fetch(buffer, capacity)` writes a zero-terminated
// text of at most capacity - 1 bytes and answers whether it succeeded. A
// text that does not fit is cut to capacity - 1 bytes, or one less where
// the cut would split a double-byte character; a text that comes back that
// long may have been cut, so it is fetched again with twice the room, up to
// `kLast` bytes, on the heap. The text lives as long as this object.
template <std::size_t kFirst, std::size_t kLast>
class WholeText {
 public:
  // Answers false, with an empty text, when a fetch fails.
  template <typename Fetch>
  bool Read(Fetch fetch) {
    std::memset(first_, 0, sizeof first_);
    if (!fetch(first_, static_cast<int>(kFirst))) return false;
    text_ = std::string_view(first_, strnlen(first_, kFirst));
    for (std::size_t capacity = kFirst; text_.size() + 2 >= capacity && capacity < kLast;) {
      capacity *= 2;
      grown_.assign(capacity, '\0');
      if (!fetch(grown_.data(), static_cast<int>(capacity))) {
        text_ = {};
        return false;
      }
      text_ = std::string_view(grown_.data(), strnlen(grown_.data(), capacity));
    }
    return true;
  }
  std::string_view text() const { return text_; }

 private:
  char first_[kFirst];
  std::string grown_;
  std::string_view text_;
};

}  // namespace

platform::WindowHandle FindPlayerWindow(platform::Platform& platform,
                                        const char* text, SearchObserver* observer) {
  TPlayerSearch search{&platform, nullptr, {}, observer, false};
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
    WholeText<kFirstTitleCapacity, kLastTitleCapacity> title;
    title.Read([&](char* buffer, int capacity) {
      platform.GetWindowTextA(window, buffer, capacity);  // an empty title on failure
      return true;
    });
    if (!Contains(title.text(), search.text)) return 1;
    WindowVerdict verdict{window, title.text(), false, false, {}, {}, false};
    if (Contains(title.text(), kRejectedTitleText)) {
      verdict.rejected_title = true;
      if (search.observer != nullptr) search.observer->Saw(verdict);
      return 1;
    }

    ImagePathTrace* trace = search.observer != nullptr ? &verdict.trace : nullptr;
    WholeText<kFirstPathCapacity, kLastPathCapacity> path;
    if (path.Read([&](char* buffer, int capacity) {
          return GetWindowImagePath(platform, window, buffer, capacity, trace) != 0;
        })) {
      verdict.path_found = true;
      verdict.path = path.text();
      verdict.path_matches = Contains(path.text(), kPlayerPathText);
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
