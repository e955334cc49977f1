#include "check_report.h"

#include <cstdint>
#include <cstdio>

#include "check_text.h"
#include "player/player_channel.h"

namespace nirevo::check {

using tools::Fill;

std::string HandleText(platform::WindowHandle window) {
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
  const std::string path =
      v.rejected_title ? text::kPathNotLookedUp.In(l)
      : v.path_found   ? Fill(text::kPathFound.In(l), {Utf8(v.path)})
                       : Fill(text::kPathNone.In(l), {text::WhyNoPath(v.trace.failure).In(l)});
  const bool qualifies = !v.rejected_title && v.path_matches;
  const auto yes_no = [l](bool yes) { return (yes ? text::kYes : text::kNo).In(l); };
  lines_.push_back(Fill(text::kWindowLine.In(l),
                        {HandleText(v.window), std::to_string(process_id), Utf8(v.title), path,
                         yes_no(v.rejected_title), v.path_found ? yes_no(v.path_matches) : "-",
                         (qualifies ? text::kQualifies : text::kNotThePlayer).In(l)}));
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
  return {true, Fill(text::kAnswers.In(language), {std::to_string(state), meaning.In(language)})};
}

}  // namespace nirevo::check
