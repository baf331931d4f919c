#!/usr/bin/env bash
# Installs and builds everything the project needs, once. A second run does nothing.
# Built dependencies live outside the checkout, in $RAVO_CACHE (default ~/.cache/ravo),
# in folders keyed by the source package's version.
set -euo pipefail
shopt -s inherit_errexit

CACHE=${RAVO_CACHE:-$HOME/.cache/ravo}
JOBS=${JOBS:-$(nproc)}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/setup-steps.sh"

mkdir -p "$CACHE/src"
# One setup at a time: parallel builds in several checkouts share the cache.
exec 9>"$CACHE/setup.lock"
flock 9

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

PACKAGES=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
          mingw-w64-x86-64-dev ninja-build ccache wine64 xvfb xauth fonts-wine imagemagick cmake make
          libboost1.74-dev 7zip dpkg-dev patch python3 mingw-w64-tools lld
          # the benchmarks: each measured program's own peak memory
          time
          # the printing tests: a PDF printer of the print system for Wine, and its text read back
          cups printer-driver-cups-pdf libcups2 poppler-utils
          # the engine's listing tests: Cab and Arj archives made by producers other than 7zz
          gcab arj)

install_packages() {
  local missing=() p
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  log "installing ${missing[*]}"
  run_step "apt-get update" as_root apt-get update -qq
  DEBIAN_FRONTEND=noninteractive run_step "installing the packages" \
    as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Source packages need a deb-src entry; derive it from the machine's own sources.
enable_sources() {
  local src=/etc/apt/sources.list.d/ravo-deb-src.sources
  [ -f "$src" ] && return 0
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -e 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | as_root tee "$src" >/dev/null
  else
    grep -E '^deb ' /etc/apt/sources.list | sed -e 's/^deb /deb-src /' | as_root tee /etc/apt/sources.list.d/ravo-deb-src.list >/dev/null
    as_root touch "$src"
  fi
  run_step "apt-get update" as_root apt-get update -qq
}

install_packages
enable_sources

declare -A SRC OUT
for pkg in 7zip boost1.74 tinyxml googletest; do
  ver=$(source_version "$pkg")
  fetch_source "$pkg" "$ver"
  SRC[$pkg]=$(source_dir "$pkg" "$ver")
done
prepare_source "${SRC[7zip]}"
prepare_source "${SRC[boost1.74]}"
prepare_source "${SRC[tinyxml]}" "${TINYXML_LEFT_OUT[@]}"
prepare_source "${SRC[googletest]}"
OUT[7zip]=$(out_dir 7zip "${SRC[7zip]}")
OUT[boost]=$(out_dir boost "${SRC[boost1.74]}")
OUT[tinyxml]=$(out_dir tinyxml "${SRC[tinyxml]}")
OUT[gtest]=$(out_dir googletest "${SRC[googletest]}")

# The format library builds beside the others; its failure stops the set-up all the same.
ensure_built 7zip "${SRC[7zip]}" "${OUT[7zip]}" &
build_7z=$!
ensure_built boost "${SRC[boost1.74]}" "${OUT[boost]}"
ensure_built tinyxml "${SRC[tinyxml]}" "${OUT[tinyxml]}"
ensure_built gtest "${SRC[googletest]}" "${OUT[gtest]}"
wait $build_7z || die "the format library was not built"

# The paths the build reads, written only once each folder is known to hold what the build needs.
for name in 7zip boost tinyxml gtest; do
  "verify_$name" "${OUT[$name]}" || die "${OUT[$name]} does not hold what the build needs"
done
cat > "$CACHE/deps.cmake.tmp" <<CMAKE
set(RAVO_7ZIP_DIR "${OUT[7zip]}")
set(RAVO_BOOST_DIR "${OUT[boost]}")
set(RAVO_TINYXML_DIR "${OUT[tinyxml]}")
set(RAVO_GTEST_DIR "${OUT[gtest]}")
CMAKE
mv "$CACHE/deps.cmake.tmp" "$CACHE/deps.cmake"
log "dependencies ready in $CACHE"
