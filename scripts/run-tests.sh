#!/usr/bin/env bash
# Runs every test (CTEST_ARGS narrows them) under Wine and Xvfb. A test that fails has failed:
# tests wait for events, never for the clock, so a second run would only hide a fault.
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
cd "$build" && exec "$here/with-wine-session.sh" "$build" ctest --output-on-failure \
  -j "${JOBS:-$(nproc)}" ${CTEST_ARGS:-}
