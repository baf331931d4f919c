#!/usr/bin/env bash
# Runs one Windows program under Wine: the emulator of the build's tests.
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${RAVO_BUILD:-}" ]; then
  # Called by ctest from a folder inside the build tree: find the tree by its cache file.
  d=$PWD
  while [ "$d" != / ] && [ ! -f "$d/CMakeCache.txt" ]; do d=$(dirname "$d"); done
  [ -f "$d/CMakeCache.txt" ] || { echo "wine-run: no build folder above $PWD" >&2; exit 2; }
  export RAVO_BUILD=$d
fi
. "$here/wine-env.sh"
export WINEPATH="$(winepath_of() { echo "Z:${1//\//\\}"; }; winepath_of "$RAVO_BUILD/bin")"
# The first program that needs Wine's desktop starts the desktop's process, which takes over
# that program's error output; were it ctest's pipe, ctest would wait for the desktop to end
# (long after the test). The error output goes through a file instead.
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
"$WINE" "$@" 2>"$errors"
code=$?
cat "$errors" >&2
# A program that ends before it prints anything leaves its exit code and Wine's errors above to
# tell what happened: 5 is an access violation, 3 an abort, 53 a library not found, 1 a test
# that failed or a process Wine ended.
[ $code -eq 0 ] || echo "wine-run: $(basename "$1") ended with exit code $code" >&2
exit $code
