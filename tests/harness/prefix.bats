#!/usr/bin/env bats
# shellcheck disable=SC2016 # code for bash -c takes its values as arguments
# The failure paths of scripts/wine/prefix.sh and run.sh that no passing run
# reaches, each fed once, with stand-ins for Wine's programs where Wine must
# fail: a prefix is judged by what it holds, made once more or made anew
# saying why, never marked unless whole; a warm-up that fails is tried again
# in a new Wine server; the waits run out saying which; Wine runs with a
# fixed address layout.

setup() {
  root=$(cd "$BATS_TEST_DIRNAME/../.." && pwd)
  prefix_sh=$root/scripts/wine/prefix.sh
  work=$BATS_TEST_TMPDIR
  export NIREVO_CACHE=$work/cache NIREVO_E2E_STATE=$work/state NIREVO_BUILDS=$work/builds
  export NIREVO_WINE_RUN=$work/run NIREVO_WINESERVER=$work/wineserver NIREVO_WINEPREFIX32=$work/kept
  mkdir -p "$NIREVO_BUILDS"/mingw-i686 "$NIREVO_BUILDS"/mingw-i686-tests
  touch "$NIREVO_BUILDS"/mingw-i686/winamp.exe
  # The launcher's stand-in: logs each call; STUB_BOOT says what wineboot
  # leaves (a whole prefix, or system32 with an empty registry),
  # STUB_WARMUPS how many warm-ups fail before one passes.
  cat >"$work/run" <<'STUB'
#!/usr/bin/env bash
shift  # BITS
echo "$*" >>"$NIREVO_E2E_STATE/../calls"
windows=$NIREVO_PREFIX_DIR/drive_c/windows
case "$1 $2" in
  "wineboot --init")
    mkdir -p "$windows/system32"
    touch "$windows/system32/kernel32.dll" "$windows/system32/psapi.dll" "$NIREVO_PREFIX_DIR/system.reg"
    exit 53 ;;
  "reg import")
    printf '"Managed"="N"\n"Version"="win98"\n' >"$NIREVO_PREFIX_DIR/user.reg"
    [ "$STUB_BOOT" != whole ] || echo '"ServicesPipeTimeout"=dword:000927c0' >"$NIREVO_PREFIX_DIR/system.reg" ;;
  *) failed=$(grep -c -- --warm-up "$NIREVO_E2E_STATE/../calls")
     [ "$failed" -gt "${STUB_WARMUPS:-0}" ] || { echo "no window: a stand-in"; exit 1; }
     echo "warm-up: the player's window came after 0.1 s" ;;
esac
STUB
  printf '#!/bin/sh\necho "wineserver $*" >>"$NIREVO_E2E_STATE/../calls"\n' >"$work/wineserver"
  chmod +x "$work/run" "$work/wineserver"
  mkdir -p "$NIREVO_E2E_STATE"
}

# prefix FUNCTION ARGUMENT...: runs a function of prefix.sh, as `run` does.
prefix() { run bash -c 'source "$1"; shift; "$@"' _ "$prefix_sh" "$@"; }
calls() { grep -c -- "$1" "$work/calls"; }

@test "a prefix is judged by what it holds, not by wineboot's status" {
  STUB_BOOT=whole prefix make_prefix 32 "$work/made"
  [ "$status" = 0 ]
  [ -s "$work/made/.nirevo-system" ]
}

@test "a prefix left with an empty registry is refused and made once more" {
  STUB_BOOT=empty prefix prepare 32
  [ "$status" = 1 ]
  [[ $output == *"lacks a whole system.reg"* ]]
  [[ $output == *"once more"* ]]
  [ "$(calls 'wineboot --init')" = 2 ]
  [ ! -e "$work/kept/.nirevo-recipe" ]
}

@test "a kept prefix that is not whole is made anew, saying why" {
  STUB_BOOT=whole prefix prepare 32
  [ "$status" = 0 ] && [[ $output == *"made in"* ]]
  rm "$work/kept/drive_c/windows/system32/psapi.dll"
  STUB_BOOT=whole prefix prepare 32
  [[ $output == *"made anew: it lacks its system's files as made (changed or missing: system32/psapi.dll)"* ]]
  [ -f "$work/kept/drive_c/windows/system32/psapi.dll" ]
  : >"$work/kept/system.reg"
  STUB_BOOT=whole prefix prepare 32
  [[ $output == *"made anew: it lacks a whole system.reg"* ]]
  STUB_BOOT=whole prefix prepare 32
  [ "$status" = 0 ] && [[ $output == *": kept" ]]
  echo other >"$work/kept/.nirevo-recipe"
  STUB_BOOT=whole prefix prepare 32
  [[ $output == *"made anew: it was made by another Wine or recipe"* ]]
}

@test "a prefix whose copy to where it is kept failed is never marked" {
  mkdir -p "$work/made"
  run bash -c 'source "$1"; cp() { mkdir -p "$3" && echo cut >"$3/part"; return 1; }
               keep_prefix "$2/made" "$2/keeping" recipe' _ "$prefix_sh" "$work"
  [ ! -e "$work/keeping/.nirevo-recipe" ]
  [[ $output == *"could not be kept in $work/keeping"* ]]
}

@test "in the emulated machine a prefix is made in memory, kept whole, and copied back with its large files linked" {
  export NIREVO_EMULATED_MACHINE=1
  working=$(bash "$prefix_sh" working 32)
  [ "$working" = /tmp/nirevo-prefixes/kept ]
  # A working copy of this test's own, where the function looks for it.
  prefix_in() { run bash -c 'source "$1"; working_prefixes=$2; shift 2; "$@"' _ "$prefix_sh" "$work/memory" "$@"; }
  STUB_BOOT=whole prefix_in prepare 32
  [ "$status" = 0 ] && [[ $output == *"made in"* ]]
  [ -f "$work/kept/.nirevo-recipe" ] && grep -q Services "$work/kept/system.reg"
  windows=$work/kept/drive_c/windows
  head -c 70000 /dev/zero >"$windows/system32/large.dll"
  echo small >"$windows/small.ini"
  mkdir -p "$work/kept/dosdevices" && ln -s ../drive_c "$work/kept/dosdevices/c:"
  system=$(bash -c 'source "$1"; system_files "$2"' _ "$prefix_sh" "$work/kept")
  echo "$system" >"$work/kept/.nirevo-system"
  STUB_BOOT=whole prefix_in prepare 32
  [ "$status" = 0 ] && [[ $output == *"kept, copied to"* ]]
  copy=$work/memory/kept
  [ "$(readlink "$copy/drive_c/windows/system32/large.dll")" = "$work/kept/./drive_c/windows/system32/large.dll" ]
  [ -f "$copy/drive_c/windows/small.ini" ] && [ ! -L "$copy/drive_c/windows/small.ini" ]
  [ -f "$copy/system.reg" ] && [ ! -L "$copy/system.reg" ]
  [ "$(readlink -f "$copy/dosdevices/c:")" = "$copy/drive_c" ]
}

@test "a warm-up that fails is tried again in a new Wine server, up to three times" {
  mkdir -p "$work/kept"
  STUB_WARMUPS=2 prefix ready 32
  [ "$status" = 0 ]
  [[ $output == *"at try 2; trying once more in a new Wine server"* ]]
  [ "$(calls --warm-up)" = 3 ]
  # Each try in a server of its own: the old one ended before it.
  [ "$(awk '/--warm-up/ && ended { fresh++ } /--warm-up/ { ended = 0 }
           /^wineserver -k/ { ended = 1 } END { print fresh + 0 }' "$work/calls")" = 3 ]
}

@test "a prefix whose first player never starts is not kept" {
  mkdir -p "$work/kept" && touch "$work/kept/.nirevo-recipe"
  STUB_WARMUPS=3 prefix ready 32
  [ "$status" = 1 ]
  [ ! -e "$work/kept/.nirevo-recipe" ]
}

@test "a warm-up whose display went away leaves the prefix as it is" {
  mkdir -p "$work/kept" && touch "$work/kept/.nirevo-recipe"
  sleep 0 &
  echo $! >"$NIREVO_E2E_STATE/xvfb"
  wait
  STUB_WARMUPS=3 prefix ready 32
  [ "$status" = 2 ]
  [[ $output == *"the display went away"* ]]
  [ -e "$work/kept/.nirevo-recipe" ]
}

@test "a warm-up that ended with its line written has come; one that ended without it has not" {
  echo "warm-up: the player's window came after 0.1 s" >"$work/came.log"
  : >"$work/silent.log"
  run bash -c 'source "$1"; sleep 0 & ended=$!; wait; await_warm_up "$2" "$ended"' _ "$prefix_sh" "$work/came.log"
  [ "$status" = 0 ]
  run bash -c 'source "$1"; sleep 0 & ended=$!; wait; await_warm_up "$2" "$ended"' _ "$prefix_sh" "$work/silent.log"
  [ "$status" = 1 ]
}

@test "a wait runs out at its bound times the scale, saying which wait" {
  NIREVO_WAIT_SCALE=0.05 prefix bounded kProgramEnds "a sleeper" sleep 600
  [ "$status" = 124 ]
  [[ $output == "waited for a sleeper: gave up after "[0-9]*" s (bound 3 s)" ]]
}

@test "a prefix another run holds is waited for, saying so, and let go when that run ends" {
  lock=$work/kept.lock
  # The holder is a CTest run of its own: the keeper holds the lock until
  # the run (the keeper's parent's parent here: bash, then prefix.sh) ends.
  bash -c 'bash "$1" setup 32 >/dev/null 2>&1; sleep 2' _ "$prefix_sh" &
  holder=$!
  run timeout 120 bash -c 'until ! flock -n "$1" true; do sleep 0.1; done' _ "$lock"
  [ "$status" = 0 ]
  prefix take 32
  [ "$status" = 0 ]
  [[ $output == *"note: another run holds the prefix $work/kept; waiting for it"* ]]
  wait "$holder" || true
}

@test "Wine runs with its address layout fixed, for every program it starts" {
  run env NIREVO_WINE_LOADER=/bin/sh NIREVO_PREFIX_DIR="$work/kept" DISPLAY=:99 \
    "$root/scripts/wine/run.sh" 64 -c 'cat /proc/self/personality'
  [ "$status" = 0 ]
  [[ $output =~ ^[0-9a-f]{8}$ ]]
  (( 0x$output & 0x0040000 ))
}
