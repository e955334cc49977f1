#!/usr/bin/env bash
# What the demo shows, with the stand-in player up (scripts/wine/with-player.sh
# in scripts/wine/in-prefix.sh): each request a ghost would send, with the
# module's answer.
#   demo-calls.sh BITS BUILD   (BUILD: the folder of nirevo.dll and saori-call.exe)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bits=$1 dll=$2/nirevo.dll saori_call=$2/saori-call.exe
# call [OPTION...] ARGUMENT...: saori-call's options, then the request's arguments.
call() {
  local options=()
  while [[ ${1:-} == --* ]]; do options+=("$1") && shift; done
  "$here/run.sh" "$bits" "$saori_call" --echo "${options[@]}" "$dll" "$@" | tr -d '\r'
  echo
}

echo "== Is the player running?";          call iswinamprun
echo "== The playlist";                    call getplaylist
echo "== Set the volume to 40 %";          call setvolume 40
echo "== ... and read it back";            call getvolume
echo "== Play track 2";                    call playtrack 2
echo "== ... and read its title";          call gettitle
echo "== ... in UTF-8, in Value0 alone (for Satori's （S0）)"; call --utf8 gettitlevalue
echo "== Write the licence file";          call license
head -n 2 "$(dirname "$dll")/nirevo_license.txt" | tr -d '\r'
