#!/usr/bin/env bats
# shellcheck disable=SC2016 # code for bash -c takes its values as arguments
# The failure paths of the end-to-end program that no passing line reaches,
# fed for real under Wine in the 64-bit prefix: a player that exits at once
# or never shows a window, and a desktop made before its process was up.
# Run by CTest (cmake/e2e_lines.cmake) with the display and the 64-bit
# prefix as its fixtures.

setup_file() {
  root=$(cd "$BATS_TEST_DIRNAME/../../.." && pwd)
  export root program=$root/build/mingw-x86_64/nirevo_e2e.exe
  export players='C:\Program Files\Winamp\winamp.exe'
}

run_e2e() { "$root/scripts/wine/run.sh" 64 "$program" "$@" 2>&1 | tr -d '\r'; }

@test "each test that needs a player stops at a player that exits at once, with that one explanation" {
  json=$BATS_TEST_TMPDIR/stops.json
  windows_json=Z:${json//\//\\}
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
  [ "$status" = 0 ] || { cat "$BATS_TEST_TMPDIR/said"; false; }
}

@test "the warm-up stops at a player that exits at once" {
  run env NIREVO_STANDIN_START=exit "$root/scripts/wine/run.sh" 64 "$program" --warm-up
  [ "$status" = 1 ]
  [[ $output == *"warm-up: $players ended without a window (exit code 3) after "* ]]
}

@test "the warm-up gives up on a player that shows no window, at its bound times the scale" {
  bound=$(NIREVO_WAIT_SCALE=0.05 "$root/scripts/wine/waits.sh" kProgramStarts)
  run env NIREVO_WAIT_SCALE=0.05 NIREVO_STANDIN_START=no-window "$root/scripts/wine/run.sh" 64 "$program" --warm-up
  [ "$status" = 1 ]
  [[ $output == *"warm-up: no window from $players: waited for the program to start and show its window: gave up after "*" s (bound $bound s)"* ]]
}

@test "the warm-up refuses a desktop made before its process was up" {
  # In a copy of the prefix, with a Wine server of its own: a player that
  # shows no window is on the desktop while explorer is kept from starting.
  copy=$BATS_TEST_TMPDIR/prefix
  bash -c 'source "$1"; copy_prefix "$(working 64)" "$2"' _ "$root/scripts/wine/prefix.sh" "$copy"
  export NIREVO_PREFIX_DIR=$copy
  NIREVO_STANDIN_START=no-window WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;explorer.exe=d" \
    "$root/scripts/wine/run.sh" 64 "$players" >"$BATS_TEST_TMPDIR/on-desktop.log" 2>&1 &
  timeout 600 bash -c 'until grep -q "on the desktop" "$1"; do sleep 0.2; done' _ "$BATS_TEST_TMPDIR/on-desktop.log" ||
    { echo "waited for the player that shows no window to be on the desktop: gave up after 600 s"; false; }
  run "$root/scripts/wine/run.sh" 64 "$program" --warm-up
  WINEPREFIX=$copy /usr/lib/wine/wineserver -k 2>/dev/null || true
  [ "$status" = 1 ]
  [[ $output == *"warm-up: the desktop has no display driver"* ]]
}
