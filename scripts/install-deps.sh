#!/usr/bin/env bash
# Installs what building and testing nirevo needs on Debian 12; packages that
# are already there are left alone. The same on every machine: 32-bit Wine,
# to run the shipped DLL as users do, and the emulated machine (QEMU booting
# Debian's own kernel, which scripts/emulated-machine/ fetches when first
# used), where 32-bit Wine runs when this machine's kernel runs no 32-bit
# code, and whose own tests run everywhere.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  cmake ninja-build ccache g++ libgtest-dev googletest libbenchmark-dev  # native build, tests, benchmarks
  libwine                                               # Windows' code page tables, for the native tests
  clang libclang-rt-14-dev                              # the fuzz target
  g++-mingw-w64-i686-win32 g++-mingw-w64-i686-posix     # the Windows builds (posix: test programs)
  g++-mingw-w64-x86-64-posix
  wine64 xvfb xauth                                     # the module driven for real
  python3                                               # checks of the DLLs and the package
  shellcheck bats bats-support bats-assert bats-file    # the harness's own checks
  parallel                                              # bats's files side by side
  qemu-system-x86 busybox-static                        # the emulated machine
)

missing() {
  local package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      echo "$package"
  done
}

install() {
  echo "installing: $*"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "$@" >/dev/null
}

mapfile -t needed < <(missing "${packages[@]}")
if ((${#needed[@]})); then install "${needed[@]}"; fi

# 32-bit Wine, run directly or inside the emulated machine.
if [ -n "$(missing wine32:i386)" ]; then
  dpkg --add-architecture i386
  install wine32:i386
fi
