# shellcheck shell=bash
# What every harness test loads: bats's helper libraries, as Debian installs
# them (bats-support, bats-assert, bats-file), and the project's root.
bats_load_library bats-support
bats_load_library bats-assert
bats_load_library bats-file
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# wait_until WHAT CONDITION [ARGUMENT...]: checks CONDITION (shell code that
# takes the arguments as $1, $2, …) every tenth of a second until it holds,
# for at most the bound (120 s, or WAIT_UNTIL_BOUND); then fails, saying
# what it waited for.
wait_until() {
  local what=$1 condition=$2 bound=${WAIT_UNTIL_BOUND:-120}
  local deadline=$((SECONDS + bound))
  shift 2
  until bash -c "$condition" _ "$@"; do
    if ((SECONDS >= deadline)); then
      echo "waited $bound s for $what: it did not come"
      return 1
    fi
    sleep 0.1
  done
}
