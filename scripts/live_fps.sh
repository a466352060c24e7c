#!/usr/bin/env bash
# Frames per second of the live game measured from outside, by its buffer swaps
# (bench/swap_counter.c preloaded): the main menu, then the battle of campaign 1 with the
# aircraft parked, SECONDS each (default 20), in a display of its own; then, when
# Debian's GL-117 (an unrelated arcade flight game) is installed, its main menu in the
# same display, after its intro, with the size and quality of its own ~/.gl-117/conf.
# korva draws at most one frame per 16 ms, and its main menu is paced by its processor
# time; GL-117 draws as fast as it can. Prints the median of the one-second figures of
# each. PICTURE, when given, is written to render.cfg first (0 fluid, 1 fine), as the
# settings page keeps it.
# Usage: scripts/live_fps.sh [build] [seconds] [picture]
set -u
BUILD=$(readlink -f "${1:-build}"); SECS=${2:-20}
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/xlib.sh"
WORK=$(mktemp -d); cd "$WORK" || exit 1
start_xvfb 150 170
[ -n "${3:-}" ] && printf '%s' "$3" > render.cfg
cc -shared -fPIC -O2 -DSWAP_COUNTER_DLSYM -o glfw_counter.so "$HERE/../bench/swap_counter.c" -ldl || exit 1
cc -shared -fPIC -O2 -o sdl_counter.so "$HERE/../bench/swap_counter.c" -ldl || exit 1
median() { sort -n | awk '{a[NR]=$1} END {print (NR ? a[int((NR+1)/2)] : "none")}'; }
# figures NAME: the one-second figures written to NAME.txt over the next SECS seconds
figures() {
  : > "$1.txt"
  sleep "$SECS"
  awk '{print $2}' "$1.txt" | median
}

export SWAP_COUNTER_OUT=$WORK/menu.txt
start_game env LD_PRELOAD="$WORK/glfw_counter.so" "$BUILD/korva" || { echo "no main loop"; cat stdout.txt; exit 1; }
game_window || { echo "no window"; exit 1; }
frames_shown 3
grep '^\[picture\]' stdout.txt
sleep 2
m=$(figures menu)
echo "korva main menu: $m fps (median of $SECS one-second figures)"
fly_campaign_1 || { echo "campaign 1 did not start"; exit 1; }
sleep 3
# the counter appends to the file named when it first counted: take the battle's lines
# from here on
n=$(wc -l < menu.txt)
sleep "$SECS"
b=$(tail -n +$((n + 1)) menu.txt | awk '{print $2}' | median)
echo "korva campaign 1 battle: $b fps (median of $SECS one-second figures)"
kill $pid; wait $pid 2>/dev/null

if [ -x /usr/games/gl-117 ]; then
  # its first start in a home without ~/.gl-117 tests the machine for a minute or more
  SWAP_COUNTER_OUT=$WORK/gl117.txt LD_PRELOAD=$WORK/sdl_counter.so /usr/games/gl-117 > gl117_out.txt 2>&1 &
  gpid=$!
  # its intro (a fire animation held at 50 frames a second) runs about 8 s before the
  # menu: the figures from the twelfth second on are the menu's
  for _ in $(seq 1800); do [ -s gl117.txt ] && [ "$(wc -l < gl117.txt)" -ge 12 ] && break; sleep 0.1; done
  for _ in $(seq $((SECS * 20 + 600))); do
    [ "$(wc -l < gl117.txt)" -ge $((12 + SECS)) ] && break; sleep 0.1
  done
  g=$(sed -n "13,$((12 + SECS))p" gl117.txt | awk '{print $2}' | median)
  echo "GL-117 main menu: $g fps (median of $SECS one-second figures after its intro; $(sed -n 's/^ *width = //p' ~/.gl-117/conf 2>/dev/null)x$(sed -n 's/^ *height = //p' ~/.gl-117/conf 2>/dev/null), quality $(sed -n 's/^ *quality = //p' ~/.gl-117/conf 2>/dev/null))"
  # it takes the terminate signal for a quit request and keeps drawing: killed outright
  kill -9 $gpid; wait $gpid 2>/dev/null
fi
[ -n "$XPID" ] && kill "$XPID"
cd / && rm -rf "$WORK"
