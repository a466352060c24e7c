#!/usr/bin/env bash
# F11 through the four quality levels of lumora in the real game, played with the mouse
# and the keyboard on a display of its own. A copy of the game without the plug-in flies
# campaign 1 first: the game's own picture, and F11 there only steps "gfx.cfg" (from the
# default 2 to 3). Then the game with lumora.so beside it starts from a "gfx.cfg" of 0,
# enters campaign 1 from the main menu with clicks and, parked on its stand, takes a
# window picture at level 0 and after each F11 (1, 2, 3 and round to 0 again). Each
# press writes its level to "gfx.cfg" and prints nothing on the console; the pictures
# are measured against the grading's numbers (plugin_lumora_levels.py). They stay in the
# output folder.
set -u
KORVA=$(readlink -f "$1"); OUT=$2
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/../scripts/xlib.sh"
game_test_start "$OUT" 263 300
mkdir -p vanilla || fail "no folder for the copy without the plug-in"
rm -f ./*.txt gfx.cfg vanilla/*.png vanilla/gfx.cfg
BIN=$(dirname "$KORVA")
export KORVA_TEST_CLOCK=1 KORVA_EVENTS=frame
[ -f "$BIN/lumora.so" ] || fail "no lumora.so beside $KORVA"

# shot NAME: the game's window as NAME.png once two more frames were drawn
shot() {
  frames_shown 2 || fail "$1: no frames drawn"
  import -window "$wid" "$1.png" || fail "screenshot $1"
}
# f11 LEVEL: F11 held until "gfx.cfg" holds LEVEL (the game reads its keys once a frame,
# and a slow frame could miss a short press); it must still hold it a few frames after
# the key is let go: one level per press, however long the key is held
f11() {
  xdotool keydown F11
  local seen=0
  local end=$((SECONDS + GAME_WAIT))
  while [ $SECONDS -lt $end ]; do [ "$(cat gfx.cfg 2>/dev/null)" = "$1" ] && { seen=1; break; }; sleep 0.1; done
  frames_shown 2
  xdotool keyup F11
  [ $seen = 1 ] || fail "F11: gfx.cfg holds '$(cat gfx.cfg 2>/dev/null)', not $1"
  frames_shown 3
  [ "$(cat gfx.cfg)" = "$1" ] || fail "F11 held: gfx.cfg went on to '$(cat gfx.cfg)' past $1"
}
# the battle of campaign 1 entered from the main menu, the aircraft left parked for
# three seconds of the game (the plug-in's exposure settles)
fly() {
  game_window || fail "no game window"
  fly_campaign_1 || fail "campaign 1 did not capture the mouse"
  frames_drawn 180 || fail "the battle draws no frames"
}

# ---- the game without the plug-in: its own picture ----
cp "$KORVA" vanilla/korva && ln -sfn "$BIN/models" vanilla/models || fail "copy of the game"
cd vanilla
start_game ./korva || fail "the copy did not reach the main loop"
wait_text "[gfx] lumora.dll absent, running vanilla" || fail "the copy found a plug-in"
fly
shot vanilla
# no gfx.cfg: from the level of the picture the game picked for its renderer (0 on a
# software rasteriser, 2 on hardware)
start=$(sed -n 's/^\[picture\] .*plug-in level \([0-9]\).*/\1/p' stdout.txt)
[ -n "$start" ] || fail "no picture line on the console"
f11 $(( (start + 1) % 4 ))
shot vanilla_f11
moved=$(compare -metric AE -fuzz 3% vanilla.png vanilla_f11.png null: 2>&1 | cut -d' ' -f1)
echo "F11 without the plug-in: $moved pixels changed"
[ "${moved%.*}" -lt 40000 ] 2>/dev/null || fail "F11 without the plug-in changed the picture ($moved pixels)"
[ "$(grep -c '^\[gfx\]' stdout.txt)" = 1 ] || fail "console: $(grep '^\[gfx\]' stdout.txt)"
kill $pid; wait $pid 2>/dev/null
cd ..

# ---- the game with lumora.so, from level 0 ----
printf 0 > gfx.cfg
start_game "$KORVA" || fail "the game did not reach the main loop"
wait_text "[gfx] lumora.dll loaded: enhancement layer online" || fail "the plug-in did not load"
lines=$(grep '^\[gfx\]' stdout.txt)
fly
shot level0
for level in 1 2 3 0; do
  f11 $level
  [ $level = 0 ] && shot level0_again || shot level$level
done
[ "$(grep '^\[gfx\]' stdout.txt)" = "$lines" ] || fail "console lines after F11: $(grep '^\[gfx\]' stdout.txt)"
game_closes

python3 "$HERE/plugin_lumora_levels.py" vanilla/vanilla.png level0.png level1.png level2.png level3.png \
  level0_again.png || fail "the pictures of the four levels"
echo PASS
