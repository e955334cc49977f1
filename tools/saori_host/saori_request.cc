/*
 * Joins headers and arguments into one CRLF-delimited request and reduces a response to its status
 * number; both functions are stateless, and bytes pass through unconverted, so the charset given
 * is only a label.
 */
#include "saori_request.h"

namespace saori {

std::string ExecuteRequest(const std::string* arguments, std::size_t count,
                           std::string_view security_level, std::string_view sender,
                           std::string_view charset) {
  std::string text = "EXECUTE SAORI/1.0\r\nCharset: ";
  text.append(charset).append("\r\nSender: ");
  text.append(sender).append("\r\nSecurityLevel: ").append(security_level).append("\r\n");
  for (std::size_t i = 0; i < count; ++i) {
    text += "Argument" + std::to_string(i) + ": " + arguments[i] + "\r\n";
  }
  // The extra CRLF makes the empty line that ends the headers.
  return text + "\r\n";
}

int StatusOf(std::string_view response) {
  constexpr std::string_view kPrefix = "SAORI/1.0 ";
  // The length test guarantees three characters to parse: "SAORI/1.0 20" is one short and gives 0.
  if (response.substr(0, kPrefix.size()) != kPrefix || response.size() < kPrefix.size() + 3) {
    return 0;
  }
  int status = 0;
  for (char c : response.substr(kPrefix.size(), 3)) {
    if (c < '0' || c > '9') return 0;
    status = status * 10 + (c - '0');
  }
  return status;
}

}  // namespace saori
