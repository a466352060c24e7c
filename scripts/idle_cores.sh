#!/usr/bin/env bash
# Cores the live game uses, read from /proc over 10 s of wall time each: in the main
# menu, in flight (campaign 1, the aircraft parked), paused (Esc) and iconified, in a
# display of its own. The rasteriser keeps its own thread count unless LP_NUM_THREADS is
# set in the caller's environment.
# Usage: scripts/idle_cores.sh [build]
set -u
BUILD=$(readlink -f "${1:-build}")
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/xlib.sh"
WORK=$(mktemp -d); cd "$WORK" || exit 1
start_xvfb 171 190 || exit 1
trap 'kill $XPID 2>/dev/null; cd /; rm -rf "$WORK"' EXIT
XICONIFY="$BUILD/tests/xiconify"

echo "LP_NUM_THREADS=${LP_NUM_THREADS:-default}"
start_game "$BUILD/korva" || { echo "no main loop"; exit 1; }
game_window || { echo "no window"; exit 1; }
frames_shown 3
cores menu
fly_campaign 1 || { echo "campaign 1 did not start"; exit 1; }
frames_shown 3
cores flight
pause_battle || { echo "Esc did not pause"; exit 1; }
cores paused
"$XICONIFY" "$wid" 1
cores iconified
kill "$pid"; wait "$pid" 2>/dev/null
