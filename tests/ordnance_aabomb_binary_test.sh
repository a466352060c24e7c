#!/usr/bin/env bash
# A Type-3 air-burst bomb dropped from a Ju-87 in the real game, played with the mouse
# and keys on a display of its own: the Axis side and the Ju-87 chosen in the settings
# and hangar pages, campaign 1 flown from the menu, the fuse set on the number keys (the
# HUD's Type-3 line follows them), a take-off, a climb pulled up to the vertical with
# the engine idling until the stall warning, then the fuse set to 9 s and the bomb let
# go with B at the top. The release message names the fuse, the HUD counts one bomb
# fewer, the burst message comes, and the burst two frames on (1/30 s of the game's
# test clock; the game writes these frames itself) shows in the air round the
# aircraft. The pictures stay in the output folder.
set -u
KORVA=$(readlink -f "$1"); OUT=$2
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/../scripts/xlib.sh"
game_test_start "$OUT" 261 300

# the HUD's Type-3 line "三式弹 n | B投放 | 延时f s(数字键)": bombs carried, then the fuse
TYPE3_BASE=$(hud_left 7)
bombs() { hud_number "$1" "三式弹 " 16 $TYPE3_BASE 1; }
fuse() { hud_number "$1" "三式弹 $2 | B投放 | 延时" 16 $TYPE3_BASE 1; }

export KORVA_TEST_CLOCK=1 KORVA_EVENTS=frame KORVA_SHOT_ON=msg,burst+2
start_game "$KORVA" || fail "no main loop"
game_window || fail "no window"
menu_button 3                               # "设置"
menu_button 0                               # the Axis side
menu_button 9                               # back
menu_button 1                               # "机库"
menu_button 10                              # the Ju-87-Stuka, last of the Axis rows
hud_shot 01_hangar
menu_button 11
fly_campaign 1 || fail "campaign 1: the mouse was not captured"
frames_shown 3 || fail "the battle shows no frames"

hud_shot 02_parked
[ "$(bombs 02_parked)" = 4 ] || fail "parked: the HUD does not show four Type-3 bombs"
[ "$(fuse 02_parked 4)" = 3 ] || fail "parked: the fuse is not at its first 3 s"
key_tap 7
frames_shown 2
hud_shot 03_fuse7
[ "$(fuse 03_fuse7 4)" = 7 ] || fail "key 7 did not set a 7 s fuse"

# full throttle with the nose up: airborne off the grass
mark=$(line_mark)
key_until w throttle_at 04_throttle 5 || fail "W did not open the throttle"
mouse_nudge -300 3
msg_shot 05_airborne "离地起飞! 按 G 收起起落架" "$mark" || fail "no take-off"
# speed first, then straight up with the engine idling until the speed runs out
fast() { hud_shot 06_climb; v=$(hud_number 06_climb "速度 " 16 692); [ "${v:-0}" -ge 600 ]; }
poll_until fast || fail "the Ju-87 never reached 600 km/h after the take-off"
mouse_nudge -300 30                         # more than the pitch's limit: straight up
key_until s throttle_at 07_idle 0 || fail "S did not close the throttle"
stall=$((640 - $(text_width "失速警告") / 2))
stalled() { hud_shot 08_top; shows_text 08_top "失速警告" $stall 290; }
poll_until stalled || fail "the vertical climb never ran out of speed"

# falling tail first, the aircraft drops away from the retarded bomb: after 9 s it
# bursts some tens of metres above it, in the middle of the view
key_tap 9
hud_shot 09_fuse9
[ "$(fuse 09_fuse9 4)" = 9 ] || fail "key 9 did not set a 9 s fuse"
mark=$(line_mark)
key_tap b
msg_shot 10_release "三式对空弹释放! 延时 9 s 空爆" "$mark" || fail "B released no Type-3 bomb"
n=$(log_line 10_release "三式对空弹释放! 延时 9 s 空爆")
[ "$(hud_number 10_release "三式对空弹释放! 延时 " 16 $(log_base $n) 1)" = 9 ] ||
  fail "the release message does not name the 9 s fuse"
[ "$(bombs 10_release)" = 3 ] || fail "the HUD does not count the bomb gone"
msg_shot 11_burst "三式弹空爆! 半径110m" "$mark" || fail "no air burst after the release"
# the bomb's own burst: the one in the frame of the burst message, two frames on
f=$(wait_line "^\[event\] msg [0-9]+ frame [0-9]+ clock [0-9.]+ 三式弹空爆! 半径110m$" "$mark" | awk '{ print $5 }')
n=$(wait_line "^\[event\] burst [0-9]+ frame $f " "$mark" | awk '{ print $3 }')
[ -n "$n" ] || fail "no burst in the frame of the burst message"
event_shot burst "$n" 11_later || fail "no frame of the air burst"
lit=$(brighter_scene 10_release.png 11_later.png)
echo "air burst: $lit pixels round the aircraft brighter than at the release"
[ "$lit" -ge 20000 ] || fail "the burst frame shows no burst round the aircraft"
frames_drawn 30
hud_shot 12_after

game_closes
rm -f ./*.ppm
echo PASS
