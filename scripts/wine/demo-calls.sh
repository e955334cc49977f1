#!/usr/bin/env bash
# What the demo shows, with the stand-in player up (scripts/wine/with-player.sh
# in scripts/wine/in-prefix.sh) and its playlist from demo-playlist.txt: each
# request a ghost would send, with the module's answer, shown in this
# terminal's UTF-8 whichever character set the answer is in.
#   demo-calls.sh BITS BUILD   (BUILD: the folder of nirevo.dll and saori-call.exe)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bits=$1 dll=$2/nirevo.dll saori_call=$2/saori-call.exe
# call [OPTION...] ARGUMENT...: saori-call's options, then the request's
# arguments. Without --utf8 the answer is in Shift_JIS (Windows' code page
# 932), as Satori and Kawari ask for it.
call() {
  local options=() charset=CP932
  while [[ ${1:-} == --* ]]; do
    [ "$1" != --utf8 ] || charset=UTF-8
    options+=("$1") && shift
  done
  "$here/run.sh" "$bits" "$saori_call" --echo "${options[@]}" "$dll" "$@" | tr -d '\r' |
    iconv -f "$charset" -t UTF-8
  echo
}

echo "== Is the player running?";          call iswinamprun
echo "== The playlist in Shift_JIS: a character Shift_JIS lacks comes as Windows writes it (é as e, ? for the rest)"
call getplaylist
echo "== ... and in UTF-8 (--utf8): every title exact"; call --utf8 getplaylist
echo "== Set the volume to 40 %";          call setvolume 40
echo "== ... and read it back";            call getvolume
echo "== Play track 2";                    call playtrack 2
echo "== ... and read its title";          call gettitle
echo "== A title for the ghost to speak: Value0 with \\ and % escaped as SakuraScript, Value1 as it is"
call gettitlevalue 4
call --utf8 gettitlevalue 4
echo "== Write the licence file";          call license
head -n 2 "$(dirname "$dll")/nirevo_license.txt" | tr -d '\r'
