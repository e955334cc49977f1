#!/usr/bin/env bash
# Exits 0 inside the emulated machine and 1 elsewhere: the one place that
# asks, as runs-32bit.sh is for the kernel. scripts/emulated-machine/run.sh
# marks its command's environment (NIREVO_EMULATED_MACHINE=1).
[ -n "${NIREVO_EMULATED_MACHINE:-}" ]
