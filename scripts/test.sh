#!/usr/bin/env bash
# Runs the whole suite with ctest. Without a display it starts its own Xvfb, so the
# tests of the real window and the screenshot tests run on a bare machine too.
set -u
BUILD=${1:-build}
. "$(dirname "$0")/xlib.sh"
XPID=""
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  start_xvfb 91 140 || { echo "the suite did not run: no virtual display answered"; exit 1; }
fi
mkdir -p "$BUILD/test-out"
cd "$BUILD" && ctest --output-on-failure -j "$(nproc)" --timeout 900
rc=$?
[ -n "$XPID" ] && kill "$XPID" 2>/dev/null
exit $rc
