#!/usr/bin/env bats
# The table of waits and the wait scale, read in one place
# (scripts/wine/waits.sh) for the scripts, the CTest list, the Windows
# builds and, through scripts/wine/run.sh, the end-to-end program: each
# bound times the scale and never 0 (a time-out of 0 waits for ever); 3 in
# the emulated machine only; a value it cannot read refused by name.

setup() {
  # shellcheck source=SCRIPTDIR/helpers.bash
  source "$BATS_TEST_DIRNAME/helpers.bash"
  unset NIREVO_EMULATED_MACHINE NIREVO_WAIT_SCALE NIREVO_CONFIGURED_WAIT_SCALE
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

@test "every bound at once, for the end-to-end program" {
  NIREVO_EMULATED_MACHINE=1 run "$waits" --all
  assert_success
  assert_output --regexp '^kProgramStarts=360 .* kLineRuns=3600 .* kKillAfter=90$'
  NIREVO_WAIT_SCALE=0.01 run "$waits" --all
  assert_output --regexp ' kKillAfter=1$'
  refute_output --partial '=0'
}

@test "every wait's name and what it is for, for the Windows builds, whatever the scale" {
  NIREVO_WAIT_SCALE=2x run "$waits" --table
  assert_success
  assert_line --index 0 $'kProgramStarts\tthe program to start and show its window'
  assert_line $'kLineRuns\tthe end-to-end line to run to its end'
  # As many as --all bounds, and nothing else: no comment, no blank line.
  all=$("$waits" --all)
  (( ${#lines[@]} == $(wc -w <<<"$all") ))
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

@test "a table line that is no wait, or a wait named twice, is refused by name" {
  # A copy of the reader and its table, whose table this test may break.
  copy=$BATS_TEST_TMPDIR/copy
  mkdir -p "$copy/scripts/wine" "$copy/tests/e2e"
  cp "$waits" "$copy/scripts/wine/"
  cp "$root/scripts/in-emulated-machine.sh" "$copy/scripts/"
  cp "$root/tests/e2e/waits.txt" "$copy/tests/e2e/"
  run "$copy/scripts/wine/waits.sh" kLineRuns
  assert_success
  for bad in "kLineRuns 1200" "kSoon ten the program" " kIndented 10 the program" \
             "kLineRuns 5 the line once more"; do
    { cat "$root/tests/e2e/waits.txt"; echo "$bad"; } >"$copy/tests/e2e/waits.txt"
    last=$(wc -l <"$copy/tests/e2e/waits.txt")
    for mode in kLineRuns --all --table; do
      run "$copy/scripts/wine/waits.sh" "$mode"
      assert_failure 2
      assert_output --regexp "^waits.sh: line $last of .*/waits.txt is (not NAME SECONDS WHAT|a wait named twice): $bad\$"
    done
  done
}

@test "a scale other than the one the lines' time-outs were made at is refused by name" {
  NIREVO_CONFIGURED_WAIT_SCALE=1 run "$waits" --scale
  assert_success
  assert_output 1
  NIREVO_CONFIGURED_WAIT_SCALE=1 NIREVO_EMULATED_MACHINE=1 run "$waits" kLineRuns
  assert_failure 2
  assert_output "waits.sh: the end-to-end lines' time-outs were made at wait scale 1, and this run waits at scale 3: configure the list where it runs (scripts/e2e.sh does)"
}

@test "the table's own rules hold: a first player waits for the desktop and a program's start" {
  first=$("$waits" kFirstPlayer) desktop=$("$waits" kDesktopStarts) program=$("$waits" kProgramStarts)
  ((first >= desktop + program))
}

@test "the time-outs count what the scripts run: a bounded run, a warm-up's try or a line more raises them" {
  # A copy of the scripts that add up and of what they count, which this
  # test may change.
  copy=$BATS_TEST_TMPDIR/copy
  mkdir -p "$copy/tests/harness/wine" "$copy/tests/e2e" "$copy/cmake"
  cp -r "$root/scripts" "$copy/"
  cp "$root/tests/e2e/waits.txt" "$copy/tests/e2e/"
  cp "$root/tests/harness/wine/failure-paths.bats" "$copy/tests/harness/wine/"
  cp "$root/cmake/e2e_lines.cmake" "$copy/cmake/"
  timeouts=$copy/scripts/wine/timeouts.sh
  line=$("$timeouts" line) server=$(("$(w kServerEnds)" + "$(w kKillAfter)"))
  first=$(("$(w kFirstPlayer)" + "$(w kKillAfter)"))
  before_paths=$("$timeouts" failure-paths) before_setup=$("$timeouts" prefix-setup) before_all=$("$timeouts" all)

  # shellcheck disable=SC2016 # a line of bats, written as it is
  echo '  "$root/scripts/wine/run.sh" --bound kLineRuns 32 "$program" --seventh' \
    >>"$copy/tests/harness/wine/failure-paths.bats"
  (($("$timeouts" failure-paths) == before_paths + line))
  sed -i 's/^warm_up_tries=3$/warm_up_tries=4/' "$copy/scripts/wine/prefix-readying.sh"
  (($("$timeouts" prefix-setup) == before_setup + 3 * server + first))
  echo '  nirevo_e2e_line("one line more" PREFIX 64 PROGRAM x)' >>"$copy/cmake/e2e_lines.cmake"
  # The failure paths' run and the line with its CTest minute, and a try
  # more in each prefix.
  (($("$timeouts" all) == before_all + 2 * line + 60 + 2 * (3 * server + first)))
}

w() { "$waits" "$1"; }
