#include "waits.h"

#include <cstdlib>
#include <map>
#include <sstream>
#include <vector>

namespace e2e {
namespace {

// NIREVO_WAITS as scripts/wine/waits.sh --all prints it: NAME=SECONDS, each
// already times the scale and at least 1, separated by spaces. A pair in
// any other form, or of more than six digits (whose milliseconds a DWORD
// would not hold; the longest bound at the largest scale has six), is left
// out, so that its wait reads as not given.
std::map<std::string, DWORD> ReadBounds() {
  std::map<std::string, DWORD> bounds;
  const DWORD size = GetEnvironmentVariableA("NIREVO_WAITS", nullptr, 0);
  if (size == 0) return bounds;
  std::vector<char> text(size);
  if (GetEnvironmentVariableA("NIREVO_WAITS", text.data(), size) >= size) return bounds;
  std::istringstream pairs(text.data());
  std::string pair;
  while (pairs >> pair) {
    const std::size_t equals = pair.find('=');
    if (equals == std::string::npos || equals + 1 == pair.size() || equals + 7 < pair.size()) continue;
    const std::string seconds = pair.substr(equals + 1);
    if (seconds.find_first_not_of("0123456789") != std::string::npos) continue;
    bounds[pair.substr(0, equals)] = static_cast<DWORD>(std::strtoul(seconds.c_str(), nullptr, 10));
  }
  return bounds;
}

const std::map<std::string, DWORD>& Bounds() {
  static const std::map<std::string, DWORD> bounds = ReadBounds();
  return bounds;
}

}  // namespace

bool WaitsAreGiven(std::string* error) {
  std::string lacking;
  for (const Wait* wait : kEveryWait) {
    const auto bound = Bounds().find(wait->name);
    if (bound == Bounds().end() || bound->second == 0) lacking += std::string(" ") + wait->name;
  }
  if (lacking.empty()) return true;
  const std::string what = Bounds().empty() ? "NIREVO_WAITS gives no bounds"
                                            : "NIREVO_WAITS gives no bound in seconds for" + lacking;
  *error = what +
           ": run the program with scripts/wine/run.sh, which sets it as scripts/wine/waits.sh --all "
           "prints it";
  return false;
}

DWORD BoundMs(const Wait& wait) { return Bounds().at(wait.name) * 1000; }

std::string RanOut(const Wait& wait, DWORD elapsed_ms) {
  return std::string("waited for ") + wait.what + ": gave up after " +
         std::to_string(elapsed_ms / 1000) + " s (bound " + std::to_string(BoundMs(wait) / 1000) +
         " s)";
}

}  // namespace e2e
