# shellcheck shell=bash
# Sourced by the scripts that run a command within a bound of
# tests/e2e/waits.txt; they set `waits` to scripts/wine/waits.sh first.

# bounded WAIT WHAT COMMAND...: runs COMMAND, giving up on it after the
# bound WAIT of tests/e2e/waits.txt (then asking it to end, and killing it
# after kKillAfter); then says which wait ran out, and after how long, and
# answers 124.
# shellcheck disable=SC2154 # waits: the caller's
bounded() {
  local bound kill_after what=$2 started=$SECONDS status=0
  bound=$("$waits" "$1") && kill_after=$("$waits" kKillAfter) || return 2
  shift 2
  # Waited for in the background, so that the shell does not report a
  # command killed at the end of its bound as well as saying so here.
  timeout --kill-after="$kill_after" "$bound" "$@" <&0 &
  wait $! 2>/dev/null || status=$?
  if [ "$status" = 124 ] || [ "$status" = 137 ]; then
    echo "waited for $what: gave up after $((SECONDS - started)) s (bound $bound s)"
    return 124
  fi
  return "$status"
}
