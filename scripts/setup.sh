#!/usr/bin/env bash
# Installs and builds everything the project needs, once. A second run does nothing.
# Built dependencies live outside the checkout, in $RAVO_CACHE (default ~/.cache/ravo),
# in folders keyed by the source package's version.
set -euo pipefail

CACHE=${RAVO_CACHE:-$HOME/.cache/ravo}
JOBS=${JOBS:-$(nproc)}
CROSS=x86_64-w64-mingw32-
CC=${CROSS}gcc-posix
CXX=${CROSS}g++-posix
mkdir -p "$CACHE/src"
# One setup at a time: parallel builds in several checkouts share the cache.
exec 9>"$CACHE/setup.lock"
flock 9

log() { printf '[setup] %s\n' "$*"; }

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

PACKAGES=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
          mingw-w64-x86-64-dev ninja-build ccache wine64 xvfb xauth fonts-wine imagemagick cmake make
          libboost1.74-dev 7zip dpkg-dev python3 mingw-w64-tools lld
          # the benchmarks: each measured program's own peak memory
          time
          # the printing tests: a PDF printer of the print system for Wine, and its text read back
          cups printer-driver-cups-pdf libcups2 poppler-utils)

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  log "installing ${missing[*]}"
  as_root apt-get update -qq
  DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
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
  as_root apt-get update -qq
}

# Unpacks a source package into $CACHE/src/<name>-<version> and prints that folder.
fetch_source() {
  local pkg=$1 ver dir
  ver=$(apt-cache showsrc "$pkg" | awk '/^Version:/{print $2; exit}')
  dir="$CACHE/src/$pkg-$ver"
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" "$CACHE/src/tmp-$pkg"; mkdir -p "$CACHE/src/tmp-$pkg"
    ( cd "$CACHE/src/tmp-$pkg" && apt-get source -qq "$pkg" >/dev/null 2>&1 )
    local top; top=$(find "$CACHE/src/tmp-$pkg" -mindepth 1 -maxdepth 1 -type d | head -n 1)
    mv "$top" "$dir"; rm -rf "$CACHE/src/tmp-$pkg"
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

build_7zip() {
  local src=$1; local out=$CACHE/7zip-$(basename "$src")
  local fmt="$src/CPP/7zip/Bundles/Format7zF"
  local vars=(DISABLE_RAR=1 IS_MINGW=1 IS_X64=1 CROSS_COMPILE=$CROSS CC=$CC CXX=$CXX RC=${CROSS}windres SystemDrive=C:)
  mkdir -p "$out"
  if [ ! -f "$out/7z.dll" ]; then
    log "building 7z.dll" >&2
    ( cd "$fmt" && make -s -j"$JOBS" -f makefile.gcc "${vars[@]}" >/dev/null )
    cp "$fmt/_o/7z.dll" "$out/"
  fi
  # The same format code as a static library, for the self-extractor, which must run without 7z.dll.
  if [ ! -f "$out/lib7zformats.a" ]; then
    ( cd "$fmt/_o" && ${CROSS}gcc-ar-posix rcs "$out/lib7zformats.a" $(ls *.o | grep -v -E '^resource\.o$') )
  fi
  # The console program is only the benchmarks' reference: built for `make bench` alone.
  if [ -n "${RAVO_WITH_REFERENCE:-}" ] && [ ! -f "$out/7z.exe" ]; then
    log "building the console 7z.exe (benchmark reference)" >&2
    ( cd "$src/CPP/7zip/UI/Console" && make -s -j"$JOBS" -f makefile.gcc "${vars[@]}" >/dev/null )
    cp "$src/CPP/7zip/UI/Console/_o/7z.exe" "$out/"
  fi
  echo "$out"
}

build_boost() {
  local src=$1; local out=$CACHE/boost-$(basename "$src")
  if [ -f "$out/lib/libboost_thread.a" ]; then echo "$out"; return; fi
  log "building Boost libraries" >&2
  rm -rf "$out"; mkdir -p "$out/include" "$out/lib" "$out/obj"
  ln -s /usr/include/boost "$out/include/boost"
  local flags=(-O2 -std=c++17 -I"$out/include" -DBOOST_ALL_NO_LIB -DUNICODE -D_UNICODE -D_WIN32_WINNT=0x0601)
  lib() {
    local name=$1; shift; local defs=(); local files=()
    while [ $# -gt 0 ]; do case $1 in -D*) defs+=("$1");; *) files+=("$1");; esac; shift; done
    mkdir -p "$out/obj/$name"
    printf '%s\n' "${files[@]}" | xargs -P "$JOBS" -I{} sh -c \
      'f={}; o='"$out/obj/$name"'/$(echo "$f" | tr / _).o; '"$CXX"' '"${flags[*]} ${defs[*]}"' -c "$f" -o "$o"'
    ${CROSS}gcc-ar-posix rcs "$out/lib/libboost_$name.a" "$out/obj/$name"/*.o
  }
  cd "$src/libs"
  lib serialization $(ls serialization/src/*.cpp | grep -v -E '/(basic_text_w|text_w|xml_w|polymorphic_text_w|polymorphic_xml_w|codecvt_null|utf8_codecvt_facet)' ) serialization/src/codecvt_null.cpp serialization/src/utf8_codecvt_facet.cpp
  lib wserialization $(ls serialization/src/*.cpp | grep -E '/(basic_text_w|text_w|xml_w|polymorphic_text_w|polymorphic_xml_w)')
  lib program_options program_options/src/*.cpp
  lib filesystem filesystem/src/*.cpp -DBOOST_FILESYSTEM_SOURCE -DBOOST_FILESYSTEM_STATIC_LINK=1 -DBOOST_FILESYSTEM_HAS_BCRYPT
  lib chrono chrono/src/*.cpp -DBOOST_CHRONO_STATIC_LINK=1
  lib thread thread/src/win32/thread.cpp thread/src/win32/tss_dll.cpp thread/src/win32/tss_pe.cpp thread/src/win32/thread_primitives.cpp thread/src/future.cpp -DBOOST_THREAD_BUILD_LIB=1 -DBOOST_THREAD_WIN32 -DBOOST_THREAD_USES_CHRONO
  cd - >/dev/null
  rm -rf "$out/obj"
  echo "$out"
}

build_tinyxml() {
  local src=$1; local out=$CACHE/tinyxml-$(basename "$src")
  if [ -f "$out/lib/libtinyxml.a" ]; then echo "$out"; return; fi
  log "building TinyXML" >&2
  rm -rf "$out"; mkdir -p "$out/include" "$out/lib" "$out/obj"
  local work="$out/obj/src"; cp -r "$src" "$work"
  ( cd "$work"
    for p in $(grep -v -E '^\s*(#|$)' debian/patches/series); do
      case $p in *enforce-use-stl*) continue;; esac
      patch -s -p1 < "debian/patches/$p"
    done
    for f in tinyxml.cpp tinystr.cpp tinyxmlerror.cpp tinyxmlparser.cpp; do
      $CXX -O2 -c "$f" -o "$out/obj/${f%.cpp}.o"
    done
    cp tinyxml.h tinystr.h "$out/include/" )
  ${CROSS}gcc-ar-posix rcs "$out/lib/libtinyxml.a" "$out/obj"/*.o
  rm -rf "$out/obj"
  echo "$out"
}

build_gtest() {
  local src=$1; local out=$CACHE/googletest-$(basename "$src")
  if [ -f "$out/lib/libgtest.a" ]; then echo "$out"; return; fi
  log "building GoogleTest" >&2
  rm -rf "$out"; mkdir -p "$out/include" "$out/lib" "$out/obj"
  local g="$src/googletest" m="$src/googlemock"
  for f in "$g/src/gtest-all.cc" "$g/src/gtest_main.cc" "$m/src/gmock-all.cc"; do
    $CXX -O2 -std=c++17 -I"$g/include" -I"$g" -I"$m/include" -I"$m" -c "$f" -o "$out/obj/$(basename "$f" .cc).o" &
  done
  wait
  ${CROSS}gcc-ar-posix rcs "$out/lib/libgtest.a" "$out/obj/gtest-all.o"
  ${CROSS}gcc-ar-posix rcs "$out/lib/libgtest_main.a" "$out/obj/gtest_main.o"
  ${CROSS}gcc-ar-posix rcs "$out/lib/libgmock.a" "$out/obj/gmock-all.o"
  cp -r "$g/include/gtest" "$m/include/gmock" "$out/include/"
  rm -rf "$out/obj"
  echo "$out"
}

install_packages
enable_sources

SRC_7Z=$(fetch_source 7zip)
SRC_BOOST=$(fetch_source boost1.74)
SRC_TINYXML=$(fetch_source tinyxml)
SRC_GTEST=$(fetch_source googletest)

OUT_7Z=$(build_7zip "$SRC_7Z") &
wait_7z=$!
OUT_BOOST=$(build_boost "$SRC_BOOST")
OUT_TINYXML=$(build_tinyxml "$SRC_TINYXML")
OUT_GTEST=$(build_gtest "$SRC_GTEST")
wait $wait_7z
OUT_7Z=$(build_7zip "$SRC_7Z")

# The paths the build reads.
cat > "$CACHE/deps.cmake.tmp" <<CMAKE
set(RAVO_7ZIP_SRC "$SRC_7Z")
set(RAVO_7ZIP_DIR "$OUT_7Z")
set(RAVO_BOOST_DIR "$OUT_BOOST")
set(RAVO_TINYXML_DIR "$OUT_TINYXML")
set(RAVO_GTEST_DIR "$OUT_GTEST")
CMAKE
mv "$CACHE/deps.cmake.tmp" "$CACHE/deps.cmake"
log "dependencies ready in $CACHE"
