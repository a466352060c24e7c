#!/usr/bin/env bash
# Runs every benchmark; the drawing benchmarks get a display of their own when needed.
set -u
BUILD=${1:-build}
XPID=""
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  Xvfb :89 -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 & XPID=$!
  export DISPLAY=:89; sleep 1
fi
rc=0
for b in "$BUILD"/bench/*_bench; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" || rc=1
done
[ -n "$XPID" ] && kill "$XPID" 2>/dev/null
exit $rc
