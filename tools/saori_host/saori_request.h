// A SAORI/1.0 host's request and response text, apart from any module: what
// saori-call, the benchmark host and the end-to-end tests send and read,
// and what the native tests hold.
#ifndef NIREVO_TOOLS_SAORI_HOST_SAORI_REQUEST_H_
#define NIREVO_TOOLS_SAORI_HOST_SAORI_REQUEST_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace saori {

// "EXECUTE SAORI/1.0" with the usual headers and Argument0, Argument1, …
std::string ExecuteRequest(const std::string* arguments, std::size_t count,
                           std::string_view security_level = "Local",
                           std::string_view sender = "saori-call",
                           std::string_view charset = "Shift_JIS");

// The status code of a response ("SAORI/1.0 204 No Content" gives 204), or 0.
int StatusOf(std::string_view response);

}  // namespace saori

#endif  // NIREVO_TOOLS_SAORI_HOST_SAORI_REQUEST_H_
