#!/usr/bin/env bash
# The Pearl Harbor raid in the real game, played with the mouse and keys on a display of
# its own: campaign 10 from the menu puts the player on a carrier's deck with the
# harbour quiet. The tactical map shows the fleet: the battleships' orange marks in
# the harbour. Full throttle off the bow, a bomb into the sea: the
# first attack's message comes and the harbour wakes. A dive into the sea, the redeploy
# to Ford Island (key 3 on the shot-down screen), a take-off across the island toward
# the battleships, whose guns now fire at the aircraft: the frames of the approach show
# the ships and their flak. The pictures stay in the output folder.
set -u
KORVA=$(readlink -f "$1"); OUT=$2
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/../scripts/xlib.sh"
game_test_start "$OUT" 261 300

SURPRISE="偷袭开始! 美军从震惊中反击!"
TAKE_OFF="离地起飞! 按 G 收起起落架"
# battleship marks in the map's harbour (its lower half): orange squares of 20 pixels or
# more, no larger than two overlapping marks (the labels' strokes are larger or thinner);
# the plug-in's tone mapping shifts the shade while its exposure settles
ship_marks() {
  convert "$1" -crop 560x280+360+360 +repage \
      -fx "r > 0.55 && b < 0.3 * r && g > 0.4 * r && g < 0.75 * r ? 1 : 0" -threshold 50% \
      -define connected-components:verbose=true -define connected-components:area-threshold=20 \
      -connected-components 8 null: |
    awk -F'[ x+]+' 'NR > 2 && $3 <= 8 && $4 <= 10' | wc -l
}

start_game "$KORVA" || fail "no main loop"
game_window || fail "no window"
fly_campaign 10 || fail "campaign 10: the mouse was not captured"
frames_shown 3 || fail "the battle shows no frames"
hud_shot 01_deck
log_line 01_deck "珍珠港终版: 甲板=模型面-2m; 舰船角度读 shipfix.cfg; 六航母全沉=失败" >/dev/null ||
  fail "no harbour-raid note in the log: not the Pearl Harbor campaign"
log_line 01_deck "$SURPRISE" >/dev/null && fail "the harbour is awake before any attack"

# the map's caption, centred at the top
MAP_TEXT="战术地图 (M 关闭) | 蓝=我方 红=敌方 黄=我机/中立 | 方框=总部 十字=机场"
map_x=$((640 - $(text_width "$MAP_TEXT") / 2))
key_tap m
hud_shot 02_map
shows_text 02_map "$MAP_TEXT" $map_x 680 || fail "M did not open the map"
key_tap m
hud_shot 02_map_closed
shows_text 02_map_closed "$MAP_TEXT" $map_x 680 && fail "M did not close the map"
ships=$(ship_marks 02_map.png)
echo "map: $ships battleship marks in the harbour"
# eight ships, of which two pairs may lie within a mark of each other
[ "$ships" -ge 6 ] && [ "$ships" -le 8 ] || fail "the map shows $ships battleship marks"

# full throttle: the aircraft runs off the bow fast enough to fly on
key_until w 120 throttle_at 03_throttle 5 || fail "W did not open the throttle"
wait_log 04_airborne "$TAKE_OFF" 300 || fail "not airborne off the carrier"
key_tap p
wait_log 05_bomb "投弹! 剩余 1 枚" 60 || fail "P dropped no bomb"
wait_log 06_surprise "$SURPRISE" 300 || fail "the bomb's burst did not wake the harbour"

# nose down into the sea, then Ford Island on the shot-down screen
DOWN="选择部署机场 (按数字键或点击):"
down_x=$((640 - $(text_width "$DOWN") / 2))
for k in $(seq 300); do
  [ $((k % 10)) = 1 ] && mouse_nudge 300 4
  hud_shot 07_down
  shows_text 07_down "$DOWN" $down_x 470 && break
done
shows_text 07_down "$DOWN" $down_x 470 || fail "the dive ended on no shot-down screen"
key_tap 3
wait_log 08_ford "从 福特岛 停机位部署: W 油门滑行, A/D 转向, 对准跑道后加速拉起!" 300 ||
  fail "key 3 did not redeploy to Ford Island"

# across the island toward the battleships, whose guns fire at the aircraft now
key_until w 120 throttle_at 09_throttle 5 || fail "W did not open the throttle at Ford Island"
mouse_nudge -300 3
for _ in $(seq 300); do
  hud_shot 10_airborne
  [ "$(log_line 10_airborne "$TAKE_OFF")" = 0 ] && break
done
[ "$(log_line 10_airborne "$TAKE_OFF")" = 0 ] || fail "no take-off from Ford Island"
# a climb to 100 m, the nose eased down toward the ships about 3 km ahead, and on for
# some 12 s of the game's time, told by the fuel burnt at full throttle
for _ in $(seq 300); do
  hud_shot 10_climb
  h=$(hud_number 10_climb "高度 " 16 670)
  [ "${h:-0}" -ge 100 ] && break
done
[ "${h:-0}" -ge 100 ] || fail "no climb out of Ford Island"
mouse_nudge 300 1
fuel0=$(hud_number 10_climb "燃油 " 224 560)
[ -n "$fuel0" ] || fail "no fuel reading on the HUD"
for k in $(seq -w 1 400); do
  hud_shot 11_harbour$k
  fuel=$(hud_number 11_harbour$k "燃油 " 224 560)
  [ "${fuel:-0}" -le "$fuel0" ] || fail "the tank was filled again: shot down on the way to the ships"
  [ $((fuel0 - fuel)) -ge 12 ] && break
done

game_closes
rm -f ./*.ppm
echo PASS
