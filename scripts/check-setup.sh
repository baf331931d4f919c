#!/usr/bin/env bash
# Prepares and builds the small dependencies (TinyXML, GoogleTest) from their source packages into
# a scratch cache, once from each way a source package can be unpacked (its patches applied, as the
# source tool does by default, and without them), and checks that both ways give the same prepared
# source and a build that holds what the project's build needs. A change in a source package or in
# the set-up's steps then fails here instead of on a new machine.
set -euo pipefail
shopt -s inherit_errexit

here=$(cd "$(dirname "$0")" && pwd)
REAL_CACHE=${RAVO_CACHE:-$HOME/.cache/ravo}
JOBS=${JOBS:-2}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/ravo-setup-check.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
CACHE=$scratch
# The downloaded source packages are shared with the real cache; nothing else is.
DOWNLOADS=$REAL_CACHE/src/download
. "$here/setup-steps.sh"
mkdir -p "$DOWNLOADS"
exec 9>"$REAL_CACHE/setup.lock"
flock 9

check_package() {
  local pkg=$1 name=$2; shift 2
  local ver mode src
  ver=$(source_version "$pkg")
  download_source "$pkg" "$ver"
  for mode in applied pristine; do
    src="$scratch/$mode/src/$pkg-$ver"
    unpack_source "$pkg" "$ver" "$src" "$mode"
    prepare_source "$src" "$@"
    # A second preparation of a prepared source changes nothing.
    prepare_source "$src" "$@"
  done
  diff -r -q "$scratch/applied/src/$pkg-$ver" "$scratch/pristine/src/$pkg-$ver" >&2 ||
    die "$pkg is prepared differently when it was unpacked with its patches than without"
  # The two are the same, so one build shows what either gives.
  ensure_built "$name" "$scratch/applied/src/$pkg-$ver" "$scratch/$name-$pkg-$ver"
  log "$pkg: prepared the same from either unpacking, and built"
}

check_package tinyxml tinyxml "${TINYXML_LEFT_OUT[@]}"
if grep -q enforce-use-stl "$scratch"/*/src/tinyxml-*/.ravo-applied-patches; then
  die "TinyXML's patch that enforces the standard library was applied"
fi
check_package googletest gtest
log "the small dependencies are ready from either unpacking"
