#!/usr/bin/env bash
# The end-to-end lines under Wine, the same way on every machine: configures
# their CTest list (preset e2e) and runs `ctest --preset e2e` with the
# arguments given, where 32-bit code runs (scripts/with-32bit.sh: here, or
# inside the emulated machine, booted once). The Windows presets build what
# the lines run.
#   e2e.sh [--deadline EPOCH] [CTEST_ARGUMENT...]
# --deadline: the time (seconds since 1970) by which the lines end. CTest
# ends every test still running then (its --stop-time), and the emulated
# machine, where it runs them, is given five minutes more to report and end.
# Without it, the emulated machine's own bound holds (see its run.sh).
# For example: scripts/e2e.sh -L frozen, or one line by its whole name,
# scripts/e2e.sh -R '^suite: 32-bit host, shipped 32-bit DLL, 32-bit player, NT with PSAPI, Japanese user$'
set -euo pipefail
cd "$(dirname "$0")/.."
bound=() deadline=
if [ "${1:-}" = --deadline ]; then
  deadline=$2 now=$(date +%s)
  shift 2
  if ! [[ $deadline =~ ^[0-9]+$ ]] || ((deadline <= now)); then
    echo "e2e.sh: the deadline \"$deadline\" is no time still to come" >&2
    exit 2
  fi
  bound=(--timeout "$((deadline - now + 300))")
fi
# shellcheck source=SCRIPTDIR/e2e-lines.sh
source scripts/e2e-lines.sh
hold_lines
# CTest reads the time of day in its own machine's local time.
# shellcheck disable=SC2016 # the arguments of bash -c
exec scripts/with-32bit.sh "${bound[@]}" bash -c "$configure_lines"'
  deadline=$1
  shift
  stop=()
  [ -z "$deadline" ] || stop=(--stop-time "$(date -d "@$deadline" +%H:%M:%S)")
  exec ctest --preset e2e "${stop[@]}" "$@"' _ "$deadline" "$@"
