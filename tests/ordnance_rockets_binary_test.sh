#!/usr/bin/env bash
# RS-132 rockets of an Il-2 in the real game, played with the mouse and keys on a
# display of its own: the Il-2 chosen in the hangar, campaign 1 flown from the menu.
# On the parking spot B sends a rocket off the rails low over the ground, where it
# bursts at once in front of the nose: the HUD's rocket count falls from 8 to 7, the
# launch message names 7 left and the frame shows the burst. Then a take-off, a
# shallow dive and a second rocket, which bursts on the ground ahead (6 left). The game
# runs on the test clock and writes the frames of its messages and bursts itself, so
# the burst is judged four frames (1/15 s of the game) after it began, however slowly
# the machine draws. The pictures stay in the output folder.
set -u
KORVA=$(readlink -f "$1"); OUT=$2
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/../scripts/xlib.sh"
game_test_start "$OUT" 261 300

# the HUD's rocket line "RS-132 火箭 n | B发射"
rockets() { hud_number "$1" "RS-132 火箭 " 16 "$(hud_left 7)" 1; }
# launch NAME LEFT: B pressed; the console says the launch message with LEFT rockets
# left, and NAME is the frame that first shows it: there it is the lowest line of the
# log that carries its text (an older launch line sits higher), and where its number is
# legible (pale text over bright sand may not be) it is LEFT. Sets mark to the
# console's lines before the press.
launch() {
  mark=$(line_mark)
  key_tap b
  msg_shot "$1" "RS-132 火箭发射! 剩余 $2" "$mark" || fail "$1: B launched no rocket"
  local n k s left
  for k in 0 1 2 3 4 5 6; do
    s=$("$HUDTEXT" score "$1.ppm" "RS-132 火箭发射! 剩余 $2" 16 $(log_base $k))
    awk -v s="$s" 'BEGIN { exit !(s >= 0.3) }' && { n=$k; break; }   # other text scores below 0.2
  done
  [ -n "${n:-}" ] || fail "$1: the frame does not show the launch message"
  left=$(hud_number "$1" "RS-132 火箭发射! 剩余 " 16 $(log_base $n) 1)
  [ -z "$left" ] || [ "$left" = "$2" ] || fail "$1: the launch message does not say $2 left"
  [ "$(rockets "$1")" = "$2" ] || fail "$1: the HUD does not count $2 rockets"
}

export KORVA_TEST_CLOCK=1 KORVA_EVENTS=frame KORVA_SHOT_ON=msg,burst+4
start_game "$KORVA" || fail "no main loop"
game_window || fail "no window"
menu_button 1                               # "机库"
menu_button 10                              # the Il-2, last of the Allied rows
hud_shot 01_hangar
menu_button 11
fly_campaign 1 || fail "campaign 1: the mouse was not captured"
frames_shown 3 || fail "the battle shows no frames"
hud_shot 02_parked
[ "$(rockets 02_parked)" = 8 ] || fail "parked: the HUD does not show eight rockets"

launch 03_launch 7
# the first burst within 99 m of the camera after the press, four frames on
n=$(event_number burst "size [0-9.]+ dist [0-9]{1,2}$" "$mark")
[ -n "$n" ] || fail "no burst near the aircraft after the launch"
event_shot burst "$n" 03_burst || fail "no frame of the burst"
lit=$(brighter_scene 02_parked.png 03_burst.png)
echo "rocket on the spot: $lit pixels round the aircraft brighter than before"
# 8000: the burst's flames and smoke are soft round sprites, lit over a part of the
# squares they were drawn as before (20000 then)
[ "$lit" -ge 8000 ] || fail "no burst in front of the aircraft"

# off the grass with the nose up, a climb, then the nose down into a shallow dive
key_until w throttle_at 04_throttle 5 || fail "W did not open the throttle"
mouse_nudge -300 3
msg_shot 05_airborne "离地起飞! 按 G 收起起落架" || fail "no take-off"
high() { hud_shot 06_climb; h=$(hud_number 06_climb "高度 " 16 "$(hud_left 1)"); [ "${h:-0}" -ge 300 ]; }
poll_until high || fail "the Il-2 never climbed to 300 m"
mouse_nudge 300 4
launch 07_dive 6
n=$(event_number burst "" "$mark")
[ -n "$n" ] || fail "the second rocket did not burst"
event_shot burst "$n" 08_ahead || fail "no frame of the second burst"
mouse_nudge -300 5                          # and out of the dive

game_closes
rm -f ./*.ppm
echo PASS
