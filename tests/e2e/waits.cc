#include "waits.h"

#include <cstdlib>

namespace e2e {
namespace {

// NIREVO_WAIT_SCALE: a number from 0.01 to 100 (a scale below 1 lets the
// harness's own check reach a wait's end in seconds); 1 when unset or
// anything else.
double Scale() {
  char text[16] = {};
  const DWORD length = GetEnvironmentVariableA("NIREVO_WAIT_SCALE", text, sizeof text);
  if (length == 0 || length >= sizeof text) return 1;
  char* end = nullptr;
  const double scale = std::strtod(text, &end);
  return *end == '\0' && scale >= 0.01 && scale <= 100 ? scale : 1;
}

}  // namespace

DWORD BoundMs(const Wait& wait) { return static_cast<DWORD>(wait.base_ms * Scale()); }

std::string RanOut(const Wait& wait, DWORD elapsed_ms) {
  return std::string("waited for ") + wait.what + ": gave up after " +
         std::to_string(elapsed_ms / 1000) + " s (bound " + std::to_string(BoundMs(wait) / 1000) +
         " s)";
}

}  // namespace e2e
