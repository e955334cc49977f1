// The evaluator between the parsed request and the command dispatcher.
#include "interface/evaluate_request.h"

#include <algorithm>
#include <string_view>

#include "interface/protocol_text.h"
#include "player/dispatch_command.h"

namespace nirevo {
namespace {

SecurityLevel LevelOf(RequestHeaders& headers) {
  const std::string& value = headers["SecurityLevel"];
  if (value == "Local") return SecurityLevel::kLocal;
  if (value == "External") return SecurityLevel::kExternal;
  return SecurityLevel::kUnknown;
}

// The answer is in the character set the request names: UTF-8 when its
// first "Charset" says so, in any letter case, as engines that keep their
// text in UTF-8 ask; Shift_JIS otherwise, as every SAORI host reads.
struct AnswerCharset {
  std::string_view name;
  std::uint32_t code_page;
};
constexpr AnswerCharset kShiftJis{"Shift_JIS", platform::kCodePageShiftJis};
constexpr AnswerCharset kUtf8{"UTF-8", platform::kCodePageUtf8};

AnswerCharset CharsetOf(const RequestHeaders& headers) {
  auto first = headers.lower_bound("Charset");  // the earliest of equal names
  if (first == headers.end() || first->first != "Charset") return kShiftJis;
  const std::string& value = first->second;
  if (value.size() != kUtf8.name.size()) return kShiftJis;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i] >= 'a' && value[i] <= 'z' ? static_cast<char>(value[i] - 'a' + 'A')
                                                      : value[i];
    if (c != kUtf8.name[i]) return kShiftJis;
  }
  return kUtf8;
}

std::string_view StatusText(int status) {
  switch (status) {
    case 200: return "200 OK";
    case 204: return "204 No Content";
    case 400: return "400 Bad Request";
    default: return "500 Internal Server Error";
  }
}

int Evaluate(platform::Platform& platform, const TNS_PitaroANI& module,
             const std::string& method, RequestHeaders& headers,
             ResponseHeaders& response) {
  if (!CheckSecurityLevel(module.security_policy, LevelOf(headers))) return 400;
  if (method == "EXECUTE") {
    if (headers.count("Argument0") == 0) return 400;
    return player::DispatchCommand(platform, module, headers, response);
  }
  if (method == "GET Version") return 200;
  return 400;
}

}  // namespace

bool CheckSecurityLevel(std::int32_t security_policy, SecurityLevel level) {
  switch (security_policy) {
    case 0: return true;
    case 3: return level == SecurityLevel::kLocal;
    default: return level != SecurityLevel::kExternal;
  }
}

std::string EvaluateRequest(platform::Platform& platform,
                            const TNS_PitaroANI& module,
                            const std::string& method, RequestHeaders& headers) {
  const AnswerCharset charset = CharsetOf(headers);
  ResponseHeaders response;
  int status = Evaluate(platform, module, method, headers, response);
  response["Charset"] = std::string(charset.name);
  response["Sender"] = "nirevo";

  const std::string_view status_text = StatusText(status);
  std::string text;
  text.append(kProtocol).append(" ").append(status_text).append("\r\n");
  for (const auto& [name, value] : response) {
    const std::size_t line = text.size();
    text.append(name).append(": ");
    // An empty value is left out, and so is a title that converts to nothing.
    const std::size_t start = text.size();
    if (value.AppendIn(platform, charset.code_page, text) == 0 && !value.written_when_empty()) {
      text.resize(line);
      continue;
    }
    // A line break in a title would end its header line, and what follows
    // would be read as headers of the answer (a "Result" that a script
    // engine runs): each becomes a space. Neither byte is part of another
    // character in either set.
    std::replace_if(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(),
                    [](char c) { return c == '\r' || c == '\n'; }, ' ');
    text.append("\r\n");
  }
  text.append("\r\n");
  return text;
}

}  // namespace nirevo
