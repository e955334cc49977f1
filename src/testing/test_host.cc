/*
 * Drives the module's entry points as a host would: it copies each text into a block from the
 * desktop, passes that block with its length, and copies the answer out before freeing the
 * answer's block. Construction installs the platform and destruction puts the previous one back,
 * so hosts whose lifetimes overlap must end in reverse order.
 */
#include "testing/test_host.h"

#include <algorithm>

#include <cstring>

#include "interface/entry_points.h"
#include "platform/native_platform.h"

namespace nirevo::test {
namespace {

void* BlockWith(SimDesktop& desktop, std::string_view text) {
  void* block = desktop.HostAlloc(text.size());
  // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
  if (!text.empty()) std::memcpy(block, text.data(), text.size());
  return block;
}

}  // namespace

TestHost::TestHost(SimDesktop& desktop, std::string_view directory)
    : TestHost(desktop, desktop, directory) {}

TestHost::TestHost(SimDesktop& desktop, platform::Platform& platform, std::string_view directory)
    : desktop_(desktop), previous_(platform::SetCurrentPlatform(&platform)) {
  Load(directory);
}

TestHost::~TestHost() {
  // Unloading comes first, so that calls the module makes while shutting down still reach this
  // host's platform.
  unload();
  platform::SetCurrentPlatform(previous_);
}

std::int32_t TestHost::Load(std::string_view directory) {
  return load(BlockWith(desktop_, directory), static_cast<std::int32_t>(directory.size()));
}

std::string TestHost::Request(std::string_view text) {
  last_length_ = static_cast<std::int32_t>(text.size());
  // The length goes both ways: in as the request's size, out as the answer's. The copy below
  // relies on it, not on a terminator.
  void* answer = request(BlockWith(desktop_, text), &last_length_);
  if (answer == nullptr) return "<null>";
  std::string response(static_cast<const char*>(answer), static_cast<std::size_t>(last_length_));
  desktop_.GlobalFree(answer);
  return response;
}

std::string TestHost::Execute(std::string_view argument0) {
  return Request(ExecuteText({{"SecurityLevel", "Local"}, {"Argument0", std::string(argument0)}}));
}

std::string TestHost::Execute(std::string_view argument0, std::string_view argument1) {
  return Request(ExecuteText({{"SecurityLevel", "Local"},
                              {"Argument0", std::string(argument0)},
                              {"Argument1", std::string(argument1)}}));
}

std::string ExecuteText(const std::vector<std::pair<std::string, std::string>>& headers) {
  // Shift_JIS, as most hosts send, unless the headers name a set.
  const bool names_charset = std::any_of(headers.begin(), headers.end(),
                                         [](const auto& header) { return header.first == "Charset"; });
  std::string text = "EXECUTE SAORI/1.0\r\n";
  if (!names_charset) text += "Charset: Shift_JIS\r\n";
  text += "Sender: test\r\n";
  for (const auto& [name, value] : headers) text += name + ": " + value + "\r\n";
  return text + "\r\n";
}

}  // namespace nirevo::test
