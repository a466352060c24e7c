#!/usr/bin/env bash
# The Pearl Harbor raid in the real game, played with the mouse and keys on a display of
# its own: campaign 10 from the menu puts the player on a carrier's deck with the
# harbour quiet. The tactical map shows the fleet: the battleships' orange marks in
# the harbour. Full throttle off the bow, a bomb into the sea: the
# first attack's message comes and the harbour wakes. A dive into the sea, the redeploy
# to Ford Island (key 3 on the shot-down screen), a take-off across the island toward
# the battleships, whose guns now fire at the aircraft: the frames of the approach show
# the ships and their flak. The game runs on its test clock and writes the frames of its
# messages itself. The pictures stay in the output folder.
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

export KORVA_TEST_CLOCK=1 KORVA_EVENTS=frame,state KORVA_SHOT_ON=msg
start_game "$KORVA" || fail "no main loop"
game_window || fail "no window"
fly_campaign 10 || fail "campaign 10: the mouse was not captured"
frames_shown 3 || fail "the battle shows no frames"
hud_shot 01_deck
# the raid's self-checks go to the console, not to the player's message block
grep -q "^珍珠港自检: biome=6" "$GAME_LOG" || fail "no harbour-raid self-check on the console: not the Pearl Harbor campaign"
grep -qF "[msg] 珍珠港终版" "$GAME_LOG" && fail "the harbour-raid note reached the message block"
grep -qxF "[msg] $SURPRISE" "$GAME_LOG" && fail "the harbour is awake before any attack"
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
mark=$(line_mark)
key_until w throttle_at 03_throttle 5 || fail "W did not open the throttle"
msg_shot 04_airborne "$TAKE_OFF" "$mark" || fail "not airborne off the carrier"
mark=$(line_mark)
key_tap p
msg_shot 05_bomb "投弹! 剩余 1 枚" "$mark" || fail "P dropped no bomb"
msg_shot 06_surprise "$SURPRISE" "$mark" || fail "the bomb's burst did not wake the harbour"

# nose down into the sea, then Ford Island on the shot-down screen
DOWN="选择部署机场 (按数字键或点击):"
down_x=$((640 - $(text_width "$DOWN") / 2))
mark=$(line_mark)
down() { mouse_nudge 300 4; wait_line "^\[event\] state [0-9]+ frame [0-9]+ clock [0-9.]+ shot_down$" "$mark" 5 >/dev/null; }
poll_until down || fail "the dive ended on no shot-down screen"
frames_drawn 2
hud_shot 07_down
shows_text 07_down "$DOWN" $down_x 470 || fail "the shot-down screen does not ask for an airfield"
mark=$(line_mark)
key_tap 3
msg_shot 08_ford "从 福特岛 停机位部署: W 油门滑行, A/D 转向, 对准跑道后加速拉起!" "$mark" ||
  fail "key 3 did not redeploy to Ford Island"

# across the island toward the battleships, whose guns fire at the aircraft now
key_until w throttle_at 09_throttle 5 || fail "W did not open the throttle at Ford Island"
mouse_nudge -300 3
msg_shot 10_airborne "$TAKE_OFF" "$mark" || fail "no take-off from Ford Island"
[ "$(log_line 10_airborne "$TAKE_OFF")" = 0 ] || fail "the take-off message is not the newest line"
# a climb to 100 m, the nose eased down toward the ships about 3 km ahead, and on for
# 12 s of the game's clock, a picture every two; the tank is never filled again (the
# aircraft was not shot down on the way)
high() { hud_shot 10_climb; h=$(hud_number 10_climb "高度 " 16 "$(hud_left 1)"); [ "${h:-0}" -ge 100 ]; }
poll_until high || fail "no climb out of Ford Island"
mouse_nudge 300 1
fuel0=$(hud_number 10_climb "燃油 " 224 "$(hud_left 5)")
[ -n "$fuel0" ] || fail "no fuel reading on the HUD"
for k in 1 2 3 4 5 6; do
  clock_passes 2 || fail "the game's clock stopped"
  hud_shot 11_harbour$k
  fuel=$(hud_number 11_harbour$k "燃油 " 224 "$(hud_left 5)")
  [ "${fuel:-0}" -le "$fuel0" ] || fail "the tank was filled again: shot down on the way to the ships"
done

game_closes
rm -f ./*.ppm
echo PASS
