#!/usr/bin/env bash
# The main job: the shipped 32-bit nirevo.dll driven by the 32-bit saori-call
# against the 32-bit stand-in player, under Wine on a virtual display, as a
# ghost's SHIORI would drive it; each request and response is printed. Where
# this machine's kernel runs no 32-bit programs, it all runs in the emulated
# machine (scripts/with-32bit.sh: a few minutes instead of seconds).
#   demo.sh
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=SCRIPTDIR/parts.sh
source scripts/parts.sh
scripts/install-deps.sh

echo "demo: the shipped 32-bit nirevo.dll, 32-bit saori-call and player, in a 32-bit Wine prefix"
# The end-to-end program too: its warm-up readies the prefix's desktop as
# for the lines, so that the player's window comes on a busy machine too.
quietly build/demo-build.log "the demo's build" bash -c \
  'cmake --preset mingw-i686 && cmake --build --preset mingw-i686 --target nirevo saori-call standin_player &&
   cmake --preset mingw-i686-tests && cmake --build --preset mingw-i686-tests --target nirevo_e2e'
exec scripts/with-32bit.sh scripts/wine/in-prefix.sh --warm-up 32 \
  scripts/wine/with-player.sh --control scripts/wine/demo-playlist.txt 32 \
  scripts/wine/demo-calls.sh 32 build/mingw-i686
