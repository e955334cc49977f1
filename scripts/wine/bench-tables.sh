#!/usr/bin/env bash
# The benchmarks under Wine, where 32-bit code runs (scripts/bench.sh runs
# this through scripts/with-32bit.sh): the shipped DLL side by side with the
# bare calls, in the 32-bit prefix; then the 64-bit DLL in the 64-bit one.
# Each host's table goes to OUT/wine32.tsv and OUT/wine64.tsv; in the
# emulated machine, OUT/wine.where says so.
#   bench-tables.sh OUT ROUNDS
set -euo pipefail
cd "$(dirname "$0")/../.."
# shellcheck source=SCRIPTDIR/layout.sh
source scripts/wine/layout.sh
out=${1:?usage: bench-tables.sh OUT ROUNDS} rounds=${2:?usage: bench-tables.sh OUT ROUNDS}
# shellcheck disable=SC2016 # the arguments of bash -c
scripts/wine/in-prefix.sh --warm-up 32 bash -c 'scripts/wine/run.sh 32 "$1" "$2" "$3" 2>/dev/null >"$4"' _ \
  build/mingw-i686-tests/nirevo_bench_host.exe "$rounds" "$(windows_path "$PWD/build/mingw-i686/nirevo.dll")" \
  "$out/wine32.tsv"
# shellcheck disable=SC2016 # the arguments of bash -c
scripts/wine/in-prefix.sh --warm-up 64 bash -c 'scripts/wine/run.sh 64 "$1" "$2" 2>/dev/null >"$3"' _ \
  build/mingw-x86_64/nirevo_bench_host.exe "$rounds" "$out/wine64.tsv"
! scripts/in-emulated-machine.sh || echo emulated >"$out/wine.where"
