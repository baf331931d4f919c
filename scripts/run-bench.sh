#!/usr/bin/env bash
# Runs the benchmarks under one wineserver and an Xvfb display, then stops both.
set -uo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
display=$("$here/wine-session.sh" "$build" start) || exit 1
export RAVO_DISPLAY=$display RAVO_BUILD=$build
trap '"$here/wine-session.sh" "$build" stop' EXIT
. "$here/wine-env.sh"
python3 "$here/../bench/bench.py" "$build"
