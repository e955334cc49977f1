#!/usr/bin/env bash
# The end-to-end harness's own verdicts can fail: a phase that fails, runs no
# test, runs another number of tests than its line is listed with or other
# tools than it must is a FAIL line and status 1; so is a failed emulated
# machine; the test command's reading of the whole log wants every listed
# line; the bounds scale, Wine runs with a fixed address layout, and the
# emulated machine's time-out follows the deadline; a prefix Wine leaves
# without its system is refused and made once more, a warm-up that fails
# is tried again in a new Wine server, up to three times; and the emulated
# machine's exit status is its own command's, never a stale or missing one.
# Every failure path of the harness is fed once: a kept prefix or emulated
# machine that is not whole is made anew, saying why; a copy that fails is
# not marked; a warm-up that ended with its line written counts; the
# end-to-end program stops each test at a player that does not start, with
# the explanation that fits, within its scaled bound.
# Quick: one 64-bit suite filtered to a test that needs no player, one whose
# player exits at once, stand-ins for Wine where Wine must fail, and two
# boots of the emulated machine where the tests use it. Expects the Windows
# builds.
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"
on_virtual_display "$0" "$@"
source "$root/scripts/wine-phases.sh"
# A step that fails outside a verdict stops the check: say which, never exit
# in silence.
trap 'echo "FAIL  the end-to-end harness: its check stopped at line $LINENO (status $?): $BASH_COMMAND"' ERR

problems=0
problem() {
  echo "harness: $*"
  problems=$((problems + 1))
}

# verdict EXPECTED_STATUS PATTERN COMMAND...: runs COMMAND (a function of
# wine-phases.sh) in a subshell from status 0; its status and output must
# be as expected.
verdict() {
  local expected=$1 pattern=$2 result got last
  shift 2
  result=$( (status=0; "$@"; echo "status=$status") 2>&1)
  got=${result##*status=}
  last=$(printf '%s\n' "$result" | grep -v '^status=' | tail -n 1 || true)
  [ "$got" = "$expected" ] || problem "$*: status $got, not $expected"
  # shellcheck disable=SC2053 # the pattern is a pattern
  [[ $last == $pattern ]] || problem "$*: its last line \"$last\" is not \"$pattern\""
}

# This check's own lines, with the numbers of tests they must run.
e2e_lines=("64|1|a passing phase" "64|1|other tools" "64|2|a phase of the wrong number")

work=$(mktemp -d)
trap 'rm -rf "$work"; stop_wine' EXIT
use_prefix 64
prepare_prefix >"$work/prepare.log" 2>&1 || {
  cat "$work/prepare.log"
  echo "FAIL  the end-to-end harness: the 64-bit prefix it checks with could not be made"
  exit 1
}
program=$x86_64_build/nirevo_e2e.exe
plain=--plain-dll=$(windows_path "$x86_64_plain_build/nirevo.dll")
tools=$(windows_path "$x86_64_build")
expect_tools=
verdict 0 "PASS  a passing phase (*" phase "a passing phase" "$program" "$plain" --gtest_filter='PlainNames.*'
verdict 1 "FAIL  a phase of no test: it ran no test" \
  phase "a phase of no test" "$program" --gtest_filter='NoSuchTest.*'
verdict 1 "FAIL  a failing program*" phase "a failing program" "$program" --no-such-option
verdict 1 "FAIL  a phase of the wrong number: it ran 1 tests, not the 2 of its line" \
  phase "a phase of the wrong number" "$program" "$plain" --gtest_filter='PlainNames.*'
verdict 1 "FAIL  a phase not listed: not a line of scripts/e2e-lines.sh" \
  phase "a phase not listed" "$program" "$plain" --gtest_filter='PlainNames.*'
expect_tools='Z:\elsewhere'
verdict 1 "FAIL  other tools: ran the tools from ${tools//\\/?}, not from Z:?elsewhere" \
  phase "other tools" "$program" "$plain" --gtest_filter='PlainNames.*'
expect_tools=
verdict 0 "" emulated_verdict 0
verdict 1 "FAIL  the 32-bit phases (emulated machine): they ended with status 3" emulated_verdict 3
verdict 1 "FAIL  the 32-bit phases (emulated machine): the machine failed*" emulated_verdict 125

# The end-to-end program stops each test at a player that does not start,
# with the explanation that fits. A player that exits at once: each test that
# needs one (the frozen-player tests among them) fails there, once, or once
# more by the helper that started it, and goes no further.
said=$(NIREVO_STANDIN_START=exit "$wine" "$program" --windows=nt --gtest_filter='-Windows98.*' 2>&1 |
       tr -d '\r') || true
stops=$(printf '%s\n' "$said" | awk '
  function report() {
    if (name == "") return
    if (explained) stopped[name] = 1
    if (failures > 0 && !(explained == 1 && failures <= 2)) print "  " name ": " failures " failures"
  }
  /^\[ RUN/ { report(); name = $NF; failures = 0; explained = 0; next }
  /: Failure$/ { failures++ }
  /\.exe ended without a window \(exit code 3\) after/ { explained++ }
  END { report(); for (test in stopped) print test }')
for test in ModuleTest.FrozenPlayerIsRefusedUntilItAnswersAgain ModuleTest.FrozenPlayerIsReportedByNirevoCheck \
            ModuleTest.TransportCommandsReachThePlayer; do
  grep -qx "$test" <<<"$stops" || problem "$test did not stop at a player that exited at once: $said"
done
[[ $stops != *"  "* ]] ||
  problem "tests went on past a player that did not start: $(grep '^  ' <<<"$stops" | tr '\n' ';')"
# The warm-up, with a player that exits at once and one that never shows a
# window; the latter given up on within the bound scaled by
# NIREVO_WAIT_SCALE (0.05: 6 s).
players='C:\Program Files\Winamp\winamp.exe'
said=$(NIREVO_STANDIN_START=exit "$wine" "$program" --warm-up 2>&1 | tr -d '\r') && got=0 || got=$?
[ "$got" = 1 ] && [[ $said == *"warm-up: $players ended without a window (exit code 3) after "* ]] ||
  problem "a warm-up whose player exited at once gave status $got and: $said"
said=$(NIREVO_WAIT_SCALE=0.05 NIREVO_STANDIN_START=no-window "$wine" "$program" --warm-up 2>&1 | tr -d '\r') &&
  got=0 || got=$?
[ "$got" = 1 ] && [[ $said == *"warm-up: no window from $players: waited for the program to start and show its window: gave up after "*" s (bound 6 s)"* ]] ||
  problem "a warm-up whose player showed no window gave status $got and: $said"
# A desktop made before its process was up (explorer kept from starting for
# a program already on it) has no display driver, and the warm-up says so.
"$wineserver" -k 2>/dev/null || true
bounded 60 "the Wine server to end" "$wineserver" -w || true
NIREVO_STANDIN_START=no-window WINEDLLOVERRIDES="$WINEDLLOVERRIDES;explorer.exe=d" \
  "$wine" "$players" >"$work/on-desktop.log" 2>&1 &
bounded 120 "the player that shows no window to be on the desktop" \
  bash -c 'until grep -q "on the desktop" "$1"; do sleep 0.2; done' _ "$work/on-desktop.log" || true
said=$("$wine" "$program" --warm-up 2>&1 | tr -d '\r') && got=0 || got=$?
[ "$got" = 1 ] && [[ $said == *"warm-up: the desktop has no display driver"* ]] ||
  problem "a desktop made before its process was up was taken for a whole one (status $got): $said"
"$wineserver" -k 2>/dev/null || true

# The test command's reading of the end-to-end part's whole output (its
# e2e_verdict): green only with every listed line's PASS line.
source "$root/scripts/e2e-lines.sh"
mark=
runs_32bit || mark=" (emulated machine)"
for entry in "${e2e_lines[@]}"; do
  IFS='|' read -r bits count name <<<"$entry"
  line_mark=
  [ "$bits" = 32 ] && line_mark=$mark
  echo "PASS  $name$line_mark ($count tests from 3 test suites ran; slowest player start 0.1 s; 5 s)"
done >"$work/whole.log"
read_log() { (e2e_verdict "$1"; echo "status=$?") 2>&1 | tail -n 2 | tr '\n' ' '; }
said=$(read_log "$work/whole.log")
[ "$said" = "status=0 " ] || problem "a log with every line was read as: $said"
IFS='|' read -r bits count name <<<"${e2e_lines[1]}"
grep -vF "PASS  $name" "$work/whole.log" >"$work/lost.log"
said=$(read_log "$work/lost.log")
[[ $said == "FAIL  $name"*": no PASS line with its $count tests status=1 " ]] ||
  problem "a log without the line \"$name\" was read as: $said"
sed "2s/($count tests/($((count + 1)) tests/" "$work/whole.log" >"$work/more.log"
said=$(read_log "$work/more.log")
[[ $said == *"status=1 " ]] || problem "a line that ran another number of tests was read as: $said"
{ cat "$work/whole.log"; printf '\rFAIL  something else\n'; } >"$work/failed.log"
said=$(read_log "$work/failed.log")
[ "$said" = "status=1 " ] || problem "a log with a FAIL line was read as: $said"

# The emulated machine's time-out: all that is left before the deadline but
# ten minutes, at least ten minutes, an hour without a deadline.
now=$(date +%s)
for case in "4000 3400" "100 600" "- 3600"; do
  read -r ahead want <<<"$case"
  deadline=
  [ "$ahead" = - ] || deadline=$((now + ahead))
  got=$(NIREVO_DEADLINE=$deadline emulated_timeout)
  [ $((got - want)) -le 0 ] && [ $((want - got)) -le 2 ] ||
    problem "with a deadline ${ahead} s ahead the emulated machine may take $got s, not $want"
done

# A bound in the emulated machine is three times as long, and says so.
said=$(wait_scale=3 bounded 1 "a sleeper" sleep 60) && got=0 || got=$?
[ "$got" = 124 ] && [[ $said == "waited for a sleeper: gave up after "[0-9]*" s (bound 3 s)" ]] ||
  problem "a bound of 1 s scaled by 3 gave status $got and: $said"

# Wine runs with the address layout fixed (ADDR_NO_RANDOMIZE, 0x0040000),
# and the programs it starts inherit it.
said=$(NIREVO_WINE_LOADER=/bin/sh "$wine" -c 'cat /proc/self/personality' 2>&1) || true
[[ $said =~ ^[0-9a-f]{8}$ ]] && (( 0x$said & 0x0040000 )) || problem "Wine would run with its address layout randomized: personality $said"

# Stand-ins for Wine's programs: each logs its call; WINE_STUB_BOOT says
# what wineboot leaves (a whole prefix, or system32 with an empty
# registry), WINE_STUB_WARMUPS how many warm-ups fail before one passes.
cat >"$work/wine" <<'STUB'
#!/usr/bin/env bash
echo "$*" >>"$WINEPREFIX/../calls"
windows=$WINEPREFIX/drive_c/windows
case "$1 $2" in
  "wineboot --init")
    mkdir -p "$windows/system32" "$windows/syswow64"
    touch "$windows/system32/kernel32.dll" "$windows/system32/psapi.dll" "$windows/syswow64/kernel32.dll" \
      "$WINEPREFIX/system.reg"
    exit 53 ;;
  "reg import")
    printf '"Managed"="N"\n"Version"="win98"\n' >"$WINEPREFIX/user.reg"
    [ "$WINE_STUB_BOOT" != whole ] || echo '"ServicesPipeTimeout"=dword:000927c0' >"$WINEPREFIX/system.reg" ;;
  "--version ") echo "wine-stub" ;;
  *) failed=$(grep -c -- --warm-up "$WINEPREFIX/../calls")
     [ "$failed" -gt "${WINE_STUB_WARMUPS:-0}" ] || { echo "no window: a stand-in"; exit 1; }
     echo "warm-up: the player's window came after 0.1 s" ;;
esac
STUB
printf '#!/bin/sh\necho "wineserver $*" >>"$WINEPREFIX/../calls"\n' >"$work/wineserver"
chmod +x "$work/wine" "$work/wineserver"
touch "$work/winamp.exe"
stubbed() {  # stubbed BOOT WARM-UPS FUNCTION...: a function of wine-env.sh run with the stand-ins
  rm -rf "$work/prefix" "$work/calls"
  mkdir -p "$work/prefix"
  (export WINE_STUB_BOOT=$1 WINE_STUB_WARMUPS=$2 WINEPREFIX=$work/prefix WINEARCH=win32
   kept_prefix=$work/prefix
   wine=$work/wine wineserver=$work/wineserver wine_logs=$work/logs i686_build=$work
   shift 2
   "$@"
   echo "status=$?") 2>&1
}
# wineboot's status (53 here) judges nothing; the prefix it leaves does.
said=$(stubbed whole 0 make_prefix)
[ "${said##*status=}" = 0 ] || problem "a whole prefix after wineboot's status 53 was refused: $said"
said=$(stubbed empty 0 prepare_prefix)
[ "${said##*status=}" = 1 ] && [[ $said == *"lacks a whole system.reg"* ]] &&
  [ "$(grep -c 'wineboot --init' "$work/calls")" = 2 ] && [[ $said == *"once more"* ]] ||
  problem "a prefix left with an empty system.reg was not refused and made once more: $said"
# A warm-up that fails is tried again in a new Wine server (a desktop that
# came up broken stays broken in its server), up to three times; a third
# failure leaves the prefix not to be kept.
said=$(stubbed whole 2 ready_prefix program)
[ "${said##*status=}" = 0 ] && [[ $said == *"at try 2; trying once more in a new Wine server"* ]] &&
  [ "$(grep -c -- --warm-up "$work/calls")" = 3 ] &&
  [ "$(awk '/--warm-up/ && ended { fresh++ } /--warm-up/ { ended = 0 }
             /^wineserver -k/ { ended = 1 } END { print fresh + 0 }' "$work/calls")" = 3 ] ||
  problem "a warm-up that failed twice was not tried a third time, each in a new server: $said"
never_starts() {
  touch "$WINEPREFIX/.nirevo-recipe"
  ready_prefix program && return 0
  [ ! -e "$WINEPREFIX/.nirevo-recipe" ] || echo "the prefix is kept"
  return 1
}
said=$(stubbed whole 3 never_starts)
[ "${said##*status=}" = 1 ] && [[ $said != *"the prefix is kept"* ]] ||
  problem "a prefix whose first player never started was kept or passed: $said"

# Where Wine runs a working copy of the kept prefix (the emulated machine),
# a prefix made there is kept whole and marked, and a kept one is copied
# there: the system's large files as links to the kept ones, all else,
# the drive letters' links included, as files and links of the copy's own,
# so that nothing Wine writes reaches the kept prefix.
said=$( (export WINE_STUB_BOOT=whole WINEPREFIX=$work/working/prefix WINEARCH=win32
         kept_prefix=$work/kept wine=$work/wine wineserver=$work/wineserver wine_logs=$work/logs
         i686_build=$work
         mkdir -p "$WINEPREFIX"
         prepare_prefix && [ -f "$kept_prefix/.nirevo-recipe" ] && grep -q Services "$kept_prefix/system.reg" &&
           windows=$kept_prefix/drive_c/windows &&
           head -c 70000 /dev/zero >"$windows/system32/large.dll" && echo small >"$windows/small.ini" &&
           { head -c 70000 /dev/zero; echo; cat "$kept_prefix/system.reg"; } >"$work/system.reg" &&
           mv "$work/system.reg" "$kept_prefix/system.reg" && mkdir -p "$kept_prefix/dosdevices" &&
           ln -s ../drive_c "$kept_prefix/dosdevices/c:" && prepare_prefix
         echo "status=$?") 2>&1)
copy=$work/working/prefix
[ "${said##*status=}" = 0 ] && [[ $said == *"made in"*"kept, copied to"* ]] &&
  [ "$(readlink "$copy/drive_c/windows/system32/large.dll")" = "$work/kept/./drive_c/windows/system32/large.dll" ] &&
  [ -f "$copy/drive_c/windows/small.ini" ] && [ ! -L "$copy/drive_c/windows/small.ini" ] &&
  [ -f "$copy/system.reg" ] && [ ! -L "$copy/system.reg" ] &&
  [ "$(readlink -f "$copy/dosdevices/c:")" = "$copy/drive_c" ] ||
  problem "a prefix was not kept whole, or not copied to where Wine runs it as it must be: $said"

# A kept prefix is judged whole each time it is used, as a new one is: one
# that lost a file of its system, or whose registry was cut, is made anew,
# saying why; one whose copy to where it is kept failed is never marked.
said=$( (export WINE_STUB_BOOT=whole WINEPREFIX=$work/judged WINEARCH=win32
         kept_prefix=$work/judged wine=$work/wine wineserver=$work/wineserver wine_logs=$work/logs
         i686_build=$work
         rm -rf "$WINEPREFIX" && mkdir -p "$WINEPREFIX"
         prepare_prefix && rm "$WINEPREFIX/drive_c/windows/system32/psapi.dll" && prepare_prefix &&
           [ -f "$WINEPREFIX/drive_c/windows/system32/psapi.dll" ] &&
           : >"$WINEPREFIX/system.reg" && prepare_prefix && prepare_prefix
         echo "status=$?") 2>&1)
[ "${said##*status=}" = 0 ] &&
  [[ $said == *"made anew: it lacks its system's files as made (changed or missing: system32/psapi.dll)"* ]] &&
  [[ $said == *"made anew: it lacks a whole system.reg"* ]] && [[ $said == *"judged: kept"* ]] ||
  problem "a kept prefix that was not whole was used, or not said why it was made anew: $said"
said=$( (cp() { mkdir -p "$3" && echo cut >"$3/part"; return 1; }
         mkdir -p "$work/made" && keep_prefix "$work/made" "$work/keeping" recipe) 2>&1)
[ ! -e "$work/keeping/.nirevo-recipe" ] && [[ $said == *"could not be kept in $work/keeping"* ]] ||
  problem "a prefix whose copy failed was marked kept: $said"
# The warm-up's wait: a warm-up that ended with its line written has come
# (the look once more after it ended); one that ended without it has not.
sleep 0 &
ended=$!
wait "$ended"
echo "warm-up: the player's window came after 0.1 s" >"$work/came.log"
: >"$work/silent.log"
( await_warm_up "$work/came.log" "$ended" ) ||
  problem "a warm-up that ended with its line written was taken for one that failed"
! ( await_warm_up "$work/silent.log" "$ended" ) ||
  problem "a warm-up that ended without its line was taken for one that came"

emulated_checks="not needed: this machine's kernel runs 32-bit code"
if ! runs_32bit; then
  # The guest's status is its command's; a guest that powers off without
  # reporting is 125, though the run before it left a status file.
  got=0
  "$root/scripts/emulated-machine/run.sh" --timeout 600 bash -c 'exit 3' >/dev/null 2>&1 || got=$?
  [ "$got" = 3 ] || problem "a guest whose command exits 3 made run.sh exit $got"
  got=0
  said=$("$root/scripts/emulated-machine/run.sh" --timeout 600 \
           bash -c 'echo o >/proc/sysrq-trigger; sleep 600' 2>&1 >/dev/null) || got=$?
  [ "$got" = 125 ] || problem "a guest that never reported made run.sh exit $got, not 125"
  [[ $said == *"the guest ended without reporting an exit status"* ]] ||
    problem "a guest that never reported was explained as: $said"
  # What it boots is judged whole each time: an initramfs made of another
  # guest-init.sh, or cut short, is made anew, saying so, and the kernel kept.
  box=$work/box
  mkdir -p "$box"
  images=$NIREVO_CACHE/emulated-machine
  cp -a "$images/"{vmlinux,modules,kernel.ok,initramfs.img,initramfs.ok} "$box/"
  sed -i '1s/^/0/' "$box/initramfs.ok"  # another guest-init.sh's checksum
  said=$("$root/scripts/emulated-machine/prepare.sh" "$box" 2>&1) && got=0 || got=$?
  [ "$got" = 0 ] && [[ $said == *"making the initramfs anew"* ]] && [[ $said != *"fetching"* ]] &&
    cmp -s <(head -n -1 "$box/initramfs.ok") <(head -n -1 "$images/initramfs.ok") ||
    problem "an initramfs made of another guest-init.sh was kept, or the kernel fetched again: $said"
  head -c 1000 "$images/initramfs.img" >"$box/initramfs.img"
  said=$("$root/scripts/emulated-machine/prepare.sh" "$box" 2>&1) && got=0 || got=$?
  [ "$got" = 0 ] && [[ $said == *"making the initramfs anew"* ]] && [ "$(stat -c %s "$box/initramfs.img")" -gt 1000 ] ||
    problem "an initramfs cut short was kept: $said"
  said=$("$root/scripts/emulated-machine/prepare.sh" "$box" 2>&1) && got=0 || got=$?
  [ "$got" = 0 ] && [ -z "$said" ] || problem "a whole kernel and initramfs were made again: $said"
  emulated_checks="ran"
fi
# Where the tests use the emulated machine, its checks must have run.
runs_32bit || [ "$emulated_checks" = ran ] || problem "the emulated machine's checks did not run"

if [ "$problems" != 0 ]; then
  echo "FAIL  the end-to-end harness: $problems of its verdicts are wrong, as said above"
  exit 1
fi
echo "PASS  the end-to-end harness: its verdicts fail where they must (the emulated machine's checks: $emulated_checks)"
