#!/usr/bin/env bash
# The Wine prefixes of the project's own, kept for every clone on this
# machine, and their life in a run of the end-to-end lines. The CTest list
# of the lines (cmake/e2e_lines.cmake) runs `setup` and `cleanup` as the
# fixtures of each prefix. Making, judging and keeping a prefix is in
# prefix-making.sh; readying it (players, server, warm-up) in
# prefix-readying.sh.
#
#   prefix.sh where BITS     the kept prefix's path (BITS: 32 or 64)
#   prefix.sh working BITS   where Wine runs it: the kept one, or in the
#                            emulated machine a working copy in memory
#   prefix.sh setup BITS     takes the prefix for this CTest run, makes or
#                            judges it, installs the players, readies it
#   prefix.sh prepare BITS   takes it, makes or judges it, installs the
#                            players; no warm-up
#   prefix.sh cleanup BITS   ends its Wine programs and lets it go
#   prefix.sh stop-all       ends the Wine programs of every prefix this
#                            tree's run set up
#   prefix.sh locked -- COMMAND...
#                            runs COMMAND holding both kept prefixes, having
#                            forgotten those of older recipes: the emulated
#                            machine's run, which cannot lock them itself
#
# NIREVO_WINE_LOGS names where the set-up's logs go (build/wine-logs).
#
# The 32-bit prefix runs the shipped DLL's world; the 64-bit one the 64-bit
# builds and, in its 32-bit half, the 32-bit player beside them. Both are
# made and used only where 32-bit code runs: here, or in the emulated
# machine.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# shellcheck source=SCRIPTDIR/../nirevo-cache.sh
source "$root/scripts/nirevo-cache.sh"
# shellcheck source=SCRIPTDIR/layout.sh
source "$root/scripts/wine/layout.sh"
# Quiet where nothing is to be explained; Wine's errors where it is.
export WINEDEBUG=-all
wineserver=${NIREVO_WINESERVER:-/usr/lib/wine/wineserver}
run=${NIREVO_WINE_RUN:-$root/scripts/wine/run.sh}
waits=$root/scripts/wine/waits.sh
state=$(nirevo_run_state)

# shellcheck source=SCRIPTDIR/bounded.sh
source "$root/scripts/wine/bounded.sh"
# shellcheck source=SCRIPTDIR/prefix-making.sh
source "$root/scripts/wine/prefix-making.sh"
# shellcheck source=SCRIPTDIR/prefix-readying.sh
source "$root/scripts/wine/prefix-readying.sh"

# take BITS: takes kept prefix BITS for the CTest run that runs this script
# (its parent), saying so when another run holds it and waiting for that
# one: a keeper holds the lock until that run ends or `cleanup` ends it.
# Nothing in the emulated machine can lock the kept prefixes: the run that
# started it holds them (`locked`).
take() {
  local bits=$1 kept run_pid=$PPID fd wait
  ! "$root/scripts/in-emulated-machine.sh" || return 0
  kept=$(where "$bits") || return
  wait=$("$waits" kLockWait)
  mkdir -p "$(dirname "$kept")" "$state"
  exec {fd}>"$kept.lock"
  take_lock "$fd" "$wait" "the prefix $kept" 2>&1 || return 1
  keep_lock_while "$run_pid" "$fd" "$state/keeper-$bits"
  eval "exec $fd>&-"
}

# need_builds BITS [warm-up]: fails, naming each, when a build that prefix
# BITS needs is missing; the kept prefix is left as it is.
need_builds() {
  local missing
  missing=$(builds_lack "$@")
  [ -n "$missing" ] || return 0
  echo "the ${1}-bit prefix needs what the Windows presets build, and this is missing:"
  echo "$missing"
  echo "(cmake --workflow --preset mingw-i686, mingw-i686-tests and mingw-x86_64 build it)"
  return 1
}

setup() {
  local bits=$1 result=0
  check_bits "$bits" || return
  take "$bits" || return 1
  need_builds "$bits" warm-up || return 1
  prepare "$bits" || return 1
  install_players "$bits" "$(working "$bits")" || { echo "the players could not be installed"; return 1; }
  ready "$bits" || result=$?
  [ "$result" != 2 ] || echo "the display went away; the run stops"
  return "$result"
}

cleanup() {
  local bits=$1 keeper
  WINEPREFIX=$(working "$bits") bounded kServerEnds "the Wine server of the ${bits}-bit prefix to end" \
    "$wineserver" -k 2>/dev/null || true
  # Its whole session, while it runs as noted: the sleep it waits in holds
  # the lock too.
  if keeper=$(noted_pid "$state/keeper-$bits"); then kill -- "-$keeper" 2>/dev/null || true; fi
  rm -f "$state/keeper-$bits"
}

# Ends every Wine program of the prefixes this tree's run set up, so that
# none outlives the display it uses.
stop_all() {
  local file prefix
  for file in "$state"/prefix-*; do
    prefix=$(cat "$file" 2>/dev/null) || continue
    [ -d "$prefix" ] || continue
    WINEPREFIX=$prefix bounded kServerEnds "the Wine server of $prefix to end" "$wineserver" -k \
      2>/dev/null || true
    rm -f "$file"
  done
}

# locked -- COMMAND...: runs COMMAND holding both kept prefixes, having
# forgotten the prefixes of other recipes that no run holds.
locked() {
  local bits path fd wait
  [ "${1:-}" = -- ] && shift
  wait=$("$waits" kLockWait)
  for bits in 32 64; do
    path=$(where "$bits")
    mkdir -p "$(dirname "$path")"
    exec {fd}>"$path.lock"
    take_lock "$fd" "$wait" "the prefix $path" 2>&1 || return 1
    forget_other_recipes "$path"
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
    setup) check_bits "${2:-}"
           mkdir -p "$wine_logs"
           setup "$2" 2>&1 | tee "$wine_logs/setup-$(basename "$(where "$2")").log" ;;
    prepare) check_bits "${2:-}" && take "$2" && need_builds "$2" && prepare "$2" &&
               install_players "$2" "$(working "$2")" ;;
    cleanup) cleanup "$2" ;;
    stop-all) stop_all ;;
    locked) shift; locked "$@" ;;
    *) sed -n '/^#   prefix.sh/,/^#$/p' "$0" >&2; exit 2 ;;
  esac
fi
