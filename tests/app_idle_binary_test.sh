#!/usr/bin/env bash
# Away from the game: in flight, the window losing its focus (another window focused)
# pauses the battle as Esc would; paused, the picture stays the battle's with the pause
# screen over it; iconified and back, the game draws again. The cores the game uses over
# 10 s in the menu, in flight, paused and iconified are printed as read from /proc (a
# figure for the record, never a condition). On a display of its own.
set -u
KORVA=$(readlink -f "$1"); OUT=$2
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/../scripts/xlib.sh"
game_test_start "$OUT" 561 600

start_game "$KORVA" || fail "no main loop"
game_window || fail "no window"
frames_shown 3 || fail "the menu shows no frames"
cores menu
fly_campaign 1 || fail "campaign 1: the mouse was not captured"
frames_shown 3 || fail "the battle shows no frames"
cores flight

# another window takes the focus: the battle pauses and lets the pointer go
xmessage -geometry +900+600 "away" & other=$!
trap 'kill $other $XPID 2>/dev/null' EXIT
owid=""
for _ in $(seq 100); do
  owid=$(xdotool search --classname "^xmessage$" 2>/dev/null | head -n 1); [ -n "$owid" ] && break; sleep 0.1
done
[ -n "$owid" ] || fail "no other window"
xdotool windowfocus "$owid"
pointer_at 640 121 120 || fail "losing the focus did not pause the battle"
hud_shot 01_paused_away
cores paused
kill $other 2>/dev/null

# iconified: nothing drawn, and back again the pause screen is drawn
"$XICONIFY" "$wid" 1
cores iconified
"$XICONIFY" "$wid" 0
xdotool windowfocus --sync "$wid" 2>/dev/null
xdotool mousemove 640 280 click 1          # "继续游戏"
pointer_at 640 360 120 && pointer_captured 60 || fail "继续游戏 did not resume after the window came back"
frames_shown 3 || fail "no frames after resuming"
hud_shot 02_resumed
game_closes
rm -f ./*.ppm
echo PASS
