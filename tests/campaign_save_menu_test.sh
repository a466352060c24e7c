#!/usr/bin/env bash
# The saved game played through the real game with the mouse: in the settings the side
# goes to Axis and sensitivity, field of view, terrain, clouds and the frame-rate display
# are changed; the first campaign of the list is flown, Esc pauses it and
# "保存并退出到主菜单" writes savegame.cfg (checked field by field) and returns to the
# menu; the game quits. Started again in the same folder, its settings page shows the
# saved values (screenshot), the same campaign is flown and "保存进度" writes the very
# same 44 bytes: everything saved came back. On a display of its own.
set -u
KORVA=$(readlink -f "$1"); OUT=$2
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/../scripts/xlib.sh"
game_test_start "$OUT" 261 300
rm -f savegame.cfg.* first.cfg
# shot NAME: the window as NAME.png, the pointer moved off the buttons and 30 frames
# drawn for the hover highlight to fade
shot() { xdotool mousemove 1100 700; frames_drawn 30; import -window root -crop 1280x720+0+0 +repage "$1.png" || fail "screenshot $1"; }
btn() { click_at 640 $((121 + 42 * $1)); }          # menu button N
pause_btn() { click_at 640 $((280 + 48 * $1)); }    # pause button N
# field N of savegame.cfg as a signed number
field() { python3 -c 'import struct,sys; print(struct.unpack("<11i", open(sys.argv[1],"rb").read())[int(sys.argv[2])])' "$1" "$2"; }

# fly the first campaign of the list, pause it
fly_and_pause() {
  btn 0                                     # 开始战役: the campaign list
  btn 0                                     # its first campaign
  pointer_at 640 360 || fail "$1: the battle did not capture the mouse"
  clock_passes 2 || fail "$1: the battle's clock does not run"
  pause_battle && pointer_free || fail "$1: Esc did not pause the battle"
}

quit_game() {
  btn 5                                     # 退出游戏
  for _ in $(seq 240); do kill -0 $pid 2>/dev/null || break; sleep 0.25; done
  kill -0 $pid 2>/dev/null && fail "$1: still running after 退出游戏"
  wait $pid || fail "$1: exit code $?"
}

# saved MARK: the game said it saved, past line MARK
saved() { wait_msg "进度已保存到 savegame.cfg" "$1"; }

export KORVA_TEST_CLOCK=1 KORVA_EVENTS=frame
# ---- first run: change the settings, fly, save and quit to the menu ----
start_game "$KORVA" || fail "no main loop"
game_window || fail "no window"
btn 3                                       # 设置
for b in 0 1 2 3 4 5; do btn $b; done       # side, sensitivity, view, terrain, clouds, fps
shot 01_settings_changed
btn 9                                       # back
fly_and_pause "first run"
shot 02_paused
mark=$(line_mark)
pause_btn 2                                 # 保存并退出到主菜单
saved "$mark" || fail "no save message after 保存并退出到主菜单"
[ -f savegame.cfg ] || fail "no savegame.cfg after 保存并退出到主菜单"
[ "$(stat -c %s savegame.cfg)" = 44 ] || fail "savegame.cfg is $(stat -c %s savegame.cfg) bytes"
ls savegame.cfg.* >/dev/null 2>&1 && fail "a temporary file was left"
# field: 5 side, 6 sensitivity, 7 view, 8 terrain, 9 clouds, 10 frame rate
want=(x x x x x 1 3 2 12 0 0)
for f in 5 6 7 8 9 10; do
  [ "$(field savegame.cfg $f)" = "${want[$f]}" ] || fail "field $f is $(field savegame.cfg $f), not ${want[$f]}"
done
lvl=$(field savegame.cfg 3); spec=$(field savegame.cfg 4)
[ "$lvl" -ge 1 ] && [ "$lvl" -le 10 ] || fail "campaign $lvl"
[ "$spec" -ge 11 ] && [ "$spec" -le 21 ] || fail "an Axis aircraft expected, not type $spec"
shot 03_menu_after_save
cp savegame.cfg first.cfg
quit_game "first run"

# ---- second run: the settings are back; the same campaign saves the same bytes ----
start_game "$KORVA" || fail "second run: no main loop"
game_window || fail "second run: no window"
btn 3
shot 04_settings_loaded
btn 9
fly_and_pause "second run"
mark=$(line_mark)
pause_btn 1                                 # 保存进度: stays paused
saved "$mark" || fail "no save message after 保存进度"
shot 05_saved_again
cmp -s savegame.cfg first.cfg || fail "the second save differs: $(od -An -tx1 savegame.cfg) vs $(od -An -tx1 first.cfg)"
pause_btn 3                                 # 直接退出到主菜单
quit_game "second run"
echo PASS
