// What nirevo-check reports, apart from its console: a line for each window
// that the module's own search saw, and whether the window it would use
// answers the module's messages, in the language asked for. Built on the
// platform seam only, so the native tests read the same lines over the
// simulated desktop.
#ifndef NIREVO_TOOLS_NIREVO_CHECK_CHECK_REPORT_H_
#define NIREVO_TOOLS_NIREVO_CHECK_CHECK_REPORT_H_

#include <string>
#include <string_view>
#include <vector>

#include "common/language.h"
#include "platform/platform.h"
#include "player/window_search.h"

namespace nirevo::check {

// A window handle as the report prints it: "0x" and eight or more hex digits.
std::string HandleText(platform::WindowHandle window);

// Turns a text of the system's (a title, a path) into the report's UTF-8.
using SystemTextConverter = std::string (*)(std::string_view);

// Collects the lines for each window the search saw, in enumeration order,
// each window's block after an empty line, every line in UTF-8 and short
// enough for an 80-column console but for the window's own title and path.
// Titles and paths pass through `to_utf8` (by default unchanged).
class Report : public player::SearchObserver {
 public:
  Report(platform::Platform& platform, tools::Language language,
         SystemTextConverter to_utf8 = nullptr)
      : platform_(platform), language_(language), to_utf8_(to_utf8) {}
  void Saw(const player::WindowVerdict& verdict) override;
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::string Utf8(std::string_view system_text) const;

  platform::Platform& platform_;
  tools::Language language_;
  SystemTextConverter to_utf8_;
  std::vector<std::string> lines_;
};

// Asks `window` harmless questions with the module's own bounded wait (the
// playback state; then whether it gives its current title in Unicode) and
// says what the answers mean for the ghost.
struct AnswerCheck {
  bool answered;
  std::string line;
};
AnswerCheck AskThePlayer(platform::Platform& platform, platform::WindowHandle window,
                         tools::Language language);

// The whole report, as nirevo-check prints it, line by line (a text of two
// lines is two), and its exit status: 0 when a window qualifies and answers,
// 1 otherwise. `bits` is the tool's own: 32 or 64.
struct WholeReport {
  std::vector<std::string> lines;
  int status;
};
WholeReport CheckForThePlayer(platform::Platform& platform, tools::Language language,
                              SystemTextConverter to_utf8, int bits);

}  // namespace nirevo::check

#endif  // NIREVO_TOOLS_NIREVO_CHECK_CHECK_REPORT_H_
