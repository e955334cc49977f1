// A title written so that the baseware shows it as it is: in what a ghost
// says, the baseware reads "\" as the start of a tag ("\-" ends the ghost,
// "\![open,…]" opens a file) and "%" as the start of a word it replaces
// ("%username"). SakuraScript's own escapes, "\\" and "\%", show each as the
// character itself.
#ifndef NIREVO_INTERFACE_SAKURA_SCRIPT_TEXT_H_
#define NIREVO_INTERFACE_SAKURA_SCRIPT_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace nirevo {

// Appends `text` to `out` with every "\" and "%" escaped, as the baseware
// reads `text` in `code_page`: by whole characters, so that the second byte
// of a double-byte character ("ソ" is 0x83 0x5C in Shift_JIS) is left alone.
void AppendSakuraScript(platform::Platform& platform, std::uint32_t code_page,
                        std::string_view text, std::string& out);

}  // namespace nirevo

#endif  // NIREVO_INTERFACE_SAKURA_SCRIPT_TEXT_H_
