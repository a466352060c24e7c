#!/usr/bin/env bash
# The player's input through real X events on a slow machine: the software renderer on
# one thread draws a few frames a second, and every key is tapped (pressed and let go at
# once, as a quick finger does), so press and release fall between two frames. In the
# first campaign: a tapped Esc pauses; "继续游戏" clicked resumes; Esc tapped again
# pauses, and a click made at once, the pointer not moved, lands where the pointer is
# (on "继续游戏" again: the battle resumes, nothing is saved); a tapped V switches to
# the cockpit view; a tapped Q only asks, a second Q quits. On a display of its own.
set -u
KORVA=$(readlink -f "$1"); OUT=$2
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/../scripts/xlib.sh"
game_test_start "$OUT" 441 480
export LP_NUM_THREADS=1                     # the slow frame rate a tap must survive
tap() { xdotool key --delay 0 "$1"; }

start_game "$KORVA" || fail "no main loop"
game_window || fail "no window"
fly_campaign 1 || fail "campaign 1: the mouse was not captured"
frames_shown 3 || fail "the battle shows no frames"

# Esc tapped: paused, the pointer back where the battle took it (the campaign click)
tap Escape
pointer_at 640 121 120 || fail "a tapped Esc did not pause the battle"
hud_shot 01_paused
# "继续游戏", button 0 of the pause screen, 280 pixels from the top
xdotool mousemove 640 280 click 1
pointer_at 640 360 120 && pointer_captured 60 || fail "继续游戏 did not resume"
frames_shown 3 || fail "no frames after resuming"

# Esc tapped again: the pointer comes back over "继续游戏" without moving, and a click
# at once resumes (read at a stale place it hit "保存并退出到主菜单" instead)
tap Escape
pointer_at 640 280 120 || fail "the second tapped Esc did not pause"
xdotool click 1
pointer_at 640 360 120 && pointer_captured 60 || fail "the click right after Esc was missed"
[ -e savegame.cfg ] && fail "the click right after Esc saved and left"
frames_shown 3 || fail "no frames after the second resume"

# V tapped: the cockpit view's message
tap v
wait_log 02_view "座舱视角" 120 || fail "a tapped V did not switch the view"

# Q tapped once asks; the game goes on; a second Q within two seconds quits (the ask's
# screenshot taken first)
tap q
wait_log 03_quit_asked "2 秒内再按 Q 退出游戏" 120 || fail "a first Q did not ask for a second"
kill -0 $pid 2>/dev/null || fail "a single Q quit the game"
# the two seconds are the game's: where its frames come fast the screenshot above may
# outlast them, and the Q then asks again; that ask is answered at once, once
mark=$(line_mark) asked=0
tap q
for _ in $(seq 600); do
  kill -0 $pid 2>/dev/null || break
  if [ $asked = 0 ] && tail -n +$((mark + 1)) "$GAME_LOG" | grep -q "^\[msg\] 2 秒内再按 Q 退出游戏"; then
    asked=1
    tap q
  fi
  sleep 0.1
done
kill -0 $pid 2>/dev/null && fail "a second Q did not quit"
wait $pid || fail "exit code $?"
[ ! -e crash.log ] || fail "crash.log written"
rm -f ./*.ppm
echo PASS
