#!/usr/bin/env bash
# The main job: the shipped 32-bit nirevo.dll driven by the 32-bit saori-call
# against the 32-bit stand-in player, under Wine on a virtual display, as a
# ghost's host would drive it; each request and response is printed. On a
# machine whose kernel runs no 32-bit programs, the 64-bit builds stand in,
# unless --emulated asks for the shipped DLL in the emulated machine
# (scripts/emulated-machine/run.sh: a few minutes instead of seconds).
#   demo.sh [--emulated]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

if scripts/runs-32bit.sh; then
  bits=32 preset=mingw-i686
  echo "demo: the shipped 32-bit nirevo.dll, 32-bit saori-call and player, in a 32-bit Wine prefix"
elif [ "${1:-}" = --emulated ]; then
  bits=32 preset=mingw-i686
  echo "demo: this machine's kernel runs no 32-bit programs; the shipped DLL runs in the emulated machine"
else
  bits=64 preset=mingw-x86_64
  echo "demo: this machine's kernel runs no 32-bit programs, so the 64-bit DLL, saori-call and player stand in"
fi
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target nirevo saori-call standin_player >/dev/null
calls=(scripts/wine/in-prefix.sh "$bits" scripts/wine/with-player.sh "$bits"
       scripts/wine/demo-calls.sh "$bits" "build/$preset")
if [ "$bits" = 32 ] && ! scripts/runs-32bit.sh; then
  # The kept 32-bit prefix is this run's for as long as the machine runs.
  exec scripts/wine/prefix.sh locked 32 -- scripts/emulated-machine/run.sh --timeout 3600 "${calls[@]}"
fi
exec "${calls[@]}"
