#!/usr/bin/env bash
# The menus of the real game played with the mouse, a screenshot of every page: main
# menu, hangar (the Il-2 picked), settings (the side switched: the Bf-109-G selected),
# help, LAN lobby and room pages (a room hosted and closed), the campaign list,
# campaign 1 flown (mouse captured), Esc to the pause screen, "直接退出到主菜单" back
# to the main menu, and "退出游戏". Pages are told apart by their buttons' accent bars;
# the hangar's speed bar shows which aircraft is selected. In a network of its own
# (the lobby opens port 27500) and on a display of its own.
set -u
KORVA=$(readlink -f "$1"); OUT=$2
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/../scripts/xlib.sh"
own_network "$HERE/$(basename "$0")" "$KORVA" "$OUT"
game_test_start "$OUT" 200 260

export KORVA_TEST_CLOCK=1 KORVA_EVENTS=frame
start_game "$KORVA" || fail "no main loop"
game_window || fail "no window"

# shot NAME: the window as NAME.png, the pointer first moved off the buttons and the
# hover highlight left to fade over 30 frames
shot() {
  xdotool mousemove 1100 700; frames_drawn 30
  import -window root -crop 1280x720+0+0 +repage "$1.png" || fail "screenshot $1"
}

# page NAME NARROW WIDE [TOP STEP ROWS]: the screenshot NAME shows NARROW buttons of
# the 470-pixel column and WIDE of the 680-pixel one (slots as button_count takes them)
page() {
  shot "$1"
  local n w
  n=$(button_count "$1.png" 407 "${4:-}" "${5:-}" "${6:-}")
  w=$(button_count "$1.png" 302 "${4:-}" "${5:-}" "${6:-}")
  [ "$n" = "$2" ] && [ "$w" = "$3" ] || fail "$1: $n narrow and $w wide buttons, not $2 and $3"
}

# speed_bar PNG: pixels of the hangar card's speed bar fill (200 x the rating)
speed_bar() {
  convert "$1" -crop 220x1+940+152 +repage txt:- | awk -F'[(),: ]+' '
    NR > 1 && $3 > 200 && $4 > 150 && $5 < 110 { n++ } END { print n + 0 }'
}

# button N of a menu page: its middle, measured from the top of the window
btn() { click_at 640 $((121 + 42 * $1)); }

page 01_main 6 0
btn 1
page 02_hangar 12 0
[ "$(speed_bar 02_hangar.png)" = 150 ] || fail "hangar: the Spitfire-MkI's speed bar is $(speed_bar 02_hangar.png) px"
btn 10                                      # the Il-2
page 03_hangar_il2 12 0
[ "$(speed_bar 03_hangar_il2.png)" = 100 ] || fail "hangar: the Il-2 is not selected"
btn 11
page 04_main 6 0

btn 3
page 05_settings 0 10
btn 0                                       # to the Axis side
page 06_settings_axis 0 10
btn 9
btn 1
page 07_hangar_bf109 12 0
[ "$(speed_bar 07_hangar_bf109.png)" = 160 ] || fail "hangar: the Bf-109-G is not selected after the side switch"
btn 11

btn 4
page 08_help 0 0
click_at 640 600                            # anywhere: the help closes
page 09_main 6 0

btn 2
page 10_lobby 0 3
btn 1                                       # "创建房间"
page 11_room 0 9
btn 0                                       # a room on the first landscape
page 12_lobby_hosting 0 2
grep -q "^\[net\] hosting on UDP port 27500$" stdout.txt || fail "the room did not open the link"
btn 1                                       # "关闭房间返回"
page 13_main 6 0

btn 0
page 14_campaigns 0 11
btn 0                                       # campaign 1
pointer_at 640 360 || fail "campaign 1: the mouse was not captured"
pointer_captured || fail "campaign 1: the pointer is not held"
clock_passes 2 || fail "campaign 1: the battle's clock does not run"
import -window root -crop 1280x720+0+0 +repage 15_playing.png
pause_battle && pointer_free || fail "Esc did not pause the battle"
page 16_pause 4 0 262 48 36            # the pause column: 40-pixel buttons 48 apart
click_at 640 424                            # "直接退出到主菜单"
page 17_main 6 0
click_at 640 331                            # "退出游戏": the window goes
for _ in $(seq 240); do kill -0 $pid 2>/dev/null || break; sleep 0.25; done
kill -0 $pid 2>/dev/null && fail "still running after 退出游戏"
wait $pid || fail "exit code $?"
echo PASS
