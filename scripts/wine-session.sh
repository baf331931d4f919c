#!/usr/bin/env bash
# Usage: wine-session.sh BUILD_DIR start|stop
# start: a display for every Wine process (Xvfb when none is given), the Wine prefix
#        (created once), a persistent wineserver and a held desktop, so each test process
#        starts fast.
# stop:  ends the wineserver and the Xvfb this script started.
set -euo pipefail
export RAVO_BUILD=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
state="$RAVO_BUILD/.wine-session"

start_display() {
  if [ -n "${RAVO_DISPLAY:-}" ]; then return; fi
  local n=99
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do
    # Reuse a display this build started earlier and that still runs.
    if [ -f "$state/display" ] && [ "$(cat "$state/display")" = ":$n" ] && kill -0 "$(cat "$state/xvfb.pid" 2>/dev/null)" 2>/dev/null; then
      export RAVO_DISPLAY=":$n"; return
    fi
    n=$((n + 1))
  done
  # -noreset: the server never starts over when its last client leaves, which would refuse
  # the connection of a program starting at that moment (Wine ends such a program silently).
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset </dev/null >/dev/null 2>&1 &
  echo $! > "$state/xvfb.pid"
  echo ":$n" > "$state/display"
  export RAVO_DISPLAY=":$n"
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
}

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo -n "$@"; fi; }

# A PDF printer of the machine's print system (CUPS with cups-pdf), the default printer, so that
# Wine has a printer to print on; the printing tests read back what it wrote ($HOME/PDF of the
# user). The print system is started once for the machine and left running.
start_printer() {
  local PATH="$PATH:/usr/sbin:/sbin"
  command -v cupsd >/dev/null 2>&1 || return 0
  if ! lpstat -r 2>/dev/null | grep -q 'is running'; then
    as_root mkdir -p /run/cups 2>/dev/null || true
    as_root cupsd >/dev/null 2>&1 || return 0
    for _ in $(seq 100); do lpstat -r 2>/dev/null | grep -q 'is running' && break; sleep 0.1; done
  fi
  lpstat -p RavoPDF >/dev/null 2>&1 ||
    as_root lpadmin -p RavoPDF -v cups-pdf:/ -E -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd >/dev/null 2>&1 || return 0
  lpstat -d 2>/dev/null | grep -q 'RavoPDF$' || as_root lpadmin -d RavoPDF >/dev/null 2>&1 || true
}

make_prefix() {
  [ -f "$WINEPREFIX/.ravo-ready" ] && return
  rm -rf "$WINEPREFIX"
  "$WINE" wineboot -i >/dev/null 2>&1
  "$WINESERVER" -w
  # Without a window manager, destroying a top-level window would stall.
  "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
  cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  "$WINESERVER" -w
  touch "$WINEPREFIX/.ravo-ready"
}

# Links are drawn in the system's colour for links and hot-tracked items. Wine's light theme
# sets it to a light grey, in which a link on a dialog can hardly be read; Windows has a blue
# there, and so has this prefix. Set at every start, so that a prefix made before has it too.
use_windows_link_colour() {
  "$WINE" reg add 'HKCU\Control Panel\Colors' /v HotTrackingColor /t REG_SZ /d '0 102 204' /f \
    </dev/null >/dev/null 2>&1 || true
}

# Starts the program that holds the desktop and waits until Wine's desktop process runs: the
# desktop process inherits the files of the program that starts it, and it must hold none of a
# test's or of the caller's (a pipe held open would keep its reader waiting for its end).
# RAVO_HOLD_DESKTOP=0 leaves it out (a session on the user's own display, never stopped).
hold_desktop() {
  local keeper="$RAVO_BUILD/tests/hold_desktop.exe"
  [ "${RAVO_HOLD_DESKTOP:-1}" = 1 ] && [ -f "$keeper" ] || return 0
  pgrep -f "$keeper" >/dev/null && return 0
  local ready="$state/desktop-ready"
  rm -f "$ready"
  (
    for fd in /proc/self/fd/*; do
      n=${fd##*/}
      [ "$n" -gt 2 ] 2>/dev/null && eval "exec $n>&-"
    done
    exec "$WINE" "$keeper" "Z:${ready//\//\\}" </dev/null >/dev/null 2>&1
  ) 2>/dev/null &
  for _ in $(seq 200); do
    [ -e "$ready" ] && return 0
    sleep 0.05
  done
  echo "wine-session: the desktop did not come up within 10 s; each program starts its own" >&2
}

case "$2" in
  start)
    mkdir -p "$state"
    start_display
    . "$here/wine-env.sh"
    start_printer
    make_prefix
    "$WINESERVER" -p </dev/null >/dev/null 2>&1 || true
    # The first process of a session starts Wine's own services; start them here, detached,
    # so they do not hold the output pipes of the tests open.
    "$WINE" cmd /c exit </dev/null >/dev/null 2>&1 || true
    use_windows_link_colour
    # The desktop stays for the whole session, as a user's does: without a program that holds
    # it, Wine ends it after each program and every next one waits for a new one.
    hold_desktop
    echo "$DISPLAY"
    ;;
  stop)
    export RAVO_DISPLAY=${RAVO_DISPLAY:-:0}
    . "$here/wine-env.sh"
    "$WINESERVER" -k 2>/dev/null || true
    if [ -f "$state/xvfb.pid" ]; then kill "$(cat "$state/xvfb.pid")" 2>/dev/null || true; rm -f "$state/xvfb.pid" "$state/display"; fi
    ;;
  *) echo "usage: $0 BUILD_DIR start|stop" >&2; exit 2 ;;
esac
