# shellcheck shell=bash
# shellcheck disable=SC2154 # prefix.sh sets what these use, and sources layout.sh
# Sourced by prefix.sh: readying a prefix for the lines: its players
# installed, its Wine server started, the desktop up and a first player
# shown there (the warm-up).

# builds_lack BITS [warm-up]: the files of the builds that prefix BITS
# needs, its players and for a warm-up the end-to-end program, that are
# missing, one per line, or nothing.
builds_lack() {
  local builds=${NIREVO_BUILDS:-$root/build} file
  local needed=("$builds/mingw-i686/winamp.exe")
  [ "$1" = 32 ] || needed+=("$builds/mingw-x86_64/winamp.exe")
  [ -z "${2:-}" ] || needed+=("$(e2e_program "$1" "$builds")")
  for file in "${needed[@]}"; do
    [ -f "$file" ] || echo "$file"
  done
}

# install_player FILE DIR WINDOWS_PATH: installs FILE in the prefix at DIR
# as the program at WINDOWS_PATH (on drive C:).
install_player() {
  local unix=$2/drive_c/${3#C:\\}
  unix=${unix//\\//}
  mkdir -p "$(dirname "$unix")" &&
    bounded kCacheCopy "the copy of $1 into the prefix" cp --remove-destination "$1" "$unix"
}

# install_players BITS DIR: in the 32-bit prefix the 32-bit player at
# $player; in the 64-bit one the 64-bit player there, and the 32-bit one
# where a 32-bit program is installed, $player_x86 (see layout.sh).
install_players() {
  local builds=${NIREVO_BUILDS:-$root/build}
  if [ "$1" = 32 ]; then
    install_player "$builds/mingw-i686/winamp.exe" "$2" "$player"
  else
    install_player "$builds/mingw-x86_64/winamp.exe" "$2" "$player" &&
      install_player "$builds/mingw-i686/winamp.exe" "$2" "$player_x86"
  fi
}

# ready BITS: starts the prefix's Wine server to stay until `cleanup`, so
# that the lines sharing the prefix share it and the services Wine starts
# with it, and shows that the desktop comes up and a player shows its
# window there before any line runs (the end-to-end program's --warm-up;
# for the 64-bit prefix, the 32-bit player, whose start is the slower). The
# warm-up starts the desktop's process itself, so that no window meets
# Wine's fixed ten-second wait for it, and then stays (--hold-desktop)
# until the server is ended: Wine closes a desktop, and ends its process,
# once no program uses it. A warm-up that fails is tried again in a new
# Wine server (a new desktop), up to $warm_up_tries times, each try said on a line.
# What the last try printed, Wine's errors included, is kept in
# build/wine-logs. Answers 2 where the display went away (nothing then is
# the prefix's fault), 1 where the prefix is not to be kept.
# The warm-up's tries (scripts/wine/timeouts.sh reads this line).
warm_up_tries=3

# end_server PREFIX: ends PREFIX's Wine server, if one runs, and waits for
# its end; each within its bound.
end_server() {
  WINEPREFIX=$1 bounded kServerEnds "the Wine server of $1 to be told to end" "$wineserver" -k 2>/dev/null || true
  WINEPREFIX=$1 bounded kServerEnds "the Wine server of $1 to end" "$wineserver" -w || true
}

ready() {
  local bits=$1 prefix output attempt holder program player=() display
  prefix=$(working "$bits")
  program=$(e2e_program "$bits" "${NIREVO_BUILDS:-$root/build}")
  [ "$bits" = 32 ] || player=("--player=$player_x86")
  # The display as this run started it: gone later, though its state was
  # cleared meanwhile, it is lost.
  display=$(cat "$(nirevo_display_note)" 2>/dev/null || true)
  mkdir -p "$wine_logs"
  output=$wine_logs/warm-up-$(basename "$prefix").log
  for ((attempt = 1; attempt <= warm_up_tries; attempt++)); do
    end_server "$prefix"
    # holds no caller's pipe open
    WINEPREFIX=$prefix bounded kServerEnds "a Wine server for $prefix to start" "$wineserver" -p \
      </dev/null >/dev/null 2>&1
    # Into a file, not a pipe: the holder and the services stay.
    WINEDEBUG=$wine_errors NIREVO_PREFIX_DIR=$prefix "$run" "$bits" "$program" "${player[@]}" --warm-up --hold-desktop \
      </dev/null >"$output" 2>&1 &
    holder=$!
    if bounded kFirstPlayer "the first player in $prefix to show its window" \
         bash -c "$(declare -f warm_up_came await_warm_up); await_warm_up \"\$@\"" _ "$output" "$holder"; then
      grep -a '^warm-up:' "$output" | tr -d '\r'
      return 0
    fi
    kill "$holder" 2>/dev/null || true
    cat "$output"
    display_lost "$display" && { echo "the display went away: $prefix is left as it is"; return 2; }
    ((attempt < warm_up_tries)) || break
    echo "note: the warm-up in $prefix failed at try $attempt; trying once more in a new Wine server"
  done
  end_server "$prefix"
  rm -f "$(where "$bits")/.nirevo-recipe"  # the prefix is not to be kept
  return 1
}

# await_warm_up OUTPUT PID: waits until the warm-up PID wrote to OUTPUT that
# the player's window came; fails once PID has ended without saying so. It
# looks once more after PID ended, since PID may have said so as it ended,
# between two looks.
warm_up_came() { grep -aq "^warm-up: the player.s window came" "$1"; }
await_warm_up() {
  while kill -0 "$2" 2>/dev/null; do
    warm_up_came "$1" && return 0
    sleep 0.2
  done
  warm_up_came "$1"
}

# display_lost NOTE: whether the virtual display this run started, the Xvfb
# that NOTE names (display.sh notes it as "PID START"), has gone (an
# interrupt or its fixture's end ends it): then nothing that fails is the
# prefix's fault. With no NOTE (no display of the run's own, as in the
# harness's own checks), it is not known lost.
display_lost() {
  [ -n "$1" ] && ! still_runs "$1"
}
