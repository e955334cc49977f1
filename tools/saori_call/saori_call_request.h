// What saori-call sends and how it shows an answer on a console, apart from
// Windows: the request its options and arguments make, and a request's or
// response's text read in the set its "Charset" names.
#ifndef NIREVO_TOOLS_SAORI_CALL_SAORI_CALL_REQUEST_H_
#define NIREVO_TOOLS_SAORI_CALL_SAORI_CALL_REQUEST_H_

#include <string>
#include <string_view>
#include <vector>

namespace saori_call {

// Turns a text of one character set into UTF-8 (on Windows, through
// MultiByteToWideChar).
using ToUtf8 = std::string (*)(std::string_view);

struct RequestOptions {
  std::string security = "Local";  // "" leaves SecurityLevel out
  bool utf8 = false;               // --utf8
  bool version = false;            // --version
};

// The request: GET Version when asked or without arguments, else EXECUTE
// with the arguments. Under --utf8 it says "Charset: UTF-8" and its
// arguments, given in the system's code page, are sent in UTF-8
// (`system_to_utf8`); else "Charset: Shift_JIS" and the arguments as given.
std::string RequestText(const RequestOptions& options, std::vector<std::string> arguments,
                        ToUtf8 system_to_utf8);

// `message` as UTF-8, read in the set its "Charset" header names: UTF-8,
// else Shift_JIS (`shift_jis_to_utf8`).
std::string AsUtf8(const std::string& message, ToUtf8 shift_jis_to_utf8);

}  // namespace saori_call

#endif  // NIREVO_TOOLS_SAORI_CALL_SAORI_CALL_REQUEST_H_
