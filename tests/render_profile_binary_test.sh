#!/usr/bin/env bash
# The picture's profile in the real game on the software rasteriser: without a
# "render.cfg" it starts fluid (one sample, the scene off-screen at 75 %, plug-in level
# 0) and says so; the scene then reaches every corner of the window in the menu and in
# campaign 1's battle; on the settings page a click on "画面" raises it to fine at once
# (its label and "render.cfg" say so, the window keeps drawing the whole picture), and
# the next start keeps the pick. On a display of its own; the pictures are kept as PNGs.
set -u
KORVA=$(readlink -f "$1"); OUT=$2
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/../scripts/xlib.sh"
game_test_start "$OUT" 881 920

export KORVA_TEST_CLOCK=1 KORVA_EVENTS=frame
# shot NAME: the window as NAME.png once two more frames were drawn
shot() {
  frames_shown 2
  import -window root -crop 1280x720+0+0 +repage "$1.png" || fail "screenshot $1"
}
# lit NAME: a 24 x 24 patch at each corner of the window holds more than black
lit() {
  local x y m
  for x in 0 1256; do
    for y in 0 696; do
      m=$(convert "$1.png" -crop 24x24+$x+$y +repage -format "%[fx:int(255*maxima)]" info:)
      [ "${m:-0}" -gt 20 ] || fail "$1: the corner at ($x, $y) is black (the scene did not cover the window)"
    done
  done
}

start_game "$KORVA" || fail "no main loop"
game_window || fail "no window"
grep -q '^\[picture\] .*llvmpipe.*: 流畅, 1 sample(s), scene 75% off-screen, plug-in level 0 (software renderer)$' stdout.txt ||
  fail "the software rasteriser did not start fluid: $(grep '^\[picture\]' stdout.txt)"
shot menu_fluid
lit menu_fluid

menu_button 3                               # "设置"
shot settings_fluid
menu_button 8                               # "画面": raised to fine
shot settings_fine
lit settings_fine
[ "$(cat render.cfg 2>/dev/null)" = 1 ] || fail "render.cfg does not hold the fine profile"
menu_button 8                               # and back to fluid
shot settings_fluid_again
lit settings_fluid_again
[ "$(cat render.cfg 2>/dev/null)" = 0 ] || fail "render.cfg does not hold the fluid profile"
xdotool key Escape
frames_shown 2

fly_campaign 1 || fail "campaign 1: the mouse was not captured"
shot battle_fluid
lit battle_fluid
game_closes

# the next start keeps the player's pick: fine, four samples
printf 1 > render.cfg
start_game "$KORVA" || fail "no main loop at the second start"
game_window || fail "no window at the second start"
grep -q '^\[picture\] .*: 精细, 4 sample(s), scene 100%, plug-in level 2 (picked in the settings)$' stdout.txt ||
  fail "the pick was not kept: $(grep '^\[picture\]' stdout.txt)"
shot menu_fine
lit menu_fine
game_closes
echo "PASS"
