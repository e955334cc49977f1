// "gettitlevalue": a title for a ghost to speak. A title is whatever its
// tagger wrote, so it never reaches the answer where an engine or the
// baseware would run it: not in "Result", which Satori expands once more,
// and in "Value0" as SakuraScript text. Satori keeps each "Value" slot until
// an answer sends it again, so every answer sends both, empty when there is
// no title: the ghost never speaks an earlier request's title.
#include "player/command_blocks.h"
#include "player/playlist_title.h"

namespace nirevo::player {
namespace {

// Entry `number`'s title (the current entry's when `numbered` is false) and
// its position from 1; an empty title when there is none to speak.
HeaderText ReadTitle(PlayerChannel& player, bool numbered, std::int32_t* number) {
  const std::int32_t index =
      numbered ? WrappingAdd(*number, -1) : player.Operation(kOperationListPosition, 0);
  *number = WrappingAdd(index, 1);
  TitleReader titles(player);
  HeaderText title;
  // A player that stopped answering may have answered with anything.
  if (!player.answered() || !titles.Read(index, &title) || !player.answered()) return {};
  return title;
}

}  // namespace

int SpeakableTitle(platform::Platform& platform, platform::WindowHandle window,
                   RequestHeaders& request, ResponseHeaders& response) {
  const bool numbered = request.count("Argument1") != 0;
  std::int32_t number = 0;
  if (numbered && !ParseArgumentNumber(request["Argument1"], &number)) return 400;

  HeaderText title;
  if (window != nullptr) {
    PlayerChannel player(platform, window);
    title = ReadTitle(player, numbered, &number);
  }
  // The entry's position counted from 1, as "getlistpos" reports it, or 0;
  // the title as it is in "Value1", for a ghost that compares or keeps it.
  response["Result"] = title.empty() ? "0" : DecimalText(number);
  response["Value0"] = HeaderText::SakuraScript(title);
  response["Value1"] = HeaderText::WrittenEvenEmpty(std::move(title));
  return 200;
}

}  // namespace nirevo::player
