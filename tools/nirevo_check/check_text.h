// Everything nirevo-check says to a person, in English and in Japanese,
// each a pattern whose "{}" are filled in order (see tools::Fill). The two
// languages say the same facts; the words the module matches ("Winamp",
// "Winamp AL", "\Winamp\winamp.exe") and the command names stay as they are.
#ifndef NIREVO_TOOLS_NIREVO_CHECK_CHECK_TEXT_H_
#define NIREVO_TOOLS_NIREVO_CHECK_CHECK_TEXT_H_

#include "common/language.h"
#include "player/image_path.h"

namespace nirevo::check::text {

using tools::Text;

// The opening line and the process inspection in use. {}: 32 or 64.
extern const Text kHeading;
extern const Text kInspectionNoVersion;
extern const Text kInspectionPsapi;
extern const Text kInspectionToolhelp;
extern const Text kInspectionUnknown;  // {}: the platform id

// One window, a few lines that fit an 80-column console: the verdict with
// the window's handle and process id ({} {}), then its title, its path (or
// why the search saw none) and the three tests, one to a line, each
// answered yes, no or not checked.
extern const Text kQualifies;
extern const Text kNotThePlayer;
extern const Text kTitleLine;      // {}: the title
extern const Text kPathFound;      // {}: the path
extern const Text kPathNotLookedUp;
extern const Text kPathNone;       // {}: why (WhyNoPath)
extern const Text kHasWinamp;      // {}: the answer
extern const Text kLacksWinampAl;  // {}: the answer
extern const Text kPathHasPlayer;  // {}: the answer
extern const Text kYes;
extern const Text kNo;
extern const Text kNotChecked;

extern const Text kNoWinampTitle;
extern const Text kResultNone;
extern const Text kResultWindow;   // {}: the window handle

// The result and answer texts that run over two lines hold a line break,
// the second line indented under the first one's text.

// Whether the player answers. {}: the state number, its meaning.
extern const Text kAnswers;
extern const Text kPlaying;
extern const Text kPaused;
extern const Text kStopped;
extern const Text kUnknownState;
extern const Text kDoesNotAnswer;
// Whether the player gives its titles in Unicode.
extern const Text kWideTitles;
extern const Text kAnsiTitles;

extern const Text kPressEnter;
extern const Text kUsage;

// Why the search saw no executable path for a window.
const Text& WhyNoPath(player::ImagePathFailure failure);

}  // namespace nirevo::check::text

#endif  // NIREVO_TOOLS_NIREVO_CHECK_CHECK_TEXT_H_
