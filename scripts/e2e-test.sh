#!/usr/bin/env bash
# One test of one end-to-end line, by hand: the line as CTest lists it
# (`ctest --test-dir build/e2e -N` once scripts/e2e.sh has configured it),
# run as the line runs (its host, DLL, player, Windows and user's locale,
# its prefix readied as for the lines, where 32-bit code runs) with only
# TEST of its tests.
#   e2e-test.sh LINE TEST
# For example:
#   scripts/e2e-test.sh 'suite: 32-bit host, shipped 32-bit DLL, 32-bit player, NT with PSAPI, Japanese user' \
#     ModuleTest.ATitleToSpeakIsSakuraScriptText
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: e2e-test.sh LINE TEST"
line=${1:?$usage} test=${2:?$usage}
mkdir -p build
# One run of the lines at a time in a clone, from its configure on: the list
# in build/e2e is the clone's.
# shellcheck source=SCRIPTDIR/nirevo-cache.sh
source scripts/nirevo-cache.sh
exec {lines_lock}>build/e2e-lines.lock
take_lock "$lines_lock" "$(scripts/wine/waits.sh kLockWait)" "this clone's end-to-end lines"
# shellcheck disable=SC2016 # the arguments of bash -c
exec scripts/with-32bit.sh bash -c '
  if ! cmake --preset e2e >build/e2e-configure.log 2>&1; then
    cat build/e2e-configure.log
    echo "e2e-test: configuring the lines failed, as said above"
    exit 1
  fi
  ctest --test-dir build/e2e --show-only=json-v1 >build/e2e/lines.json
  declarations=$(python3 scripts/wine/line-test.py "$PWD" "$1" "$2" <build/e2e/lines.json)
  eval "$declarations"  # bits, environment, command
  exec env "${environment[@]}" scripts/wine/in-prefix.sh --warm-up "$bits" "${command[@]}"' _ "$line" "$test"
