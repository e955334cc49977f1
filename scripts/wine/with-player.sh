#!/usr/bin/env bash
# Starts the stand-in player in prefix BITS, as a user would, waits until
# the module finds it (saori-call's iswinamprun answers 1, within the bound
# kProgramStarts), then runs COMMAND; run inside in-prefix.sh.
#   with-player.sh BITS COMMAND [ARGUMENT...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/layout.sh
source "$here/layout.sh"
bits=${1:?usage: with-player.sh BITS COMMAND [ARGUMENT...]}
shift
case $bits in
  32) build=$here/../../build/mingw-i686 ;;
  *) build=$here/../../build/mingw-x86_64 ;;
esac
"$here/run.sh" "$bits" "$player" &
started=$SECONDS
bound=$("$here/waits.sh" kProgramStarts)
until "$here/run.sh" "$bits" "$build/saori-call.exe" "$build/nirevo.dll" iswinamprun | grep -q 'Result: 1'; do
  if [ $((SECONDS - started)) -ge "$bound" ]; then
    echo "waited for the stand-in player's window: gave up after $((SECONDS - started)) s (bound $bound s)" >&2
    exit 1
  fi
  sleep 0.1
done
"$@"
