// The command blocks that the dispatcher tries in order once the player
// window is known. Each answers true when it ran and stored its status.
#ifndef NIREVO_PLAYER_COMMAND_BLOCKS_H_
#define NIREVO_PLAYER_COMMAND_BLOCKS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "interface/tmmap.h"
#include "player/player_channel.h"

namespace nirevo::player {

struct CommandContext {
  const std::string& word;  // the command word, from the first "Argument0"
  RequestHeaders& request;
  ResponseHeaders& response;
  PlayerChannel player;
};

// "prev" … "repeatoff": one message each, status 204.
bool RunTransportBlock(CommandContext& context, int* status);
// "isplaying" … "getvolume": one operation each, "Result", status 200.
bool RunStatusQueryBlock(CommandContext& context, int* status);
// "gettitle" without "Argument1", then "getplaylist"; status 200.
bool RunTitleBlock(CommandContext& context, int* status);
// Reads entry `index`'s title into "Result"; nothing when it cannot be read.
// Status 200.
int TitleOfEntry(CommandContext& context, std::int32_t index);
// The end of the chain: checks "Argument1" and runs "jumptime", "playtrack",
// "setvolume" or the numbered "gettitle"; answers the status.
int RunNumericTail(CommandContext& context);

// "Argument1" as a number: an optional "-" and one or more ASCII digits, at
// most 9 bytes in all, so that the value always fits 32 bits.
bool ParseArgumentNumber(std::string_view text, std::int32_t* number);

// "gettitlevalue", with or without an entry number: the entry's title for
// a ghost to speak, whether or not the player was found (`window` null) or
// answers; status 200, or 400 for an "Argument1" that is not a number.
int SpeakableTitle(platform::Platform& platform, platform::WindowHandle window,
                   RequestHeaders& request, ResponseHeaders& response);

}  // namespace nirevo::player

#endif  // NIREVO_PLAYER_COMMAND_BLOCKS_H_
