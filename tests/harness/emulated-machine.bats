#!/usr/bin/env bats
# shellcheck disable=SC1091 # the project's own scripts, checked on their own
# The failure paths of the emulated machine (scripts/emulated-machine/) that
# no passing run reaches, where the tests use it (the kernel runs no 32-bit
# code): its exit status is its command's, never a stale or missing one; and
# what it boots is judged whole each time and made anew, saying so, when it
# was made of another guest-init.sh or cut short, while the kernel is kept.

setup_file() {
  root=$(cd "$BATS_TEST_DIRNAME/../.." && pwd)
  export root
  "$root/scripts/runs-32bit.sh" && skip "this machine's kernel runs 32-bit code: the tests use no emulated machine"
  # The kernel and initramfs every clone shares, prepared once.
  source "$root/scripts/nirevo-cache.sh"
  "$root/scripts/emulated-machine/prepare.sh" "$NIREVO_CACHE/emulated-machine" >&3 2>&1
}

@test "the guest's exit status is its command's" {
  run "$root/scripts/emulated-machine/run.sh" --timeout 600 bash -c 'exit 3'
  [ "$status" = 3 ]
}

@test "a guest that powers off without reporting is status 125, said as such, though a run before it left a status" {
  run "$root/scripts/emulated-machine/run.sh" --timeout 600 bash -c 'echo o >/proc/sysrq-trigger; sleep 600'
  [ "$status" = 125 ]
  [[ $output == *"the guest ended without reporting an exit status"* ]]
}

# A copy of the emulated machine's scripts and of what it boots, to change.
copy() {
  source "$root/scripts/nirevo-cache.sh"
  cp -a "$root/scripts/emulated-machine" "$BATS_TEST_TMPDIR/scripts"
  box=$BATS_TEST_TMPDIR/box
  mkdir -p "$box"
  cp -a "$NIREVO_CACHE/emulated-machine/"{vmlinux,modules,kernel.ok,initramfs.img,initramfs.ok} "$box/"
}

@test "an initramfs made of another guest-init.sh is made anew, and the kernel kept" {
  copy
  echo '# changed' >>"$BATS_TEST_TMPDIR/scripts/guest-init.sh"
  run "$BATS_TEST_TMPDIR/scripts/prepare.sh" "$box"
  [ "$status" = 0 ]
  [[ $output == *"making the initramfs anew"* ]]
  [[ $output != *"fetching"* ]]
  cpio_init=$(cd "$BATS_TEST_TMPDIR" && busybox cpio -i --to-stdout init <"$box/initramfs.img" 2>/dev/null)
  [ "$cpio_init" = "$(cat "$BATS_TEST_TMPDIR/scripts/guest-init.sh")" ]
  run "$BATS_TEST_TMPDIR/scripts/prepare.sh" "$box"
  [ "$status" = 0 ] && [ -z "$output" ]
}

@test "an initramfs cut short is made anew" {
  copy
  head -c 1000 "$NIREVO_CACHE/emulated-machine/initramfs.img" >"$box/initramfs.img"
  run "$BATS_TEST_TMPDIR/scripts/prepare.sh" "$box"
  [ "$status" = 0 ]
  [[ $output == *"making the initramfs anew"* ]]
  [ "$(stat -c %s "$box/initramfs.img")" -gt 1000 ]
}

@test "a whole kernel and initramfs are not made again" {
  copy
  run "$BATS_TEST_TMPDIR/scripts/prepare.sh" "$box"
  [ "$status" = 0 ] && [ -z "$output" ]
}
