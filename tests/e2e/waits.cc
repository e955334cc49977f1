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
// would not hold; the longest bound at the largest scale has six), a name
// that is no wait of the table, and a wait given twice are faults, each
// said, so that no bound is taken from text the scripts did not write.
struct GivenBounds {
  std::map<std::string, DWORD> bounds;
  std::string faults;  // each after a space
};

bool IsWait(const std::string& name) {
  for (const Wait* wait : kEveryWait) {
    if (name == wait->name) return true;
  }
  return false;
}

GivenBounds ReadBounds() {
  GivenBounds given;
  const DWORD size = GetEnvironmentVariableA("NIREVO_WAITS", nullptr, 0);
  if (size == 0) return given;
  std::vector<char> text(size);
  if (GetEnvironmentVariableA("NIREVO_WAITS", text.data(), size) >= size) return given;
  std::istringstream pairs(text.data());
  std::string pair;
  while (pairs >> pair) {
    const std::size_t equals = pair.find('=');
    const std::string name = pair.substr(0, equals);
    const std::string seconds = equals == std::string::npos ? "" : pair.substr(equals + 1);
    if (seconds.empty() || seconds.size() > 6 ||
        seconds.find_first_not_of("0123456789") != std::string::npos) {
      given.faults += " \"" + pair + "\" (not NAME=SECONDS)";
    } else if (!IsWait(name)) {
      given.faults += " " + name + " (no wait of the table)";
    } else if (!given.bounds.emplace(name, std::strtoul(seconds.c_str(), nullptr, 10)).second) {
      given.faults += " " + name + " (given twice)";
    }
  }
  return given;
}

const GivenBounds& Given() {
  static const GivenBounds given = ReadBounds();
  return given;
}

}  // namespace

bool WaitsAreGiven(std::string* error) {
  const std::map<std::string, DWORD>& bounds = Given().bounds;
  std::string lacking;
  for (const Wait* wait : kEveryWait) {
    const auto bound = bounds.find(wait->name);
    if (bound == bounds.end() || bound->second == 0) lacking += std::string(" ") + wait->name;
  }
  if (lacking.empty() && Given().faults.empty()) return true;
  const std::string what =
      !Given().faults.empty() ? "NIREVO_WAITS holds what waits.sh never writes:" + Given().faults
      : bounds.empty()        ? "NIREVO_WAITS gives no bounds"
                              : "NIREVO_WAITS gives no bound in seconds for" + lacking;
  *error = what +
           ": run the program with scripts/wine/run.sh, which sets it as scripts/wine/waits.sh --all "
           "prints it";
  return false;
}

DWORD BoundMs(const Wait& wait) { return Given().bounds.at(wait.name) * 1000; }

std::string RanOut(const Wait& wait, DWORD elapsed_ms) {
  return std::string("waited for ") + wait.what + ": gave up after " +
         std::to_string(elapsed_ms / 1000) + " s (bound " + std::to_string(BoundMs(wait) / 1000) +
         " s)";
}

}  // namespace e2e
