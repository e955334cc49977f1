#!/usr/bin/env bash
# The virtual display of a CTest run of the end-to-end lines (Xvfb): its
# display fixture starts it, and a watcher that, once the run ends however
# it ends (an interrupt, a kill), ends every Wine program of the prefixes
# and then the display, so that nothing outlives the run. One run at a time
# in a clone: its state (the display, the prefixes' keepers) is the
# clone's, so a second run waits for the first to end, saying so.
#   display.sh start    starts the display for the CTest run that runs this
#   display.sh stop     ends the Wine programs and the display now
#   display.sh number   the display's number, for DISPLAY
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/../nirevo-cache.sh
source "$here/../nirevo-cache.sh"
state=$(nirevo_run_state)
xvfb_note=$(nirevo_display_note)

# Ends the Wine programs first, so that none is left without its display;
# then the display, and the watcher with the clone's run lock it holds.
stop() {
  "$here/prefix.sh" stop-all
  local pid
  # Either may be gone already, its pid another process's now: each is
  # ended only while it runs as noted. The state goes all the same.
  if pid=$(noted_pid "$xvfb_note"); then kill "$pid" 2>/dev/null || true; fi
  if pid=$(noted_pid "$state/watcher") && [ "$pid" != "$$" ]; then
    kill -- "-$pid" 2>/dev/null || true
  fi
  rm -f "$state/display" "$xvfb_note" "$state/watcher"
}

start() {
  local run_pid=$PPID number fifo lock wait
  mkdir -p "$state"
  wait=$("$here/waits.sh" kLockWait)
  exec {lock}>"$state/run.lock"
  take_lock "$lock" "$wait" "this clone's end-to-end run (its display and prefixes)" 2>&1 || return 1
  # What a run that ended without its clean-up left.
  [ ! -s "$xvfb_note" ] || stop
  fifo=$state/displayfd
  rm -f "$fifo" && mkfifo "$fifo"
  # In a session of its own, so that an interrupt reaches it through the
  # watcher, after the Wine programs that use it.
  setsid Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$fifo" </dev/null {lock}>&- \
    >"$state/xvfb.log" 2>&1 &
  note_pid $! "$xvfb_note"
  if ! number=$(timeout "$("$here/waits.sh" kDisplayStarts)" head -n 1 "$fifo") || [ -z "$number" ]; then
    echo "display: waited for the virtual display to come up: it did not; what Xvfb printed:"
    cat "$state/xvfb.log"
    return 1
  fi
  rm -f "$fifo"
  echo "$number" >"$state/display"
  # The watcher holds the clone's run lock while the run lives, and ends
  # everything once the run is gone.
  # shellcheck disable=SC2016 # the watcher's own arguments
  setsid bash -c 'source "$4"; close_descriptors_but "$3"
                  while kill -0 "$1" 2>/dev/null; do sleep 1; done; exec "$2" stop' _ \
    "$run_pid" "$here/display.sh" "$lock" "$nirevo_cache_script" </dev/null >/dev/null 2>&1 &
  note_pid $! "$state/watcher"
  echo "display :$number"
}

case ${1:-} in
  start) start ;;
  stop) stop ;;
  number)
    cat "$state/display" 2>/dev/null ||
      { echo "run.sh: no display: run the line through ctest, or the command through scripts/wine/in-prefix.sh" >&2; exit 1; } ;;
  *) sed -n '/^#   display.sh/,/^set /p' "$0" | sed '$d' >&2; exit 2 ;;
esac
