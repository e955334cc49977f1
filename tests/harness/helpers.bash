# shellcheck shell=bash
# What every harness test loads: bats's helper libraries, as Debian installs
# them (bats-support, bats-assert, bats-file), and the project's root.
bats_load_library bats-support
bats_load_library bats-assert
bats_load_library bats-file
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
