#!/bin/sh
# /init of the emulated machine (busybox). Mounts this machine's root, shared
# read-only, with the project's build tree writable over it and memory where
# programs write, runs the command the host left in the build tree, writes
# its exit status beside it, marked with the run's name, and powers off.
export PATH=/bin
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
exec </dev/console >/dev/console 2>&1
stty -onlcr 2>/dev/null  # the host reads plain LF lines

die() { echo "emulated machine: $*"; poweroff -f; }

# In prepare.sh's order, a dependency before what needs it: this initramfs
# has no modules.dep.
while read -r module; do
  insmod "/modules/$module.ko" || die "cannot load the kernel module $module"
done </modules/order

project=
cache=
run=
# shellcheck disable=SC2013 # the kernel's command line is words
for word in $(cat /proc/cmdline); do
  case $word in
    nirevo.project=*) project=${word#nirevo.project=} ;;
    nirevo.cache=*) cache=${word#nirevo.cache=} ;;
    nirevo.run=*) run=${word#nirevo.run=} ;;
  esac
done
[ -n "$project" ] || die "no nirevo.project= on the kernel command line"
[ -n "$run" ] || die "no nirevo.run= on the kernel command line"
[ -n "$cache" ] || die "no nirevo.cache= on the kernel command line"

# cache=loose: executing and mapping files from a 9p share need it.
options=trans=virtio,version=9p2000.L,msize=512000,cache=loose
mount -t 9p -o "$options,ro" root /newroot || die "cannot mount the host's root"
for dir in tmp run root var/tmp var/lib/xkb var/log var/cache; do
  [ -d "/newroot/$dir" ] && mount -t tmpfs -o mode=1777 tmpfs "/newroot/$dir"
done
# The project has a share of its own, so that it shows through the memory
# mounted over /tmp or /root when it lives there.
mkdir -p "/newroot$project" 2>/dev/null
mount -t 9p -o "$options,ro" project "/newroot$project" || die "cannot mount the project"
mount -t 9p -o "$options" build "/newroot$project/build" || die "cannot mount the build tree"
# The cache every clone shares, writable where the host has it (it may lie
# under the memory mounted over /root), and once more read-only: what links
# into it from memory (the Wine prefixes' working copies) cannot write
# through to it.
mkdir -p "/newroot$cache" 2>/dev/null
mount -t 9p -o "$options" cache "/newroot$cache" || die "cannot mount the cache"
mkdir -p /newroot/run/nirevo-cache
{ mount -o bind "/newroot$cache" /newroot/run/nirevo-cache &&
  mount -o remount,bind,ro /newroot/run/nirevo-cache; } || die "cannot mount the cache read-only"
export NIREVO_CACHE_READ_ONLY=/run/nirevo-cache
mount --move /dev /newroot/dev
mkdir -p /newroot/dev/shm /newroot/dev/pts
mount -t tmpfs -o mode=1777 tmpfs /newroot/dev/shm
mount -t devpts devpts /newroot/dev/pts 2>/dev/null
# What udev makes on a Debian machine, and bash's process substitution uses.
ln -s /proc/self/fd /newroot/dev/fd
mount --move /proc /newroot/proc
mount --move /sys /newroot/sys

# The status is this run's, with the name the host gave it: a status file
# left by another run, or none, is no answer.
# The command reads no input: QEMU gets none to pass on, and a program that
# waited for a key on the console would wait for ever.
box=$project/build/emulated-machine
chroot /newroot /bin/bash "$box/command" </dev/null
status=$?
echo "$run $status" >"/newroot$box/status"
sync
umount "/newroot$project/build" "/newroot$cache"
# The kernel's own "Power down" is no part of the command's output.
echo 0 >/newroot/proc/sys/kernel/printk
poweroff -f
