#!/usr/bin/env bash
# Usage: with-wine-session.sh BUILD_DIR COMMAND...
# Runs COMMAND with one persistent wineserver and a display for every Wine process,
# then stops both; COMMAND's exit code is the result.
set -uo pipefail
build=$(cd "$1" && pwd); shift
here=$(cd "$(dirname "$0")" && pwd)
display=$("$here/wine-session.sh" "$build" start) || exit 1
export RAVO_DISPLAY=$display RAVO_BUILD=$build
trap '"$here/wine-session.sh" "$build" stop' EXIT
. "$here/wine-env.sh"
"$@"
