#!/usr/bin/env bash
# Runs COMMAND with a virtual display and prefix BITS of the project's own
# ready for it, as the end-to-end lines have them, and ends both after it:
# for running things by hand, the demo and the benchmarks. COMMAND runs
# Windows programs with scripts/wine/run.sh BITS.
#   in-prefix.sh [--warm-up] BITS COMMAND [ARGUMENT...]
# --warm-up also starts the prefix's Wine server and the desktop and waits
# for a first player, as before the lines (this needs the end-to-end
# program's build); without it the prefix is only made or judged.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
warm_up=
if [ "${1:-}" = --warm-up ]; then warm_up=yes; shift; fi
bits=${1:?usage: in-prefix.sh [--warm-up] BITS COMMAND [ARGUMENT...]}
shift
# shellcheck disable=SC2317 # reached through the trap below
ended() { "$here/prefix.sh" cleanup "$bits"; "$here/display.sh" stop; }
trap ended EXIT
# What the display said is shown only when it failed. Not through a
# command substitution: the display lives as long as its caller.
said=$(mktemp)
"$here/display.sh" start >"$said" 2>&1 || { cat "$said"; rm -f "$said"; exit 1; }
rm -f "$said"
if [ -n "$warm_up" ]; then
  "$here/prefix.sh" setup "$bits"
else
  "$here/prefix.sh" prepare "$bits"
fi
"$@"
