#!/usr/bin/env bash
# Every test of nirevo: the native tests under ASan and UBSan, the fuzz
# target, the Windows builds and their inspection, the harness's own tests,
# the module driven for real under Wine, and the release package. Each part
# is a CMake preset or a command of its own, the same steps on every
# machine; green only when every part is.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=SCRIPTDIR/nirevo-cache.sh
source scripts/nirevo-cache.sh
# shellcheck source=SCRIPTDIR/parts.sh
source scripts/parts.sh
one_run_per_clone
# CI gives the whole command 90 minutes; the end-to-end lines end by this
# deadline but ten minutes, for what follows them.
deadline=${NIREVO_DEADLINE:-$(($(date +%s) + 85 * 60))}
# An interrupt ends the run where it is; no later part runs.
trap 'echo "test.sh: interrupted"; exit 130' INT TERM

part "packages"
scripts/install-deps.sh

# Without CMake's "-- " lines of configuring, which would read as parts.
no_configure_lines() { grep -v '^-- ' || true; }

part "native tests (ASan, UBSan)"
cmake --workflow --preset native | no_configure_lines

part "fuzz target (a bounded number of runs)"
quietly build/fuzz.log "the fuzz target's build" cmake --workflow --preset fuzz
corpus=$(mktemp -d)
fuzz_log=build/fuzz/last-run.log
cp fuzz/corpus/* "$corpus"
# Bounded by the number of runs; -timeout bounds one input (libFuzzer's own
# default, said here).
quietly "$fuzz_log" "the fuzz target's run" build/fuzz/nirevo_fuzz -runs=100000 -timeout=1200 \
  -rss_limit_mb=4096 -artifact_prefix=build/fuzz/ "$corpus"
tail -n 2 "$fuzz_log"
rm -rf "$corpus"

part "Windows builds"
for preset in mingw-i686 mingw-i686-plain mingw-i686-tests mingw-x86_64 mingw-x86_64-plain; do
  quietly "build/$preset.log" "the Windows build $preset" cmake --workflow --preset "$preset"
  echo "$preset: built"
done
scripts/inspect-dll.sh "$(scripts/wine/layout.sh shipped)/nirevo.dll" i686
scripts/inspect-dll.sh "$(scripts/wine/layout.sh shipped_plain)/nirevo.dll" i686 plain
scripts/inspect-dll.sh build/mingw-x86_64/nirevo.dll x86_64
scripts/inspect-dll.sh build/mingw-x86_64-plain/nirevo.dll x86_64 plain

part "the harness's own tests (shellcheck, bats)"
shellcheck -x scripts/*.sh scripts/*/*.sh tests/harness/*.bats tests/harness/*/*.bats
# A file's tests in order, the files side by side: most of their time is
# waiting (a boot, a bound running out), which the others fill. Each test
# within half an hour, the longest a real boot takes on a busy machine many
# times over.
BATS_TEST_TIMEOUT=1800 bats --jobs 3 --no-parallelize-within-files tests/harness

part "end-to-end under Wine"
# Every line a CTest test (cmake/e2e_lines.cmake), run where 32-bit code
# runs: here, or in one boot of the emulated machine. After a failure the
# package checks still run, to say all that is wrong at once.
wine_logs=$(scripts/wine/layout.sh wine_logs)
rm -f "$wine_logs"/setup-*.log
scripts/e2e.sh --deadline "$((deadline - 600))" || failed "end-to-end under Wine"
# What each prefix's set-up said: made, kept, or made anew and why.
cat "$wine_logs"/setup-*.log 2>/dev/null | grep -a -e '^prefix ' -e '^note: ' || true

part "release package"
zip=$(scripts/package.sh)
python3 scripts/check-package.py "$zip"
scripts/check-reproducible.sh "$zip"
verdict
