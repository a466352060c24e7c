#!/usr/bin/env bash
# The harbour raid in the real game: the player starts astern on a carrier facing its
# bow, opens the throttle, pulls up and lifts off over the bow (the pictures 01_deck,
# 02_rolling and 03_airborne stay in the output folder); then a dive into the sea, and
# on the shot-down screen the cursor is free: a click on the second airfield's button
# (the cursor moved there by xdotool) redeploys the player to 希卡姆. On a display of
# its own.
set -u
KORVA=$(readlink -f "$1"); OUT=$2
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/../scripts/xlib.sh"
game_test_start "$OUT" 481 520
TAKE_OFF="离地起飞! 按 G 收起起落架"
DOWN="选择部署机场 (按数字键或点击):"

start_game "$KORVA" || fail "no main loop"
game_window || fail "no window"
fly_campaign 10 || fail "campaign 10: the mouse was not captured"
frames_shown 3 || fail "the battle shows no frames"
hud_shot 01_deck
grep -q "^珍珠港自检: biome=6" stdout.txt || fail "no harbour-raid self-check on the console: not the Pearl Harbor campaign"

# full throttle along the deck, the nose pulled once the roll is under way
key_until w 120 throttle_at 02_rolling 5 || fail "W did not open the throttle"
mouse_nudge -200 3
wait_log 03_airborne "$TAKE_OFF" 300 || fail "no take-off from the carrier"
frames_shown 4
hud_shot 04_climbing

# nose down into the sea
down_x=$((640 - $(text_width "$DOWN") / 2))
for k in $(seq 300); do
  [ $((k % 10)) = 1 ] && mouse_nudge 300 4
  hud_shot 05_down
  shows_text 05_down "$DOWN" $down_x 470 && break
done
shows_text 05_down "$DOWN" $down_x 470 || fail "the dive ended on no shot-down screen"
# the cursor is free there: it stays where it is put, and the second button takes a click
pointer_free || fail "the shot-down screen kept the cursor captured"
click_at 640 326
wait_log 06_hickam "从 希卡姆 停机位部署: W 油门滑行, A/D 转向, 对准跑道后加速拉起!" 300 ||
  fail "the click on the second airfield did not redeploy there"
pointer_captured 60 || fail "the redeploy did not capture the mouse again"

game_closes
rm -f ./*.ppm
echo PASS
