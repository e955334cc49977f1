#!/usr/bin/env bats
# shellcheck disable=SC2016 # code for bash -c takes its values as arguments
# The failure paths of the end-to-end program that no passing line reaches,
# fed for real under Wine in the 32-bit prefix, by the 32-bit host: a player that exits at once
# or never shows a window, and a desktop made before its process was up.
# Run by CTest (cmake/e2e_lines.cmake) with the display and the 32-bit
# prefix as its fixtures.

setup() {
  # shellcheck source=SCRIPTDIR/../helpers.bash
  source "$BATS_TEST_DIRNAME/../helpers.bash"
  # shellcheck source=SCRIPTDIR/../../../scripts/wine/layout.sh
  source "$root/scripts/wine/layout.sh"
  program=$(e2e_program 32)
}

# What a test started in a prefix of its own ends with it, passed or not,
# within the bound of a Wine server's end.
teardown() {
  [ -n "${copy:-}" ] || return 0
  waits=$root/scripts/wine/waits.sh
  # shellcheck source=SCRIPTDIR/../../../scripts/wine/bounded.sh
  source "$root/scripts/wine/bounded.sh"
  WINEPREFIX=$copy bounded kServerEnds "the Wine server of $copy to end" /usr/lib/wine/wineserver -k \
    2>/dev/null || true
}

# The 32-bit host with the shipped DLL and tools, as the lines run it.
run_e2e() {
  "$root/scripts/wine/run.sh" --bound kLineRuns 32 "$program" --module="$(windows_path "$shipped/nirevo.dll")" \
    --tools="$(windows_path "$shipped")" "$@" 2>&1 | tr -d '\r'
}

@test "each test that needs a player stops at a player that exits at once, with that one explanation" {
  json=$BATS_TEST_TMPDIR/stops.json
  windows_json=$(windows_path "$json")
  NIREVO_STANDIN_START='exit' run_e2e --windows=nt --gtest_filter='-Windows98.*' \
    --gtest_output="json:$windows_json" >"$BATS_TEST_TMPDIR/said" || true
  run python3 - "$json" <<'PY'
import json, sys
report = json.load(open(sys.argv[1]))
stopped, went_on = set(), []
explanation = "ended without a window (exit code 3) after"
for suite in report["testsuites"]:
    for test in suite["testsuite"]:
        name = f'{suite["name"]}.{test["name"]}'
        failures = [f["failure"] for f in test.get("failures", [])]
        explained = sum(explanation in failure for failure in failures)
        if explained:
            stopped.add(name)
        # Stopped at the start: once, or once more by the helper that
        # started the player, and no further.
        if failures and not (explained >= 1 and len(failures) <= 2):
            went_on.append(f"{name}: {len(failures)} failures")
for name in ("ModuleTest.FrozenPlayerIsRefusedUntilItAnswersAgain",
             "ModuleTest.FrozenPlayerIsReportedByNirevoCheck", "ModuleTest.TransportCommandsReachThePlayer"):
    if name not in stopped:
        went_on.append(f"{name} did not stop at the player that exited")
print("\n".join(went_on))
sys.exit(1 if went_on else 0)
PY
  [ "$status" = 0 ] || cat "$BATS_TEST_TMPDIR/said"
  assert_success
}

@test "a program given no bounds, or bounds the scripts never write, stops before its first wait, saying so" {
  # Wine's loader started without NIREVO_WAITS, which run.sh sets.
  loader=$BATS_TEST_TMPDIR/loader
  printf '#!/bin/sh\nunset NIREVO_WAITS\nexec /usr/lib/wine/wine "$@"\n' >"$loader"
  chmod +x "$loader"
  run env NIREVO_WINE_LOADER="$loader" "$root/scripts/wine/run.sh" --bound kLineRuns 32 "$program" --warm-up
  assert_failure 2
  assert_output --partial "NIREVO_WAITS gives no bounds: run the program with scripts/wine/run.sh"
  refute_output --partial "warm-up:"
  # Bounds the scripts never write: a name of no wait, a wait twice, a
  # pair of another form.
  printf '#!/bin/sh
NIREVO_WAITS="$NIREVO_WAITS kNoSuchWait=5 kLineRuns=1 kToolRuns"
exec /usr/lib/wine/wine "$@"
' \
    >"$loader"
  run env NIREVO_WINE_LOADER="$loader" "$root/scripts/wine/run.sh" --bound kLineRuns 32 "$program" --warm-up
  assert_failure 2
  assert_output --partial 'NIREVO_WAITS holds what waits.sh never writes: kNoSuchWait (no wait of the table) kLineRuns (given twice) "kToolRuns" (not NAME=SECONDS)'
  refute_output --partial "warm-up:"
}

@test "the warm-up stops at a player that exits at once" {
  run env NIREVO_STANDIN_START=exit "$root/scripts/wine/run.sh" --bound kLineRuns 32 "$program" --warm-up
  assert_failure 1
  assert_output --partial "warm-up: $player ended without a window (exit code 3) after "
}

@test "the warm-up gives up on a player that shows no window, at its bound times the scale" {
  # A scale of this test's own, not the one the line's time-outs were made at.
  unset NIREVO_CONFIGURED_WAIT_SCALE
  bound=$(NIREVO_WAIT_SCALE=0.1 "$root/scripts/wine/waits.sh" kProgramStarts)
  run env NIREVO_WAIT_SCALE=0.1 NIREVO_STANDIN_START=no-window "$root/scripts/wine/run.sh" --bound kLineRuns 32 "$program" --warm-up
  assert_failure 1
  assert_output --regexp "warm-up: no window from .*: waited for the program to start and show its window: gave up after [0-9]+ s \\(bound $bound s\\)"
}

@test "the warm-up refuses a desktop made before its process was up" {
  # In a copy of the prefix, with a Wine server of its own: a player that
  # shows no window is on the desktop while explorer is kept from starting.
  # The copy is of the kept prefix, as it was marked whole, with the player
  # installed as the set-up installs it: in the emulated machine Wine runs a
  # working copy of it, and here, where Wine runs the kept one, no line runs
  # meanwhile (this test holds the prefix's lock) and its Wine server
  # replaces a registry file whole.
  copy=$BATS_TEST_TMPDIR/prefix
  bash -c 'source "$1"; copy_prefix "$(where 32)" "$2" && install_players 32 "$2"' _ \
    "$root/scripts/wine/prefix.sh" "$copy"
  export NIREVO_PREFIX_DIR=$copy
  # In the background without bats's descriptor 3, which would keep bats
  # waiting for it; the teardown ends it with the copy's Wine server.
  NIREVO_STANDIN_START=no-window WINEDLLOVERRIDES="$wine_dll_overrides;explorer.exe=d" \
    "$root/scripts/wine/run.sh" --bound kLineRuns 32 "$player" >"$BATS_TEST_TMPDIR/on-desktop.log" 2>&1 3>&- &
  bound=$("$root/scripts/wine/waits.sh" kProgramStarts)
  WAIT_UNTIL_BOUND=$bound wait_until "the player that shows no window to be on the desktop" \
    'grep -q "on the desktop" "$1"' "$BATS_TEST_TMPDIR/on-desktop.log" ||
    { cat "$BATS_TEST_TMPDIR/on-desktop.log"; return 1; }
  run "$root/scripts/wine/run.sh" --bound kLineRuns 32 "$program" --warm-up
  assert_failure 1
  assert_output --partial "warm-up: the desktop has no display driver"
}
