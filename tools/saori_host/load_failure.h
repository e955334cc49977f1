// Why a SAORI module cannot be used, and how a host tells a person so, in
// English or Japanese. Portable, so that the native tests read the texts.
#ifndef NIREVO_TOOLS_SAORI_HOST_LOAD_FAILURE_H_
#define NIREVO_TOOLS_SAORI_HOST_LOAD_FAILURE_H_

#include <string>

#include "common/language.h"

namespace saori {

enum class LoadFailure {
  kNone,
  kBadPath,     // GetFullPathNameA refused the path
  kCannotLoad,  // LoadLibraryA failed, with GetLastError's code
  kNotSaori,    // load, request or unload is not exported
};

// The sentence for `failure` of the module at `path` (Windows' error `code`
// where LoadLibraryA failed), in UTF-8.
std::string LoadFailureText(LoadFailure failure, const std::string& path, unsigned long code,
                            nirevo::tools::Language language);

}  // namespace saori

#endif  // NIREVO_TOOLS_SAORI_HOST_LOAD_FAILURE_H_
