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

# cores NAME: the game's processor time over 10 s of wall time, in cores
cores() {
  local a b t0 t1
  read -r a < <(awk '{ print $14 + $15 }' /proc/$pid/stat); t0=$(date +%s.%N)
  sleep 10
  read -r b < <(awk '{ print $14 + $15 }' /proc/$pid/stat); t1=$(date +%s.%N)
  awk -v n="$1" -v a="$a" -v b="$b" -v t0="$t0" -v t1="$t1" -v hz="$(getconf CLK_TCK)" \
    'BEGIN { printf "cores %-10s %.2f\n", n, (b - a) / hz / (t1 - t0) }'
}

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
