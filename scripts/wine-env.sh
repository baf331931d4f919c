# Sourced by the scripts that run Windows programs: the environment of every Wine process.
# RAVO_BUILD must name the build folder; the Wine prefix lives inside it.
: "${RAVO_BUILD:?RAVO_BUILD is not set}"
export WINE=/usr/lib/wine/wine64
export WINESERVER=/usr/lib/wine/wineserver64
# Wine's own messages are off but for the errors that explain a program ending before its first
# line (a display it could not open, a library it could not load, a process it could not start):
# those end the program with exit code 1 and would otherwise leave nothing to read.
# RAVO_WINEDEBUG replaces the choice (-all,err+all shows every error Wine reports).
export WINEDEBUG=${RAVO_WINEDEBUG:--all,err+winediag,err+module,err+process}
export WINEARCH=win64
export WINEPREFIX="$RAVO_BUILD/wineprefix"
# RAVO_DLL_OVERRIDES adds a test's own entries (a stand-in for a library Wine brings itself).
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d${RAVO_DLL_OVERRIDES:+;$RAVO_DLL_OVERRIDES}"
export DISPLAY="${RAVO_DISPLAY:-${DISPLAY:-:99}}"
