// "gettitle" without a number (the current entry) and "getplaylist" (the
// count and every entry by its 0-based index).
#include "player/command_blocks.h"
#include "player/playlist_title.h"

namespace nirevo::player {
namespace {

// "Value" and the decimal index: the name of a playlist entry's header.
std::string ValueName(std::int32_t index) { return "Value" + DecimalText(index); }

int CurrentTitle(CommandContext& context) {
  std::int32_t index = context.player.Operation(kOperationListPosition, 0);
  return TitleOfEntry(context, index);
}

int Playlist(CommandContext& context) {
  std::int32_t count = context.player.Operation(kOperationListLength, 0);
  context.response["Result"] = DecimalText(count);
  TitleReader titles(context.player);
  HeaderText title;
  for (std::int32_t index = 0; index < count && context.player.answered(); ++index) {
    if (!titles.Read(index, &title)) continue;
    context.response.insert_or_assign(ValueName(index), std::move(title));
  }
  return 200;
}

}  // namespace

int TitleOfEntry(CommandContext& context, std::int32_t index) {
  TitleReader titles(context.player);
  HeaderText title;
  if (titles.Read(index, &title)) context.response["Result"] = std::move(title);
  return 200;
}

bool RunTitleBlock(CommandContext& context, int* status) {
  const bool numbered = context.request.count("Argument1") != 0;
  if (context.word == "gettitle" && !numbered) {
    *status = CurrentTitle(context);
    return true;
  }
  if (context.word == "getplaylist") {
    *status = Playlist(context);
    return true;
  }
  return false;
}

}  // namespace nirevo::player
