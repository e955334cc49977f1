#!/usr/bin/env bash
# The longest each CTest test of the end-to-end lines may wait, added up
# from the bounds of tests/e2e/waits.txt as waits.sh reads them (times the
# scale), each bound run out with its kill-after: the one place that adds
# them up. The CTest list (cmake/e2e_lines.cmake) gives each test a minute
# more, so that a wait that runs out is said by the script that waited,
# never cut short by a bare CTest time-out; tests/harness/declarations.py
# holds every time-out above what this prints.
#   timeouts.sh STEP
# STEP: display (display.sh start), display-stop, prefix-setup (prefix.sh
# setup; prefix-made and prefix-copied: each of its two ways once it holds
# the prefix), prefix-cleanup, line (one line: run.sh --bound kLineRuns),
# failure-paths (tests/harness/wine/failure-paths.bats), or all: every test
# of the list one after another, each to its CTest time-out, the bound of
# the emulated machine that runs them when none is given.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
w() { "$here/waits.sh" "$1"; }
# A bound that runs out, with the kill-after of its command.
out() { echo $(($(w "$1") + $(w kKillAfter))); }

# Another run's lock, the display's start, and what a run that ended
# without its clean-up left ended first (display-stop).
display() { echo $(($(w kLockWait) + $(out kDisplayStarts) + $(display_stop))); }
# The Wine server of each prefix to end.
display_stop() { echo $((2 * $(out kServerEnds))); }
# Making a prefix: what was there removed, the boot, its end, the settings
# and the server's end.
making() {
  echo $(($(out kCacheCopy) + $(out kMakePrefix) + $(out kBootEnds) + $(out kPrefixSettings) +
          $(out kServerEnds)))
}
# counted WHAT COUNT: COUNT, said to be a number, or a stop naming WHAT.
counted() {
  [[ $2 =~ ^[1-9][0-9]*$ ]] || { echo "timeouts.sh: no count of $1 (\"$2\")" >&2; exit 2; }
  echo "$2"
}
# The warm-up's tries, as prefix-readying.sh sets them.
tries() {
  counted "the warm-up's tries in prefix-readying.sh" \
    "$(sed -n 's/^warm_up_tries=\([0-9]*\)$/\1/p' "$here/prefix-readying.sh")"
}
# Copying the kept prefix to where Wine runs it: what was there removed,
# its links, its small files.
copying() { echo $((3 * $(out kCacheCopy))); }
# The player copied into a prefix (the 64-bit one has two).
player() { out kCacheCopy; }
# What a set-up waits for once it holds the prefix, each of its two ways:
# the kept prefix judged; made twice and kept (the copy kept before
# removed, the new one copied in; or here the prefixes of other recipes
# removed), or copied to where Wine runs it; both players copied in; each
# warm-up in a new server (the old one told to end and its end awaited, the
# new one started, the first player), and the last server's end.
# tests/harness/prefix.bats runs each way and holds it to this sum, bound
# for bound.
readying() {
  echo $((2 * $(player) + $(tries) * (3 * $(out kServerEnds) + $(out kFirstPlayer)) +
          2 * $(out kServerEnds)))
}
prefix_made() { echo $(($(out kCacheCopy) + 2 * $(making) + 2 * $(out kCacheCopy) + $(readying))); }
prefix_copied() { echo $(($(out kCacheCopy) + $(copying) + $(readying))); }
# Another run's lock, and the longer way.
prefix_setup() {
  local made copied
  made=$(prefix_made) copied=$(prefix_copied)
  echo $(($(w kLockWait) + (made > copied ? made : copied)))
}
prefix_cleanup() { out kServerEnds; }  # its Wine server to end
line() { out kLineRuns; }
# Its tests run programs bounded as a line is (each run.sh --bound in the
# file), copy the kept prefix and a player into the copy, wait once for a
# player's start, and end the copy's Wine server.
failure_paths() {
  local runs
  runs=$(counted "the bounded runs in failure-paths.bats" \
    "$(grep -c 'scripts/wine/run.sh" --bound' "$here/../../tests/harness/wine/failure-paths.bats")")
  echo $((runs * $(line) + $(copying) + $(player) + $(w kProgramStarts) + $(out kServerEnds)))
}
# The lines as cmake/e2e_lines.cmake declares them, each one at most.
lines() {
  counted "the lines in e2e_lines.cmake" \
    "$(grep -c '^[[:space:]]*nirevo_e2e_line("' "$here/../../cmake/e2e_lines.cmake")"
}
# Every test of the list, with the minute more its CTest time-out gives it:
# the display's start and end, each prefix's set-up and clean-up, the lines
# and the failure paths.
all() {
  local tests
  tests=$((2 + 2 * 2 + $(lines) + 1))
  echo $(($(display) + $(display_stop) + 2 * ($(prefix_setup) + $(prefix_cleanup)) +
          $(lines) * $(line) + $(failure_paths) + 60 * tests))
}

case ${1:-} in
  display|display-stop|prefix-setup|prefix-made|prefix-copied|prefix-cleanup|line|failure-paths|all)
    "${1//-/_}" ;;
  *) sed -n '/^#   timeouts.sh/,/^set /p' "$0" | sed '$d' >&2; exit 2 ;;
esac
