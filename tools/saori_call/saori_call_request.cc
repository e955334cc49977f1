/*
 * Builds the request text from the options and arguments, and turns a message into UTF-8 for
 * display by looking at its Charset header.
 */
#include "saori_call_request.h"

#include "saori_host/saori_request.h"

namespace saori_call {

std::string RequestText(const RequestOptions& options, std::vector<std::string> arguments,
                        ToUtf8 system_to_utf8) {
  const std::string charset = options.utf8 ? "UTF-8" : "Shift_JIS";
  std::string security;
  if (!options.security.empty()) security = "SecurityLevel: " + options.security + "\r\n";
  if (options.version || arguments.empty()) {
    return "GET Version SAORI/1.0\r\nCharset: " + charset + "\r\nSender: saori-call\r\n" +
           security + "\r\n";
  }
  if (options.utf8) {
    for (std::string& argument : arguments) argument = system_to_utf8(argument);
  }
  std::string text = saori::ExecuteRequest(arguments.data(), arguments.size(), options.security,
                                           "saori-call", charset);
  // ExecuteRequest writes the header even for an empty level, so it is cut out here: 15 characters
  // and the line break make 17. If that exact text were absent, erase would throw.
  if (options.security.empty()) text.erase(text.find("SecurityLevel: \r\n"), 17);
  return text;
}

std::string AsUtf8(const std::string& message, ToUtf8 shift_jis_to_utf8) {
  const std::size_t header = message.find("\r\nCharset: ");
  // The value starts 11 characters after the match; comparing its line break too keeps "UTF-8X"
  // from passing as UTF-8.
  const bool utf8 = header != std::string::npos && message.compare(header + 11, 7, "UTF-8\r\n") == 0;
  return utf8 ? message : shift_jis_to_utf8(message);
}

}  // namespace saori_call
