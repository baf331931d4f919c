# The steps of the set-up, sourced by setup.sh and by check-setup.sh. Each step says what went
# wrong on standard error and fails; none prints anything on standard output but where it says so.
# Expects CACHE (the dependency cache), JOBS and set -euo pipefail with inherit_errexit.

CROSS=x86_64-w64-mingw32-
CC=${CROSS}gcc-posix
CXX=${CROSS}g++-posix
AR=${CROSS}gcc-ar-posix

log() { printf '[setup] %s\n' "$*" >&2; }
die() { printf '[setup] error: %s\n' "$*" >&2; exit 1; }

# Runs a step's command with its output on standard error, and says which step failed.
run_step() {
  local what=$1; shift
  "$@" </dev/null >&2 || die "$what failed (exit code $?)"
}

# The version of a source package that apt offers; prints it.
source_version() {
  local pkg=$1 ver
  ver=$(apt-cache showsrc "$pkg" 2>/dev/null | awk '/^Version:/{print $2; exit}') || true
  [ -n "$ver" ] || die "apt knows no source package '$pkg' (is a deb-src entry missing?)"
  printf '%s\n' "$ver"
}

# Where the downloaded source packages are kept.
downloads() { printf '%s\n' "${DOWNLOADS:-$CACHE/src/download}"; }

# Downloads a source package (its .dsc and archives) into the downloads' folder, once.
download_source() {
  local pkg=$1 ver=$2 dl
  dl="$(downloads)/$1-$2"
  [ -f "$dl/.complete" ] && return 0
  rm -rf "$dl"; mkdir -p "$dl"
  ( cd "$dl" && run_step "downloading the source package $pkg" \
                   apt-get source --download-only -qq -o APT::Sandbox::User="$(id -un)" "$pkg=$ver" )
  compgen -G "$dl/*.dsc" >/dev/null || die "the source package $pkg brought no .dsc"
  touch "$dl/.complete"
}

# Unpacks a downloaded source package into DEST. MODE "applied" unpacks it as the source tool does
# by default (its patches applied, recorded in .pc/), "pristine" leaves the patches out.
unpack_source() {
  local pkg=$1 ver=$2 dest=$3 mode=${4:-applied} dl flags=()
  dl="$(downloads)/$1-$2"
  [ "$mode" = pristine ] && flags=(--skip-patches)
  # The source tool copies the package's archives beside the folder it unpacks into: a folder of
  # its own keeps them out of the cache's.
  local work="$dest.unpacking"
  rm -rf "$dest" "$work"; mkdir -p "$work"
  run_step "unpacking $pkg" dpkg-source -q --no-check "${flags[@]}" -x "$dl"/*.dsc "$work/tree"
  [ -d "$work/tree/debian" ] || die "unpacking $pkg gave no debian/ folder"
  mv "$work/tree" "$dest"; rm -rf "$work"
}

# The folder that holds a source package's unpacked source, unpacked once: $CACHE/src/<pkg>-<version>.
source_dir() { printf '%s\n' "$CACHE/src/$1-$2"; }

fetch_source() {
  local pkg=$1 ver=$2 dir
  dir=$(source_dir "$pkg" "$ver")
  [ -f "$dir/.unpacked" ] && return 0
  download_source "$pkg" "$ver"
  unpack_source "$pkg" "$ver" "$dir"
  touch "$dir/.unpacked"
}

# The patches of the package's series that are applied in SRC now: those the set-up recorded, else
# those the source tool recorded in .pc/, else none (a source unpacked without its patches).
applied_patches() {
  local src=$1
  if [ -f "$src/.ravo-applied-patches" ]; then cat "$src/.ravo-applied-patches"
  elif [ -f "$src/.pc/applied-patches" ]; then cat "$src/.pc/applied-patches"
  fi
}

# Brings SRC to its series of patches applied in order, but for those named by the remaining
# arguments (glob patterns), whichever way it was unpacked: patches applied or not. Patches that
# are applied beyond the wanted order are taken back first, in reverse order.
prepare_source() {
  local src=$1; shift
  local wanted=() applied=() p skip
  if [ -f "$src/debian/patches/series" ]; then
    while read -r p _; do
      case $p in ''|'#'*) continue;; esac
      skip=
      for pattern in "$@"; do case $p in $pattern) skip=1;; esac; done
      [ -n "$skip" ] || wanted+=("$p")
    done < "$src/debian/patches/series"
  fi
  mapfile -t applied < <(applied_patches "$src")
  local keep=0
  while [ $keep -lt ${#applied[@]} ] && [ $keep -lt ${#wanted[@]} ] && [ "${applied[$keep]}" = "${wanted[$keep]}" ]; do
    keep=$((keep + 1))
  done
  local i
  for ((i = ${#applied[@]} - 1; i >= keep; i--)); do
    p=${applied[$i]}
    [ -f "$src/debian/patches/$p" ] || die "$src records the patch $p as applied, but has no such patch"
    log "taking back the patch $p of $(basename "$src")"
    ( cd "$src" && run_step "taking back the patch $p" patch -R -p1 -f -s --no-backup-if-mismatch -i "debian/patches/$p" )
  done
  for ((i = keep; i < ${#wanted[@]}; i++)); do
    p=${wanted[$i]}
    ( cd "$src" && run_step "applying the patch $p to $(basename "$src")" patch -p1 -f -s --no-backup-if-mismatch -i "debian/patches/$p" )
  done
  # The set-up's own record replaces the source tool's, which no longer tells the truth.
  rm -rf "$src/.pc"
  printf '%s\n' "${wanted[@]+"${wanted[@]}"}" | sed '/^$/d' > "$src/.ravo-applied-patches"
}

# The folder a dependency is built into: $CACHE/<name>-<source folder's name>.
out_dir() { printf '%s\n' "$CACHE/$1-$(basename "$2")"; }

build_7zip() {
  local src=$1 out=$2
  local fmt="$src/CPP/7zip/Bundles/Format7zF"
  local vars=(DISABLE_RAR=1 IS_MINGW=1 IS_X64=1 CROSS_COMPILE=$CROSS CC=$CC CXX=$CXX RC=${CROSS}windres SystemDrive=C:)
  mkdir -p "$out"
  if [ ! -f "$out/7z.dll" ]; then
    log "building 7z.dll"
    ( cd "$fmt" && run_step "building 7z.dll" make -s -j"$JOBS" -f makefile.gcc "${vars[@]}" )
    cp "$fmt/_o/7z.dll" "$out/"
  fi
  # The same format code as a static library, for the self-extractor, which must run without 7z.dll.
  if [ ! -f "$out/lib7zformats.a" ]; then
    local objs
    objs=$(cd "$fmt/_o" && ls *.o | grep -v -E '^resource\.o$')
    ( cd "$fmt/_o" && run_step "archiving the format code" $AR rcs "$out/lib7zformats.a" $objs )
  fi
  # The console program is only the benchmarks' reference: built for `make bench` alone.
  if [ -n "${RAVO_WITH_REFERENCE:-}" ] && [ ! -f "$out/7z.exe" ]; then
    log "building the console 7z.exe (benchmark reference)"
    ( cd "$src/CPP/7zip/UI/Console" && run_step "building 7z.exe" make -s -j"$JOBS" -f makefile.gcc "${vars[@]}" )
    cp "$src/CPP/7zip/UI/Console/_o/7z.exe" "$out/"
  fi
}

verify_7zip() {
  local out=$1
  [ -s "$out/7z.dll" ] && [ -s "$out/lib7zformats.a" ] || return 1
  [ -z "${RAVO_WITH_REFERENCE:-}" ] || [ -s "$out/7z.exe" ]
}

# Compiles one library's sources in parallel into OBJ and archives them as LIB.
compile_library() {
  local lib=$1 obj=$2; shift 2
  local flags=() files=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do flags+=("$1"); shift; done
  shift
  files=("$@")
  mkdir -p "$obj"
  printf '%s\n' "${files[@]}" | xargs -P "$JOBS" -I{} sh -c \
    'f=$1; shift; exec "$@" -c "$f" -o "'"$obj"'/$(echo "$f" | tr / _).o"' sh {} "$CXX" "${flags[@]}" >&2 ||
    die "compiling $(basename "$lib") failed"
  run_step "archiving $(basename "$lib")" $AR rcs "$lib" "$obj"/*.o
}

build_boost() {
  local src=$1 out=$2
  log "building Boost libraries"
  rm -rf "$out"; mkdir -p "$out/include" "$out/lib" "$out/obj"
  ln -s /usr/include/boost "$out/include/boost"
  local flags=(-O2 -w -std=c++17 -I"$out/include" -DBOOST_ALL_NO_LIB -DUNICODE -D_UNICODE -D_WIN32_WINNT=0x0601)
  lib() {
    local name=$1; shift; local defs=() files=()
    while [ $# -gt 0 ]; do case $1 in -D*) defs+=("$1");; *) files+=("$1");; esac; shift; done
    compile_library "$out/lib/libboost_$name.a" "$out/obj/$name" "${flags[@]}" "${defs[@]}" -- "${files[@]}"
  }
  local narrow wide
  [ -d "$src/libs/serialization/src" ] || die "$src holds no Boost sources"
  narrow=$(cd "$src/libs" && ls serialization/src/*.cpp | grep -v -E '/(basic_text_w|text_w|xml_w|polymorphic_text_w|polymorphic_xml_w|codecvt_null|utf8_codecvt_facet)')
  wide=$(cd "$src/libs" && ls serialization/src/*.cpp | grep -E '/(basic_text_w|text_w|xml_w|polymorphic_text_w|polymorphic_xml_w)')
  ( cd "$src/libs"
    lib serialization $narrow serialization/src/codecvt_null.cpp serialization/src/utf8_codecvt_facet.cpp
    lib wserialization $wide
    lib program_options program_options/src/*.cpp
    lib filesystem filesystem/src/*.cpp -DBOOST_FILESYSTEM_SOURCE -DBOOST_FILESYSTEM_STATIC_LINK=1 -DBOOST_FILESYSTEM_HAS_BCRYPT
    lib chrono chrono/src/*.cpp -DBOOST_CHRONO_STATIC_LINK=1
    lib thread thread/src/win32/thread.cpp thread/src/win32/tss_dll.cpp thread/src/win32/tss_pe.cpp thread/src/win32/thread_primitives.cpp thread/src/future.cpp -DBOOST_THREAD_BUILD_LIB=1 -DBOOST_THREAD_WIN32 -DBOOST_THREAD_USES_CHRONO )
  rm -rf "$out/obj"
}

verify_boost() {
  local out=$1 lib
  [ -f "$out/include/boost/version.hpp" ] || return 1
  for lib in wserialization serialization program_options filesystem thread chrono; do
    [ -s "$out/lib/libboost_$lib.a" ] || return 1
  done
}

# TinyXML is built without its standard-library option (the patch that enforces it stays out).
TINYXML_LEFT_OUT=('*enforce-use-stl*')

build_tinyxml() {
  local src=$1 out=$2
  log "building TinyXML"
  rm -rf "$out"; mkdir -p "$out/include" "$out/lib" "$out/obj"
  local f
  for f in tinyxml.cpp tinystr.cpp tinyxmlerror.cpp tinyxmlparser.cpp; do
    run_step "compiling TinyXML's $f" $CXX -O2 -c "$src/$f" -o "$out/obj/${f%.cpp}.o"
  done
  cp "$src/tinyxml.h" "$src/tinystr.h" "$out/include/"
  run_step "archiving TinyXML" $AR rcs "$out/lib/libtinyxml.a" "$out/obj"/*.o
  rm -rf "$out/obj"
}

verify_tinyxml() {
  local out=$1
  [ -s "$out/lib/libtinyxml.a" ] && [ -f "$out/include/tinyxml.h" ] && [ -f "$out/include/tinystr.h" ] || return 1
  # Built with the option left out: the header must not switch it on.
  ! grep -q -E '^[[:space:]]*#[[:space:]]*define[[:space:]]+TIXML_USE_STL' "$out/include/tinyxml.h"
}

build_gtest() {
  local src=$1 out=$2
  log "building GoogleTest"
  rm -rf "$out"; mkdir -p "$out/include" "$out/lib" "$out/obj"
  local g="$src/googletest" m="$src/googlemock" f pids=()
  for f in "$g/src/gtest-all.cc" "$g/src/gtest_main.cc" "$m/src/gmock-all.cc"; do
    run_step "compiling GoogleTest's $(basename "$f")" \
      $CXX -O2 -std=c++17 -I"$g/include" -I"$g" -I"$m/include" -I"$m" -c "$f" -o "$out/obj/$(basename "$f" .cc).o" &
    pids+=($!)
  done
  for f in "${pids[@]}"; do wait "$f" || die "GoogleTest did not compile"; done
  run_step "archiving GoogleTest" $AR rcs "$out/lib/libgtest.a" "$out/obj/gtest-all.o"
  run_step "archiving GoogleTest" $AR rcs "$out/lib/libgtest_main.a" "$out/obj/gtest_main.o"
  run_step "archiving GoogleMock" $AR rcs "$out/lib/libgmock.a" "$out/obj/gmock-all.o"
  cp -r "$g/include/gtest" "$m/include/gmock" "$out/include/"
  rm -rf "$out/obj"
}

verify_gtest() {
  local out=$1 lib
  for lib in gtest gtest_main gmock; do [ -s "$out/lib/lib$lib.a" ] || return 1; done
  [ -f "$out/include/gtest/gtest.h" ] && [ -f "$out/include/gmock/gmock.h" ]
}

# Builds NAME from SRC into OUT unless OUT already holds what the build needs; checks the result.
ensure_built() {
  local name=$1 src=$2 out=$3
  "verify_$name" "$out" && return 0
  "build_$name" "$src" "$out"
  "verify_$name" "$out" || die "building $name left $out without what the build needs"
}
