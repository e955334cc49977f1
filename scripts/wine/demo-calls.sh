#!/usr/bin/env bash
# What the demo shows, in a ready prefix (scripts/wine/in-prefix.sh): the
# stand-in player started as a user would, then each request a ghost would
# send, with the module's answer.
#   demo-calls.sh BITS BUILD   (BUILD: the folder of nirevo.dll and saori-call.exe)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bits=$1 dll=$2/nirevo.dll saori_call=$2/saori-call.exe
call() { "$here/run.sh" "$bits" "$saori_call" --echo "$dll" "$@" | tr -d '\r'; echo; }

"$here/run.sh" "$bits" 'C:\Program Files\Winamp\winamp.exe' &
started=$SECONDS
bound=$("$here/waits.sh" kProgramStarts)
until "$here/run.sh" "$bits" "$saori_call" "$dll" iswinamprun | grep -q 'Result: 1'; do
  if [ $((SECONDS - started)) -ge "$bound" ]; then
    echo "demo: waited for the stand-in player's window: gave up after $((SECONDS - started)) s (bound $bound s)" >&2
    exit 1
  fi
  sleep 0.1
done

echo "== Is the player running?";          call iswinamprun
echo "== The playlist";                    call getplaylist
echo "== Set the volume to 40 %";          call setvolume 40
echo "== ... and read it back";            call getvolume
echo "== Play track 2";                    call playtrack 2
echo "== ... and read its title";          call gettitle
echo "== Write the licence file";          call license
head -n 2 "$(dirname "$dll")/nirevo_license.txt" | tr -d '\r'
