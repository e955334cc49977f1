#!/usr/bin/env bash
# Runs a Windows program under Wine in prefix BITS of the project's own (see
# prefix.sh): the CTest list of the end-to-end lines puts it before each
# line's program. The display is the one the run's display fixture started
# (display.sh), whatever DISPLAY the caller has (a desktop session's own
# screen never takes a line's windows); every bound of waits.txt, as
# waits.sh reads it at the wait scale, is passed on to the program
# (NIREVO_WAITS).
#   run.sh [--bound WAIT] BITS PROGRAM [ARGUMENT...]
# --bound gives up on the program after the bound WAIT of waits.txt
# (bounded.sh), saying which wait ran out, and answers 124: an end-to-end
# line's kLineRuns.
# NIREVO_PREFIX_DIR names the prefix's folder where prefix.sh already knows
# it (while it makes one).
#
# Wine's loader runs with the address layout of Linux processes fixed, for
# it and for every program it starts (a personality is inherited). Debian's
# Wine is built without Wine's preloader, so nothing keeps the areas Wine
# must have at fixed addresses free until Wine maps them. Newer kernels
# place a 64-bit process's heap anywhere in the gigabyte above Wine's loader
# (at 0x7d000000), and now and then it lands on the page where Wine maps
# the shared user data (0x7ffe0000): the program never starts ("failed to
# map the shared user data: c0000018"), and a test fails through no fault
# of its own, about once in some thousands of starts. Without randomization
# the heap always starts right after the loader.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/layout.sh
source "$here/layout.sh"
bound=
if [ "${1:-}" = --bound ]; then bound=$2; shift 2; fi
bits=${1:?usage: run.sh [--bound WAIT] BITS PROGRAM [ARGUMENT...]}
shift
case $bits in
  32) export WINEARCH=win32 loader=/usr/lib/wine/wine ;;
  64) export WINEARCH=win64 loader=/usr/lib/wine/wine64 ;;
  *) echo "run.sh: BITS is 32 or 64, not \"$bits\"" >&2; exit 2 ;;
esac
WINEPREFIX=${NIREVO_PREFIX_DIR:-$("$here/prefix.sh" working "$bits")}
export WINEPREFIX
export WINEDEBUG=${WINEDEBUG:-$wine_errors}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-$wine_dll_overrides}
NIREVO_WAITS=$("$here/waits.sh" --all) || exit 2
export NIREVO_WAITS
DISPLAY=:$("$here/display.sh" number) || exit 1
export DISPLAY
if [ -z "$bound" ]; then exec setarch -R "${NIREVO_WINE_LOADER:-$loader}" "$@"; fi
waits=$here/waits.sh
# shellcheck source=SCRIPTDIR/bounded.sh
source "$here/bounded.sh"
bounded "$bound" "$("$waits" --what "$bound")" setarch -R "${NIREVO_WINE_LOADER:-$loader}" "$@"
