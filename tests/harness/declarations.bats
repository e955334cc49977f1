#!/usr/bin/env bats
# The end-to-end lines as CTest declares them (cmake/e2e_lines.cmake, read
# through `ctest --show-only=json-v1` by declarations.py): fixtures, locks,
# time-outs, labels, the verdict and the names; and a selection that runs
# no line is red, not green. The list is configured here into a tree of
# this test's own, as the preset e2e configures it.

setup_file() {
  # shellcheck source=SCRIPTDIR/helpers.bash
  source "$BATS_TEST_DIRNAME/helpers.bash"
  export tree=$BATS_FILE_TMPDIR/e2e
  cmake -S "$root" -B "$tree" -G Ninja -DNIREVO_E2E_LINES=ON >"$BATS_FILE_TMPDIR/configure.log" 2>&1 ||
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
