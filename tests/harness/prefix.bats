#!/usr/bin/env bats
# shellcheck disable=SC2016 # code for bash -c takes its values as arguments
# The failure paths of scripts/wine/prefix.sh and run.sh that no passing run
# reaches, each fed once, with stand-ins for Wine's programs where Wine must
# fail: a prefix is judged by what it holds, made once more or made anew
# saying why, never marked unless whole, kept when a build is missing or the
# display went away; a warm-up that fails is tried again in a new Wine
# server; the waits run out saying which, and a set-up's bounded steps add
# up to what its time-out counts; a prefix another run holds is
# waited for, neither forgotten nor taken, and its keeper holds none of the
# run's pipes; Wine runs with a fixed address layout.

setup() {
  # shellcheck source=SCRIPTDIR/helpers.bash
  source "$BATS_TEST_DIRNAME/helpers.bash"
  prefix_sh=$root/scripts/wine/prefix.sh
  work=$BATS_TEST_TMPDIR
  export NIREVO_CACHE=$work/cache NIREVO_E2E_STATE=$work/state NIREVO_BUILDS=$work/builds
  export NIREVO_WINE_RUN=$work/run NIREVO_WINESERVER=$work/wineserver NIREVO_WINEPREFIX32=$work/kept
  unset NIREVO_EMULATED_MACHINE NIREVO_WAIT_SCALE NIREVO_CONFIGURED_WAIT_SCALE
  mkdir -p "$NIREVO_BUILDS"/mingw-i686 "$NIREVO_BUILDS"/mingw-i686-tests
  touch "$NIREVO_BUILDS"/mingw-i686/winamp.exe "$NIREVO_BUILDS"/mingw-i686-tests/nirevo_e2e.exe
  # The launcher's stand-in: logs each call; STUB_BOOT says what wineboot
  # leaves (a whole prefix, system32 with an empty registry, or the empty
  # registry only the first time),
  # STUB_WARMUPS how many warm-ups fail before one passes, STUB_DISPLAY_GOES
  # that the display goes away at the first warm-up, its state cleared.
  cat >"$work/run" <<'STUB'
#!/usr/bin/env bash
bits=$1
shift
echo "$*" >>"$NIREVO_E2E_STATE/../calls"
windows=$NIREVO_PREFIX_DIR/drive_c/windows
case "$1 $2" in
  "wineboot --init")
    mkdir -p "$windows/system32"
    touch "$windows/system32/kernel32.dll" "$windows/system32/psapi.dll" "$NIREVO_PREFIX_DIR/system.reg"
    [ "$bits" = 32 ] || { mkdir -p "$windows/syswow64" && touch "$windows/syswow64/kernel32.dll"; }
    exit 53 ;;
  "reg import")
    printf '"Managed"="N"\n"Version"="win98"\n' >"$NIREVO_PREFIX_DIR/user.reg"
    if [ "$STUB_BOOT" = whole ] || { [ "$STUB_BOOT" = empty-once ] &&
         [ "$(grep -c '^reg import' "$NIREVO_E2E_STATE/../calls")" -gt 1 ]; }; then
      echo '"ServicesPipeTimeout"=dword:000927c0' >"$NIREVO_PREFIX_DIR/system.reg"
    fi ;;
  *) if [ -n "${STUB_DISPLAY_GOES:-}" ]; then
       kill "$(cut -d ' ' -f 1 "$NIREVO_E2E_STATE/xvfb")"
       rm -f "$NIREVO_E2E_STATE/xvfb"
     fi
     failed=$(grep -c -- --warm-up "$NIREVO_E2E_STATE/../calls")
     [ "$failed" -gt "${STUB_WARMUPS:-0}" ] || { echo "no window: a stand-in"; exit 1; }
     echo "warm-up: the player's window came after 0.1 s" ;;
esac
STUB
  # The Wine server's stand-in; STUB_SERVER=hang: a boot that never ends.
  cat >"$work/wineserver" <<'STUB'
#!/usr/bin/env bash
echo "wineserver $*" >>"$NIREVO_E2E_STATE/../calls"
[ "$1 ${STUB_SERVER:-}" != "-w hang" ] || exec sleep 600
STUB
  chmod +x "$work/run" "$work/wineserver"
  mkdir -p "$NIREVO_E2E_STATE"
  echo 99 >"$NIREVO_E2E_STATE/display"  # the run's display, as display.sh notes it
  # The set-up's logs, away from the clone's own build tree.
  export NIREVO_WINE_LOGS=$work/logs
}

# What a test started and may have left running, should it fail early.
teardown() {
  [ ! -s "$work/display-stand-in" ] || kill "$(cat "$work/display-stand-in")" 2>/dev/null || true
  # shellcheck disable=SC2046 # the sleeper's pids, one word each
  [ ! -s "$work/sleeper.pids" ] || kill -KILL $(cat "$work/sleeper.pids") 2>/dev/null || true
}

# prefix FUNCTION ARGUMENT...: runs a function of prefix.sh, as `run` does.
prefix() { run bash -c 'source "$1"; shift; "$@"' _ "$prefix_sh" "$@"; }
calls() { grep -c -- "$1" "$work/calls" || true; }
# A whole 32-bit prefix, made and marked.
made() { STUB_BOOT=whole prefix prepare 32; assert_success; assert_file_exists "$work/kept/.nirevo-recipe"; }

@test "a prefix is judged by what it holds, not by wineboot's status" {
  STUB_BOOT=whole prefix make_prefix 32 "$work/made"
  assert_success
  assert_file_not_empty "$work/made/.nirevo-system"
}

@test "a prefix left with an empty registry is refused and made once more" {
  STUB_BOOT=empty prefix prepare 32
  assert_failure 1
  assert_output --partial "lacks a whole system.reg"
  assert_output --partial "once more"
  assert_equal "$(calls 'wineboot --init')" 2
  assert_file_not_exists "$work/kept/.nirevo-recipe"
}

@test "a 64-bit prefix without its 32-bit half is not whole" {
  mkdir -p "$work/p64/drive_c/windows/system32"
  touch "$work/p64/drive_c/windows/system32/kernel32.dll"
  prefix prefix_lacks "$work/p64" 64
  assert_output --partial 'syswow64\kernel32.dll'
}

@test "a kept prefix that is not whole is made anew, saying why" {
  made
  assert_output --partial "made in"
  rm "$work/kept/drive_c/windows/system32/psapi.dll"
  STUB_BOOT=whole prefix prepare 32
  assert_output --partial "made anew: it lacks its system's files as made (changed or missing: system32/psapi.dll)"
  assert_file_exists "$work/kept/drive_c/windows/system32/psapi.dll"
  : >"$work/kept/system.reg"
  STUB_BOOT=whole prefix prepare 32
  assert_output --partial "made anew: it lacks a whole system.reg"
  STUB_BOOT=whole prefix prepare 32
  assert_success
  assert_output --regexp ": kept$"
  echo other >"$work/kept/.nirevo-recipe"
  STUB_BOOT=whole prefix prepare 32
  assert_output --partial "made anew: it was made by another Wine or recipe"
}

@test "a prefix whose copy to where it is kept failed or outlived its bound is never marked, nor judged past its bound" {
  mkdir -p "$work/made" "$work/bin"
  printf '#!/bin/sh\nmkdir -p "$3" && echo cut >"$3/part"\nexit 1\n' >"$work/bin/cp"
  chmod +x "$work/bin/cp"
  run env PATH="$work/bin:$PATH" bash -c 'source "$1"; keep_prefix "$2/made" "$2/keeping" recipe' _ \
    "$prefix_sh" "$work"
  assert_file_not_exists "$work/keeping/.nirevo-recipe"
  assert_output --partial "could not be kept in $work/keeping"
  # A copy that outlives its bound is given up, saying so, and not marked;
  # every bound a second, from a stand-in of the table's reader.
  printf '#!/bin/sh\nmkdir -p "$3"\nexec sleep 600\n' >"$work/bin/cp"
  printf '#!/bin/sh\necho 1\n' >"$work/waits" && chmod +x "$work/waits"
  run env PATH="$work/bin:$PATH" bash -c \
    'source "$1"; waits=$2/waits; keep_prefix "$2/made" "$2/keeping" recipe' _ "$prefix_sh" "$work"
  assert_output --partial "waited for the copy of $work/made into the cache: gave up after"
  assert_file_not_exists "$work/keeping/.nirevo-recipe"
  run env PATH="$work/bin:$PATH" bash -c \
    'source "$1"; waits=$2/waits; copy_prefix "$2/made" "$2/working"' _ "$prefix_sh" "$work"
  assert_failure
  assert_output --partial "waited for the links from $work/working to the kept prefix: gave up after"
  # So is a look at a kept prefix that never comes back (over the emulated
  # machine's shared folder, a round trip to the host).
  made
  printf '#!/bin/sh\nexec sleep 600\n' >"$work/bin/find"
  chmod +x "$work/bin/find"
  run env PATH="$work/bin:$PATH" bash -c 'source "$1"; waits=$2/waits; prepare 32' _ "$prefix_sh" "$work"
  assert_failure
  assert_output --partial "waited for the kept prefix $work/kept to be judged: gave up after"
}

@test "a boot that outlives its bound is said, left to it, and not marked" {
  # Every bound a second, from a stand-in of the table's reader.
  printf '#!/bin/sh\necho 1\n' >"$work/waits" && chmod +x "$work/waits"
  STUB_BOOT=whole STUB_SERVER=hang run bash -c 'source "$1"; waits=$2; prepare 32' _ "$prefix_sh" "$work/waits"
  assert_failure
  assert_output --partial "waited for the boot of $work/kept to end (its Wine server to exit): gave up after"
  assert_output --partial "a wait ran out, the boot may still run"
  assert_equal "$(calls 'wineboot --init')" 1
  assert_file_not_exists "$work/kept/.nirevo-recipe"
}

@test "in the emulated machine a prefix is made in memory, kept whole, and copied back with its large files linked" {
  export NIREVO_EMULATED_MACHINE=1
  run bash "$prefix_sh" working 32
  assert_output /tmp/nirevo-prefixes/kept
  # A working copy of this test's own, where the function looks for it.
  prefix_in() { run bash -c 'source "$1"; working_prefixes=$2; shift 2; "$@"' _ "$prefix_sh" "$work/memory" "$@"; }
  STUB_BOOT=whole prefix_in prepare 32
  assert_success
  assert_output --partial "made in"
  assert_file_exists "$work/kept/.nirevo-recipe"
  assert_file_contains "$work/kept/system.reg" Services
  windows=$work/kept/drive_c/windows
  head -c 70000 /dev/zero >"$windows/system32/large.dll"
  echo small >"$windows/small.ini"
  mkdir -p "$work/kept/dosdevices" && ln -s ../drive_c "$work/kept/dosdevices/c:"
  system=$(bash -c 'source "$1"; system_files "$2"' _ "$prefix_sh" "$work/kept")
  echo "$system" >"$work/kept/.nirevo-system"
  STUB_BOOT=whole prefix_in prepare 32
  assert_success
  assert_output --partial "kept, copied to"
  copy=$work/memory/kept
  assert_equal "$(readlink "$copy/drive_c/windows/system32/large.dll")" \
    "$work/kept/./drive_c/windows/system32/large.dll"
  assert_file_exists "$copy/drive_c/windows/small.ini"
  assert_link_not_exists "$copy/drive_c/windows/small.ini"
  assert_file_exists "$copy/system.reg"
  assert_link_not_exists "$copy/system.reg"
  assert_equal "$(readlink -f "$copy/dosdevices/c:")" "$copy/drive_c"
}

@test "a prefix's set-up waits at most its time-out: each of its ways, bound by bound, is what timeouts.sh adds up" {
  # The 64-bit prefix in the emulated machine: both players, and a prefix
  # made in memory is kept in the cache.
  export NIREVO_WINEPREFIX64=$work/kept64
  mkdir -p "$NIREVO_BUILDS/mingw-x86_64"
  touch "$NIREVO_BUILDS"/mingw-x86_64/{winamp.exe,nirevo_e2e.exe}
  # Runs a function of prefix.sh, noting the wait of every bounded command.
  counting() {
    : >"$work/bounds"
    run env NIREVO_EMULATED_MACHINE=1 bash -c 'source "$1"; working_prefixes=$2 noted=$3; eval "uncounted_$(declare -f bounded)"
                 bounded() { echo "$1" >>"$noted"; uncounted_bounded "$@"; }; shift 3; "$@"' _ \
      "$prefix_sh" "$work/memory" "$work/bounds" "$@"
  }
  w() { "$root/scripts/wine/waits.sh" "$1"; }
  waited() {
    local name sum=0
    while read -r name; do sum=$((sum + $(w "$name") + $(w kKillAfter))); done <"$work/bounds"
    echo "$sum"
  }
  # Made once more and kept, every warm-up failing.
  STUB_BOOT=empty-once STUB_WARMUPS=99 counting setup 64
  assert_failure
  assert_output --partial "making $work/memory/kept64 once more"
  assert_equal "$(grep -c kFirstPlayer "$work/bounds")" 3
  assert_equal "$(waited)" "$("$root/scripts/wine/timeouts.sh" prefix-made)"
  # Copied from the cache, every warm-up failing.
  STUB_BOOT=whole counting prepare 64
  assert_success
  STUB_WARMUPS=99 counting setup 64
  assert_output --partial "kept, copied to"
  assert_equal "$(waited)" "$("$root/scripts/wine/timeouts.sh" prefix-copied)"
  # Its time-out counts another run's lock and the longer way.
  assert_equal "$("$root/scripts/wine/timeouts.sh" prefix-setup)" \
    "$(($(w kLockWait) + $("$root/scripts/wine/timeouts.sh" prefix-made)))"
}

@test "a warm-up that fails is tried again in a new Wine server, up to three times" {
  mkdir -p "$work/kept"
  STUB_WARMUPS=2 prefix ready 32
  assert_success
  assert_output --partial "at try 2; trying once more in a new Wine server"
  assert_equal "$(calls --warm-up)" 3
  # Each try in a server of its own: the old one ended before it.
  assert_equal "$(awk '/--warm-up/ && ended { fresh++ } /--warm-up/ { ended = 0 }
                      /^wineserver -k/ { ended = 1 } END { print fresh + 0 }' "$work/calls")" 3
}

@test "a prefix whose first player never starts is not kept, and the set-up's status says so through its log" {
  made
  STUB_WARMUPS=3 run bash "$prefix_sh" setup 32
  assert_failure
  assert_file_not_exists "$work/kept/.nirevo-recipe"
  assert_file_exists "$work/logs/setup-kept.log"
  assert_file_contains "$work/logs/setup-kept.log" "no window: a stand-in"
}

@test "a warm-up whose display went away leaves the prefix as it is, though the display's state was cleared" {
  mkdir -p "$work/kept" && touch "$work/kept/.nirevo-recipe"
  sleep 600 &
  echo $! >"$work/display-stand-in"
  bash -c 'source "$1"; note_pid "$2" "$3"' _ "$root/scripts/nirevo-cache.sh" $! "$NIREVO_E2E_STATE/xvfb"
  STUB_DISPLAY_GOES=1 STUB_WARMUPS=3 prefix ready 32
  assert_failure 2
  assert_output --partial "the display went away"
  assert_equal "$(calls --warm-up)" 1
  assert_file_exists "$work/kept/.nirevo-recipe"
}

@test "a missing build is named, and the kept prefix kept" {
  made
  rm "$NIREVO_BUILDS/mingw-i686-tests/nirevo_e2e.exe"
  run bash "$prefix_sh" setup 32
  assert_failure
  assert_output --partial "$NIREVO_BUILDS/mingw-i686-tests/nirevo_e2e.exe"
  assert_file_exists "$work/kept/.nirevo-recipe"
  assert_equal "$(calls --warm-up)" 0
  rm "$NIREVO_BUILDS/mingw-i686/winamp.exe"
  run bash "$prefix_sh" prepare 32
  assert_failure
  assert_output --partial "$NIREVO_BUILDS/mingw-i686/winamp.exe"
  assert_file_exists "$work/kept/.nirevo-recipe"
}

@test "a warm-up that ended with its line written has come; one that ended without it has not" {
  echo "warm-up: the player's window came after 0.1 s" >"$work/came.log"
  : >"$work/silent.log"
  run bash -c 'source "$1"; sleep 0 & ended=$!; wait; await_warm_up "$2" "$ended"' _ "$prefix_sh" "$work/came.log"
  assert_success
  run bash -c 'source "$1"; sleep 0 & ended=$!; wait; await_warm_up "$2" "$ended"' _ "$prefix_sh" "$work/silent.log"
  assert_failure
}

@test "a wait runs out at its bound times the scale, saying which wait, and a command deaf to its end is killed" {
  NIREVO_WAIT_SCALE=0.02 prefix bounded kProgramEnds "a sleeper" sleep 600
  assert_failure 124
  assert_output --regexp '^waited for a sleeper: gave up after [0-9]+ s \(bound 1 s\)$'
  NIREVO_WAIT_SCALE=0.02 prefix bounded kProgramEnds "a deaf sleeper" bash -c 'trap "" TERM; exec sleep 600'
  assert_failure 124
  assert_output --partial "waited for a deaf sleeper: gave up after"
}

@test "a bounded command ends at once with its caller's interrupt, its children too, and the caller as the signal would" {
  # The caller: a script in the background, so sent TERM (an interrupt
  # there is ignored from the start, as for every background job).
  bash -c 'source "$1"; bounded kLineRuns "a sleeper" bash -c "sleep 600 & echo \$\$ \$! >\"\$1\"; wait" _ "$2"
           echo "went on after the interrupt"' _ "$prefix_sh" "$work/sleeper.pids" >"$work/caller.log" 2>&1 3>&- &
  caller=$!
  wait_until "the sleeper's start" '[ -s "$1" ]' "$work/sleeper.pids"
  read -r sleeper child <"$work/sleeper.pids"
  kill -TERM "$caller"
  wait_until "the sleeper's end with its caller's" '! kill -0 "$1" 2>/dev/null && ! kill -0 "$2" 2>/dev/null' \
    "$sleeper" "$child"
  wait "$caller" || status=$?
  [ "${status:-0}" = 143 ]
  run cat "$work/caller.log"
  refute_output --partial "went on"
}

@test "a prefix another run holds is waited for, saying so, and let go when that run ends or its clean-up" {
  lock=$work/kept.lock
  # The holder is a CTest run of its own: the keeper holds the lock until
  # the run (the keeper's parent's parent here: bash, then prefix.sh) ends.
  bash -c 'bash "$1" setup 32 >/dev/null 2>&1; sleep 2' _ "$prefix_sh" &
  holder=$!
  wait_until "the other run's lock" '[ -e "$1" ] && ! flock -n "$1" true' "$lock"
  prefix take 32
  assert_success
  assert_output --partial "note: another run holds the prefix $work/kept; waiting for it"
  wait "$holder" || true
  # Taken by a run that lives on (this test), and let go at its clean-up.
  STUB_BOOT=whole bash "$prefix_sh" setup 32 >/dev/null 2>&1
  run flock -n "$lock" true
  assert_failure
  bash "$prefix_sh" cleanup 32
  wait_until "the lock let go" 'flock -n "$1" true' "$lock"
}

@test "a prefix's keeper holds none of its run's pipes" {
  # Set-up's output also goes to a pipe on another descriptor, as a caller's
  # may: the reader sees its end as soon as set-up has ended, though the
  # keeper stays for the run that took the prefix (a keeper that held it
  # would hold the run too, until the bound of 120 s: status 124).
  STUB_BOOT=whole run timeout 120 bash -c 'bash "$1" setup 32 5>&1 >/dev/null 2>&1 | cat' _ "$prefix_sh"
  assert_success
  assert_file_exists "$work/state/keeper-32"
}

@test "a prefix of another recipe is forgotten only here, only when no run holds it, its lock file kept" {
  mkdir -p "$NIREVO_CACHE"/{prefix32-aaaa,prefix32-bbbb,prefix64only-cccc,prefix32-mine}
  exec {held}>"$NIREVO_CACHE/prefix32-aaaa.lock"
  flock "$held"
  NIREVO_EMULATED_MACHINE=1 prefix forget_other_recipes "$NIREVO_CACHE/prefix32-mine"
  assert_dir_exists "$NIREVO_CACHE/prefix32-bbbb"
  prefix forget_other_recipes "$NIREVO_CACHE/prefix32-mine"
  assert_dir_exists "$NIREVO_CACHE/prefix32-aaaa"
  assert_dir_not_exists "$NIREVO_CACHE/prefix32-bbbb"
  assert_dir_not_exists "$NIREVO_CACHE/prefix64only-cccc"
  assert_dir_exists "$NIREVO_CACHE/prefix32-mine"
  # Its lock file stays, so that a run that opened it to take that prefix
  # and one that opens it later lock the same file, never both at once.
  assert_file_exists "$NIREVO_CACHE/prefix32-bbbb.lock"
  exec {held}>&-
}

@test "a prefix whose Windows 98 copy had another name is of another recipe" {
  recipe() {
    bash -c 'source "$1/scripts/wine/layout.sh"; win98_copy=${2:-$win98_copy}
             source "$1/scripts/wine/prefix-making.sh"; recipe 32' _ "$root" "$@"
  }
  [ "$(recipe)" = "$(recipe)" ]
  [ "$(recipe)" != "$(recipe renamed_win98.exe)" ]
}

@test "Wine's programs run on the run's own display, whatever DISPLAY the caller has" {
  rm "$NIREVO_E2E_STATE/display"
  run env DISPLAY=:42 NIREVO_WINE_LOADER=/bin/sh NIREVO_PREFIX_DIR="$work/kept" \
    "$root/scripts/wine/run.sh" 64 -c 'echo "$DISPLAY"'
  assert_failure 1
  assert_output --partial "no display"
  echo 7 >"$NIREVO_E2E_STATE/display"
  run env DISPLAY=:42 NIREVO_WINE_LOADER=/bin/sh NIREVO_PREFIX_DIR="$work/kept" \
    "$root/scripts/wine/run.sh" 64 -c 'echo "$DISPLAY"'
  assert_output ":7"
}

@test "Wine runs with its address layout fixed, for every program it starts" {
  run env NIREVO_WINE_LOADER=/bin/sh NIREVO_PREFIX_DIR="$work/kept" \
    "$root/scripts/wine/run.sh" 64 -c 'cat /proc/self/personality'
  assert_success
  assert_output --regexp '^[0-9a-f]{8}$'
  (( 0x$output & 0x0040000 ))
}

@test "Wine's programs get every bound as the scripts read it, and a scale they cannot read stops them" {
  run env NIREVO_WINE_LOADER=/bin/sh NIREVO_PREFIX_DIR="$work/kept" NIREVO_EMULATED_MACHINE=1 \
    "$root/scripts/wine/run.sh" 64 -c 'echo "$NIREVO_WAITS"'
  assert_output "$(NIREVO_EMULATED_MACHINE=1 "$root/scripts/wine/waits.sh" --all)"
  assert_output --partial ' kLineRuns=3600 '
  run env NIREVO_WINE_LOADER=/bin/sh NIREVO_PREFIX_DIR="$work/kept" NIREVO_WAIT_SCALE=2x \
    "$root/scripts/wine/run.sh" 64 -c 'echo ran'
  assert_failure 2
  assert_output --partial 'NIREVO_WAIT_SCALE="2x" is not a number'
  refute_output --partial ran
}

@test "a program that outlives its bound is ended, saying which wait ran out, and one deaf to its end killed" {
  # The shortest bound at the smallest scale: a second, and a second more.
  run env NIREVO_WINE_LOADER=/bin/sh NIREVO_PREFIX_DIR="$work/kept" NIREVO_WAIT_SCALE=0.01 \
    "$root/scripts/wine/run.sh" --bound kProgramEnds 64 -c 'trap "" TERM; sleep 600'
  assert_failure 124
  assert_output --regexp '^waited for the program to end: gave up after [0-9]+ s \(bound 1 s\)$'
  run env NIREVO_WINE_LOADER=/bin/sh NIREVO_PREFIX_DIR="$work/kept" \
    "$root/scripts/wine/run.sh" --bound kLineRuns 64 -c 'exit 3'
  assert_failure 3
}
