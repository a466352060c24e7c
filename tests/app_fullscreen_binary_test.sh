#!/usr/bin/env bash
# Alt+Enter in flight: full screen on the display's one monitor at its own resolution
# (the test's display is 1280 x 800), the framebuffer and the HUD at the new size (the
# speed reading in its place from the bottom of the taller picture); Alt+Enter again:
# back to the 1280 x 720 window, the HUD there again. On a display of its own.
set -u
KORVA=$(readlink -f "$1"); OUT=$2
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/../scripts/xlib.sh"
game_test_start "$OUT" 601 640

# speed_at NAME W H: the root window as NAME (W x H from the top left); the HUD's
# speed reading, 28 pixels below the picture's top, read back
speed_at() {
  import -window root -crop "$2x$3+0+0" +repage "$1.png" && convert "$1.png" "$1.ppm"
  hud_number "$1" "速度 " 16 $(($3 - 28))
}

start_game "$KORVA" || fail "no main loop"
game_window || fail "no window"
fly_campaign 1 || fail "campaign 1: the mouse was not captured"
frames_shown 3 || fail "the battle shows no frames"
[ -n "$(speed_at 01_window 1280 720)" ] || fail "no speed reading in the window"

xdotool key alt+Return
for _ in $(seq 600); do grep -q "^\[window\] full screen 1280x800" stdout.txt && break; sleep 0.1; done
grep -q "^\[window\] full screen 1280x800" stdout.txt || fail "Alt+Enter did not go full screen"
eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$WIDTH" = 1280 ] && [ "$HEIGHT" = 800 ] || fail "full screen window is ${WIDTH}x$HEIGHT"
frames_shown 3 || fail "no frames in full screen"
[ -n "$(speed_at 03_full 1280 800)" ] || fail "the HUD is not drawn at the full screen's size"

xdotool key alt+Return
for _ in $(seq 600); do grep -q "^\[window\] windowed 1280x720" stdout.txt && break; sleep 0.1; done
grep -q "^\[window\] windowed 1280x720" stdout.txt || fail "Alt+Enter did not go back to the window"
frames_shown 3 || fail "no frames back in the window"
eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$WIDTH" = 1280 ] && [ "$HEIGHT" = 720 ] || fail "back in the window it is ${WIDTH}x$HEIGHT"
game_closes
rm -f ./*.ppm
echo PASS
