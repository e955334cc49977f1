// How long the end-to-end tests wait for what only a broken run never
// brings: a player's window, a tool's end, the system's verdict that a
// window hangs. The waits are those of waits.txt, beside this file; their
// bounds on this machine come from scripts/wine/waits.sh, the one reader of
// that table and of the wait scale, through NIREVO_WAITS, which
// scripts/wine/run.sh sets.
#ifndef NIREVO_TESTS_E2E_WAITS_H_
#define NIREVO_TESTS_E2E_WAITS_H_

#include <windows.h>

#include <string>

namespace e2e {

struct Wait {
  const char* name;  // as waits.txt and NIREVO_WAITS name it
  const char* what;  // completes "waited for ..."
};

// One constant for each wait of waits.txt (kProgramStarts, kToolRuns, ...),
// and kEveryWait, all of them.
#include "e2e_waits.h"

// Whether NIREVO_WAITS gives every wait of the table its bound, as
// NAME=SECONDS separated by spaces; if not, `error` says what it lacks.
// Checked before any wait.
bool WaitsAreGiven(std::string* error);

// The bound of `wait` on this machine, in milliseconds.
DWORD BoundMs(const Wait& wait);

// "waited for WHAT: gave up after N s (bound M s)".
std::string RanOut(const Wait& wait, DWORD elapsed_ms);

// Calls `done` every 50 ms until it answers true or the bound runs out;
// answers whether it did, and the time taken in `elapsed_ms`.
template <typename Done>
bool WaitUntil(const Wait& wait, Done done, DWORD* elapsed_ms) {
  const ULONGLONG start = GetTickCount64();
  const DWORD bound = BoundMs(wait);
  for (;;) {
    const bool finished = done();
    *elapsed_ms = static_cast<DWORD>(GetTickCount64() - start);
    if (finished) return true;
    if (*elapsed_ms >= bound) return false;
    Sleep(50);
  }
}

}  // namespace e2e

#endif  // NIREVO_TESTS_E2E_WAITS_H_
