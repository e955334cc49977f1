# shellcheck shell=bash
# shellcheck disable=SC2154 # prefix.sh sets what these use, and sources layout.sh
# Sourced by prefix.sh: naming the kept prefixes, making one, judging it
# whole each time it is used, keeping it, and forgetting those of older
# recipes.

# Where the emulated machine runs the prefixes: working copies in its
# memory (see prepare). Over the shared folder that holds the kept ones,
# every look-up of a file that is not there, which Wine makes by the hundred
# at each program start, is a round trip to this machine that the guest's
# kernel does not remember, and the suites took half as long again.
working_prefixes=/tmp/nirevo-prefixes

# check_bits BITS: fails, saying so, unless BITS is 32 or 64.
check_bits() {
  case $1 in
    32|64) ;;
    *) echo "prefix.sh: BITS is 32 or 64, not \"$1\"" >&2; return 2 ;;
  esac
}

# What a kept prefix was made by: this Wine (its version, as the 64-bit
# loader says it), the recipe below, its bitness and the name of the copy
# its settings report as Windows 98 (layout.sh). A prefix made by another
# is made anew.
recipe() {
  { /usr/lib/wine/wine64 --version; declare -f make_prefix prefix_settings prefix_lacks system_files
    echo "$1 $win98_copy"; } 2>&1 |
    sha256sum | cut -c1-16
}

# where BITS: where the prefix BITS is kept (NIREVO_WINEPREFIX32 or
# NIREVO_WINEPREFIX64 choose another).
where() {
  check_bits "$1" || return
  local chosen=NIREVO_WINEPREFIX$1
  echo "${!chosen:-$NIREVO_CACHE/prefix$1-$(recipe "$1")}"
}

# working BITS: where Wine runs prefix BITS: the kept one, or in the
# emulated machine its working copy.
working() {
  local kept
  kept=$(where "$1") || return
  if "$root/scripts/in-emulated-machine.sh"; then
    echo "$working_prefixes/$(basename "$kept")"
  else
    echo "$kept"
  fi
}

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
    "[HKEY_CURRENT_USER\\Software\\Wine\\AppDefaults\\$win98_copy]" '"Version"="win98"' ''
}

# make_prefix BITS DIR: makes the prefix anew at DIR and judges it by what
# it holds. Wine's loader waits a fixed five minutes for a new prefix's
# boot, then gives up on it (wineboot fails, "boot event wait timed out")
# while the boot goes on: wineboot's status judges nothing. The boot has
# ended when the prefix's Wine server has, and only then is the prefix
# judged or made once more. Wine's error channel is on and all it printed
# is kept in build/wine-logs; its end is shown when the prefix is not whole.
make_prefix() {
  local bits=$1 dir=$2 log status=0 settings
  mkdir -p "$wine_logs"
  log=$wine_logs/make-$(basename "$dir").log
  settings=$dir/nirevo-settings.reg
  remove "what was at $dir" "$dir" || return
  mkdir -p "$dir"
  {
    WINEDEBUG=$wine_errors bounded kMakePrefix "wineboot to make the prefix $dir" \
      env NIREVO_PREFIX_DIR="$dir" "$run" "$bits" wineboot --init || echo "wineboot: status $? (judged by the prefix it left)"
    WINEPREFIX=$dir bounded kBootEnds "the boot of $dir to end (its Wine server to exit)" \
      "$wineserver" -w || status=$?
    if [ "$status" = 0 ]; then
      prefix_settings >"$settings"
      WINEDEBUG=$wine_errors bounded kPrefixSettings "reg to import the prefix's settings" \
        env NIREVO_PREFIX_DIR="$dir" "$run" "$bits" reg import "$(windows_path "$settings")" || status=$?
      WINEPREFIX=$dir bounded kServerEnds "the Wine server of $dir to end" "$wineserver" -w ||
        status=$?
    fi
  } >"$log" 2>&1
  rm -f "$settings"
  if [ "$status" = 124 ]; then
    echo "making $dir: a wait ran out, the boot may still run; what Wine printed, the end ($log):"
    tail -n 20 "$log"
    return 124
  fi
  local missing
  missing=$(prefix_lacks "$dir" "$bits")
  if [ -n "$missing" ]; then
    echo "making $dir: the prefix lacks $missing; what Wine printed, the end ($log):"
    tail -n 20 "$log"
    return 1
  fi
  system_files "$dir" >"$dir/.nirevo-system" ||
    { echo "making $dir: its system's files could not be listed"; return 1; }
}

# judge KEPT BITS RECIPE: why the kept prefix BITS at KEPT, of RECIPE, is to
# be made anew, "absent" where there is none, or nothing where it is whole.
judge() {
  local lacks
  if [ ! -e "$1/.nirevo-recipe" ]; then
    if [ -e "$1" ]; then echo "it was never marked whole"; else echo absent; fi
  elif [ "$(cat "$1/.nirevo-recipe")" != "$3" ]; then
    echo "it was made by another Wine or recipe"
  else
    lacks=$(prefix_lacks "$1" "$2")
    [ -z "$lacks" ] || echo "it lacks $lacks"
  fi
}

# prefix_lacks DIR BITS: what prefix BITS at DIR lacks of a whole one, or
# nothing: its system (kernel32.dll, and the 32-bit half of a 64-bit
# prefix), every program and library of its system as they were when it
# was made (.nirevo-system, written then: names and sizes), its registry,
# and the settings written after the boot.
prefix_lacks() {
  local prefix=$1 lacks=() changed
  local windows=$prefix/drive_c/windows
  [ -f "$windows/system32/kernel32.dll" ] || lacks+=("system32\\kernel32.dll")
  if [ "$2" = 64 ]; then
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

# system_files DIR: the programs and libraries of the system of the prefix
# at DIR, a line each: the path under drive_c/windows and the size, sorted.
system_files() {
  local dir
  for dir in system32 syswow64; do
    [ ! -d "$1/drive_c/windows/$dir" ] ||
      (cd "$1/drive_c/windows" && find -L "$dir" -maxdepth 1 -type f \( -iname '*.dll' -o -iname '*.exe' \) \
         -printf '%p %s\n')
  done | LC_ALL=C sort
}

# prepare BITS: makes prefix BITS where it is missing, was made by another
# Wine or recipe, or is not whole (judged each time, as a new one is).
# Where Wine runs a working copy, the prefix is made there and then kept, or
# the kept one copied there. Prints one line saying which, and why a kept
# prefix was made anew.
prepare() {
  local bits=$1 kept working recipe made=kept started=$SECONDS status=0 why=
  kept=$(where "$bits") || return
  working=$(working "$bits")
  # What stop-all ends once this tree's run is over.
  mkdir -p "$state"
  echo "$working" >"$state/prefix-$bits"
  recipe=$(recipe "$bits")
  # Over the emulated machine's shared folder, a look at the kept prefix
  # is a round trip to the host that may never come back.
  why=$(bounded kCacheCopy "the kept prefix $kept to be judged" bash -c \
          "$(declare -f judge prefix_lacks system_files); judge \"\$@\"" _ "$kept" "$bits" "$recipe") ||
    { echo "$why"; return 1; }
  if [ -n "$why" ]; then
    [ "$why" = absent ] || echo "note: the kept prefix $kept is made anew: $why"
    make_prefix "$bits" "$working" || status=$?
    # A prefix judged not whole once its boot ended is made once more; one
    # whose boot outlived its bound is left to it.
    if [ "$status" = 1 ]; then
      echo "note: making $working once more"
      status=0
      make_prefix "$bits" "$working" || status=$?
    fi
    [ "$status" = 0 ] || return 1
    [ "$kept" = "$working" ] || keep_prefix "$working" "$kept" "$recipe"
    echo "$recipe" >"$working/.nirevo-recipe"
    made="made in $((SECONDS - started)) s"
    forget_other_recipes "$kept"
  elif [ "$kept" != "$working" ]; then
    copy_prefix "$kept" "$working" || { echo "$kept could not be copied to $working"; return 1; }
    made="kept, copied to $working in $((SECONDS - started)) s"
  fi
  echo "prefix $kept: $made"
}

# forget_other_recipes KEPT: removes the prefixes of the same bitness kept
# for other recipes that no run uses now, so that the cache holds one of
# each, and those of older layouts (wineprefix32-…, wineprefix64-…, the
# 64-bit prefixes without their 32-bit half, prefix64only-…). Only this
# machine forgets: a lock means nothing over the emulated machine's shared
# folder, so there the run that started it forgets, holding the locks
# (prefix.sh locked).
forget_other_recipes() {
  local other fd
  ! "$root/scripts/in-emulated-machine.sh" || return 0
  [[ $1 == "$NIREVO_CACHE"/prefix* ]] || return 0
  local held=() fds=()
  for other in "${1%-*}"-* "$NIREVO_CACHE"/wineprefix32-* "$NIREVO_CACHE"/wineprefix64-* \
               "$NIREVO_CACHE"/prefix64only-*; do
    if [ ! -d "$other" ] || [ "$other" = "$1" ]; then continue; fi
    # The lock file stays: a run that opened it already, to take the
    # prefix, must lock the same file as one that opens it later.
    exec {fd}>"$other.lock"
    if flock -n "$fd"; then held+=("$other"); fds+=("$fd"); else eval "exec $fd>&-"; fi
  done
  # All at once, within one bound, holding their locks.
  [ ${#held[@]} = 0 ] || remove "the prefixes of other recipes" "${held[@]}" || true
  for fd in "${fds[@]}"; do eval "exec $fd>&-"; done
}

# keep_prefix WORKING KEPT RECIPE: copies the prefix made at WORKING to KEPT
# and marks it with RECIPE, only once the copy is whole: a copy cut short,
# failed or outliving its bound (kCacheCopy) is unmarked, and made anew next
# time.
keep_prefix() {
  if remove "the prefix kept before at $2" "$2" &&
     bounded kCacheCopy "the copy of $1 into the cache" cp -a "$1" "$2"; then
    echo "$3" >"$2/.nirevo-recipe"
  else
    # Unmarked, it is made anew however much of it is left.
    echo "note: $1 could not be kept in $2, and is made anew next time"
  fi
}

# remove WHAT PATH...: removes PATH..., saying WHAT where that outlives its
# bound.
remove() {
  local what=$1
  shift
  bounded kCacheCopy "$what to be removed" rm -rf "$@"
}

# copy_prefix KEPT WORKING: makes WORKING a copy of the prefix KEPT in which
# Wine can write whatever it writes, quickly: the system's large files
# (above 64 KiB under drive_c\windows, which Wine only reads) are links to
# the kept ones, through the read-only view of the cache where the emulated
# machine has one, and all else is copied.
# shellcheck disable=SC2016 # the arguments of bash -c
copy_prefix() {
  local kept=$1 working=$2 target=$1
  if "$root/scripts/in-emulated-machine.sh" && [[ $kept == "$NIREVO_CACHE/"* ]]; then
    # The guest's read-only view of the cache (guest-init.sh mounts it).
    target=${NIREVO_CACHE_READ_ONLY:?the emulated machine gives no read-only view of the cache}
    target=$target/${kept#"$NIREVO_CACHE/"}
  fi
  remove "the working copy before at $working" "$working" && mkdir -p "$working" &&
    bounded kCacheCopy "the links from $working to the kept prefix" cp -as "$target/." "$working/" &&
    # Over the links, as real files: all but the system's large files.
    bounded kCacheCopy "the copy of the kept prefix's small files to $working" bash -c '
      set -o pipefail
      cd "$1" && find . ! -type d \( ! -type f -o ! -path "./drive_c/windows/*" -o -size -65k \) -print0 |
        tar --null --no-recursion -T - -cf - | tar -C "$2" -xf -' _ "$kept" "$working"
}
