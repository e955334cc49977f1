#!/usr/bin/env bats
# The wait scale, read in one place (scripts/wine/waits.sh) for the scripts,
# the CTest list and, through scripts/wine/run.sh, the end-to-end program:
# each bound times the scale and never 0 (a time-out of 0 waits for ever);
# 3 in the emulated machine only; a value it cannot read refused by name.

setup() {
  # shellcheck source=SCRIPTDIR/helpers.bash
  source "$BATS_TEST_DIRNAME/helpers.bash"
  unset NIREVO_EMULATED_MACHINE NIREVO_WAIT_SCALE
  waits=$root/scripts/wine/waits.sh
}

@test "a bound is the table's times the scale, at least a second" {
  # NIREVO_WAIT_SCALE (- unset), in the emulated machine, the wait
  # (kLineRuns 1200 s, kKillAfter 30 s), its bound
  while read -r scale emulated name bound; do
    machine=()
    [ "$emulated" = no ] || machine=(NIREVO_EMULATED_MACHINE=1)
    run env NIREVO_WAIT_SCALE="${scale#-}" "${machine[@]}" "$waits" "$name"
    assert_success
    assert_output "$bound"
  done <<'CASES'
-    no  kLineRuns  1200
-    yes kLineRuns  3600
1    yes kLineRuns  1200
0.05 no  kLineRuns  60
0.01 no  kKillAfter 1
100  no  kKillAfter 3000
CASES
}

@test "the scale itself, for the end-to-end program" {
  run "$waits" --scale
  assert_output 1
  NIREVO_EMULATED_MACHINE=1 run "$waits" --scale
  assert_output 3
  NIREVO_WAIT_SCALE=0.5 run "$waits" --scale
  assert_output 0.5
}

@test "a scale it cannot read is refused by name" {
  for scale in 1e1 2x 0 0.001 -1 100.5 .5 1.; do
    NIREVO_WAIT_SCALE=$scale run "$waits" kLineRuns
    assert_failure 2
    assert_output "waits.sh: NIREVO_WAIT_SCALE=\"$scale\" is not a number from 0.01 to 100 (digits, at most one point)"
  done
}

@test "a wait that is not in the table is refused by name" {
  run "$waits" kNoSuchWait
  assert_failure 2
  assert_output --partial "no wait kNoSuchWait"
}
