#!/usr/bin/env bash
# Runs the benchmarks under Wine and Xvfb.
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
exec "$here/with-wine-session.sh" "$build" python3 "$here/../bench/bench.py" "$build"
