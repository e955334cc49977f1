# shellcheck shell=bash
# Sourced: where what a machine made once is kept for every clone of the
# project (the Wine prefixes, the emulated machine's kernel and initramfs),
# outside any one tree, and how runs take turns with what is kept there.
# NIREVO_CACHE chooses another place.
export NIREVO_CACHE=${NIREVO_CACHE:-${XDG_CACHE_HOME:-${HOME:-/root}/.cache}/nirevo}

# The state of this tree's run of the end-to-end lines (its display, the
# keepers of its prefixes): outside the build tree, which the emulated
# machine shares. NIREVO_E2E_STATE chooses another place.
nirevo_run_state() {
  local root
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  echo "${NIREVO_E2E_STATE:-/tmp/nirevo-e2e-$(printf %s "$root" | sha256sum | cut -c1-12)}"
}

# Where the run's display is noted (note_pid below): display.sh notes it,
# and the prefixes' warm-ups read it to tell a display gone from a failure.
nirevo_display_note() { echo "$(nirevo_run_state)/xvfb"; }

# take_lock FD SECONDS WHAT: locks the file open on FD for this run; where
# another run holds it, says so to standard error and waits for it, at most
# SECONDS. Fails, saying after how long, when the wait runs out.
take_lock() {
  flock -n "$1" && return 0
  echo "note: another run holds $3; waiting for it (at most $2 s)" >&2
  flock -w "$2" "$1" && return 0
  echo "waited for another run to let go of $3: gave up after $2 s" >&2
  return 1
}

# start_time PID: when process PID started (clock ticks after boot), which
# tells it apart from a later process given the same pid; fails when none
# runs.
start_time() {
  local stat fields
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  read -r -a fields <<<"${stat##*) }"
  echo "${fields[19]}"
}

# note_pid PID FILE: notes process PID in FILE with its start time ("PID
# START"), so that whoever ends it later ends that process and no other.
note_pid() { echo "$1 $(start_time "$1" || echo gone)" >"$2"; }

# still_runs NOTE: whether the process NOTE names ("PID START", as note_pid
# writes it) still runs.
still_runs() {
  local pid started
  read -r pid started <<<"$1"
  [ -n "$pid" ] && [ "$(start_time "$pid" || true)" = "$started" ]
}

# noted_pid FILE: the pid FILE notes, while that process runs; fails when
# there is no note, or the process ended (its pid may be another's now).
noted_pid() {
  local note
  note=$(cat "$1" 2>/dev/null) && still_runs "$note" || return 1
  echo "${note%% *}"
}

# This file, for a shell started anew to source (the keeper below).
nirevo_cache_script=$(realpath "${BASH_SOURCE[0]}")

# close_descriptors_but FD: closes every descriptor of this shell above
# standard error but FD (2: none), so that a process meant to outlive its
# caller's locks and pipes, or to stay behind for a moment, holds none of
# them.
close_descriptors_but() {
  local open
  for open in "/proc/$BASHPID/fd/"*; do
    open=${open##*/}
    [ "$open" -le 2 ] || [ "$open" = "$1" ] || eval "exec $open>&-"
  done 2>/dev/null
}

# keep_lock_while PID FD PIDFILE: starts a keeper, in a session of its own,
# that holds the lock open on FD while the process PID lives and then lets
# it go; its pid is noted in PIDFILE (note_pid), for whoever lets go sooner
# (kill -- -PID: the sleep it waits in holds the lock too). It holds no other descriptor,
# so that no caller's pipe stays open through it.
keep_lock_while() {
  # shellcheck disable=SC2016 # the keeper's own variables
  setsid bash -c 'source "$3"; close_descriptors_but "$2"
                  while kill -0 "$1" 2>/dev/null; do sleep 1; done' _ "$1" "$2" "$nirevo_cache_script" \
    </dev/null >/dev/null 2>&1 &
  note_pid $! "$3"
}
