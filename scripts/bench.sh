#!/usr/bin/env bash
# Measures the module: native benchmarks of its own cost on a costless
# simulated desktop, and under Wine the DLL next to a bare loop of the Win32
# calls it must make: the shipped 32-bit DLL and the 64-bit one, where
# 32-bit code runs (in the emulated machine, only the ratio of the two
# means anything). Writes docs/benchmarks.md and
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
cmake --preset mingw-x86_64 >/dev/null
cmake --build --preset mingw-x86_64 --target nirevo nirevo_bench_host standin_player nirevo_e2e >/dev/null
# Under Wine, where 32-bit code runs: here, or in the emulated machine.
scripts/with-32bit.sh scripts/wine/bench-tables.sh "$out" "$rounds"
if [ -e "$out/wine.where" ]; then
  machine="a machine whose kernel does not execute 32-bit programs (the tables under Wine in the emulated machine)"
else
  machine="a machine whose kernel executes 32-bit programs"
fi

python3 scripts/bench_report.py "$out" "$rounds" "$machine"
gnuplot "$out/plot.gp"
echo "bench: wrote docs/benchmarks.md and docs/benchmarks.png"
