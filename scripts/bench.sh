#!/usr/bin/env bash
# Runs every benchmark; the drawing benchmarks get a display of their own when needed.
set -u
BUILD=${1:-build}
. "$(dirname "$0")/xlib.sh"
XPID=""
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  start_xvfb 80 90
fi
rc=0
for b in "$BUILD"/bench/*_bench; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" || rc=1
done
[ -n "$XPID" ] && kill "$XPID" 2>/dev/null
exit $rc
