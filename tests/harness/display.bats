#!/usr/bin/env bats
# shellcheck disable=SC2016 # code for bash -c takes its values as arguments
# One run at a time in a clone (scripts/wine/display.sh): a second run's
# display waits for the first run to end, saying so, and leaves the first
# run's display up meanwhile.

setup() {
  # shellcheck source=SCRIPTDIR/helpers.bash
  source "$BATS_TEST_DIRNAME/helpers.bash"
  export NIREVO_E2E_STATE=$BATS_TEST_TMPDIR/state
  display=$root/scripts/wine/display.sh
}

teardown() {
  [ -z "${first_run:-}" ] || kill "$first_run" 2>/dev/null || true
  "$display" stop >/dev/null 2>&1 || true
}

@test "a second run in the same clone waits for the first, saying so, and leaves its display up" {
  # The first run: a process that starts the display and lives until this
  # test ends it.
  bash -c '"$1" start >/dev/null; exec sleep 600' _ "$display" </dev/null >/dev/null 2>&1 3>&- &
  first_run=$!
  wait_until "the first run's display" '[ -s "$1/display" ]' "$NIREVO_E2E_STATE"
  read -r first _ <"$NIREVO_E2E_STATE/xvfb"
  bash -c '"$1" start; echo "status $?"' _ "$display" </dev/null >"$BATS_TEST_TMPDIR/second.log" 2>&1 3>&- &
  second=$!
  wait_until "the second run's note" 'grep -q "^note: " "$1"' "$BATS_TEST_TMPDIR/second.log"
  kill -0 "$first"  # still up while the second waits
  kill "$first_run"  # the first run ends; its watcher ends its display, and the second goes on
  wait "$second"
  run cat "$BATS_TEST_TMPDIR/second.log"
  assert_line --index 0 --partial "note: another run holds this clone's end-to-end run (its display and prefixes); waiting for it"
  assert_line --regexp '^display :[0-9]+$'
  assert_line "status 0"
}

@test "a stop whose display and watcher are gone already clears the state all the same, and ends no other process" {
  mkdir -p "$NIREVO_E2E_STATE"
  true & gone=$!
  wait "$gone"
  echo "$gone" >"$NIREVO_E2E_STATE/xvfb"
  echo "$gone" >"$NIREVO_E2E_STATE/watcher"
  echo 99 >"$NIREVO_E2E_STATE/display"
  run "$display" stop
  assert_success
  assert_file_not_exists "$NIREVO_E2E_STATE/xvfb"
  # A process that took a noted pid since is no display of this run's: it
  # is left running.
  sleep 600 3>&- &
  first_run=$!
  echo "$first_run 1" >"$NIREVO_E2E_STATE/xvfb"
  echo "$first_run 1" >"$NIREVO_E2E_STATE/watcher"
  run "$display" stop
  assert_success
  kill -0 "$first_run"
  assert_file_not_exists "$NIREVO_E2E_STATE/watcher"
  assert_file_not_exists "$NIREVO_E2E_STATE/display"
}
