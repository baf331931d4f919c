#!/usr/bin/env bash
# Runs every test (CTEST_ARGS narrows them) under Wine and Xvfb.
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
# A program that fails runs once more: a few window and file-notification tests still fail
# now and then under Wine, and a second failure is a real one.
cd "$build" && exec "$here/with-wine-session.sh" "$build" ctest --output-on-failure --repeat until-pass:2 \
  -j "${JOBS:-$(nproc)}" ${CTEST_ARGS:-}
