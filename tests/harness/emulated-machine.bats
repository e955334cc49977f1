#!/usr/bin/env bats
# shellcheck disable=SC1091,SC2016 # the project's own scripts, checked on their own; code for bash -c
# The failure paths of the emulated machine (scripts/emulated-machine/) that
# no passing run reaches, on every machine, since any may run the lines in
# it: its exit status is its command's, never a stale or missing one; QEMU
# ends with the run that started it, however that run ends; and what it
# boots is judged whole each time and made anew, saying so, when it was
# made of another guest-init.sh or cut short, while the kernel is kept.

setup_file() {
  # shellcheck source=SCRIPTDIR/helpers.bash
  source "$BATS_TEST_DIRNAME/helpers.bash"
  # The kernel and initramfs every clone shares, prepared once.
  source "$root/scripts/nirevo-cache.sh"
  "$root/scripts/emulated-machine/prepare.sh" "$NIREVO_CACHE/emulated-machine" >&3 2>&1
}

setup() {
  # shellcheck source=SCRIPTDIR/helpers.bash
  source "$BATS_TEST_DIRNAME/helpers.bash"
  source "$root/scripts/nirevo-cache.sh"
}

# What a test started from a tree of its own, ended however the test ended:
# the runs of that tree, their watchers, and QEMU's stand-in.
teardown() {
  [ -n "${tree:-}" ] || return 0
  pkill -KILL -f "$tree/" 2>/dev/null || true
  [ ! -s "$tree/qemu.pid" ] || kill -KILL "$(cat "$tree/qemu.pid")" 2>/dev/null || true
}

# A copy of the project's scripts, whose emulated machine is this tree's
# own: it never waits for the one that a run of the project's tree holds
# (the end-to-end lines, run by hand in this clone meanwhile).
guest_tree() {
  tree=$BATS_TEST_TMPDIR/guest
  mkdir -p "$tree/tests/e2e"
  cp -a "$root/scripts" "$tree/"
  cp "$root/tests/e2e/waits.txt" "$tree/tests/e2e/"
}

@test "the guest's exit status is its command's, and the command reads no input and writes to no terminal" {
  guest_tree
  run "$tree/scripts/emulated-machine/run.sh" --timeout 600 bash -c 'if read -r line; then exit 4; fi; [ ! -t 1 ] || exit 5; exit 3'
  assert_failure 3
  refute_output --partial "Power down"
}

@test "a guest that powers off without reporting is status 125, said as such" {
  guest_tree
  run "$tree/scripts/emulated-machine/run.sh" --timeout 600 bash -c 'echo o >/proc/sysrq-trigger; sleep 600'
  assert_failure 125
  assert_output --partial "the guest ended without reporting an exit status"
}

# A tree of the emulated machine's scripts whose QEMU is a stand-in that
# says its pid and sleeps, and whose kernel and initramfs need no making.
stand_in_tree() {
  tree=$BATS_TEST_TMPDIR/tree
  mkdir -p "$tree/scripts/emulated-machine" "$tree/scripts/wine" "$tree/tests/e2e" "$tree/bin"
  cp "$root/scripts/emulated-machine/run.sh" "$tree/scripts/emulated-machine/"
  cp "$root/scripts/nirevo-cache.sh" "$tree/scripts/"
  cp "$root/scripts/wine/waits.sh" "$tree/scripts/wine/"
  cp "$root/tests/e2e/waits.txt" "$tree/tests/e2e/"
  printf '#!/bin/sh\nexit 0\n' >"$tree/scripts/emulated-machine/prepare.sh"
  printf '#!/bin/sh\necho $$ >"%s"\nexec sleep 600\n' "$tree/qemu.pid" >"$tree/bin/qemu-system-x86_64"
  chmod +x "$tree/scripts/emulated-machine/prepare.sh" "$tree/bin/qemu-system-x86_64"
}

@test "QEMU ends when the run that started it is killed outright" {
  stand_in_tree
  # The run: a process that starts the machine and is then killed with
  # SIGKILL, which leaves its children running.
  PATH=$tree/bin:$PATH NIREVO_CACHE=$BATS_TEST_TMPDIR/cache setsid bash -c \
    '"$1" --timeout 600 true; sleep 600' _ "$tree/scripts/emulated-machine/run.sh" \
    </dev/null >/dev/null 2>&1 3>&- &
  the_run=$!
  wait_until "QEMU's stand-in" '[ -s "$1" ]' "$tree/qemu.pid"
  qemu=$(cat "$tree/qemu.pid")
  kill -KILL "$the_run"
  wait_until "QEMU's stand-in to end with its run" '! kill -0 "$1" 2>/dev/null' "$qemu"
}

@test "QEMU stays while its run lives, though what started the run has ended" {
  stand_in_tree
  # The starter starts the run as a job of its own, and ends.
  PATH=$tree/bin:$PATH NIREVO_CACHE=$BATS_TEST_TMPDIR/cache bash -c \
    'setsid bash -c "\"\$1\" --timeout 600 true" _ "$1" </dev/null >/dev/null 2>&1 & exit 0' \
    _ "$tree/scripts/emulated-machine/run.sh" 3>&-
  wait_until "QEMU's stand-in" '[ -s "$1" ]' "$tree/qemu.pid"
  qemu=$(cat "$tree/qemu.pid")
  sleep 3  # the watcher looks every second
  run kill -0 "$qemu"
  kill -KILL "$qemu" 2>/dev/null || true
  assert_success
}

@test "what its caller holds is free the moment the run has ended" {
  stand_in_tree
  # A QEMU that reports at once that the run's command succeeded.
  cat >"$tree/bin/qemu-system-x86_64" <<'STUB'
#!/usr/bin/env bash
run=$(printf '%s\n' "$@" | grep -o 'nirevo\.run=[^ ]*')
echo "${run#nirevo.run=} 0" >"$STUB_BOX/status"
STUB
  lock=$BATS_TEST_TMPDIR/held.lock
  PATH=$tree/bin:$PATH NIREVO_CACHE=$BATS_TEST_TMPDIR/cache STUB_BOX=$tree/build/emulated-machine run bash -c \
    'exec 7>"$1"; flock 7; "$2" --timeout 60 true' _ "$lock" "$tree/scripts/emulated-machine/run.sh"
  assert_success
  run flock -n "$lock" true
  assert_success
}

# A copy of the emulated machine's scripts and of what it boots, to change.
copy() {
  cp -a "$root/scripts/emulated-machine" "$BATS_TEST_TMPDIR/scripts"
  box=$BATS_TEST_TMPDIR/box
  mkdir -p "$box"
  cp -a "$NIREVO_CACHE/emulated-machine/"{vmlinux,modules,kernel.ok,initramfs.img,initramfs.ok} "$box/"
}

@test "an initramfs made of another guest-init.sh is made anew, and the kernel kept" {
  copy
  echo '# changed' >>"$BATS_TEST_TMPDIR/scripts/guest-init.sh"
  run "$BATS_TEST_TMPDIR/scripts/prepare.sh" "$box"
  assert_success
  assert_output --partial "making the initramfs anew"
  refute_output --partial "fetching"
  cpio_init=$(cd "$BATS_TEST_TMPDIR" && busybox cpio -i --to-stdout init <"$box/initramfs.img" 2>/dev/null)
  assert_equal "$cpio_init" "$(cat "$BATS_TEST_TMPDIR/scripts/guest-init.sh")"
  run "$BATS_TEST_TMPDIR/scripts/prepare.sh" "$box"
  assert_success
  assert_output ""
}

@test "an initramfs cut short is made anew" {
  copy
  head -c 1000 "$NIREVO_CACHE/emulated-machine/initramfs.img" >"$box/initramfs.img"
  run "$BATS_TEST_TMPDIR/scripts/prepare.sh" "$box"
  assert_success
  assert_output --partial "making the initramfs anew"
  (( $(stat -c %s "$box/initramfs.img") > 1000 ))
}

@test "a whole kernel and initramfs are not made again" {
  copy
  run "$BATS_TEST_TMPDIR/scripts/prepare.sh" "$box"
  assert_success
  assert_output ""
}
