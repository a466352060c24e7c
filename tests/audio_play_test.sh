#!/usr/bin/env bash
# The real game's sound through ALSA, heard by a file: the test's own ALSA configuration
# points "default" at a file sink behind the null device. The game runs on the test
# clock, whose 1/60 s per frame the sound follows too. Campaign 1 is started from the
# main menu with the mouse, flown for some seconds of the game with the throttle opened
# and a burst of the guns, F12 switches the sound off for four seconds and on again,
# and the window is closed. The stream must hold 22050 samples per second of the game's
# clock from the campaign start to the close (no gap, no run-ahead), carry the engine,
# and hold a stretch of digital silence where F12 had it off.
set -u
KORVA=$(readlink -f "$1"); OUT=$2
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/../scripts/xlib.sh"
game_test_start "$OUT" 262 300
mkdir -p home && rm -f stream.raw || fail "no home folder"
printf 'pcm.!default { type file slave.pcm "null" file "%s" format "raw" }\n' "$PWD/stream.raw" > home/.asoundrc
export HOME="$PWD/home"

# sound_to STATE TEXT: one F12 press, seen once the game has said TEXT and written STATE
# (0 off, 1 on) to "sound.cfg"
sound_to() {
  local mark
  mark=$(line_mark)
  key_tap F12
  wait_msg "$2" "$mark" && [ "$(cat sound.cfg 2>/dev/null)" = "$1" ]
}

export KORVA_TEST_CLOCK=1 KORVA_EVENTS=frame,state
start_game "$KORVA" || fail "no main loop"
game_window || fail "no window"
fly_campaign_1 || fail "campaign 1: the mouse was not captured"
# the game's clock in the frame that started the campaign, and with it the sound
t0=$(wait_line "^\[event\] state [0-9]+ frame [0-9]+ clock [0-9.]+ playing$" | awk '{ print $7 }')
[ -n "$t0" ] || fail "no campaign start on the console"
wait_line "^\[snd\]" >/dev/null
grep -q "^\[snd\] procedural audio online (22050Hz)$" stdout.txt || fail "no sound device line"
for _ in 1 2 3 4; do key_tap w; done       # the throttle up four steps
clock_passes 4 || fail "the game's clock stopped"
xdotool mousedown 1; clock_passes 1; xdotool mouseup 1
clock_passes 4 || fail "the game's clock stopped"
sound_to 0 "音效: 关" || fail "F12 did not switch the sound off"
clock_passes 4 || fail "the game's clock stopped"    # four seconds with the sound off
sound_to 1 "音效: 开" || fail "F12 did not switch the sound on again"
clock_passes 4 || fail "the game's clock stopped"
"$XCLOSE" "$wid"
t1=$(wait_line "^\[TRACE\] window closed at clock " | awk '{ print $6 }')
[ -n "$t1" ] || fail "the game did not close"
for _ in $(seq 240); do kill -0 $pid 2>/dev/null || break; sleep 0.25; done
kill -0 $pid 2>/dev/null && fail "still running a minute after the close request"
wait $pid || fail "exit code $?"
[ -s stream.raw ] || fail "nothing reached the sound device"

played=$(echo "$t1 - $t0" | bc)
stat=$(sox -t raw -r 22050 -e signed -b 16 -c 1 stream.raw -n stat 2>&1)
len=$(echo "$stat" | awk '/^Length/ { print $3 }')
rms=$(echo "$stat" | awk '/^RMS +amplitude/ { print $3 }')
echo "stream: $len s for $played s of the game's clock from the campaign start to the close; RMS $rms"
# the device is primed with 1800 samples (0.08 s) at the start, then every frame adds
# its 1/60 s: the stream is the clock's length and that much more, within a frame
awk -v l="$len" -v p="$played" 'BEGIN { d = l - p - 1800 / 22050; exit !(d > -0.02 && d < 0.02) }' ||
  fail "the stream is $len s long for $played s of the game's clock"
awk -v r="$rms" 'BEGIN { exit !(r > 0.02) }' || fail "the engine was not heard (RMS $rms)"
# the longest run of exact zeros in seconds, and how much sound follows it: F12 had the
# sound off for four seconds of the game, then on again for four. The engine never
# rests, so a stretch of exact zeros this long is F12's.
read -r zeros after <<EOF2
$(od -An -v -td2 -w2 stream.raw | awk '$1 == 0 { n++; if (n > m) { m = n; loudAt = loud }; next }
  { n = 0; loud += ($1 > 64 || $1 < -64) }
  END { printf "%.2f %.2f", m / 22050, (loud - loudAt) / 22050 }')
EOF2
echo "longest digital silence: $zeros s, then $after s of sound"
awk -v z="$zeros" 'BEGIN { exit !(z >= 4.0 && z < 5.0) }' || fail "F12 did not silence the sound for its four seconds ($zeros s of zeros)"
awk -v a="$after" 'BEGIN { exit !(a > 3.5) }' || fail "the sound did not come back after F12 ($after s)"
echo PASS
