/*
 * Plays the part of the media player that receives window messages. SetPlaylist writes the titles
 * into a process's memory and remembers their addresses. Answer then changes or reports the
 * player's state, or hands out one of those addresses, which the caller has to read from the
 * process itself. Until a playlist is set, title queries answer 0 unless a test has scripted an
 * address.
 */
#include "testing/sim_player.h"

#include <algorithm>

#include "platform/native_code_pages.h"
#include "player/player_channel.h"
#include "player/player_messages.h"

namespace nirevo::test {
namespace {

constexpr std::size_t kTitleSlot = 512;

// Lays `titles` (bytes) out from `base` on, each in a slot of its own.
std::vector<std::uintptr_t> LayOut(SimProcess& process, const std::vector<std::string>& titles,
                                   std::uintptr_t base) {
  std::size_t slot = kTitleSlot;
  // Slots are equally wide, the longest title plus 512 bytes, so zeros follow each title. Titles
  // of 5 and 10 bytes get slots of 522, at base and base + 522, in a block of 1044.
  for (const std::string& title : titles) slot = std::max(slot, title.size() + kTitleSlot);
  std::string memory(slot * titles.size(), '\0');
  std::vector<std::uintptr_t> addresses;
  for (std::size_t i = 0; i < titles.size(); ++i) {
    std::copy(titles[i].begin(), titles[i].end(), memory.begin() + static_cast<long>(i * slot));
    addresses.push_back(base + i * slot);
  }
  // The whole region at base is replaced, so a shorter playlist leaves no old titles behind it.
  process.memory[base] = std::move(memory);
  return addresses;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Message& m) {
  // wparam is printed as signed, so that an operand of -1 reads as -1 and not as a huge number.
  return out << "{0x" << std::hex << m.message << std::dec << ", "
             << static_cast<std::intptr_t>(m.wparam) << ", " << m.lparam << "}";
}

Message UserMessage(std::int32_t wparam, std::intptr_t operation) {
  return {player::kWmUser, player::WParamOf(wparam), operation};
}

Message MenuMessage(int id) {
  return {player::kWmCommand, static_cast<std::uintptr_t>(id), 0};
}


void SimPlayer::SetPlaylist(SimProcess& process, const std::vector<std::string>& titles,
                            std::uintptr_t base) {
  addresses_ = LayOut(process, titles, base);
  // Without this, a wide title query would still return addresses from an earlier playlist.
  wide_addresses_.clear();
}

void SimPlayer::SetPlaylist(SimProcess& process, const std::vector<std::u16string>& titles,
                            std::uint32_t ansi_code_page, std::uintptr_t base,
                            std::uintptr_t wide_base) {
  std::vector<std::string> ansi, wide;
  for (const std::u16string& title : titles) {
    std::string bytes(title.size() * 2, '\0');
    const int size = platform::native::WideCharToMultiByte(
        ansi_code_page, title.data(), static_cast<int>(title.size()), bytes.data(),
        static_cast<int>(bytes.size()));
    // A failed conversion becomes an empty title rather than a missing one, so that the byte and
    // wide lists keep the same indexes.
    ansi.push_back(bytes.substr(0, static_cast<std::size_t>(std::max(size, 0))));
    std::string little_endian;
    for (char16_t unit : title) {
      // The low byte goes first whatever the host's byte order: 0x30C6 is stored as 0xC6, 0x30.
      little_endian.push_back(static_cast<char>(unit & 0xff));
      little_endian.push_back(static_cast<char>(unit >> 8));
    }
    wide.push_back(little_endian);
  }
  // The two bases must lie far enough apart. ReadProcessMemory picks the nearest region start at
  // or below an address, so byte titles reaching past wide_base would be hidden by the wide ones.
  addresses_ = LayOut(process, ansi, base);
  wide_addresses_ = LayOut(process, wide, wide_base);
}

std::intptr_t SimPlayer::Answer(const Message& m) {
  if (record) received.push_back(m);
  // The operand is the low 32 bits of wparam read as signed, which brings negative operands back
  // as they were sent.
  const auto operand = static_cast<std::int32_t>(static_cast<std::intptr_t>(m.wparam));
  if (m.message == player::kWmCommand) {
    switch (operand) {
      case player::kCommandPlay: playing = 1; break;
      // Pause only turns 1 into 3. A paused or stopped player stays as it is, so a second pause
      // does not resume.
      case player::kCommandPause: playing = playing == 1 ? 3 : playing; break;
      case player::kCommandStop: playing = 0; break;
      case player::kCommandPrevious: position = position > 0 ? position - 1 : 0; break;
      case player::kCommandNext: position = player::WrappingAdd(position, 1); break;
      // Steps of 3 are held within 0 and 255: going up, 251 becomes 254 and 253 becomes 255; going
      // down, 4 becomes 1 and 2 becomes 0.
      case player::kCommandVolumeUp: volume = volume < 252 ? volume + 3 : 255; break;
      case player::kCommandVolumeDown: volume = volume > 3 ? volume - 3 : 0; break;
      default: break;
    }
    return 0;
  }
  if (m.message != player::kWmUser) return 0;
  switch (m.lparam) {
    case player::kOperationIsPlaying: return playing;
    case player::kOperationTime: return operand == player::kTimeElapsed ? elapsed_ms : track_length;
    case player::kOperationJumpToTime: elapsed_ms = operand; return jump_answer;
    case player::kOperationSetListPosition: position = operand; return 0;
    case player::kOperationVolume:
      // One operand value asks for the volume; any other is stored as the new volume without being
      // limited to a range.
      if (operand == player::kQueryVolume) return volume;
      volume = operand;
      return 0;
    case player::kOperationListLength:
      // A length set by a test wins over the real number of titles, so the player can claim more
      // or fewer than it holds.
      return list_length.value_or(static_cast<std::int32_t>(addresses_.size()));
    case player::kOperationListPosition: return position;
    case player::kOperationTitleAddress: {
      // Scripted addresses come before the range check, so a test can give one even for an index
      // outside the list.
      auto scripted = title_address.find(operand);
      if (scripted != title_address.end()) return static_cast<std::intptr_t>(scripted->second);
      // The sign is tested before the cast, which would turn a negative index into a huge one.
      if (operand < 0 || static_cast<std::size_t>(operand) >= addresses_.size()) return 0;
      return static_cast<std::intptr_t>(addresses_[static_cast<std::size_t>(operand)]);
    }
    case player::kOperationWideTitleAddress: {
      // A player that does not know wide titles answers 0, as for an unknown operation, even when
      // an address is scripted.
      if (!knows_wide_titles) return 0;
      auto scripted = wide_title_address.find(operand);
      if (scripted != wide_title_address.end()) return static_cast<std::intptr_t>(scripted->second);
      if (operand < 0 || static_cast<std::size_t>(operand) >= wide_addresses_.size()) return 0;
      return static_cast<std::intptr_t>(wide_addresses_[static_cast<std::size_t>(operand)]);
    }
    case player::kOperationIsShuffle: return shuffle;
    case player::kOperationIsRepeat: return repeat;
    case player::kOperationSetShuffle: shuffle = operand; return 0;
    case player::kOperationSetRepeat: repeat = operand; return 0;
    default: return 0;
  }
}

}  // namespace nirevo::test
