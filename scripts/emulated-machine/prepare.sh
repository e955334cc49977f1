#!/usr/bin/env bash
# Prepares what the emulated machine boots, in the folder given (kept between
# runs): vmlinux, the uncompressed kernel of Debian's linux-image-amd64
# (under software emulation, decompressing at boot costs 20 s more), and
# initramfs.img: a static busybox, the virtio and 9p modules and guest-init.sh.
# Each is judged whole every time, by the checksums written once it was
# (kernel.ok: the kernel and its modules; initramfs.ok: what the initramfs
# was made of and its own checksum), and made anew, saying why, when not:
# a run cut short, a file damaged, or a changed guest-init.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
box=$1
mkdir -p "$box"
# The kernel modules the guest loads, in dependency order (guest-init.sh
# loads them in this order, from the initramfs's modules/order).
modules=(virtio_ring virtio virtio_pci_modern_dev virtio_pci_legacy_dev virtio_pci
         netfs fscache 9pnet 9pnet_virtio 9p)

kernel_files=(vmlinux)
for module in "${modules[@]}"; do kernel_files+=("modules/$module.ko"); done
kernel_state() { (cd "$box" && sha256sum "${kernel_files[@]}" 2>/dev/null); }
kernel_whole() { [ -s "$box/kernel.ok" ] && [ "$(kernel_state)" = "$(cat "$box/kernel.ok")" ]; }
# What the initramfs is made of: this init, this busybox, this kernel's modules.
initramfs_recipe() { sha256sum "$here/guest-init.sh" /bin/busybox 2>/dev/null | cut -c1-64; cat "$box/kernel.ok"; }
initramfs_state() { initramfs_recipe; sha256sum <"$box/initramfs.img" 2>/dev/null; }
initramfs_whole() { [ -s "$box/initramfs.ok" ] && [ "$(initramfs_state)" = "$(cat "$box/initramfs.ok")" ]; }

kernel_whole && initramfs_whole && exit 0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
if ! kernel_whole; then
  for tool in apt-get dpkg-deb python3; do
    command -v "$tool" >/dev/null || { echo "prepare: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
  done
  [ ! -e "$box/vmlinux" ] || echo "prepare: the kernel kept in $box is not whole; fetching it anew" >&2
  rm -f "$box/kernel.ok" "$box/initramfs.ok"
  fetch() {
    local package
    package=$(apt-cache depends linux-image-amd64 2>/dev/null |
              sed -n 's/^ *Depends: \(linux-image-[0-9].*\)/\1/p' | head -n 1)
    [ -n "$package" ] &&
      (cd "$work" && apt-get download -q -o APT::Sandbox::User=root "$package" >/dev/null 2>&1)
  }
  # Stale package lists may name a kernel the archive no longer has.
  fetch || { apt-get update -qq && fetch; } ||
    { echo "prepare: could not download Debian's linux-image-amd64" >&2; exit 1; }
  dpkg-deb -x "$work"/linux-image-*.deb "$work/kernel"
  # The bzImage holds an xz stream: the kernel as an ELF file, which QEMU
  # boots through its PVH entry.
  python3 - "$work"/kernel/boot/vmlinuz-* "$work/vmlinux" <<'PY'
import lzma, sys
image = open(sys.argv[1], 'rb').read()
start = image.find(b'\xfd7zXZ\x00')
assert start >= 0, 'no xz stream in the kernel image'
kernel = lzma.LZMADecompressor(format=lzma.FORMAT_XZ).decompress(image[start:])
assert kernel[:4] == b'\x7fELF', 'the kernel image holds no ELF file'
open(sys.argv[2], 'wb').write(kernel)
PY
  rm -rf "$box/modules"
  mkdir -p "$box/modules"
  for module in "${modules[@]}"; do
    found=$(find "$work/kernel/lib/modules" -name "$module.ko*" | head -n 1)
    [ -n "$found" ] || { echo "prepare: the kernel has no module $module" >&2; exit 1; }
    case $found in
      *.xz) xz -dc "$found" >"$box/modules/$module.ko" ;;
      *) cp "$found" "$box/modules/$module.ko" ;;
    esac
  done
  mv "$work/vmlinux" "$box/vmlinux"
  kernel_state >"$box/kernel.ok"
fi

# The initramfs has no libraries: its busybox must be the static one.
dpkg-query -W -f='${Status}' busybox-static 2>/dev/null | grep -q 'install ok installed' ||
  { echo "prepare: busybox-static is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
[ ! -e "$box/initramfs.img" ] ||
  echo "prepare: making the initramfs anew: guest-init.sh, busybox or the kernel changed, or it is not whole" >&2
rm -f "$box/initramfs.ok"

tree=$work/initramfs
mkdir -p "$tree"/{bin,dev,proc,sys,newroot,modules}
cp /bin/busybox "$tree/bin/busybox"
for applet in sh mount umount insmod chroot stty poweroff cat sync mkdir; do
  ln -s busybox "$tree/bin/$applet"
done
cp "$box"/modules/*.ko "$tree/modules/"
printf '%s\n' "${modules[@]}" >"$tree/modules/order"  # guest-init.sh loads them so
cp "$here/guest-init.sh" "$tree/init"
chmod 755 "$tree/init"
(cd "$tree" && find . | LC_ALL=C sort | busybox cpio -o -H newc 2>/dev/null) >"$work/initramfs.img"
mv "$work/initramfs.img" "$box/initramfs.img"
initramfs_state >"$box/initramfs.ok"
