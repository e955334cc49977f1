#!/usr/bin/env bash
# Starts the stand-in player in prefix BITS, as a user would, waits until
# the module finds it (saori-call's iswinamprun answers 1, within the bound
# kProgramStarts), then runs COMMAND; run inside in-prefix.sh. --control
# gives the player a control script to run first (its playlist, say).
#   with-player.sh [--control FILE] BITS COMMAND [ARGUMENT...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/layout.sh
source "$here/layout.sh"
options=()
if [ "${1:-}" = --control ]; then
  options=(--control "$(windows_path "$(realpath "$2")")")
  shift 2
fi
bits=${1:?usage: with-player.sh [--control FILE] BITS COMMAND [ARGUMENT...]}
shift
case $bits in
  32) build=$here/../../build/mingw-i686 ;;
  *) build=$here/../../build/mingw-x86_64 ;;
esac
"$here/run.sh" "$bits" "$player" "${options[@]}" &
started=$SECONDS
bound=$("$here/waits.sh" kProgramStarts)
# Each probe within the bound of a tool's run, so that a tool that hangs
# cannot hold the wait past its own bound.
until "$here/run.sh" --bound kToolRuns "$bits" "$build/saori-call.exe" "$build/nirevo.dll" iswinamprun |
      grep -q 'Result: 1'; do
  if [ $((SECONDS - started)) -ge "$bound" ]; then
    echo "waited for the stand-in player's window: gave up after $((SECONDS - started)) s (bound $bound s)" >&2
    exit 1
  fi
  sleep 0.1
done
"$@"
