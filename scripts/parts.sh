# shellcheck shell=bash
# Sourced by the test command (with scripts/nirevo-cache.sh): one run at a
# time in a clone, its parts, each timed and said, and its verdict, green
# only when every part is.

# one_run_per_clone: waits, saying so, while another run of the test
# command holds this clone (its builds and its end-to-end state are the
# clone's), and holds it for this one until it ends.
one_run_per_clone() {
  local wait
  wait=$(scripts/wine/waits.sh kLockWait)
  mkdir -p build
  exec {clone_lock}>build/test-command.lock
  take_lock "$clone_lock" "$wait" "this clone's test command" 2>&1
}

# part NAME: starts the part NAME, saying how long the one before took.
part() {
  [ -z "${part_name:-}" ] || echo "-- $part_name: $((SECONDS - part_started)) s"
  part_name=$1 part_started=$SECONDS
  [ -z "$part_name" ] || echo "== $part_name"
}

# failed WHAT: notes that WHAT failed; the parts after it still run.
parts_failed=()
failed() { parts_failed+=("$1"); }

# quietly LOG WHAT COMMAND...: runs COMMAND with its output in LOG, and on
# a failure shows all of it (the compiler's errors included) and says that
# WHAT failed.
quietly() {
  local log=$1 what=$2
  shift 2
  mkdir -p "$(dirname "$log")"
  "$@" >"$log" 2>&1 && return 0
  cat "$log"
  echo "$what failed, as said above (also in $log)"
  return 1
}

# verdict: ends the last part and answers 0 only when no part failed,
# naming each that did.
verdict() {
  part ""
  echo "-- all: $SECONDS s"
  ((${#parts_failed[@]} == 0)) && return 0
  printf 'failed: %s; see what it said above\n' "${parts_failed[@]}"
  return 1
}
