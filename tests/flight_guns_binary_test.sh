#!/usr/bin/env bash
# The player's guns in the real game, played with the mouse on a display of its own:
# campaign 1 from the menu, then the left button held on the parking spot. The HUD's
# magazine line changes, and the frame of the first shot (the game, on its test clock,
# writes it itself) shows the muzzle flash beside the aircraft where a frame drawn
# after letting go shows none. The pictures stay in the output folder.
set -u
KORVA=$(readlink -f "$1"); OUT=$2
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/../scripts/xlib.sh"
game_test_start "$OUT" 261 300

export KORVA_TEST_CLOCK=1 KORVA_EVENTS=frame KORVA_SHOT_ON=guns
start_game "$KORVA" || fail "the game did not reach the main loop"
game_window || fail "no game window"
fly_campaign_1 || fail "no battle with the mouse captured after the campaign click"
frames_shown 3 || fail "the battle shows no frames"

shot() { import -window root -crop 1280x720+0+0 +repage "$1"; }
# the magazine's part of the HUD line "炸弹 n(航弹) | 弹夹 a/c | 备 r"
magazine() { convert "$1" -crop 200x26+140+162 +repage "$2"; }
# pixels of the scene round the aircraft (the HUD left out) that are brighter in $2
# than in $1 by at least 6 levels in every channel: what an additive flash adds
brighter() {
  convert "$1" "$2" -compose minus -composite -crop 680x260+300+340 +repage \
    -threshold 2.3% -separate -evaluate-sequence min -format "%[fx:int(mean*w*h)]" info:
}

shot before.png
# the trigger held until the guns have fired three times, then let go; the flash's
# 0.06 s are long over 30 frames later
mark=$(line_mark)
xdotool mousedown 1
n=$(event_number guns "" "$mark")
wait_line "^\[event\] guns $((n + 2)) " "$mark" >/dev/null
xdotool mouseup 1
[ -n "$n" ] || fail "the guns did not fire"
event_shot guns "$n" firing || fail "no frame of the first shot"
frames_drawn 30 || fail "no frames after the burst"
shot after.png
flash=$(brighter after.png firing.png)
echo "first shot: $flash pixels brighter than after the burst"
magazine before.png magazine_before.png
magazine after.png magazine_after.png
changed=$(compare -metric AE magazine_before.png magazine_after.png null: 2>&1 | cut -d' ' -f1)
[ "${changed%.*}" -gt 0 ] 2>/dev/null || fail "the magazine line did not change while the trigger was held"
[ "$flash" -ge 4000 ] || fail "no muzzle flash in the frame of the first shot"
game_closes
echo PASS
