// The numeric tail ends the chain of command blocks: every word that no
// earlier block ran lands here, and "Argument1" is checked before the word.
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "player/command_blocks.h"
#include "player/volume_level.h"

namespace nirevo::player {
namespace {

// Nine digits reach at most 999999999, below the 32-bit limit of 2147483647, while ten could pass
// it. A minus sign counts as well: "-12345678" fits and "-123456789" does not.
constexpr std::size_t kMaxNumberLength = 9;

// The player takes milliseconds, and the product wraps at 32 bits: 90 is sent as 90000, 999999999
// as -727380968. The player's answer is reported as it is, negative values included.
int JumpToTime(CommandContext& context, std::int32_t seconds) {
  std::int32_t answer =
      context.player.Operation(kOperationJumpToTime, WrappingMultiply(seconds, 1000));
  context.response["Result"] = DecimalText(answer);
  return 200;
}

// The steps must keep this order: the position is set between stop and play, so that play starts
// at the new entry. The argument counts from one and the player from zero, so 12 selects entry 11.
int PlayTrack(CommandContext& context, std::int32_t position) {
  context.player.MenuCommand(kCommandStop);
  context.player.Operation(kOperationSetListPosition, WrappingAdd(position, -1));
  context.player.MenuCommand(kCommandPlay);
  return 204;
}

// The player takes a level, not a percentage: 40 is sent as 102 and 100 as 255.
int SetVolume(CommandContext& context, std::int32_t percent) {
  context.player.Operation(kOperationVolume, VolumeLevel(percent));
  return 204;
}

}  // namespace

bool ParseArgumentNumber(std::string_view text, std::int32_t* number) {
  if (text.size() > kMaxNumberLength) return false;
  // The test for empty text comes first, so text[0] is never read when there is no character. Only
  // one leading minus is skipped; a second one fails the digit check.
  std::string_view digits = text.substr(text.empty() || text[0] != '-' ? 0 : 1);
  if (digits.empty()) return false;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
  }
  // Reads from `text`, not `digits`, so that the sign counts. Its result needs no check, because
  // length and characters have been verified by now; `number` is left unchanged on the earlier
  // returns.
  std::from_chars(text.data(), text.data() + text.size(), *number);
  return true;
}

int RunNumericTail(CommandContext& context) {
  // Answers 204 for every word, even one that needs a number, such as "jumptime".
  if (context.request.count("Argument1") == 0) return 204;
  std::int32_t number = 0;
  if (!ParseArgumentNumber(context.request["Argument1"], &number)) return 400;

  if (context.word == "jumptime") return JumpToTime(context, number);
  if (context.word == "playtrack") return PlayTrack(context, number);
  if (context.word == "setvolume") return SetVolume(context, number);
  // Titles count from one here, so "3" reads entry 2.
  if (context.word == "gettitle") return TitleOfEntry(context, WrappingAdd(number, -1));
  return 400;
}

}  // namespace nirevo::player
