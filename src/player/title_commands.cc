// "gettitle" without a number (the current entry), "getplaylist" (the count
// and every entry by its 0-based index) and "gettitlevalue" without a number
// (the current entry's title in "Value0" alone).
#include "player/command_blocks.h"
#include "player/playlist_title.h"

namespace nirevo::player {
namespace {

// "Value" and the decimal index: the name of a playlist entry's header.
std::string ValueName(std::int32_t index) { return "Value" + DecimalText(index); }

int CurrentTitle(CommandContext& context, TitleHeader header) {
  std::int32_t index = context.player.Operation(kOperationListPosition, 0);
  return TitleOfEntry(context, index, header);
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

int TitleOfEntry(CommandContext& context, std::int32_t index, TitleHeader header) {
  TitleReader titles(context.player);
  HeaderText title;
  if (!titles.Read(index, &title)) return 200;
  if (header == TitleHeader::kResult) {
    context.response["Result"] = std::move(title);
  } else {
    // The entry's position counted from 1, as "getlistpos" reports it:
    // nothing of the title, which a script engine might read as script.
    context.response["Result"] = DecimalText(WrappingAdd(index, 1));
    context.response["Value0"] = std::move(title);
  }
  return 200;
}

bool RunTitleBlock(CommandContext& context, int* status) {
  const bool numbered = context.request.count("Argument1") != 0;
  if (context.word == "gettitle" && !numbered) {
    *status = CurrentTitle(context, TitleHeader::kResult);
    return true;
  }
  if (context.word == "getplaylist") {
    *status = Playlist(context);
    return true;
  }
  if (context.word == "gettitlevalue" && !numbered) {
    *status = CurrentTitle(context, TitleHeader::kValue0);
    return true;
  }
  return false;
}

}  // namespace nirevo::player
