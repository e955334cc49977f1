// Reading a playlist title out of the player's process memory: in UTF-16
// where the player offers it, else in the system's ANSI code page.
#ifndef NIREVO_PLAYER_PLAYLIST_TITLE_H_
#define NIREVO_PLAYER_PLAYLIST_TITLE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "interface/header_text.h"
#include "player/player_channel.h"

namespace nirevo::player {

inline constexpr std::size_t kTitleBufferSize = 256;
using TitleBuffer = std::array<char, kTitleBufferSize>;

// The longest UTF-16 title read, in units: a longer one is cut there.
inline constexpr std::size_t kWideTitleLimit = 16384;

// Asks the player for the address of entry `index`'s title (operation 212)
// and copies `bytes` bytes from there into `buffer`. Answers nonzero on
// success, 0 when the player has no address, its process cannot be opened
// for reading or the read fails, or when the player did not answer. The
// process is opened and closed once.
int ReadPlaylistTitle(PlayerChannel& player, std::int32_t index,
                      char* buffer, std::size_t bytes);

// Reads the zero-terminated UTF-16 title at `address` in the player's
// process, in steps that end at page boundaries, so that no step reaches
// into a page the title does not touch; at most kWideTitleLimit units, a
// longer title cut there but never within a surrogate pair. False when the
// process cannot be opened or any step fails. The process is opened and
// closed once.
bool ReadWideTitle(PlayerChannel& player, std::uintptr_t address, std::u16string* title);

// The title in a buffer: its bytes up to the first zero, all of them when
// there is none.
inline std::string_view TitleText(const TitleBuffer& buffer) {
  std::string_view all(buffer.data(), buffer.size());
  return all.substr(0, all.find('\0'));
}

// Zeroes `buffer` and reads entry `index`'s title into it.
inline bool ReadTitle(PlayerChannel& player, std::int32_t index,
                      TitleBuffer& buffer) {
  buffer.fill('\0');
  return ReadPlaylistTitle(player, index, buffer.data(), buffer.size()) != 0;
}

// The titles of one request. The first title asks for the UTF-16 form
// (operation 213); a player that answers it with 0 is an older one, and the
// rest of the request reads the ANSI form (operation 212) alone, so that such
// a player costs one message more per request, not per title.
class TitleReader {
 public:
  explicit TitleReader(PlayerChannel& player) : player_(player) {}

  // Entry `index`'s title; false when it cannot be read.
  bool Read(std::int32_t index, HeaderText* title);

 private:
  enum class Form { kNotYetAsked, kWide, kAnsi };

  bool ReadAnsi(std::int32_t index, HeaderText* title);

  PlayerChannel& player_;
  Form form_ = Form::kNotYetAsked;
  std::uint32_t ansi_code_page_ = 0;
};

}  // namespace nirevo::player

#endif  // NIREVO_PLAYER_PLAYLIST_TITLE_H_
