# Sourced by the scripts that run Windows programs: the environment of every Wine process.
# RAVO_BUILD must name the build folder; the Wine prefix lives inside it.
: "${RAVO_BUILD:?RAVO_BUILD is not set}"
export WINE=/usr/lib/wine/wine64
export WINESERVER=/usr/lib/wine/wineserver64
export WINEDEBUG=-all
export WINEARCH=win64
export WINEPREFIX="$RAVO_BUILD/wineprefix"
# RAVO_DLL_OVERRIDES adds a test's own entries (a stand-in for a library Wine brings itself).
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d${RAVO_DLL_OVERRIDES:+;$RAVO_DLL_OVERRIDES}"
export DISPLAY="${RAVO_DISPLAY:-${DISPLAY:-:99}}"
