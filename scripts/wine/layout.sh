#!/usr/bin/env bash
# shellcheck disable=SC2034 # the values are for the scripts that source this
# What the end-to-end harness lays out under Wine, said once: where the
# players are installed in a prefix, which program the lines run for each
# bitness, the copy that a prefix reports as Windows 98, Wine's settings
# for every program it runs, where the set-ups' logs go, the build that
# ships, and the Windows form of a path. Sourced by the
# scripts; run, it prints one value, for the CTest list of the lines.
#   layout.sh NAME     for example: layout.sh player_x86, layout.sh e2e_program_32
# The end-to-end program's default player (tests/e2e/player_process.h)
# names the same path as `player`; tests/harness/declarations.bats holds
# them equal.

layout_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# The stand-in player, as installed in every prefix, and the 32-bit one
# beside the 64-bit builds in the 64-bit prefix.
player='C:\Program Files\Winamp\winamp.exe'
player_x86='C:\Program Files (x86)\Winamp\winamp.exe'
# The copy of the end-to-end program that a prefix reports as Windows 98
# (HKCU\Software\Wine\AppDefaults\<name>\Version); the Windows builds make
# it beside the program.
win98_copy=nirevo_e2e_win98.exe
# Wine's channels where a failure must be explained: its errors, not its
# fixme notes; and what no run needs started (.NET, Gecko, the menu
# builder, which makes the first window of a new server slow).
wine_errors=err+all,fixme-all
wine_dll_overrides='mscoree,mshtml=;winemenubuilder.exe=d'

# Where the prefixes' set-ups leave their logs (NIREVO_WINE_LOGS chooses
# another), for the test command to show what each said.
wine_logs=${NIREVO_WINE_LOGS:-$layout_root/build/wine-logs}

# The build that ships (the release zip holds its nirevo.dll, saori-call.exe
# and nirevo-check.exe byte for byte), and its twin with the plain export
# names.
shipped=$layout_root/build/mingw-i686
shipped_plain=$layout_root/build/mingw-i686-plain

# e2e_program BITS [BUILDS]: the end-to-end program of BITS in the builds.
e2e_program() {
  case $1 in
    32) echo "${2:-$layout_root/build}/mingw-i686-tests/nirevo_e2e.exe" ;;
    64) echo "${2:-$layout_root/build}/mingw-x86_64/nirevo_e2e.exe" ;;
  esac
}

# windows_path PATH: the Windows form of a path on this machine (drive Z:
# is the root).
windows_path() { local path=$1; printf 'Z:%s' "${path//\//\\}"; }


if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  case ${1:-} in
    player|player_x86|win98_copy|wine_errors|wine_dll_overrides|wine_logs|shipped|shipped_plain)
      printf '%s\n' "${!1}" ;;
    e2e_program_32|e2e_program_64) e2e_program "${1#e2e_program_}" ;;
    *) echo "usage: layout.sh player|player_x86|win98_copy|wine_errors|wine_dll_overrides|wine_logs|" \
            "shipped|shipped_plain|e2e_program_32|e2e_program_64" >&2
       exit 2 ;;
  esac
fi
