#!/usr/bin/env bash
# Runs COMMAND where 32-bit code runs: here when this machine's kernel runs
# it, else inside the emulated machine (scripts/emulated-machine/run.sh),
# holding both kept Wine prefixes here for as long as it runs, since the
# guest cannot lock them. The one place that asks which kind of kernel this
# is; NIREVO_NO_32BIT=1 answers none.
#   with-32bit.sh [--timeout SECONDS] COMMAND [ARGUMENT...]
# --timeout bounds the emulated machine (see its run.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bound=()
if [ "${1:-}" = --timeout ]; then bound=(--timeout "$2"); shift 2; fi
[ $# -gt 0 ] || { echo "usage: $0 [--timeout SECONDS] COMMAND [ARGUMENT...]" >&2; exit 2; }
if "$root/scripts/runs-32bit.sh"; then exec "$@"; fi
echo "this machine's kernel runs no 32-bit code: running $(basename "$1") in the emulated machine"
exec "$root/scripts/wine/prefix.sh" locked -- "$root/scripts/emulated-machine/run.sh" "${bound[@]}" "$@"
