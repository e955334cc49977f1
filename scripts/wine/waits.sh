#!/usr/bin/env bash
# Prints a bound of tests/e2e/waits.txt in whole seconds, times the wait
# scale, as the end-to-end program reads it: NIREVO_WAIT_SCALE when it is a
# number from 0.01 to 100; otherwise 3 in the emulated machine, 1 elsewhere.
#   waits.sh NAME      for example: waits.sh kProgramStarts
set -euo pipefail
table=$(cd "$(dirname "$0")/../.." && pwd)/tests/e2e/waits.txt
default=1
[ -z "${NIREVO_EMULATED_MACHINE:-}" ] || default=3
awk -v name="${1:?usage: waits.sh NAME}" -v scale="${NIREVO_WAIT_SCALE:-}" -v default="$default" '
  BEGIN {
    if (scale !~ /^[0-9]+(\.[0-9]+)?$/ || scale + 0 < 0.01 || scale + 0 > 100) scale = default
  }
  # At least a second: a time-out of 0 would wait for ever.
  $1 == name { found = 1; bound = int($2 * scale); printf "%d\n", (bound > 0 ? bound : 1) }
  END { if (!found) { print "waits.sh: no wait " name " in " FILENAME > "/dev/stderr"; exit 2 } }
' "$table"
