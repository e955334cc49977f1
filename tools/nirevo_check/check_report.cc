/*
 * Builds the report as a list of lines and prints nothing itself. CheckForThePlayer sets the
 * order: heading, inspection method, one block for each window the search hands to Report::Saw,
 * the result, then the player's answers. Report gathers its blocks while FindPlayerWindow runs,
 * and only the window that search returns is asked questions by AskThePlayer. Table texts written
 * over two lines go through Add, which splits them into separate elements.
 */
#include "check_report.h"

#include <cstdint>
#include <cstdio>

#include "check_text.h"
#include "player/player_channel.h"

namespace nirevo::check {

using tools::Fill;

namespace {

// Appends `text` to `lines`, one line for each line break it holds.
void Add(std::vector<std::string>& lines, const std::string& text) {
  // Text without a break gives one line, even when empty. "a\nb" gives "a", then "b" from start 2;
  // a break at the very end gives an empty last line.
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  lines.push_back(text.substr(start));
}

}  // namespace

std::string HandleText(platform::WindowHandle window) {
  // Room for "0x", the 16 digits of a 64-bit handle and the terminator, 19 bytes. The 08 is a
  // minimum width, so 0x1234 prints as 0x00001234 and larger handles keep all their digits.
  char text[32];
  std::snprintf(text, sizeof text, "0x%08llX",
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(window)));
  return text;
}

std::string Report::Utf8(std::string_view system_text) const {
  return to_utf8_ != nullptr ? to_utf8_(system_text) : std::string(system_text);
}

void Report::Saw(const player::WindowVerdict& v) {
  const tools::Language l = language_;
  std::uint32_t process_id = v.trace.process_id;
  // The module does not look up the process of a window it rejects by title.
  if (v.rejected_title) platform_.GetWindowThreadProcessId(v.window, &process_id);
  const bool qualifies = !v.rejected_title && v.path_matches;
  const auto answer = [l](bool yes) { return (yes ? text::kYes : text::kNo).In(l); };
  lines_.push_back("");
  lines_.push_back(Fill((qualifies ? text::kQualifies : text::kNotThePlayer).In(l),
                        {HandleText(v.window), std::to_string(process_id)}));
  lines_.push_back(Fill(text::kTitleLine.In(l), {Utf8(v.title)}));
  Add(lines_, v.rejected_title ? text::kPathNotLookedUp.In(l)
              : v.path_found   ? Fill(text::kPathFound.In(l), {Utf8(v.path)})
                               : Fill(text::kPathNone.In(l),
                                      {text::WhyNoPath(v.trace.failure).In(l)}));
  // Only windows whose title has "Winamp" reach the report.
  lines_.push_back(Fill(text::kHasWinamp.In(l), {answer(true)}));
  lines_.push_back(Fill(text::kLacksWinampAl.In(l), {answer(!v.rejected_title)}));
  // Without a path there is nothing to compare, so the answer is "not checked" and not "no"; "no"
  // means a path was found and did not match.
  lines_.push_back(Fill(text::kPathHasPlayer.In(l), {v.path_found ? answer(v.path_matches)
                                                                  : text::kNotChecked.In(l)}));
}

AnswerCheck AskThePlayer(platform::Platform& platform, platform::WindowHandle window,
                         tools::Language language) {
  player::PlayerChannel channel(platform, window);
  const std::int32_t state = channel.Operation(player::kOperationIsPlaying, 0);
  if (!channel.answered()) return {false, text::kDoesNotAnswer.In(language)};
  const text::Text& meaning = state == 1   ? text::kPlaying
                              : state == 3 ? text::kPaused
                              : state == 0 ? text::kStopped
                                           : text::kUnknownState;
  std::string line =
      Fill(text::kAnswers.In(language), {std::to_string(state), meaning.In(language)});
  // The title question takes the position as its argument, so this goes first. If the channel
  // reports no answer after both, the state line already built is dropped and only the text for no
  // answer is returned.
  const std::int32_t current = channel.Operation(player::kOperationListPosition, 0);
  const bool wide = channel.AddressOperation(player::kOperationWideTitleAddress, current) != 0;
  if (!channel.answered()) return {false, text::kDoesNotAnswer.In(language)};
  line.append("\n").append((wide ? text::kWideTitles : text::kAnsiTitles).In(language));
  return {true, line};
}

namespace {

std::string InspectionLine(platform::Platform& platform, tools::Language language) {
  std::uint32_t platform_id = 0;
  if (!platform.GetVersionExA(&platform_id)) return text::kInspectionNoVersion.In(language);
  if (platform_id == platform::kPlatformWin32Nt) return text::kInspectionPsapi.In(language);
  if (platform_id == platform::kPlatformWin32Windows) {
    return text::kInspectionToolhelp.In(language);
  }
  return Fill(text::kInspectionUnknown.In(language), {std::to_string(platform_id)});
}

}  // namespace

WholeReport CheckForThePlayer(platform::Platform& platform, tools::Language language,
                              SystemTextConverter to_utf8, int bits) {
  // Starts at 1, so the early return for no window needs no status of its own; only an answered
  // check sets 0.
  WholeReport whole{{}, 1};
  std::vector<std::string>& lines = whole.lines;
  Add(lines, Fill(text::kHeading.In(language), {std::to_string(bits)}));
  Add(lines, InspectionLine(platform, language));
  Report report(platform, language, to_utf8);
  const platform::WindowHandle player =
      player::FindPlayerWindow(platform, player::kPlayerTitleText, &report);
  lines.insert(lines.end(), report.lines().begin(), report.lines().end());
  // Saw appends lines for each window it gets, so an empty report means no window reached it.
  // Windows that were seen but turned down keep this text out.
  if (report.lines().empty()) {
    lines.push_back("");
    Add(lines, text::kNoWinampTitle.In(language));
  }
  lines.push_back("");
  if (player == nullptr) {
    Add(lines, text::kResultNone.In(language));
    return whole;
  }
  Add(lines, Fill(text::kResultWindow.In(language), {HandleText(player)}));
  const AnswerCheck answer = AskThePlayer(platform, player, language);
  Add(lines, answer.line);
  whole.status = answer.answered ? 0 : 1;
  return whole;
}

}  // namespace nirevo::check
