#!/usr/bin/env bash
# Start-up of the live game measured from outside, in a display of its own: the time
# from the process's start to its first menu frame (its "[event] frame 1" line, with
# KORVA_EVENTS), then, a second into the menu (CLICK_FRAME frames), from the click on campaign 1 to the
# first frame of its battle (the frame whose state line says "playing"). Each line is
# stamped as it arrives. Prints the median (and the range) of RUNS starts (10), at the
# rasteriser's default threads and at LP_NUM_THREADS=2.
# Usage: scripts/startup_time.sh [build] [runs]
set -u
BUILD=$(readlink -f "${1:-build}"); RUNS=${2:-10}
CLICK_FRAME=${CLICK_FRAME:-20}              # the menu frame after which the campaign is clicked
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/xlib.sh"
WORK=$(mktemp -d); cd "$WORK" || exit 1
start_xvfb 191 210 || exit 1
trap 'kill $XPID 2>/dev/null; cd /; [ -n "${KEEP:-}" ] || rm -rf "$WORK"' EXIT
[ -n "${KEEP:-}" ] && echo "consoles kept in $WORK"
# the stamper: every line of the game's console into stdout.txt, and with the time it
# arrived (s since the epoch) into stamps.txt
cat > stamp.py <<'EOF'
import sys, time
with open("stdout.txt", "a", buffering=1) as out, open("stamps.txt", "a", buffering=1) as st:
    for line in sys.stdin:
        st.write("%.6f %s" % (time.time(), line))
        out.write(line)
EOF

# stamp_of REGEXP: the arrival time of the first console line matching REGEXP
stamp_of() { grep -m1 -E "^[0-9.]+ $1" stamps.txt | awk '{ print $1 }'; }

# one_start: "START BATTLE" in seconds, or nothing when the game did not get there
one_start() {
  local t0 tc f
  : > stdout.txt; : > stamps.txt; rm -f fifo savegame.cfg; mkfifo fifo
  python3 -u stamp.py < fifo & local spid=$!
  t0=$(date +%s.%N)
  KORVA_EVENTS=state,frame "$BUILD/korva" > fifo 2>&1 &
  pid=$! GAME_LOG=$WORK/stdout.txt GAME_DIR=$WORK
  wait_line "^\[event\] frame 1 " >/dev/null || { kill $pid; return; }
  game_window || { kill $pid; return; }
  wait_line "^\[event\] frame $CLICK_FRAME " >/dev/null
  click_at 640 121                          # "开始游戏"
  tc=$(date +%s.%N)
  xdotool mousemove 640 121 click 1         # campaign 1, the first of the list
  f=$(wait_line "^\[event\] state [0-9]+ frame [0-9]+ clock [0-9.]+ playing" | awk '{ print $5 }')
  [ -n "$f" ] && wait_line "^\[event\] frame $f " >/dev/null
  kill $pid; wait $pid 2>/dev/null; wait $spid 2>/dev/null
  [ -n "$f" ] || return
  awk -v t0="$t0" -v t1="$(stamp_of '\[event\] frame 1 ')" -v tc="$tc" -v tb="$(stamp_of "\\[event\\] frame $f ")" \
    'BEGIN { printf "%.3f %.3f\n", t1 - t0, tb - tc }'
}

# summary NAME COLUMN: median, least and most of a column of results.txt
summary() {
  awk -v c="$2" '{ print $c }' results.txt | sort -n |
    awk -v n="$1" '{ a[NR] = $1 } END { if (NR) printf "%-34s median %.3f s (%.3f-%.3f, %d runs)\n", n, a[int((NR + 1) / 2)], a[1], a[NR], NR }'
}

for threads in default 2; do
  if [ $threads = default ]; then unset LP_NUM_THREADS; else export LP_NUM_THREADS=$threads; fi
  : > results.txt
  for _ in $(seq "$RUNS"); do one_start >> results.txt; done
  echo "LP_NUM_THREADS=$threads"
  summary "  start to the first menu frame" 1
  summary "  campaign click to its first frame" 2
done
