#!/usr/bin/env bats
# shellcheck disable=SC2016 # code for bash -c takes its values as arguments
# The test command's own verdict and its one branch by kernel: a failed
# part turns the run red, naming it, and a part's failure shows what failed
# (scripts/parts.sh), and so does scripts/test.sh itself, its steps
# stand-ins; where the kernel runs no 32-bit code a command runs
# in the emulated machine holding both kept prefixes, and here otherwise
# (scripts/with-32bit.sh).

setup() {
  # shellcheck source=SCRIPTDIR/helpers.bash
  source "$BATS_TEST_DIRNAME/helpers.bash"
}

# What a test started to hold the clone, ended however the test ended.
teardown() {
  [ -z "${first_run:-}" ] || kill "$first_run" 2>/dev/null || true
  [ -z "${second:-}" ] || kill "$second" 2>/dev/null || true
}

# parts SCRIPT: runs SCRIPT in a shell that sources scripts/parts.sh, in
# a clone of its own (a folder with the scripts and the table of waits).
parts() {
  clone=$BATS_TEST_TMPDIR/clone
  mkdir -p "$clone/tests/e2e"
  cp -a "$root/scripts" "$clone/"
  cp "$root/tests/e2e/waits.txt" "$clone/tests/e2e/"
  run bash -c 'set -euo pipefail; cd "$1"; source scripts/nirevo-cache.sh; source scripts/parts.sh; eval "$2"' \
    _ "$clone" "$1"
}

@test "a run is green only when no part failed, and a failed part is named" {
  parts 'part one; true; part two; verdict'
  assert_success
  assert_output --partial "== two"
  assert_output --partial "-- all: "
  parts 'part one; false || failed "the first part"; part two; true; verdict'
  assert_failure
  assert_output --partial "failed: the first part; see what it said above"
  assert_output --partial "== two"
}

@test "a second run in the same clone waits for the first, saying so" {
  parts 'one_run_per_clone; echo first'
  assert_success
  # The first run holds the clone until this test ends it.
  bash -c 'cd "$1" && source scripts/nirevo-cache.sh && source scripts/parts.sh && one_run_per_clone &&
           exec sleep 600' _ "$clone" </dev/null >/dev/null 2>&1 3>&- &
  first_run=$!
  wait_until "the first run's lock" '[ -e "$1" ] && ! flock -n "$1" true' "$clone/build/test-command.lock"
  bash -c 'cd "$1" && source scripts/nirevo-cache.sh && source scripts/parts.sh && one_run_per_clone &&
           echo second' _ "$clone" </dev/null >"$BATS_TEST_TMPDIR/second.log" 2>&1 3>&- &
  second=$!
  wait_until "the second run's note" 'grep -q "^note: " "$1"' "$BATS_TEST_TMPDIR/second.log"
  kill "$first_run"
  wait "$second"
  run cat "$BATS_TEST_TMPDIR/second.log"
  assert_line --index 0 --partial "note: another run holds this clone's test command; waiting for it"
  assert_line --index 1 second
}

@test "a quiet step that fails shows all it printed and says what failed" {
  parts 'quietly "$BATS_TEST_TMPDIR/step.log" "the build" bash -c "echo compiling; echo error: no such file >&2; exit 1"'
  assert_failure
  assert_output --partial "compiling"
  assert_output --partial "error: no such file"
  assert_output --partial "the build failed, as said above (also in $BATS_TEST_TMPDIR/step.log)"
  parts 'quietly "$BATS_TEST_TMPDIR/step.log" "the build" echo compiling'
  assert_success
  assert_output ""
}

# A tree with with-32bit.sh, whose kernel check and emulated machine are
# stand-ins: the machine says its command, and whether the kept prefixes
# were held while it ran.
stand_in_tree() {
  tree=$BATS_TEST_TMPDIR/tree
  mkdir -p "$tree/scripts/emulated-machine" "$tree/tests/e2e"
  cp -a "$root/scripts/with-32bit.sh" "$root/scripts/nirevo-cache.sh" "$root/scripts/wine" "$tree/scripts/"
  cp "$root/tests/e2e/waits.txt" "$tree/tests/e2e/"
  printf '#!/bin/sh\nexit "$STUB_RUNS_32BIT"\n' >"$tree/scripts/runs-32bit.sh"
  cat >"$tree/scripts/emulated-machine/run.sh" <<'STUB'
#!/usr/bin/env bash
for lock in "$NIREVO_CACHE"/prefix32-*.lock "$NIREVO_CACHE"/prefix64-*.lock; do
  flock -n "$lock" true && echo "not held: $lock"
done
echo "in the emulated machine: $*"
STUB
  chmod +x "$tree/scripts/runs-32bit.sh" "$tree/scripts/emulated-machine/run.sh"
  export NIREVO_CACHE=$BATS_TEST_TMPDIR/cache
}

@test "a command runs here where the kernel runs 32-bit code, else in the emulated machine with both prefixes held" {
  stand_in_tree
  STUB_RUNS_32BIT=0 run "$tree/scripts/with-32bit.sh" --timeout 60 echo here
  assert_success
  assert_output here
  STUB_RUNS_32BIT=1 run "$tree/scripts/with-32bit.sh" --timeout 60 echo here
  assert_success
  assert_output --partial "in the emulated machine: --timeout 60 echo here"
  refute_output --partial "not held"
  assert_file_exists "$NIREVO_CACHE"/prefix32-*.lock
  assert_file_exists "$NIREVO_CACHE"/prefix64-*.lock
}

# A tree with the real scripts/test.sh and its verdict, whose every step is
# a stand-in that says its command line and succeeds, but the one named by
# STUB_FAILS, which fails.
test_command_tree() {
  tree=$BATS_TEST_TMPDIR/test-command
  mkdir -p "$tree/scripts/wine" "$tree/tests/e2e" "$tree/fuzz/corpus" "$tree/bin"
  cp "$root/scripts/test.sh" "$root/scripts/parts.sh" "$root/scripts/nirevo-cache.sh" "$tree/scripts/"
  cp "$root/scripts/wine/waits.sh" "$root/scripts/wine/layout.sh" "$tree/scripts/wine/"
  cp "$root/scripts/in-emulated-machine.sh" "$tree/scripts/"
  cp "$root/tests/e2e/waits.txt" "$tree/tests/e2e/"
  touch "$tree/fuzz/corpus/seed"
  local stub='#!/usr/bin/env bash
echo "ran: $(basename "$0") $*" >&2
[ "$(basename "$0")" != "${STUB_FAILS:-}" ] || exit 1
case $(basename "$0") in package.sh) echo build/nirevo.zip ;; esac'
  local name
  for name in install-deps.sh inspect-dll.sh e2e.sh package.sh check-reproducible.sh; do
    printf '%s\n' "$stub" >"$tree/scripts/$name"
  done
  for name in cmake shellcheck bats python3; do printf '%s\n' "$stub" >"$tree/bin/$name"; done
  mkdir -p "$tree/build/fuzz"
  printf '%s\n' "$stub" >"$tree/build/fuzz/nirevo_fuzz"
  chmod +x "$tree"/scripts/*.sh "$tree"/bin/* "$tree/build/fuzz/nirevo_fuzz"
}

@test "the test command is green when every part is, and red naming the end-to-end part that failed" {
  test_command_tree
  run env PATH="$tree/bin:$PATH" "$tree/scripts/test.sh"
  assert_success
  assert_output --partial "ran: e2e.sh --deadline"
  assert_output --partial "ran: check-reproducible.sh build/nirevo.zip"
  assert_output --partial "-- all: "
  STUB_FAILS=e2e.sh run env PATH="$tree/bin:$PATH" "$tree/scripts/test.sh"
  assert_failure
  assert_output --partial "failed: end-to-end under Wine; see what it said above"
  # The package checks still ran, to say all that is wrong at once.
  assert_output --partial "ran: check-reproducible.sh build/nirevo.zip"
  STUB_FAILS=inspect-dll.sh run env PATH="$tree/bin:$PATH" "$tree/scripts/test.sh"
  assert_failure
  refute_output --partial "ran: e2e.sh"
}

@test "the end-to-end lines end by their deadline: CTest stops there, the emulated machine five minutes later" {
  parts 'true'  # the clone
  mkdir -p "$clone/bin"
  printf '#!/bin/sh\n[ "$1" != --timeout ] || { echo "bound: $2"; shift 2; }\nexec "$@"\n' \
    >"$clone/scripts/with-32bit.sh"
  printf '#!/bin/sh\necho "ctest $*"\n' >"$clone/bin/ctest"
  printf '#!/bin/sh\n' >"$clone/bin/cmake"
  chmod +x "$clone/scripts/with-32bit.sh" "$clone/bin/"*
  deadline=$(($(date +%s) + 3600))
  # CTest takes the time of day where it runs, in that machine's local time.
  TZ=Asia/Tokyo PATH=$clone/bin:$PATH run "$clone/scripts/e2e.sh" --deadline "$deadline" -L frozen
  assert_success
  assert_line --regexp '^bound: (3899|3900)$'
  assert_line "ctest --preset e2e --stop-time $(TZ=Asia/Tokyo date -d "@$deadline" +%H:%M:%S) -L frozen"
  # A deadline already past would be the same time tomorrow to CTest.
  PATH=$clone/bin:$PATH run "$clone/scripts/e2e.sh" --deadline "$(($(date +%s) - 60))"
  assert_failure 2
  assert_output --partial "is no time still to come"
  PATH=$clone/bin:$PATH run "$clone/scripts/e2e.sh"
  assert_output "ctest --preset e2e"
}

@test "a second run of the end-to-end lines in the same clone waits for the first before it configures, saying so" {
  parts 'true'  # the clone
  printf '#!/bin/sh\necho "configured and ran"\nexec sleep 600\n' >"$clone/scripts/with-32bit.sh"
  "$clone/scripts/e2e.sh" </dev/null >/dev/null 2>&1 3>&- &
  first_run=$!
  wait_until "the first run's lock" '[ -e "$1" ] && ! flock -n "$1" true' "$clone/build/e2e-lines.lock"
  "$clone/scripts/e2e.sh" </dev/null >"$BATS_TEST_TMPDIR/second.log" 2>&1 3>&- &
  second=$!
  wait_until "the second run's note" 'grep -q "^note: " "$1"' "$BATS_TEST_TMPDIR/second.log"
  run cat "$BATS_TEST_TMPDIR/second.log"
  refute_output --partial "configured and ran"
  kill "$first_run"
  wait_until "the second run's start" 'grep -q "configured and ran" "$1"' "$BATS_TEST_TMPDIR/second.log"
  kill "$second"
  run cat "$BATS_TEST_TMPDIR/second.log"
  assert_line --index 0 --regexp "^note: another run holds this clone's end-to-end lines; waiting for it \(at most [0-9]+ s\)$"
}
