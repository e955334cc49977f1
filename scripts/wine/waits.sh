#!/usr/bin/env bash
# The one reader of tests/e2e/waits.txt and of the wait scale. Prints a
# bound of the table in whole seconds, times the scale, and at least 1 (a
# time-out of 0 would wait for ever).
#   waits.sh NAME         for example: waits.sh kProgramStarts
#   waits.sh --what NAME  what the wait is for: "waited for …" goes on so
#   waits.sh --all        every bound, NAME=SECONDS separated by spaces:
#                         what scripts/wine/run.sh passes on to the
#                         end-to-end program (NIREVO_WAITS)
#   waits.sh --table      every wait, NAME and what it is for, a tab between,
#                         a line each: what the end-to-end program is built
#                         with (no scale needed)
#   waits.sh --scale      the scale itself
# The scale is NIREVO_WAIT_SCALE: digits with at most one point, from 0.01
# to 100; unset or empty, 3 in the emulated machine and 1 elsewhere. Any
# other value is refused, naming it (status 2), and so is a scale other
# than NIREVO_CONFIGURED_WAIT_SCALE where that is set: the CTest list of
# the end-to-end lines sets it to the scale its time-outs were made at, so
# that a list configured on one machine and run on another (the host and
# the emulated machine) is refused, not run with time-outs shorter than its
# bounds. A line of the table that is neither a wait (NAME SECONDS WHAT), a
# comment nor blank, or a wait named twice, is refused too.
set -euo pipefail
table=$(cd "$(dirname "$0")/../.." && pwd)/tests/e2e/waits.txt
usage="usage: waits.sh NAME | --what NAME | --all | --table | --scale"
name=${1:?$usage}
# The table's lines of waits, as NAME SECONDS WHAT.
waits=$(awk -v table="$table" '
  /^#/ || /^[ \t]*$/ { next }
  !/^k[A-Za-z]+ +[0-9]+ +[^ ]/ || seen[$1]++ {
    what = seen[$1] > 1 ? "a wait named twice" : "not NAME SECONDS WHAT"
    printf("waits.sh: line %d of %s is %s: %s\n", NR, table, what, $0) > "/dev/stderr"
    exit 2
  }
  { print }' "$table")
if [ "$name" = --table ]; then
  awk '{ name = $1; $1 = ""; $2 = ""; sub(/^ +/, ""); print name "\t" $0 }' <<<"$waits"
  exit 0
fi
scale=${NIREVO_WAIT_SCALE:-}
if [ -z "$scale" ]; then
  scale=1
  ! "$(dirname "$0")/../in-emulated-machine.sh" || scale=3
fi
if ! [[ $scale =~ ^[0-9]+(\.[0-9]+)?$ ]] || awk -v s="$scale" 'BEGIN { exit !(s < 0.01 || s > 100) }'; then
  echo "waits.sh: NIREVO_WAIT_SCALE=\"$scale\" is not a number from 0.01 to 100 (digits, at most one point)" >&2
  exit 2
fi
if [ -n "${NIREVO_CONFIGURED_WAIT_SCALE:-}" ] && [ "$NIREVO_CONFIGURED_WAIT_SCALE" != "$scale" ]; then
  echo "waits.sh: the end-to-end lines' time-outs were made at wait scale $NIREVO_CONFIGURED_WAIT_SCALE," \
       "and this run waits at scale $scale: configure the list where it runs (scripts/e2e.sh does)" >&2
  exit 2
fi
if [ "$name" = --scale ]; then echo "$scale" && exit 0; fi
what=0
case $name in
  --what) what=1 name=${2:?$usage} ;;
  --all) name= ;;
esac
awk -v name="$name" -v scale="$scale" -v what="$what" -v table="$table" '
  function bound(seconds) { seconds = int(seconds * scale); return seconds > 0 ? seconds : 1 }
  name == "" { all = all (all == "" ? "" : " ") $1 "=" bound($2); next }
  $1 == name && what { found = 1; $1 = ""; $2 = ""; sub(/^ +/, ""); print }
  $1 == name && !what { found = 1; print bound($2) }
  END {
    if (name == "") { print all; exit }
    if (!found) { print "waits.sh: no wait " name " in " table > "/dev/stderr"; exit 2 }
  }' <<<"$waits"
