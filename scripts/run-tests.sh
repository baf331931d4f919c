#!/usr/bin/env bash
# Runs every test under one persistent wineserver and an Xvfb display, then stops both.
set -uo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
display=$("$here/wine-session.sh" "$build" start) || exit 1
export RAVO_DISPLAY=$display RAVO_BUILD=$build
trap '"$here/wine-session.sh" "$build" stop' EXIT
cd "$build" && ctest --output-on-failure -j "${JOBS:-$(nproc)}" ${CTEST_ARGS:-}
