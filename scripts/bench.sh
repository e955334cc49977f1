#!/usr/bin/env bash
# Measures the module: native benchmarks of its own cost on a costless
# simulated desktop, and under Wine the DLL next to a bare loop of the Win32
# calls it must make: the 64-bit DLL, and the shipped 32-bit one where this
# machine runs 32-bit programs, else in the emulated machine, where only the
# ratio of the two means anything. Writes docs/benchmarks.md and
# docs/benchmarks.png.
#   bench.sh [ROUNDS]   (rounds of the side-by-side comparison, default 9)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
command -v gnuplot >/dev/null || {
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends gnuplot-nox >/dev/null
}
out=build/bench-results
rounds=${1:-9}

rm -rf "$out"
mkdir -p "$out"
cmake --preset bench >/dev/null
cmake --build --preset bench >/dev/null
build/bench/nirevo_bench --benchmark_min_time=0.5 --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true \
  --benchmark_out="$out/native.json" --benchmark_out_format=json >/dev/null

for preset in mingw-i686 mingw-i686-tests; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" >/dev/null
done
# The shipped DLL side by side with the bare calls, in the 32-bit prefix;
# then the 64-bit DLL in the 64-bit one. Each host writes its table to
# standard output.
# shellcheck disable=SC2016 # the arguments of bash -c
measure_32bit=(scripts/wine/in-prefix.sh 32 bash -c
               'scripts/wine/run.sh 32 build/mingw-i686-tests/nirevo_bench_host.exe "$1" "$2" 2>/dev/null >"$3"'
               _ "$rounds" "Z:${PWD//\//\\}\\build\\mingw-i686\\nirevo.dll" "$out/wine32.tsv")
if scripts/runs-32bit.sh; then
  machine="a machine whose kernel executes 32-bit programs"
  "${measure_32bit[@]}"
else
  machine="a machine whose kernel does not execute 32-bit programs (the 32-bit table in the emulated machine)"
  echo emulated >"$out/wine32.where"
  scripts/wine/prefix.sh locked 32 -- scripts/emulated-machine/run.sh --timeout 3600 "${measure_32bit[@]}"
fi
cmake --preset mingw-x86_64 >/dev/null
cmake --build --preset mingw-x86_64 --target nirevo nirevo_bench_host standin_player >/dev/null
# shellcheck disable=SC2016 # the arguments of bash -c
scripts/wine/in-prefix.sh 64 bash -c \
  'scripts/wine/run.sh 64 build/mingw-x86_64/nirevo_bench_host.exe "$1" 2>/dev/null >"$2"' \
  _ "$rounds" "$out/wine64.tsv"

python3 scripts/bench_report.py "$out" "$rounds" "$machine"
gnuplot "$out/plot.gp"
echo "bench: wrote docs/benchmarks.md and docs/benchmarks.png"
