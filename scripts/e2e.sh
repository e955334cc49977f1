#!/usr/bin/env bash
# The end-to-end lines under Wine, the same way on every machine: configures
# their CTest list (preset e2e) and runs `ctest --preset e2e` with the
# arguments given, where 32-bit code runs (scripts/with-32bit.sh: here, or
# inside the emulated machine, booted once). The Windows presets build what
# the lines run.
#   e2e.sh [--timeout SECONDS] [CTEST_ARGUMENT...]
# --timeout bounds the emulated machine where it runs the lines.
# For example: scripts/e2e.sh -L frozen, or one line by its whole name,
# scripts/e2e.sh -R '^suite: 32-bit host, shipped 32-bit DLL, 32-bit player, NT with PSAPI, Japanese user$'
set -euo pipefail
cd "$(dirname "$0")/.."
# The emulated machine's bound, unless given: all that every line and
# fixture may wait one after another, at the guest's wait scale, and ten
# minutes for its boot and its end.
if [ "${1:-}" = --timeout ]; then
  bound=(--timeout "$2")
  shift 2
else
  bound=(--timeout "$(($(NIREVO_EMULATED_MACHINE=1 scripts/wine/timeouts.sh all) + 600))")
fi
# shellcheck source=SCRIPTDIR/e2e-lines.sh
source scripts/e2e-lines.sh
hold_lines
exec scripts/with-32bit.sh "${bound[@]}" bash -c "$configure_lines"'
  exec ctest --preset e2e "$@"' _ "$@"
