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
# shellcheck source=SCRIPTDIR/e2e-lines.sh
source scripts/e2e-lines.sh
hold_lines
# shellcheck disable=SC2016 # the arguments of bash -c
exec scripts/with-32bit.sh bash -c "$configure_lines"'
  ctest --test-dir build/e2e --show-only=json-v1 >build/e2e/lines.json
  declarations=$(python3 scripts/wine/line-test.py "$PWD" "$1" "$2" <build/e2e/lines.json)
  eval "$declarations"  # bits, environment, command
  exec env "${environment[@]}" scripts/wine/in-prefix.sh --warm-up "$bits" "${command[@]}"' _ "$line" "$test"
