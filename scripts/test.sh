#!/usr/bin/env bash
# Runs the whole suite with ctest. Without a display it starts its own Xvfb, so the
# tests of the real window and the screenshot tests run on a bare machine too.
set -u
BUILD=${1:-build}
XPID=""
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  for n in $(seq 91 140); do
    [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] && continue
    Xvfb :$n -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    XPID=$!
    export DISPLAY=:$n
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    break
  done
fi
mkdir -p "$BUILD/test-out"
cd "$BUILD" && ctest --output-on-failure -j "$(nproc)" --timeout 900
rc=$?
[ -n "$XPID" ] && kill "$XPID" 2>/dev/null
exit $rc
