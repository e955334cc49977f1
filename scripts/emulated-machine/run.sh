#!/usr/bin/env bash
# Runs a command inside an emulated x86-64 machine (QEMU, software emulation)
# that boots Debian's own kernel, sees this machine's root read-only and the
# project's build tree writable, and executes 32-bit programs even where this
# machine's kernel does not. The command runs as root with the project as
# its working directory and this environment's NIREVO_*, CI and
# SOURCE_DATE_EPOCH; its output streams here and its exit status is this
# script's. A guest that does not boot, finish or report is exit status 125.
# QEMU ends when this script ends, and when the run that started it ends,
# however it ends (a kill of ctest or of the test command included).
# The cache that every clone shares (scripts/nirevo-cache.sh: the Wine
# prefixes, and the kernel and initramfs it boots) is writable there too.
#   run.sh [--timeout SECONDS] COMMAND [ARGUMENT...]
# --timeout bounds the guest's run; without it, the bound is all that every
# end-to-end line and fixture may wait one after another at the guest's
# wait scale (scripts/wine/timeouts.sh all), and ten minutes for its boot
# and its end. Waiting for another run's machine or images is bounded on
# its own (kLockWait).
# Costs: the first use on a machine prepares a kernel and an initramfs in
# the cache (about a minute); each boot takes 5 to 20 s, and
# every program runs several times slower than on this machine.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
# shellcheck source=SCRIPTDIR/../nirevo-cache.sh
source "$root/scripts/nirevo-cache.sh"
box=$root/build/emulated-machine     # this tree's command and status
images=$NIREVO_CACHE/emulated-machine  # the kernel and initramfs, for every clone
if [ "${1:-}" = --timeout ]; then
  timeout=$2
  shift 2
else
  timeout=$(($(NIREVO_EMULATED_MACHINE=1 "$root/scripts/wine/timeouts.sh" all) + 600))
fi
lock_wait=$("$root/scripts/wine/waits.sh" kLockWait)
[ $# -gt 0 ] || { echo "usage: $0 [--timeout SECONDS] COMMAND [ARGUMENT...]" >&2; exit 2; }

fail() { echo "emulated machine: $*" >&2; exit 125; }

mkdir -p "$box"
# One machine at a time per tree: the command and its status pass through $box.
exec 9>"$box/lock"
take_lock 9 "$lock_wait" "this tree's emulated machine" || fail "another run of this tree holds it"
# An interrupt ends QEMU, and then this script by the same signal, so that
# the run that called it stops too.
qemu_job=
# shellcheck disable=SC2317 # reached through the traps below
interrupted() {
  trap '' INT TERM PIPE  # the reader of what it says may be gone already
  [ -z "$qemu_job" ] || { kill -TERM "$qemu_job" 2>/dev/null; wait "$qemu_job" 2>/dev/null; }
  echo "emulated machine: interrupted; QEMU ended" >&2 || true
  trap - "$1"
  kill -"$1" $$
}
trap 'interrupted INT' INT
trap 'interrupted TERM' TERM

# The processes this run stands on, from its caller up to the leader of its
# process group (the job a shell started, which an interrupt or a kill is
# aimed at), each with its start time, so that a pid used again is told
# apart. A watcher ends this script, and with it QEMU, once any of them has
# ended: a process killed outright leaves its children running, and QEMU
# would keep the prefixes it holds until its time-out. What started the
# job (a shell, nohup) is not watched. (start_time: nirevo-cache.sh.)
ancestry=()
pid=$PPID
while [ "$pid" -gt 1 ] && started=$(start_time "$pid"); do
  ancestry+=("$pid:$started")
  [ "$(ps -o pgid= -p "$pid" | tr -d ' ')" != "$pid" ] || break
  pid=$(ps -o ppid= -p "$pid" | tr -d ' ') || break
done
# It holds none of its caller's descriptors (the prefixes' locks among
# them), since it may look once more after this script has ended.
# shellcheck disable=SC2317 # run in the background below
watch_ancestry() {
  local entry
  close_descriptors_but 2
  while sleep 1; do
    for entry in "${ancestry[@]}"; do
      [ "$(start_time "${entry%%:*}" || true)" = "${entry#*:}" ] && continue
      kill -TERM "$1"
      return
    done
  done
}
watch_ancestry $$ </dev/null >/dev/null 2>&1 &
watcher=$!
trap 'kill "$watcher" 2>/dev/null || true' EXIT
mkdir -p "$images"
exec 8>"$images/lock"
take_lock 8 "$lock_wait" "the emulated machine's kernel and initramfs" ||
  fail "another run prepares the kernel and initramfs"
"$here/prepare.sh" "$images" || fail "could not prepare the kernel and initramfs"
exec 8>&-

# The command, as the guest's bash will run it.
{
  # The console is a serial line: no colours.
  echo 'export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 TERM=dumb'
  echo 'export NIREVO_EMULATED_MACHINE=1'
  for name in $(compgen -e); do
    case $name in NIREVO_NO_32BIT|NIREVO_E2E_STATE) ;; NIREVO_*|CI|SOURCE_DATE_EPOCH) printf 'export %s=%q\n' "$name" "${!name}" ;; esac
  done
  printf 'cd %q || exit 125\n' "$root"
  # Its output through a pipe, as to whoever reads this run's: the serial
  # console is no terminal of the reader's (Wine's console would draw on it
  # with cursor codes).
  printf '%q ' "$@"
  # shellcheck disable=SC2016 # the guest's bash expands it
  echo '2>&1 | cat; exit "${PIPESTATUS[0]}"'
} >"$box/command"
rm -f "$box/status"
# The guest writes its status with this name; no other run's status counts.
run=$(date +%s%N)-$$-$RANDOM

# smap=off: with SMAP, QEMU 7.2's TCG oopses the guest kernel on the return to
# 32-bit user code. multidevs=remap: the root share crosses mounts. In the
# background, so that an interrupt reaches the trap above at once; in this
# run's process group (--foreground), so that a kill of the whole run ends
# QEMU too.
status=0
timeout --foreground --kill-after="$("$root/scripts/wine/waits.sh" kKillAfter)" "$timeout" qemu-system-x86_64 \
  -machine q35 -accel tcg -cpu max,smap=off -smp "$(nproc)" -m 6144 \
  -display none -no-reboot -nic none -monitor none -serial stdio \
  -kernel "$images/vmlinux" -initrd "$images/initramfs.img" \
  -append "console=ttyS0 quiet loglevel=3 panic=-1 nirevo.project=$root nirevo.cache=$NIREVO_CACHE nirevo.run=$run" \
  -virtfs local,path=/,mount_tag=root,security_model=none,readonly=on,multidevs=remap \
  -virtfs local,path="$root",mount_tag=project,security_model=none,readonly=on,multidevs=remap \
  -virtfs local,path="$box/..",mount_tag=build,security_model=none,multidevs=remap \
  -virtfs local,path="$NIREVO_CACHE",mount_tag=cache,security_model=none,multidevs=remap \
  </dev/null &
qemu_job=$!
wait "$qemu_job" || status=$?
qemu_job=
[ "$status" = 124 ] && fail "waited for the guest's command to end: gave up after $timeout s (the time-out)"
[ -f "$box/status" ] || fail "the guest ended without reporting an exit status (QEMU's status: $status)"
read -r reported code <"$box/status" || true
[ "${reported:-}" = "$run" ] ||
  fail "the status file is not this run's (it names run ${reported:-none}, not $run); the guest did not report"
case ${code:-} in
  ''|*[!0-9]*) fail "the guest reported no exit status, but \"${code:-}\"" ;;
esac
exit "$code"
