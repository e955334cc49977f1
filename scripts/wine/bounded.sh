# shellcheck shell=bash
# Sourced by the scripts that run a command within a bound of
# tests/e2e/waits.txt; they set `waits` to scripts/wine/waits.sh first.

# bounded WAIT WHAT COMMAND...: runs COMMAND, giving up on it after the
# bound WAIT of tests/e2e/waits.txt (then asking it to end, and killing it
# after kKillAfter); then says which wait ran out, and after how long, and
# answers 124. An interrupt or a TERM of the caller meanwhile ends COMMAND
# at once, and then the caller as the signal would have.
# shellcheck disable=SC2154 # waits: the caller's
bounded() {
  local bound kill_after what=$2 started=$SECONDS status=0 timer signal='' traps
  bound=$("$waits" "$1") && kill_after=$("$waits" kKillAfter) || return 2
  shift 2
  # timeout runs COMMAND in a process group of its own, which a Ctrl-C at
  # the terminal does not reach: the caller's signal is passed on to it,
  # and timeout ends COMMAND with its children.
  traps=$(trap -p INT TERM)
  # Waited for in the background, so that the shell does not report a
  # command killed at the end of its bound as well as saying so here.
  timeout --kill-after="$kill_after" "$bound" "$@" <&0 &
  timer=$!
  trap 'signal=INT; kill -TERM "$timer" 2>/dev/null' INT
  trap 'signal=TERM; kill -TERM "$timer" 2>/dev/null' TERM
  # A signal ends the wait early; the timer's own end is waited for then.
  until wait "$timer" 2>/dev/null; do
    status=$?
    if [ -z "$signal" ] || ! kill -0 "$timer" 2>/dev/null; then break; fi
  done
  trap - INT TERM
  eval "$traps"
  if [ -n "$signal" ]; then
    kill -s "$signal" "$BASHPID"
    return 130
  fi
  if [ "$status" = 124 ] || [ "$status" = 137 ]; then
    echo "waited for $what: gave up after $((SECONDS - started)) s (bound $bound s)"
    return 124
  fi
  return "$status"
}
