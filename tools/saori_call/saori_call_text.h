// What saori-call says to a person, in English and in Japanese (never the
// SAORI response, which it passes on byte for byte). Patterns fill "{}" in
// order (see tools::Fill).
#ifndef NIREVO_TOOLS_SAORI_CALL_SAORI_CALL_TEXT_H_
#define NIREVO_TOOLS_SAORI_CALL_SAORI_CALL_TEXT_H_

#include "common/language.h"

namespace saori_call::text {

using nirevo::tools::Text;

extern const Text kUsage;       // the command line and its options
extern const Text kCannotRead;  // {}: the file named by --raw
extern const Text kNoBlock;     // the module's request answered a null block

}  // namespace saori_call::text

#endif  // NIREVO_TOOLS_SAORI_CALL_SAORI_CALL_TEXT_H_
