#!/usr/bin/env bash
# The HUD of the real game as a player sees it: through the menu into campaign 1 with
# clicks, then the flight HUD in the chase view, the cockpit view (V), the gunsight
# (Shift held), the tactical map (M) and the pause screen (Esc), each read back from
# the window, checked at a few pixels and kept as a PNG. On a display of its own.
set -u
KORVA=$(readlink -f "$1"); OUT=$2
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/../scripts/xlib.sh"
game_test_start "$OUT" 200 260

export KORVA_TEST_CLOCK=1 KORVA_EVENTS=frame
start_game "$KORVA" || fail "no main loop"
game_window || fail "no window"

# shot NAME: the window as NAME.png once two more frames were drawn
shot() {
  frames_shown 2
  import -window root -crop 1280x720+0+0 +repage "$1.png" || fail "screenshot $1"
}
# near NAME X Y R G B: the pixel (from the top left) within 90 of the colour, summed over
# the channels (the plug-in's tone mapping, when it is there, grades the HUD too)
near() {
  local r g b
  read -r r g b <<< "$(convert "$1.png" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:)"
  local d=$(( r - $4 )) e=$(( g - $5 )) f=$(( b - $6 ))
  [ $(( ${d#-} + ${e#-} + ${f#-} )) -le 90 ] || fail "$1: pixel ($2, $3) is $r $g $b, not near $4 $5 $6"
}

click_at 640 121                            # "开始游戏 - 选择战役": the campaign list
click_at 640 121                            # its first campaign
pointer_captured || fail "the campaign did not start (the pointer is not captured)"
shot chase
P=$("$HUDTEXT" pitch); A=$("$HUDTEXT" ascent)
near chase 100 $(( 720 - $(hud_left 5) - 7 )) 230 179 51        # the fuel bar, full
near chase 900 $(( 27 + A + P - 7 )) 0 255 46                   # the fuselage's damage bar, green
near chase 100 692 0 255 51                 # the hit-point bar, green

hold_key v
shot cockpit
near cockpit 300 700 18 20 23               # the panel beside the dials
near cockpit 8 360 13 13 15                 # the frame's left bar

hold_key v
xdotool keydown shift
shot gunsight
xdotool keyup shift
near gunsight 60 360 0 0 0                  # masked outside the sight's ring
near gunsight 1200 400 0 0 0

hold_key m
shot map
near map 200 500 47 56 37                   # the map's dark green cover
hold_key m

pause_battle || fail "Esc did not pause"
shot pause
near pause 450 290 36 43 58                 # the first button's fill
kill -0 $pid 2>/dev/null || fail "the game stopped"
"$XCLOSE" "$wid"
for _ in $(seq 600); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
kill -0 $pid 2>/dev/null && fail "still running a minute after the close request"
wait $pid
[ ! -e crash.log ] || fail "crash.log written"
echo PASS
