# shellcheck shell=bash
# shellcheck disable=SC2034 # configure_lines is for the scripts that source this
# Sourced by scripts/e2e.sh and scripts/e2e-test.sh, which run the
# end-to-end lines' CTest list (preset e2e) where 32-bit code runs.

# hold_lines: holds this clone's lines for the rest of the run, from their
# configure on (the list in build/e2e is the clone's), waiting, saying so,
# while another run holds them.
hold_lines() {
  mkdir -p build
  # shellcheck source=SCRIPTDIR/nirevo-cache.sh
  source scripts/nirevo-cache.sh
  exec {lines_lock}>build/e2e-lines.lock
  take_lock "$lines_lock" "$(scripts/wine/waits.sh kLockWait)" "this clone's end-to-end lines"
}

# The list configured where it runs, what CMake said shown only on a
# failure: run as `bash -c "$configure_lines; …"` through with-32bit.sh.
configure_lines='
  if ! cmake --preset e2e >build/e2e-configure.log 2>&1; then
    cat build/e2e-configure.log
    echo "configuring the end-to-end lines failed, as said above"
    exit 1
  fi'
