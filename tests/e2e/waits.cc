#include "waits.h"

#include <cstdlib>

namespace e2e {
namespace {

// NIREVO_WAIT_SCALE, as scripts/wine/run.sh passes on what
// scripts/wine/waits.sh read (a scale below 1 lets the harness's own check
// reach a wait's end in seconds): digits with at most one point, from 0.01
// to 100; 1 when unset. Answers 0 for anything else.
double ReadScale() {
  char text[16] = {};
  const DWORD length = GetEnvironmentVariableA("NIREVO_WAIT_SCALE", text, sizeof text);
  if (length == 0) return 1;
  if (length >= sizeof text) return 0;
  int points = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c == '.') {
      ++points;
    } else if (*c < '0' || *c > '9') {
      return 0;
    }
  }
  if (points > 1 || text[0] == '.' || text[length - 1] == '.') return 0;
  const double scale = std::strtod(text, nullptr);
  return scale >= 0.01 && scale <= 100 ? scale : 0;
}

double Scale() {
  static const double scale = ReadScale();
  return scale;
}

}  // namespace

bool WaitScaleIsReadable(std::string* error) {
  if (Scale() != 0) return true;
  char text[64] = {};
  GetEnvironmentVariableA("NIREVO_WAIT_SCALE", text, sizeof text);
  *error = std::string("NIREVO_WAIT_SCALE=\"") + text +
           "\" is not a number from 0.01 to 100 (digits, at most one point)";
  return false;
}

DWORD BoundMs(const Wait& wait) { return static_cast<DWORD>(wait.base_ms * Scale()); }

std::string RanOut(const Wait& wait, DWORD elapsed_ms) {
  return std::string("waited for ") + wait.what + ": gave up after " +
         std::to_string(elapsed_ms / 1000) + " s (bound " + std::to_string(BoundMs(wait) / 1000) +
         " s)";
}

}  // namespace e2e
