# Sourced by the scripts that run Windows programs: the builds, the two Wine
# prefixes of the project's own, and the players installed in them as the
# real one would be.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/nirevo-cache.sh"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Where a failure must be explained: Wine's errors, not its fixme notes.
wine_errors=err+all,fixme-all
wine_logs=$root/build/wine-logs
wineserver=/usr/lib/wine/wineserver
i686_build=$root/build/mingw-i686              # the shipped DLL, saori-call, the player
i686_plain_build=$root/build/mingw-i686-plain
i686_tests_build=$root/build/mingw-i686-tests  # the 32-bit test programs
x86_64_build=$root/build/mingw-x86_64
x86_64_plain_build=$root/build/mingw-x86_64-plain

# How much longer than on an ordinary machine every wait for a program may
# last: the emulated machine runs each program several times slower, more
# so when the machine under it is busy. The end-to-end programs read it too.
wait_scale=1
[ -n "${NIREVO_EMULATED_MACHINE:-}" ] && wait_scale=3
export NIREVO_WAIT_SCALE=$wait_scale
# Seconds a started program may take to show its window, as
# kProgramStarts in tests/e2e/waits.h.
window_wait=120

# bounded SECONDS WHAT COMMAND...: runs COMMAND, giving up on it after SECONDS
# (times the scale above); then says which wait ran out, and after how long,
# and answers 124.
bounded() {
  local bound=$(($1 * wait_scale)) what=$2 started=$SECONDS status=0
  shift 2
  timeout --kill-after=30 "$bound" "$@" || status=$?
  if [ "$status" = 124 ] || [ "$status" = 137 ]; then
    echo "waited for $what: gave up after $((SECONDS - started)) s (bound $bound s)"
    return 124
  fi
  return "$status"
}

# Whether this machine's kernel executes 32-bit programs (some have IA-32
# emulation switched off, and then no 32-bit Windows program runs either).
runs_32bit() { "$root/scripts/runs-32bit.sh"; }

# Where the emulated machine runs the prefixes: working copies in its
# memory (see prepare_prefix). Over the shared folder that holds the kept
# ones, every look-up of a file that is not there, which Wine makes by the
# hundred at each program start, is a round trip to this machine that the
# guest's kernel does not remember, and the suites took half as long again.
working_prefixes=/tmp/nirevo-prefixes

# Selects a prefix: 32 (the shipped DLL's world) or 64. Sets $kept_prefix
# (where it is kept between runs: under $NIREVO_CACHE, named after its
# recipe, so that every clone on this machine with the same recipe shares
# it), WINEPREFIX (where Wine runs it: the kept one, or in the emulated
# machine its working copy), WINEARCH and $wine, which runs that prefix's
# Wine loader with a fixed address layout (see scripts/wine-fixed-layout.sh).
use_prefix() {
  wine=$root/scripts/wine-fixed-layout.sh
  case $1 in
    32) export WINEARCH=win32 NIREVO_WINE_LOADER=/usr/lib/wine/wine
        kept_prefix=${NIREVO_WINEPREFIX32:-$NIREVO_CACHE/wineprefix32-$(prefix_recipe)} ;;
    64) export WINEARCH=win64 NIREVO_WINE_LOADER=/usr/lib/wine/wine64
        kept_prefix=${NIREVO_WINEPREFIX:-$NIREVO_CACHE/wineprefix64-$(prefix_recipe)} ;;
  esac
  export WINEPREFIX=$kept_prefix
  [ -z "${NIREVO_EMULATED_MACHINE:-}" ] || WINEPREFIX=$working_prefixes/$(basename "$kept_prefix")
}

# Takes the selected kept prefix for this run alone until it ends, saying so
# when another run holds it and waiting for that one (at most an hour). In
# the emulated machine the run that started it holds them.
declare -A held_prefixes=()
lock_prefix() {
  local kept=${kept_prefix:-$WINEPREFIX} fd
  [ -z "${NIREVO_EMULATED_MACHINE:-}" ] && [ -z "${held_prefixes[$kept]:-}" ] || return 0
  mkdir -p "$(dirname "$kept")"
  exec {fd}>"$kept.lock"
  take_lock "$fd" 3600 "the prefix $kept" 2>&1 || return 1
  held_prefixes[$kept]=$fd
}

# without_locks COMMAND...: runs COMMAND without the prefixes' locks, so that
# a program that outlives this run (a Wine server) never holds them.
without_locks() (
  for fd in "${held_prefixes[@]}"; do eval "exec $fd>&-"; done
  exec "$@"
)

# What each prefix holds besides Wine's own, against fixed waits of Wine's
# that a busy machine or a display without a window manager meets: the
# services' wait for a started service to connect (ServicesPipeTimeout,
# 10 s) raised to ten minutes; and windows that no window manager manages,
# since Wine waits two seconds for one to confirm each hidden window
# ("wait_for_withdrawn_state ... wait timed out"), that is at every
# player's exit. Also the copy of the end-to-end program that the prefix
# reports as Windows 98.
prefix_settings() {
  printf '%s\r\n' 'REGEDIT4' '' \
    '[HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control]' '"ServicesPipeTimeout"=dword:000927c0' '' \
    '[HKEY_CURRENT_USER\Software\Wine\X11 Driver]' '"Managed"="N"' '' \
    '[HKEY_CURRENT_USER\Software\Wine\AppDefaults\nirevo_e2e_win98.exe]' '"Version"="win98"' ''
}

# Makes the selected prefix anew and judges it by what it holds. Wine's
# loader waits a fixed five minutes for a new prefix's boot, then gives up
# on it (wineboot fails, "boot event wait timed out") while the boot goes
# on: wineboot's status judges nothing. The boot has ended when the prefix's
# Wine server has, and only then is the prefix judged or made once more.
# Wine's error channel is on and all it printed is kept in build/wine-logs;
# its end is shown when the prefix is not whole.
make_prefix() {
  local log status=0 settings
  mkdir -p "$wine_logs"
  log=$wine_logs/make-$(basename "$WINEPREFIX").log
  settings=$WINEPREFIX/nirevo-settings.reg
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  {
    WINEDEBUG=$wine_errors bounded 900 "wineboot to make the prefix $WINEPREFIX" \
      "$wine" wineboot --init || echo "wineboot: status $? (judged by the prefix it left)"
    bounded 1800 "the boot of $WINEPREFIX to end (its Wine server to exit)" "$wineserver" -w ||
      status=$?
    if [ "$status" = 0 ]; then
      prefix_settings >"$settings"
      WINEDEBUG=$wine_errors bounded 300 "reg to import the prefix's settings" \
        "$wine" reg import "$(windows_path "$settings")" || status=$?
      bounded 300 "the Wine server of $WINEPREFIX to end" "$wineserver" -w || status=$?
    fi
  } >"$log" 2>&1
  rm -f "$settings"
  if [ "$status" = 124 ]; then
    echo "making $WINEPREFIX: a wait ran out, the boot may still run; what Wine printed, the end ($log):"
    tail -n 20 "$log"
    return 124
  fi
  local missing
  missing=$(prefix_lacks)
  if [ -n "$missing" ]; then
    echo "making $WINEPREFIX: the prefix lacks $missing; what Wine printed, the end ($log):"
    tail -n 20 "$log"
    return 1
  fi
  system_files "$WINEPREFIX" >"$WINEPREFIX/.nirevo-system" ||
    { echo "making $WINEPREFIX: its system's files could not be listed"; return 1; }
}

# What the prefix at PREFIX (the selected one by default) lacks of a whole
# one, or nothing: its system (kernel32.dll, and the 32-bit half of a 64-bit
# prefix where 32-bit code runs), every program and library of its system as
# they were when it was made (.nirevo-system, written then: names and
# sizes), its registry, and the settings written after the boot.
prefix_lacks() {
  local prefix=${1:-$WINEPREFIX} lacks=() changed
  local windows=$prefix/drive_c/windows
  [ -f "$windows/system32/kernel32.dll" ] || lacks+=("system32\\kernel32.dll")
  if [ "$WINEARCH" = win64 ] && runs_32bit; then
    [ -f "$windows/syswow64/kernel32.dll" ] || lacks+=("syswow64\\kernel32.dll")
  fi
  if [ -f "$prefix/.nirevo-system" ]; then
    changed=$(system_files "$prefix" | LC_ALL=C comm -13 - "$prefix/.nirevo-system" | cut -d' ' -f1 | head -n 3)
    [ -z "$changed" ] || lacks+=("its system's files as made (changed or missing: ${changed//$'\n'/, })")
  fi
  grep -qs '^"ServicesPipeTimeout"=dword:000927c0' "$prefix/system.reg" ||
    lacks+=("a whole system.reg")
  grep -qs '^"Version"="win98"' "$prefix/user.reg" && grep -qs '^"Managed"="N"' "$prefix/user.reg" ||
    lacks+=("a whole user.reg")
  echo "${lacks[*]}"
}

# The programs and libraries of the system of the prefix at PREFIX, a line
# each: the path under drive_c/windows and the size, sorted.
system_files() {
  local dir
  for dir in system32 syswow64; do
    [ ! -d "$1/drive_c/windows/$dir" ] ||
      (cd "$1/drive_c/windows" && find -L "$dir" -maxdepth 1 -type f \( -iname '*.dll' -o -iname '*.exe' \) \
         -printf '%p %s\n')
  done | LC_ALL=C sort
}

# What a kept prefix was made by: this Wine (its version, as the 64-bit
# loader says it, which runs here and in the emulated machine alike) and the
# recipe above. A prefix made by another is made anew.
prefix_recipe() {
  { /usr/lib/wine/wine64 --version; declare -f make_prefix prefix_settings prefix_lacks system_files
    echo "$WINEARCH"; } 2>&1 |
    sha256sum | cut -c1-16
}

# Installs the players in the selected prefix: in the 32-bit prefix the
# 32-bit player at C:\Program Files\Winamp\winamp.exe; in the 64-bit one the
# 64-bit player there, and the 32-bit one where a 32-bit program is
# installed, C:\Program Files (x86)\Winamp\winamp.exe.
install_players() {
  local programs=$WINEPREFIX/drive_c/Program\ Files
  mkdir -p "$programs/Winamp"
  if [ "$WINEARCH" = win32 ]; then
    cp --remove-destination "$i686_build/winamp.exe" "$programs/Winamp/winamp.exe"
  else
    cp --remove-destination "$x86_64_build/winamp.exe" "$programs/Winamp/winamp.exe"
    if [ -f "$i686_build/winamp.exe" ]; then
      mkdir -p "$programs (x86)/Winamp"
      cp --remove-destination "$i686_build/winamp.exe" "$programs (x86)/Winamp/winamp.exe"
    fi
  fi
}

# Makes the selected prefix where it is missing, was made by another Wine
# or recipe, or is not whole (judged each time, as a new one is), and
# installs the players. Where Wine runs a working copy, the prefix is made
# there and then kept, or the kept one copied there. Prints one line saying
# which, and why a kept prefix was made anew.
prepare_prefix() {
  local recipe made=kept started=$SECONDS status=0 kept=${kept_prefix:-$WINEPREFIX} why=
  lock_prefix || return 1
  recipe=$(prefix_recipe)
  if [ ! -e "$kept/.nirevo-recipe" ]; then
    [ ! -e "$kept" ] || why="it was never marked whole"
  elif [ "$(cat "$kept/.nirevo-recipe")" != "$recipe" ]; then
    why="it was made by another Wine or recipe"
  # A 64-bit prefix made where no 32-bit code runs has no 32-bit system
  # (syswow64), and an update does not add one: where 32-bit code runs, as
  # in the emulated machine, such a prefix is made anew for the 32-bit player.
  elif [ "$WINEARCH" = win64 ] && [ ! -f "$kept/drive_c/windows/syswow64/kernel32.dll" ] && runs_32bit; then
    why="it has no 32-bit half (syswow64) for the 32-bit player"
  else
    why=$(prefix_lacks "$kept")
    [ -z "$why" ] || why="it lacks $why"
  fi
  if [ ! -e "$kept/.nirevo-recipe" ] || [ -n "$why" ]; then
    [ -z "$why" ] || echo "note: the kept prefix $kept is made anew: $why"
    make_prefix || status=$?
    # A prefix judged not whole once its boot ended is made once more; one
    # whose boot outlived its bound is left to it.
    if [ "$status" = 1 ]; then
      echo "note: making $WINEPREFIX once more"
      status=0
      make_prefix || status=$?
    fi
    [ "$status" = 0 ] || return 1
    [ "$kept" = "$WINEPREFIX" ] || keep_prefix "$WINEPREFIX" "$kept" "$recipe"
    echo "$recipe" >"$WINEPREFIX/.nirevo-recipe"
    made="made in $((SECONDS - started)) s"
    forget_other_recipes "$kept"
  elif [ "$kept" != "$WINEPREFIX" ]; then
    copy_prefix "$kept" "$WINEPREFIX" || { echo "$kept could not be copied to $WINEPREFIX"; return 1; }
    made="kept, copied to $WINEPREFIX in $((SECONDS - started)) s"
  fi
  install_players
  echo "prefix $kept: $made"
}

# forget_other_recipes KEPT: removes the prefixes of the same kind kept for
# other recipes that no run uses now, so that the cache holds one of each.
forget_other_recipes() {
  local other fd
  [[ $1 == "$NIREVO_CACHE"/wineprefix32-* || $1 == "$NIREVO_CACHE"/wineprefix64-* ]] || return 0
  for other in "${1%-*}"-*; do
    [ -d "$other" ] && [ "$other" != "$1" ] && [[ $other != *.lock ]] || continue
    exec {fd}>"$other.lock"
    flock -n "$fd" && rm -rf "$other" "$other.lock"
    eval "exec $fd>&-"
  done
}

# keep_prefix WORKING KEPT RECIPE: copies the prefix made at WORKING to KEPT
# and marks it with RECIPE, only once the copy is whole: a copy cut short or
# failed is unmarked, and made anew next time.
keep_prefix() {
  rm -rf "$2"
  if cp -a "$1" "$2"; then
    echo "$3" >"$2/.nirevo-recipe"
  else
    echo "note: $1 could not be kept in $2, and is made anew next time"
    rm -rf "$2"
  fi
}

# copy_prefix KEPT WORKING: makes WORKING a copy of the prefix KEPT in which
# Wine can write whatever it writes, quickly: the system's large files
# (above 64 KiB under drive_c\windows, which Wine only reads) are links to
# the kept ones, through the read-only view of the build tree where the
# emulated machine has one, and all else is copied.
copy_prefix() {
  local kept=$1 working=$2 target=$1
  if [ -n "${NIREVO_BUILD_READ_ONLY:-}" ] && [[ $kept == "$root/build/"* ]]; then
    target=$NIREVO_BUILD_READ_ONLY/${kept#"$root/build/"}
  elif [ -n "${NIREVO_CACHE_READ_ONLY:-}" ] && [[ $kept == "$NIREVO_CACHE/"* ]]; then
    target=$NIREVO_CACHE_READ_ONLY/${kept#"$NIREVO_CACHE/"}
  fi
  rm -rf "$working" && mkdir -p "$working" && cp -as "$target/." "$working/" &&
  # Over the links, as real files: all but the system's large files.
  (cd "$kept" && find . ! -type d \( ! -type f -o ! -path './drive_c/windows/*' -o -size -65k \) -print0 |
     tar --null --no-recursion -T - -cf -) | tar -C "$working" -xf -
}

# ready_prefix PROGRAM [ARGUMENT...]: starts the selected prefix's Wine
# server to stay until stop_wine, so that the suites sharing the prefix share
# it and the services Wine starts with it, and shows that the desktop comes
# up and a player shows its window there before any suite runs (PROGRAM is
# the end-to-end program, which has --warm-up for this; the arguments name
# the player). The warm-up starts the desktop's process itself, so that no
# window meets Wine's fixed ten-second wait for it, and then stays
# (--hold-desktop) until the server is ended: Wine closes a desktop, and
# ends its process, once no program uses it. A warm-up that fails is tried
# again in a new server (a new desktop), up to three times, each try said
# on a line. What the last try printed, Wine's errors included, is kept in
# build/wine-logs.
ready_prefix() {
  local output attempt holder
  mkdir -p "$wine_logs"
  output=$wine_logs/warm-up-$(basename "$WINEPREFIX").log
  for attempt in 1 2 3; do
    "$wineserver" -k 2>/dev/null || true
    bounded 60 "the Wine server of $WINEPREFIX to end" "$wineserver" -w || true
    without_locks "$wineserver" -p </dev/null >/dev/null 2>&1  # holds no caller's pipe open
    # Into a file, not a pipe: the holder and the services stay.
    WINEDEBUG=$wine_errors without_locks "$wine" "$@" --warm-up --hold-desktop </dev/null >"$output" 2>&1 &
    holder=$!
    if bounded 600 "the first player in $WINEPREFIX to show its window" \
         bash -c "$(declare -f warm_up_came await_warm_up); await_warm_up \"\$@\"" _ "$output" "$holder"; then
      grep -a '^warm-up:' "$output" | tr -d '\r'
      return 0
    fi
    kill "$holder" 2>/dev/null || true
    cat "$output"
    display_lost && { echo "the display went away: $WINEPREFIX is left as it is"; return 2; }
    [ "$attempt" = 3 ] && break
    echo "note: the warm-up in $WINEPREFIX failed at try $attempt; trying once more in a new Wine server"
  done
  "$wineserver" -k 2>/dev/null || true
  rm -f "${kept_prefix:-$WINEPREFIX}/.nirevo-recipe"  # the prefix is not to be kept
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

# Whether the virtual display this run uses has gone (its server ended, as
# an interrupt ends it): then nothing that fails is the prefix's fault.
display_lost() {
  local number=${DISPLAY#*:} pid
  number=${number%%.*}
  [ -n "${DISPLAY:-}" ] || return 1
  pid=$(tr -d ' ' <"/tmp/.X$number-lock" 2>/dev/null) || return 0
  ! kill -0 "$pid" 2>/dev/null
}

# Ends every Wine process of both prefixes, so none outlives its display.
stop_wine() {
  local prefix bits
  for prefix in $(for bits in 32 64; do (use_prefix "$bits"; echo "$kept_prefix"); done) \
                "$working_prefixes"/*; do
    [ -d "$prefix" ] && WINEPREFIX=$prefix "$wineserver" -k 2>/dev/null || true
  done
}

# Runs the rest of the calling script on a virtual display of its own, unless
# it has one; Wine is stopped before the display goes away.
on_virtual_display() {
  if [ -z "${NIREVO_DISPLAY_OWNED:-}" ]; then
    NIREVO_DISPLAY_OWNED=1 exec xvfb-run -a "$@"
  fi
  trap stop_wine EXIT
}

# The Windows form of a path on this machine (drive Z: is the root).
windows_path() { local path=$1; printf 'Z:%s' "${path//\//\\}"; }
