#!/usr/bin/env bash
# A battle recorded in the real game and played back: campaign 1 flown with the mouse
# and keys on a display of its own (throttle open, take-off, gear up, turns both ways,
# the guns, a bomb, the sound switched off with F12), then the window closed. The game
# prints the battle's end hash and the file it recorded in replays/; the battle runner
# plays that file headless to the same hash and counts the take-off, the rounds and the
# bomb; the game plays it again in its window (korva --replay) to the same end, and
# neither playback touches the saved game or the settings files. A cut, a changed or a
# foreign file is refused with one line.
set -u
KORVA=$(readlink -f "$1"); OUT=$2
HERE=$(cd "$(dirname "$0")" && pwd)
BATTLE=$(dirname "$KORVA")/tools/battle
. "$HERE/../scripts/xlib.sh"
game_test_start "$OUT" 301 340
rm -rf replays gfx.cfg

export KORVA_TEST_CLOCK=1 KORVA_EVENTS=frame KORVA_SHOT_ON=msg
start_game "$KORVA" || fail "no main loop"
game_window || fail "no window"
fly_campaign 1 || fail "campaign 1: the mouse was not captured"
frames_shown 3 || fail "the battle shows no frames"
mark=$(line_mark)
key_until w throttle_at 02_throttle 5 || fail "W did not open the throttle"
mouse_nudge -300 3
msg_shot 03_airborne "离地起飞! 按 G 收起起落架" "$mark" || fail "no take-off"
mark=$(line_mark)
key_tap g
msg_shot 04_gear "起落架 收起" "$mark" || fail "G did not raise the gear"
for dx in 200 -200 -200 200; do                 # banks one way, then the other
  for _ in 1 2 3; do xdotool mousemove_relative -- "$dx" 0; frames_shown 2; done
  frames_shown 6
done
xdotool mousedown 1; frames_shown 12; xdotool mouseup 1
mark=$(line_mark)
key_tap p
msg_shot 05_bomb "投弹! 剩余 1 枚" "$mark" || fail "P dropped no bomb"
mark=$(line_mark)
key_tap F12
msg_shot 06_sound "音效: 关" "$mark" || fail "F12 did not switch the sound off"
frames_shown 10
game_closes

hash=$(sed -n 's/^\[replay\] battle over after \([0-9]*\) frames.*hash \([0-9a-f]*\)$/\2/p' stdout.txt)
file=$(sed -n 's/^\[replay\] recorded to \(.*\) ([0-9]* bytes)$/\1/p' stdout.txt)
[ -n "$hash" ] || fail "the game printed no end hash"
[ -n "$file" ] && [ -f "$file" ] || fail "the game recorded no file"
case $file in replays/20[0-9][0-9]-[01][0-9]-[0-3][0-9]_[0-9]*_campaign-01.krec) ;;
  *) fail "$file is not named by date and campaign" ;; esac
echo "recorded: $(grep '^\[replay\] battle over' stdout.txt); $(stat -c %s "$file") bytes"

# headless, the same end and what the flight did
"$BATTLE" --replay "$file" > headless.txt || { cat headless.txt; fail "battle --replay failed (exit $?)"; }
grep -q "^hash $hash$" headless.txt || { cat headless.txt; fail "battle --replay did not end with hash $hash"; }
line=$(grep "^player  " headless.txt)
echo "headless: $line"
set -- $(echo "$line" | tr -dc '0-9 ')
[ "$1" -ge 1 ] || fail "the replayed player never took off"
[ "$2" -ge 1 ] || fail "the replayed player fired no rounds"
[ "$3" -ge 1 ] || fail "the replayed player released no bomb"

# in the window, the same end; the settings files and the saved game as they were
sums() { md5sum savegame.cfg sound.cfg gfx.cfg 2>&1; }
before=$(sums)
start_game "$KORVA" --replay "$file" || fail "the replay window reached no main loop"
game_window || fail "no replay window"
frames_shown 2
for _ in 1 2 3; do key_tap Up; done         # at eight times the speed
wait_line "^\[replay\] played to the end" >/dev/null
hud_shot 07_replay_end
grep -q "^\[replay\] played to the end.*hash $hash$" stdout.txt ||
  { grep "^\[replay\]" stdout.txt; fail "the window's replay did not end with hash $hash"; }
game_closes
[ "$(sums)" = "$before" ] || fail "the replay changed the saved game or a settings file"
[ "$(ls replays | wc -l)" = 1 ] || fail "the replay recorded itself"

# refusals: one line each, nothing played
cut=cut.krec; head -c $(( $(stat -c %s "$file") / 2 )) "$file" > $cut
bent=bent.krec; cp "$file" $bent
printf '\x5a' | dd of=$bent bs=1 seek=$(( $(stat -c %s "$file") - 40 )) conv=notrunc 2>/dev/null
other=other.krec; cp "$file" $other; printf 'korva other 0' | dd of=$other bs=1 seek=10 conv=notrunc 2>/dev/null
for f in $cut:truncated $bent:corrupt $other:"another version" nothing.krec:"cannot be read"; do
  name=${f%%:*} why=${f#*:}
  "$BATTLE" --replay "$name" > refused.txt 2>&1; rc=$?
  [ "$rc" = 3 ] && [ "$(wc -l < refused.txt)" = 1 ] && grep -q "$why" refused.txt ||
    { cat refused.txt; fail "$name: not refused with one line saying \"$why\" (exit $rc)"; }
  echo "refused: $(cat refused.txt)"
  "$KORVA" --replay "$name" > refused.txt 2>&1; rc=$?
  [ "$rc" = 1 ] && grep -q "$why" refused.txt ||
    { cat refused.txt; fail "korva --replay $name: not refused (exit $rc)"; }
done
rm -f ./*.ppm
echo PASS
