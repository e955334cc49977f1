#!/usr/bin/env bash
# The one reader of the wait scale. Prints a bound of tests/e2e/waits.txt in
# whole seconds, times the scale, and at least 1 (a time-out of 0 would wait
# for ever); with --scale, the scale itself, which scripts/wine/run.sh
# passes on to the end-to-end program.
#   waits.sh NAME         for example: waits.sh kProgramStarts
#   waits.sh --scale
#   waits.sh --what NAME  what the wait is for: "waited for …" goes on so
# The scale is NIREVO_WAIT_SCALE: digits with at most one point, from 0.01
# to 100; unset or empty, 3 in the emulated machine and 1 elsewhere. Any
# other value is refused, naming it (status 2).
set -euo pipefail
table=$(cd "$(dirname "$0")/../.." && pwd)/tests/e2e/waits.txt
scale=${NIREVO_WAIT_SCALE:-}
if [ -z "$scale" ]; then
  scale=1
  ! "$(dirname "$0")/../in-emulated-machine.sh" || scale=3
fi
if ! [[ $scale =~ ^[0-9]+(\.[0-9]+)?$ ]] || awk -v s="$scale" 'BEGIN { exit !(s < 0.01 || s > 100) }'; then
  echo "waits.sh: NIREVO_WAIT_SCALE=\"$scale\" is not a number from 0.01 to 100 (digits, at most one point)" >&2
  exit 2
fi
name=${1:?usage: waits.sh NAME | --scale | --what NAME}
if [ "$name" = --scale ]; then echo "$scale"; exit 0; fi
what=0
if [ "$name" = --what ]; then what=1 name=${2:?usage: waits.sh --what NAME}; fi
awk -v name="$name" -v scale="$scale" -v what="$what" '
  $1 == name && what { found = 1; $1 = ""; $2 = ""; sub(/^ +/, ""); print }
  $1 == name && !what { found = 1; bound = int($2 * scale); printf "%d\n", (bound > 0 ? bound : 1) }
  END { if (!found) { print "waits.sh: no wait " name " in " FILENAME > "/dev/stderr"; exit 2 } }
' "$table"
