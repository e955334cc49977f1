#!/usr/bin/env bats
# The end-to-end lines as CTest declares them (cmake/e2e_lines.cmake, read
# through `ctest --show-only=json-v1` by declarations.py): fixtures, locks,
# time-outs, labels, users, the verdict and the names; a selection that runs
# no line is red, not green; a line runs as its user on the run's display
# whatever the caller's locale and display, and only at the wait scale its
# time-outs were made at. The list is configured here by the preset e2e,
# into a tree of this test's own.

setup_file() {
  # shellcheck source=SCRIPTDIR/helpers.bash
  source "$BATS_TEST_DIRNAME/helpers.bash"
  export tree=$BATS_FILE_TMPDIR/e2e
  unset NIREVO_EMULATED_MACHINE NIREVO_WAIT_SCALE NIREVO_CONFIGURED_WAIT_SCALE  # the wait scale is 1
  cmake -S "$root" --preset e2e -B "$tree" >"$BATS_FILE_TMPDIR/configure.log" 2>&1 ||
    { cat "$BATS_FILE_TMPDIR/configure.log" >&3; return 1; }
}

setup() {
  # shellcheck source=SCRIPTDIR/helpers.bash
  source "$BATS_TEST_DIRNAME/helpers.bash"
}

@test "every line and fixture is declared as the harness needs it" {
  ctest --test-dir "$tree" --show-only=json-v1 >"$BATS_TEST_TMPDIR/tests.json"
  run python3 "$root/tests/harness/declarations.py" "$root" <"$BATS_TEST_TMPDIR/tests.json"
  assert_success
  assert_output ""
}

@test "a selection of no line is red" {
  run ctest --preset e2e --test-dir "$tree" -R '^no such line$'
  assert_failure
  assert_output --partial "No tests were found"
}

@test "the players' path is the one the end-to-end program starts by default" {
  player=$("$root/scripts/wine/layout.sh" player)
  run grep -F "kInstalledPlayer[] = \"${player//\\/\\\\}\"" "$root/tests/e2e/player_process.h"
  assert_success
}

@test "every configure preset uses Ninja, which the install step installs" {
  # shellcheck disable=SC2016 # Python's own text
  run python3 -c '
import json, sys
presets = {p["name"]: p for p in json.load(open(sys.argv[1]))["configurePresets"]}
def generator(name):
    preset = presets[name]
    return preset.get("generator") or next(
        (generator(parent) for parent in [preset.get("inherits")] if parent), None)
for name in presets:
    if generator(name) != "Ninja":
        print(name, generator(name))
' "$root/CMakePresets.json"
  assert_success
  assert_output ""
  run grep -q ninja-build "$root/scripts/install-deps.sh"
  assert_success
}

# run_line NAME [VARIABLE=VALUE...]: runs the line NAME through ctest as a
# contributor would, without its fixtures, with the variables given and a
# stand-in for Wine that says who it runs as and where.
run_line() {
  local name=$1
  shift
  local loader=$BATS_TEST_TMPDIR/wine
  # shellcheck disable=SC2016 # the stand-in's own expansions
  printf '#!/bin/sh\necho "runs as $LC_ALL on $DISPLAY"\n' >"$loader"
  chmod +x "$loader"
  mkdir -p "$BATS_TEST_TMPDIR/state"
  echo 7 >"$BATS_TEST_TMPDIR/state/display"  # the run's display, as display.sh notes it
  run env "$@" NIREVO_WINE_LOADER="$loader" NIREVO_PREFIX_DIR="$BATS_TEST_TMPDIR/prefix" \
    NIREVO_E2E_STATE="$BATS_TEST_TMPDIR/state" \
    ctest --test-dir "$tree" --fixture-exclude-any '.*' --output-on-failure -V -R "^$name\$"
}

@test "a line runs as the user it declares, on the run's display, whoever runs it" {
  unset NIREVO_EMULATED_MACHINE NIREVO_WAIT_SCALE
  local english="suite: 64-bit host, 64-bit DLL, 64-bit player with titles above 4 GiB, NT with PSAPI, English user"
  local japanese="suite: 32-bit host, shipped 32-bit DLL, 32-bit player, NT with PSAPI, Japanese user"
  run_line "$english" LC_ALL=ja_JP.UTF-8 LANG=ja_JP.UTF-8 DISPLAY=:42
  assert_success
  assert_output --partial "runs as en_US.UTF-8 on :7"
  run_line "$japanese" LC_ALL=C DISPLAY=:42
  assert_success
  assert_output --partial "runs as ja_JP.UTF-8 on :7"
}

@test "a list configured at one wait scale is refused by name where another holds" {
  unset NIREVO_WAIT_SCALE
  run_line "harness: a line that runs the tests it declares is green" NIREVO_EMULATED_MACHINE=1
  assert_failure
  assert_output --partial "the end-to-end lines' time-outs were made at wait scale 1, and this run waits at scale 3"
  refute_output --partial "runs as"
}

@test "one test of one line is run as the line runs it, and a test or line not listed is refused" {
  ctest --test-dir "$tree" --show-only=json-v1 >"$BATS_TEST_TMPDIR/tests.json"
  local line="suite: 32-bit host, shipped 32-bit DLL, 32-bit player, NT with PSAPI, Japanese user"
  run python3 "$root/scripts/wine/line-test.py" "$root" "$line" ModuleTest.TitlesReachEitherCharset \
    <"$BATS_TEST_TMPDIR/tests.json"
  assert_success
  local bits environment command
  eval "$output"
  [ "$bits" = 32 ]
  [ "${environment[0]}" = LC_ALL=ja_JP.UTF-8 ]
  [ "${command[1]} ${command[2]} ${command[3]}" = "--bound kLineRuns 32" ]
  [ "${command[-2]} ${command[-1]}" = "--gtest_filter=ModuleTest.TitlesReachEitherCharset --expect-tests=1" ]
  [[ " ${command[*]} " == *" --language=ja "* ]]
  run python3 "$root/scripts/wine/line-test.py" "$root" "$line" ModuleTest.FrozenPlayerIsRefusedUntilItAnswersAgain \
    <"$BATS_TEST_TMPDIR/tests.json"
  assert_failure
  assert_line --index 0 "line-test.py: ModuleTest.FrozenPlayerIsRefusedUntilItAnswersAgain is not one of the line's tests; they are:"
  run python3 "$root/scripts/wine/line-test.py" "$root" "no such line" ModuleTest.TitlesReachEitherCharset \
    <"$BATS_TEST_TMPDIR/tests.json"
  assert_failure
  assert_line --index 0 'line-test.py: no line is named "no such line"; the lines are:'
  assert_line "  $line"
}
