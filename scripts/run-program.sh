#!/usr/bin/env bash
# Usage: run-program.sh BUILD_DIR [ARGUMENTS...]
# Starts Ravo.exe under Wine with the arguments as its command line (an argument that names a
# file or folder here becomes its Windows path). On the user's display
# (DISPLAY) the program runs until its window is closed. Without a display it runs on a virtual
# one: once its main window is there, a screenshot is written to RAVO_SCREENSHOT (default
# BUILD_DIR/ravo-window.png) and the program is asked to close, as the user would close it.
set -uo pipefail
build=$(cd "${1:-build}" && pwd); shift || true
here=$(cd "$(dirname "$0")" && pwd)
if [ ! -f "$build/bin/Ravo.exe" ]; then
  echo "Ravo.exe is not built ('make build' builds it)." >&2
  exit 1
fi

# Arguments that name files or folders of this system are handed over as Windows paths.
windows_arguments() {
  local a
  for a in "$@"; do
    if [ -e "$a" ]; then
      local full
      full=$(cd "$(dirname "$a")" && pwd)/$(basename "$a")
      printf '%s\n' "Z:${full//\//\\}"
    else
      printf '%s\n' "$a"
    fi
  done
}
mapfile -t arguments < <(windows_arguments "$@")
set -- "${arguments[@]}"

if [ -n "${DISPLAY:-}" ]; then
  export RAVO_DISPLAY=$DISPLAY
  # This session outlives the program: nothing of it is left to hold the desktop.
  display=$(RAVO_HOLD_DESKTOP=0 "$here/wine-session.sh" "$build" start) || exit 1
  export RAVO_DISPLAY=$display RAVO_BUILD=$build
  . "$here/wine-env.sh"
  "$WINE" "$build/bin/Ravo.exe" "$@"
  code=$?
  echo "Ravo ended with exit code $code."
  exit 0
fi

shot=${RAVO_SCREENSHOT:-$build/ravo-window.png}
unset RAVO_DISPLAY
display=$("$here/wine-session.sh" "$build" start) || exit 1
export RAVO_DISPLAY=$display RAVO_BUILD=$build
trap '"$here/wine-session.sh" "$build" stop' EXIT
. "$here/wine-env.sh"
echo "No display: Ravo runs on the virtual display $display."
"$WINE" "$build/bin/Ravo.exe" "$@" &
program=$!

# The main window is a top-level window of the display named after the program.
found=
for _ in $(seq 600); do
  if ! kill -0 "$program" 2>/dev/null; then break; fi
  if xwininfo -display "$display" -root -tree 2>/dev/null | grep -q '"\(.* - \)\?Ravo": ('; then found=1; break; fi
  sleep 0.1
done
if [ -z "$found" ]; then
  wait "$program"; code=$?
  echo "Ravo ended (exit code $code) before its window appeared." >&2
  exit 1
fi
# Give the window its first paint before the picture is taken.
sleep 1
if import -display "$display" -window root "$shot" 2>/dev/null; then
  echo "Screenshot of the window: $shot"
else
  echo "The screenshot could not be taken." >&2
fi
# Closing the window as the user would (its placement and settings are saved).
"$WINE" taskkill /im Ravo.exe >/dev/null 2>&1 || true
wait "$program"; code=$?
echo "Ravo ended with exit code $code."
