#!/usr/bin/env bash
# A Type-3 air-burst bomb dropped from a Ju-87 in the real game, played with the mouse
# and keys on a display of its own: the Axis side and the Ju-87 chosen in the settings
# and hangar pages, campaign 1 flown from the menu, the fuse set on the number keys (the
# HUD's Type-3 line follows them), a take-off, a climb pulled up to the vertical with
# the engine idling until the stall warning, then the fuse set to 9 s and the bomb let
# go with B at the top. The release message names the fuse, the HUD counts one bomb
# fewer, the burst message comes, and the frame that brings it shows the burst in the
# air round the aircraft. The pictures stay in the output folder.
set -u
KORVA=$(readlink -f "$1"); OUT=$2
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/../scripts/xlib.sh"
game_test_start "$OUT" 261 300

# the HUD's Type-3 line "三式弹 n | B投放 | 延时f s(数字键)": bombs carried, then the fuse
TYPE3_BASE=516
bombs() { hud_number "$1" "三式弹 " 16 $TYPE3_BASE 1; }
fuse() { hud_number "$1" "三式弹 $2 | B投放 | 延时" 16 $TYPE3_BASE 1; }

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
key_until w 120 throttle_at 04_throttle 5 || fail "W did not open the throttle"
mouse_nudge -300 3
wait_log 05_airborne "离地起飞! 按 G 收起起落架" 200 || fail "no take-off"
# speed first, then straight up with the engine idling until the speed runs out
for _ in $(seq 200); do
  hud_shot 06_climb
  v=$(hud_number 06_climb "速度 " 16 692)
  [ "${v:-0}" -ge 600 ] && break
done
[ "${v:-0}" -ge 600 ] || fail "the Ju-87 never reached 600 km/h after the take-off"
mouse_nudge -300 10
key_until s 120 throttle_at 07_idle 0 || fail "S did not close the throttle"
stall=$((640 - $(text_width "失速警告") / 2))
for _ in $(seq 400); do
  hud_shot 08_top
  shows_text 08_top "失速警告" $stall 290 && break
done
shows_text 08_top "失速警告" $stall 290 || fail "the vertical climb never ran out of speed"

# falling tail first, the aircraft drops away from the retarded bomb: after 9 s it
# bursts some tens of metres above it, in the middle of the view
key_tap 9
hud_shot 09_fuse9
[ "$(fuse 09_fuse9 4)" = 9 ] || fail "key 9 did not set a 9 s fuse"
key_tap b
wait_log 10_release "三式对空弹释放! 延时 9 s 空爆" 60 || fail "B released no Type-3 bomb"
n=$(log_line 10_release "三式对空弹释放! 延时 9 s 空爆")
[ "$(hud_number 10_release "三式对空弹释放! 延时 " 16 $((52 + 18 * n)) 1)" = 9 ] ||
  fail "the release message does not name the 9 s fuse"
[ "$(bombs 10_release)" = 3 ] || fail "the HUD does not count the bomb gone"
wait_log 11_burst "三式弹空爆! 半径110m" 120 || fail "no air burst after the release"
# on a loaded machine the frame that brings the message can be the burst's first, its
# flash still small: the brighter of it and one two frames on
lit=$(brighter_scene 10_release.png 11_burst.png)
frames_shown 2
hud_shot 11_later
later=$(brighter_scene 10_release.png 11_later.png)
[ "$later" -gt "$lit" ] && lit=$later
echo "air burst: $lit pixels round the aircraft brighter than at the release"
[ "$lit" -ge 20000 ] || fail "the burst frame shows no burst round the aircraft"
for k in 1 2 3; do hud_shot 12_after$k; done

game_closes
rm -f ./*.ppm
echo PASS
