#!/usr/bin/env bash
# Runs the benchmarks under Wine and Xvfb, beside the console 7z.exe on the same 7z.dll.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
sevenzip=$(sed -n 's/^set(RAVO_7ZIP_DIR "\(.*\)")$/\1/p' "${RAVO_CACHE:-$HOME/.cache/ravo}/deps.cmake")
mkdir -p "$build/reference"
cp "$sevenzip/7z.exe" "$sevenzip/7z.dll" "$build/reference/"
exec "$here/with-wine-session.sh" "$build" python3 "$here/../bench/bench.py" "$build"
