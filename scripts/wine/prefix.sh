#!/usr/bin/env bash
# The Wine prefixes of the project's own, kept for every clone on this
# machine: making one, judging it whole each time it is used, keeping it,
# and readying it for the end-to-end lines (its Wine server, the desktop and
# a first player). The CTest list of the lines (cmake/e2e_lines.cmake) runs
# `setup` and `cleanup` as the fixtures of each prefix.
#
#   prefix.sh where BITS     the kept prefix's path (BITS: 32 or 64)
#   prefix.sh working BITS   where Wine runs it: the kept one, or in the
#                            emulated machine a working copy in memory
#   prefix.sh setup BITS     takes the prefix for this CTest run, makes or
#                            judges it, installs the players, readies it
#   prefix.sh prepare BITS   takes it and makes or judges it, no warm-up
#   prefix.sh cleanup BITS   ends its Wine programs and lets it go
#   prefix.sh stop-all       ends the Wine programs of every prefix this
#                            tree's run set up
#   prefix.sh locked KIND... -- COMMAND...
#                            runs COMMAND with the kept prefixes of KIND (32,
#                            64, 64only) taken: the emulated machine's run,
#                            which cannot lock them itself
#
# The 32-bit prefix runs the shipped DLL's world; the 64-bit one the 64-bit
# builds and, where 32-bit code runs, the 32-bit player beside them (its
# 32-bit half, syswow64, which Wine makes only there: a 64-bit prefix made
# where no 32-bit code runs is kept apart, as "64only").
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# shellcheck source=SCRIPTDIR/../nirevo-cache.sh
source "$root/scripts/nirevo-cache.sh"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Where a failure must be explained: Wine's errors, not its fixme notes.
wine_errors=err+all,fixme-all
wine_logs=$root/build/wine-logs
wineserver=${NIREVO_WINESERVER:-/usr/lib/wine/wineserver}
run=${NIREVO_WINE_RUN:-$root/scripts/wine/run.sh}
waits=$root/scripts/wine/waits.sh
state=$(nirevo_run_state)

# Where the emulated machine runs the prefixes: working copies in its
# memory (see setup). Over the shared folder that holds the kept ones, every
# look-up of a file that is not there, which Wine makes by the hundred at
# each program start, is a round trip to this machine that the guest's
# kernel does not remember, and the suites took half as long again.
working_prefixes=/tmp/nirevo-prefixes

runs_32bit() { "$root/scripts/runs-32bit.sh"; }

# bounded WAIT WHAT COMMAND...: runs COMMAND, giving up on it after the
# bound WAIT of tests/e2e/waits.txt; then says which wait ran out, and after
# how long, and answers 124.
bounded() {
  local bound what=$2 started=$SECONDS status=0
  bound=$("$waits" "$1")
  shift 2
  timeout --kill-after=30 "$bound" "$@" || status=$?
  if [ "$status" = 124 ] || [ "$status" = 137 ]; then
    echo "waited for $what: gave up after $((SECONDS - started)) s (bound $bound s)"
    return 124
  fi
  return "$status"
}

# The kind of prefix BITS is here: 32, 64 (with its 32-bit half) or 64only.
kind() {
  case $1 in
    32) echo 32 ;;
    64) if runs_32bit; then echo 64; else echo 64only; fi ;;
    *) echo "prefix.sh: BITS is 32 or 64, not \"$1\"" >&2; return 2 ;;
  esac
}

# What a kept prefix was made by: this Wine (its version, as the 64-bit
# loader says it, which runs here and in the emulated machine alike), the
# recipe below and its kind. A prefix made by another is made anew.
recipe() {
  { /usr/lib/wine/wine64 --version; declare -f make_prefix prefix_settings prefix_lacks system_files
    echo "$1"; } 2>&1 |
    sha256sum | cut -c1-16
}

# kept KIND: where the prefix of KIND is kept (NIREVO_WINEPREFIX32 or
# NIREVO_WINEPREFIX64 choose another for the 32-bit or 64-bit one).
kept() {
  case $1 in
    32) echo "${NIREVO_WINEPREFIX32:-$NIREVO_CACHE/prefix$1-$(recipe "$1")}" ;;
    *) echo "${NIREVO_WINEPREFIX64:-$NIREVO_CACHE/prefix$1-$(recipe "$1")}" ;;
  esac
}

# where BITS: the kept prefix BITS of this machine.
where() { kept "$(kind "$1")"; }

# working BITS: where Wine runs prefix BITS: the kept one, or in the
# emulated machine its working copy.
working() {
  local kept
  kept=$(where "$1")
  if [ -n "${NIREVO_EMULATED_MACHINE:-}" ]; then
    echo "$working_prefixes/$(basename "$kept")"
  else
    echo "$kept"
  fi
}

# What each prefix holds besides Wine's own, against fixed waits of Wine's
# that a busy machine or a display without a window manager meets: the
# services' wait for a started service to connect (ServicesPipeTimeout,
# 10 s) raised to ten minutes; and windows that no window manager manages,
# since Wine waits two seconds for one to confirm each hidden window
# ("wait_for_withdrawn_state ... wait timed out"), that is at every
# player's exit. Also the copy of the end-to-end program that the prefix
# reports as Windows 98.
prefix_settings() {
  printf '%s\r\n' 'REGEDIT4' '' \
    '[HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control]' '"ServicesPipeTimeout"=dword:000927c0' '' \
    '[HKEY_CURRENT_USER\Software\Wine\X11 Driver]' '"Managed"="N"' '' \
    '[HKEY_CURRENT_USER\Software\Wine\AppDefaults\nirevo_e2e_win98.exe]' '"Version"="win98"' ''
}

# make_prefix BITS DIR: makes the prefix anew at DIR and judges it by what
# it holds. Wine's loader waits a fixed five minutes for a new prefix's
# boot, then gives up on it (wineboot fails, "boot event wait timed out")
# while the boot goes on: wineboot's status judges nothing. The boot has
# ended when the prefix's Wine server has, and only then is the prefix
# judged or made once more. Wine's error channel is on and all it printed
# is kept in build/wine-logs; its end is shown when the prefix is not whole.
make_prefix() {
  local bits=$1 dir=$2 log status=0 settings
  mkdir -p "$wine_logs"
  log=$wine_logs/make-$(basename "$dir").log
  settings=$dir/nirevo-settings.reg
  rm -rf "$dir"
  mkdir -p "$dir"
  {
    WINEDEBUG=$wine_errors bounded kMakePrefix "wineboot to make the prefix $dir" \
      env NIREVO_PREFIX_DIR="$dir" "$run" "$bits" wineboot --init || echo "wineboot: status $? (judged by the prefix it left)"
    WINEPREFIX=$dir bounded kBootEnds "the boot of $dir to end (its Wine server to exit)" \
      "$wineserver" -w || status=$?
    if [ "$status" = 0 ]; then
      prefix_settings >"$settings"
      WINEDEBUG=$wine_errors bounded kPrefixSettings "reg to import the prefix's settings" \
        env NIREVO_PREFIX_DIR="$dir" "$run" "$bits" reg import "$(windows_path "$settings")" || status=$?
      WINEPREFIX=$dir bounded kServerEnds "the Wine server of $dir to end" "$wineserver" -w ||
        status=$?
    fi
  } >"$log" 2>&1
  rm -f "$settings"
  if [ "$status" = 124 ]; then
    echo "making $dir: a wait ran out, the boot may still run; what Wine printed, the end ($log):"
    tail -n 20 "$log"
    return 124
  fi
  local missing
  missing=$(prefix_lacks "$dir" "$bits")
  if [ -n "$missing" ]; then
    echo "making $dir: the prefix lacks $missing; what Wine printed, the end ($log):"
    tail -n 20 "$log"
    return 1
  fi
  system_files "$dir" >"$dir/.nirevo-system" ||
    { echo "making $dir: its system's files could not be listed"; return 1; }
}

# prefix_lacks DIR BITS: what prefix BITS at DIR lacks of a whole one, or nothing:
# its system (kernel32.dll, and the 32-bit half of a 64-bit prefix where
# 32-bit code runs), every program and library of its system as they were
# when it was made (.nirevo-system, written then: names and sizes), its
# registry, and the settings written after the boot.
prefix_lacks() {
  local prefix=$1 lacks=() changed
  local windows=$prefix/drive_c/windows
  [ -f "$windows/system32/kernel32.dll" ] || lacks+=("system32\\kernel32.dll")
  if [ "$2" = 64 ] && runs_32bit; then
    [ -f "$windows/syswow64/kernel32.dll" ] || lacks+=("syswow64\\kernel32.dll")
  fi
  if [ -f "$prefix/.nirevo-system" ]; then
    changed=$(system_files "$prefix" | LC_ALL=C comm -13 - "$prefix/.nirevo-system" | cut -d' ' -f1 | head -n 3)
    [ -z "$changed" ] || lacks+=("its system's files as made (changed or missing: ${changed//$'\n'/, })")
  fi
  grep -qs '^"ServicesPipeTimeout"=dword:000927c0' "$prefix/system.reg" ||
    lacks+=("a whole system.reg")
  grep -qs '^"Version"="win98"' "$prefix/user.reg" && grep -qs '^"Managed"="N"' "$prefix/user.reg" ||
    lacks+=("a whole user.reg")
  echo "${lacks[*]}"
}

# system_files DIR: the programs and libraries of the system of the prefix
# at DIR, a line each: the path under drive_c/windows and the size, sorted.
system_files() {
  local dir
  for dir in system32 syswow64; do
    [ ! -d "$1/drive_c/windows/$dir" ] ||
      (cd "$1/drive_c/windows" && find -L "$dir" -maxdepth 1 -type f \( -iname '*.dll' -o -iname '*.exe' \) \
         -printf '%p %s\n')
  done | LC_ALL=C sort
}

# install_players BITS DIR: in the 32-bit prefix the 32-bit player at
# C:\Program Files\Winamp\winamp.exe; in the 64-bit one the 64-bit player
# there, and the 32-bit one where a 32-bit program is installed,
# C:\Program Files (x86)\Winamp\winamp.exe.
install_players() {
  local programs=$2/drive_c/Program\ Files builds=${NIREVO_BUILDS:-$root/build}
  mkdir -p "$programs/Winamp"
  if [ "$1" = 32 ]; then
    cp --remove-destination "$builds/mingw-i686/winamp.exe" "$programs/Winamp/winamp.exe"
  else
    cp --remove-destination "$builds/mingw-x86_64/winamp.exe" "$programs/Winamp/winamp.exe"
    if [ -f "$builds/mingw-i686/winamp.exe" ]; then
      mkdir -p "$programs (x86)/Winamp"
      cp --remove-destination "$builds/mingw-i686/winamp.exe" "$programs (x86)/Winamp/winamp.exe"
    fi
  fi
}

# prepare BITS: makes prefix BITS where it is missing, was made by another
# Wine or recipe, or is not whole (judged each time, as a new one is), and
# installs the players. Where Wine runs a working copy, the prefix is made
# there and then kept, or the kept one copied there. Prints one line saying
# which, and why a kept prefix was made anew.
prepare() {
  local bits=$1 kept working recipe made=kept started=$SECONDS status=0 why=
  kept=$(where "$bits")
  working=$(working "$bits")
  # What stop-all ends once this tree's run is over.
  mkdir -p "$state"
  echo "$working" >"$state/prefix-$bits"
  recipe=$(recipe "$(kind "$bits")")
  if [ ! -e "$kept/.nirevo-recipe" ]; then
    [ ! -e "$kept" ] || why="it was never marked whole"
  elif [ "$(cat "$kept/.nirevo-recipe")" != "$recipe" ]; then
    why="it was made by another Wine or recipe"
  else
    why=$(prefix_lacks "$kept" "$bits")
    [ -z "$why" ] || why="it lacks $why"
  fi
  if [ ! -e "$kept/.nirevo-recipe" ] || [ -n "$why" ]; then
    [ -z "$why" ] || echo "note: the kept prefix $kept is made anew: $why"
    make_prefix "$bits" "$working" || status=$?
    # A prefix judged not whole once its boot ended is made once more; one
    # whose boot outlived its bound is left to it.
    if [ "$status" = 1 ]; then
      echo "note: making $working once more"
      status=0
      make_prefix "$bits" "$working" || status=$?
    fi
    [ "$status" = 0 ] || return 1
    [ "$kept" = "$working" ] || keep_prefix "$working" "$kept" "$recipe"
    echo "$recipe" >"$working/.nirevo-recipe"
    made="made in $((SECONDS - started)) s"
    forget_other_recipes "$kept"
  elif [ "$kept" != "$working" ]; then
    copy_prefix "$kept" "$working" || { echo "$kept could not be copied to $working"; return 1; }
    made="kept, copied to $working in $((SECONDS - started)) s"
  fi
  install_players "$bits" "$working"
  echo "prefix $kept: $made"
}

# forget_other_recipes KEPT: removes the prefixes of the same kind kept for
# other recipes that no run uses now, so that the cache holds one of each,
# and those of the older layout (wineprefix32-…, wineprefix64-…).
forget_other_recipes() {
  local other fd
  [[ $1 == "$NIREVO_CACHE"/prefix* ]] || return 0
  for other in "${1%-*}"-* "$NIREVO_CACHE"/wineprefix32-* "$NIREVO_CACHE"/wineprefix64-*; do
    if [ ! -d "$other" ] || [ "$other" = "$1" ]; then continue; fi
    exec {fd}>"$other.lock"
    flock -n "$fd" && rm -rf "$other" "$other.lock"
    eval "exec $fd>&-"
  done
}

# keep_prefix WORKING KEPT RECIPE: copies the prefix made at WORKING to KEPT
# and marks it with RECIPE, only once the copy is whole: a copy cut short or
# failed is unmarked, and made anew next time.
keep_prefix() {
  rm -rf "$2"
  if cp -a "$1" "$2"; then
    echo "$3" >"$2/.nirevo-recipe"
  else
    echo "note: $1 could not be kept in $2, and is made anew next time"
    rm -rf "$2"
  fi
}

# copy_prefix KEPT WORKING: makes WORKING a copy of the prefix KEPT in which
# Wine can write whatever it writes, quickly: the system's large files
# (above 64 KiB under drive_c\windows, which Wine only reads) are links to
# the kept ones, through the read-only view of the cache where the emulated
# machine has one, and all else is copied.
copy_prefix() {
  local kept=$1 working=$2 target=$1
  if [ -n "${NIREVO_CACHE_READ_ONLY:-}" ] && [[ $kept == "$NIREVO_CACHE/"* ]]; then
    target=$NIREVO_CACHE_READ_ONLY/${kept#"$NIREVO_CACHE/"}
  fi
  rm -rf "$working" && mkdir -p "$working" && cp -as "$target/." "$working/" &&
  # Over the links, as real files: all but the system's large files.
  (cd "$kept" && find . ! -type d \( ! -type f -o ! -path './drive_c/windows/*' -o -size -65k \) -print0 |
     tar --null --no-recursion -T - -cf -) | tar -C "$working" -xf -
}

# take BITS: takes kept prefix BITS for the CTest run that runs this script
# (its parent), saying so when another run holds it and waiting for that
# one: a keeper holds the lock until that run ends or `cleanup` ends it.
# Nothing in the emulated machine can lock the kept prefixes: the run that
# started it holds them (`locked`).
take() {
  local bits=$1 kept run_pid=$PPID fd
  [ -z "${NIREVO_EMULATED_MACHINE:-}" ] || return 0
  kept=$(where "$bits")
  mkdir -p "$(dirname "$kept")" "$state"
  exec {fd}>"$kept.lock"
  take_lock "$fd" 3600 "the prefix $kept" 2>&1 || return 1
  # The keeper closes every other descriptor, so that no caller's pipe
  # stays open through it.
  # shellcheck disable=SC2016 # the keeper's own variables
  setsid bash -c 'for open in $(ls "/proc/$$/fd"); do
                    [ "$open" -le 2 ] || [ "$open" = "$2" ] || eval "exec $open>&-"
                  done 2>/dev/null
                  while kill -0 "$1" 2>/dev/null; do sleep 1; done' _ "$run_pid" "$fd" \
    </dev/null >/dev/null 2>&1 &
  echo $! >"$state/keeper-$bits"
  eval "exec $fd>&-"
}

# ready BITS: starts the prefix's Wine server to stay until `cleanup`, so
# that the lines sharing the prefix share it and the services Wine starts
# with it, and shows that the desktop comes up and a player shows its
# window there before any line runs (the end-to-end program's --warm-up;
# for the 64-bit prefix where 32-bit code runs, the 32-bit player, whose
# start is the slower). The warm-up starts the desktop's process itself, so
# that no window meets Wine's fixed ten-second wait for it, and then stays
# (--hold-desktop) until the server is ended: Wine closes a desktop, and
# ends its process, once no program uses it. A warm-up that fails is tried
# again in a new Wine server (a new desktop), up to three times, each try
# said on a line. What the last try printed, Wine's errors included, is
# kept in build/wine-logs. Answers 2 where the display went away (nothing
# then is the prefix's fault), 1 where the prefix is not to be kept.
ready() {
  local bits=$1 prefix output attempt holder program player=()
  prefix=$(working "$bits")
  case $bits in
    32) program=${NIREVO_BUILDS:-$root/build}/mingw-i686-tests/nirevo_e2e.exe ;;
    64) program=${NIREVO_BUILDS:-$root/build}/mingw-x86_64/nirevo_e2e.exe
        [ "$(kind 64)" = 64only ] ||
          player=("--player=C:\\Program Files (x86)\\Winamp\\winamp.exe") ;;
  esac
  mkdir -p "$wine_logs"
  output=$wine_logs/warm-up-$(basename "$prefix").log
  for attempt in 1 2 3; do
    WINEPREFIX=$prefix "$wineserver" -k 2>/dev/null || true
    WINEPREFIX=$prefix bounded kServerEnds "the Wine server of $prefix to end" "$wineserver" -w || true
    WINEPREFIX=$prefix "$wineserver" -p </dev/null >/dev/null 2>&1  # holds no caller's pipe open
    # Into a file, not a pipe: the holder and the services stay.
    WINEDEBUG=$wine_errors NIREVO_PREFIX_DIR=$prefix "$run" "$bits" "$program" "${player[@]}" --warm-up --hold-desktop \
      </dev/null >"$output" 2>&1 &
    holder=$!
    if bounded kFirstPlayer "the first player in $prefix to show its window" \
         bash -c "$(declare -f warm_up_came await_warm_up); await_warm_up \"\$@\"" _ "$output" "$holder"; then
      grep -a '^warm-up:' "$output" | tr -d '\r'
      return 0
    fi
    kill "$holder" 2>/dev/null || true
    cat "$output"
    display_lost && { echo "the display went away: $prefix is left as it is"; return 2; }
    [ "$attempt" = 3 ] && break
    echo "note: the warm-up in $prefix failed at try $attempt; trying once more in a new Wine server"
  done
  WINEPREFIX=$prefix "$wineserver" -k 2>/dev/null || true
  rm -f "$(where "$bits")/.nirevo-recipe"  # the prefix is not to be kept
  return 1
}

# await_warm_up OUTPUT PID: waits until the warm-up PID wrote to OUTPUT that
# the player's window came; fails once PID has ended without saying so. It
# looks once more after PID ended, since PID may have said so as it ended,
# between two looks.
warm_up_came() { grep -aq "^warm-up: the player.s window came" "$1"; }
await_warm_up() {
  while kill -0 "$2" 2>/dev/null; do
    warm_up_came "$1" && return 0
    sleep 0.2
  done
  warm_up_came "$1"
}

# Whether the virtual display this run uses has gone (its server ended, as
# an interrupt ends it): then nothing that fails is the prefix's fault.
display_lost() {
  local pid
  pid=$(cat "$state/xvfb" 2>/dev/null) || return 1
  ! kill -0 "$pid" 2>/dev/null
}

# The Windows form of a path on this machine (drive Z: is the root).
windows_path() { local path=$1; printf 'Z:%s' "${path//\//\\}"; }

setup() {
  local bits=$1 result=0
  take "$bits" || return 1
  prepare "$bits" || return 1
  ready "$bits" || result=$?
  [ "$result" != 2 ] || echo "the display went away; the run stops"
  return "$result"
}

cleanup() {
  local bits=$1 keeper
  WINEPREFIX=$(working "$bits") "$wineserver" -k 2>/dev/null || true
  keeper=$(cat "$state/keeper-$bits" 2>/dev/null) || return 0
  # Its whole session: the sleep it waits in holds the lock too.
  kill -- "-$keeper" 2>/dev/null || true
  rm -f "$state/keeper-$bits"
}

# Ends every Wine program of the prefixes this tree's run set up, so that
# none outlives the display it uses.
stop_all() {
  local file prefix
  for file in "$state"/prefix-*; do
    prefix=$(cat "$file" 2>/dev/null) || continue
    [ -d "$prefix" ] || continue
    WINEPREFIX=$prefix "$wineserver" -k 2>/dev/null || true
    rm -f "$file"
  done
}

# locked KIND... -- COMMAND...: runs COMMAND holding the kept prefixes of
# KIND (32, 64, 64only).
locked() {
  local kinds=() kind path fd
  while [ "$1" != -- ]; do kinds+=("$1"); shift; done
  shift
  for kind in "${kinds[@]}"; do
    path=$(kept "$kind")
    mkdir -p "$(dirname "$path")"
    exec {fd}>"$path.lock"
    take_lock "$fd" 3600 "the prefix $path" 2>&1 || return 1
  done
  "$@"
}

# As a command; the bats tests of the harness source it for its functions.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  case ${1:-} in
    where) where "$2" ;;
    working) working "$2" ;;
    # What the set-up said (made, kept, made anew and why) is kept for the
    # test command to show: CTest shows only a failing test's output.
    setup) mkdir -p "$wine_logs"
           setup "$2" 2>&1 | tee "$wine_logs/setup-$(basename "$(where "$2")").log" ;;
    prepare) take "$2" && prepare "$2" ;;
    cleanup) cleanup "$2" ;;
    stop-all) stop_all ;;
    locked) shift; locked "$@" ;;
    *) sed -n '/^#   prefix.sh/,/^#$/p' "$0" >&2; exit 2 ;;
  esac
fi
