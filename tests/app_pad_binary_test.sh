#!/usr/bin/env bash
# The gamepad in the real game. Xvfb has no joystick, so the pad is a script of states
# by frame (KORVA_PAD_SCRIPT), which takes the path the device's states take after
# GLFW's poll; the game runs on its test clock. The pad plugged in says so; on the main
# menu the d-pad moves the highlight (the screenshot shows it on "设置"), A opens the
# settings page, B goes back, A opens the campaign list and starts its first campaign;
# in flight the right shoulder button opens the throttle, Y switches the view both
# ways, X on the ground is refused aloud, Start pauses with "继续游戏" highlighted, B
# resumes, the right trigger fires; a joystick without a mapping is refused aloud, the
# pad pulled out says so. The keyboard still works beside it (V). The battle's
# recording plays back headless to the hash the game printed.
set -u
KORVA=$(readlink -f "$1"); OUT=$2
HERE=$(cd "$(dirname "$0")" && pwd)
BATTLE=$(dirname "$KORVA")/tools/battle
. "$HERE/../scripts/xlib.sh"
game_test_start "$OUT" 721 760
rm -rf replays gfx.cfg

# frame, then what the pad does from that frame on (a press is two frames down)
cat > pad.txt <<'EOF'
5   connect Test Pad
20  state down
22  state -
30  state down
32  state -
40  state down
42  state -
50  state down
52  state -
90  mark menu
100 state a
102 state -
140 mark settings
150 state b
152 state -
190 mark main
200 state a
202 state -
240 mark campaigns
250 state a
252 state -
300 state rb
360 state -
370 mark throttle
380 state y
382 state -
400 state y
402 state -
420 state x
422 state -
440 state start
442 state -
480 mark paused
490 state b
492 state -
520 state - 0 0 0 0 -1 1
560 state -
600 nomap Generic Stick
640 disconnect
EOF

export KORVA_TEST_CLOCK=1 KORVA_EVENTS=state,guns,frame KORVA_SHOT_ON=pad KORVA_PAD_SCRIPT=$PWD/pad.txt
xdotool mousemove 5 5                       # the pointer away from every button
start_game "$KORVA" || fail "no main loop"
grep -q "^\[TRACE\] pad script: 39 lines" stdout.txt || fail "the pad script was not read whole"
game_window || fail "no window"
wait_msg "手柄已连接: Test Pad" || fail "the pad plugged in was not said"

# bar_red SHOT ROW: the red of the accent bar of the button whose middle is ROW pixels
# from the window's top (the menu's column and the pause screen's share its x; BAR_X
# names another: the settings page's wide column has it at 302)
bar_red() { convert "$1.png" -crop 1x1+"${BAR_X:-407}"+"$2" +repage -format "%[fx:int(255*r)]" info:; }
# lit SHOT ROW OTHER...: the bar at ROW clearly redder than the bars at the OTHER rows
lit() {
  local shot=$1 row=$2 r o
  shift 2
  r=$(bar_red "$shot" "$row")
  for o in "$@"; do [ $((r - $(bar_red "$shot" "$o"))) -gt 60 ] || return 1; done
}
mark_shot() { event_shot pad "$1" "$2" || fail "no picture at the script's mark $2"; }

mark_shot 1 01_menu
lit 01_menu $((121 + 42 * 3)) 121 163 205 289 331 || fail "the d-pad did not highlight 设置 (01_menu.png)"
mark_shot 2 02_settings
BAR_X=302 lit 02_settings 121 163 205 247 || fail "A did not open the settings page at its first button (02_settings.png)"
shows_text 02_settings "设 置" $((640 - $(text_width "设 置") / 2)) 656 ||
  echo "note: the settings title was not read in 02_settings.png"
mark_shot 3 03_main
lit 03_main 121 163 205 247 289 || fail "B did not go back to the main menu (03_main.png)"
mark_shot 4 04_campaigns
wait_line "^\[event\] state [0-9]+ frame [0-9]+ clock [0-9.]+ playing" >/dev/null ||
  fail "A on the campaign list started no battle"

mark_shot 5 05_throttle
step=$(hud_number 05_throttle "油门档位 " 16 "$(hud_left 2)" 1)
[ "${step:-0}" -ge 2 ] || fail "the right shoulder button did not open the throttle (step '$step')"
wait_msg "座舱视角" || fail "Y did not switch to the cockpit view"
wait_msg "追尾视角" || fail "Y did not switch back to the chase view"
wait_msg "地面上不能收起落架! 起飞后再按 G" || fail "X on the ground did not say why the gear stays"
wait_line "^\[event\] state [0-9]+ frame [0-9]+ clock [0-9.]+ paused" >/dev/null || fail "Start did not pause"
mark_shot 6 06_paused
lit 06_paused 280 328 376 424 || fail "the pause screen did not open on 继续游戏 (06_paused.png)"
mark=$(line_mark)
wait_line "^\[event\] state [0-9]+ frame [0-9]+ clock [0-9.]+ playing" "$mark" >/dev/null || fail "B did not resume"
wait_line "^\[event\] guns " "$mark" >/dev/null || fail "the right trigger fired no round"
wait_msg "手柄 Generic Stick 没有标准映射, 无法使用" || fail "a joystick without a mapping was not refused aloud"
wait_msg "手柄已断开: Test Pad" || fail "the pad pulled out was not said"
mark=$(line_mark)
key_tap v                                   # the keyboard as before
wait_msg "座舱视角" "$mark" || fail "V did not switch the view after the pad"
frames_shown 5
game_closes

hash=$(sed -n 's/^\[replay\] battle over after \([0-9]*\) frames.*hash \([0-9a-f]*\)$/\2/p' stdout.txt)
file=$(sed -n 's/^\[replay\] recorded to \(.*\) ([0-9]* bytes)$/\1/p' stdout.txt)
[ -n "$hash" ] && [ -n "$file" ] && [ -f "$file" ] || fail "the battle was not recorded"
"$BATTLE" --replay "$file" > headless.txt || { cat headless.txt; fail "battle --replay failed (exit $?)"; }
grep -q "^hash $hash$" headless.txt || { cat headless.txt; fail "battle --replay did not end with hash $hash"; }
set -- $(grep "^player  " headless.txt | tr -dc '0-9 ')
[ "${2:-0}" -ge 1 ] || fail "the replayed player fired no rounds"
rm -f ./*.ppm
echo PASS
