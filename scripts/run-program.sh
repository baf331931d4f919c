#!/usr/bin/env bash
# Starts Ravo.exe under Wine with the given arguments.
set -uo pipefail
build=$(cd "${1:-build}" && pwd); shift || true
here=$(cd "$(dirname "$0")" && pwd)
if [ ! -f "$build/bin/Ravo.exe" ]; then
  echo "Ravo.exe is not built yet: the program's window arrives with a later part of the work; the engine and its tests are ready ('make test')."
  exit 0
fi
# Use the caller's display when there is one, else a virtual one.
[ -n "${DISPLAY:-}" ] && export RAVO_DISPLAY=$DISPLAY
display=$("$here/wine-session.sh" "$build" start) || exit 1
export RAVO_DISPLAY=$display RAVO_BUILD=$build
. "$here/wine-env.sh"
"$WINE" "$build/bin/Ravo.exe" "$@"
