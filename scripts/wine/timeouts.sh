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
# setup), prefix-cleanup, line (one line: run.sh --bound kLineRuns),
# failure-paths (tests/harness/wine/failure-paths.bats), or all: every test
# of the list one after another, the bound of the emulated machine that runs
# them when none is given.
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
# Making a prefix: the boot, its end, the settings, the server's end, and
# its copy into the cache.
making() {
  echo $(($(out kMakePrefix) + $(out kBootEnds) + $(out kPrefixSettings) + $(out kServerEnds) +
          $(out kCacheCopy)))
}
# Another run's lock; a prefix made twice, or a kept one copied to where Wine
# runs it (its links, then its small files); three warm-ups in a new server.
prefix_setup() {
  echo $(($(w kLockWait) + 2 * $(making) + 2 * $(out kCacheCopy) +
          3 * ($(out kServerEnds) + $(out kFirstPlayer))))
}
prefix_cleanup() { out kServerEnds; }  # its Wine server to end
line() { out kLineRuns; }
# Its tests run the end-to-end program six times, each bounded as a line
# is, copy a prefix (its links, then its small files), wait once for a
# player's start, and end the copy's Wine server.
failure_paths() {
  echo $((6 * $(line) + 2 * $(out kCacheCopy) + $(w kProgramStarts) + $(out kServerEnds)))
}
# The lines as cmake/e2e_lines.cmake declares them, each one at most.
lines() { grep -c '^nirevo_e2e_line(' "$here/../../cmake/e2e_lines.cmake"; }
all() {
  echo $(($(display) + $(display_stop) + 2 * ($(prefix_setup) + $(prefix_cleanup)) +
          $(lines) * $(line) + $(failure_paths)))
}

case ${1:-} in
  display|display-stop|prefix-setup|prefix-cleanup|line|failure-paths|all) "${1//-/_}" ;;
  *) sed -n '/^#   timeouts.sh/,/^set /p' "$0" | sed '$d' >&2; exit 2 ;;
esac
