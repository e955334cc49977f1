# Sourced: where what a machine made once is kept for every clone of the
# project (the Wine prefixes, the emulated machine's kernel and initramfs),
# outside any one tree. NIREVO_CACHE chooses another place.
export NIREVO_CACHE=${NIREVO_CACHE:-${XDG_CACHE_HOME:-${HOME:-/root}/.cache}/nirevo}
