#!/usr/bin/env bash
# The real game's sound through ALSA, heard by a file: the test's own ALSA configuration
# points "default" at a file sink behind the null device. Campaign 1 is started from the
# main menu with the mouse, flown for half a minute with the throttle opened and a burst
# of the guns, F12 switches the sound off for six seconds and on again, and the window
# is closed. The stream must have kept pace with the clock (no gap, no run-ahead), carry
# the engine, and hold a stretch of digital silence where F12 had it off.
set -u
KORVA=$(readlink -f "$1"); OUT=$2
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/../scripts/xlib.sh"
game_test_start "$OUT" 262 300
mkdir -p home && rm -f stream.raw || fail "no home folder"
printf 'pcm.!default { type file slave.pcm "null" file "%s" format "raw" }\n' "$PWD/stream.raw" > home/.asoundrc
export HOME="$PWD/home"

# sound_to STATE: one F12 press, seen once the game has written STATE (0 off, 1 on) to
# "sound.cfg" (up to ten seconds). The press lasts two frames: a shorter one can fall
# between two frames of a loaded machine, and the game never sees it.
sound_to() {
  key_tap F12
  for _ in $(seq 40); do [ "$(cat sound.cfg 2>/dev/null)" = "$1" ] && return 0; sleep 0.25; done
  return 1
}

start_game "$KORVA" || fail "no main loop"
game_window || fail "no window"
fly_campaign_1 || fail "campaign 1: the mouse was not captured"
t0=$(date +%s.%N)
for _ in $(seq 40); do grep -q "^\[snd\]" stdout.txt && break; sleep 0.25; done
grep -q "^\[snd\] procedural audio online (22050Hz)$" stdout.txt || fail "no sound device line"
for _ in 1 2 3 4; do hold_key w; sleep 0.3; done   # the throttle up a few steps
sleep 8
xdotool mousedown 1; sleep 1; xdotool mouseup 1
sleep 8
sound_to 0 || fail "F12 did not switch the sound off"
sleep 6                                     # six seconds with the sound off
sound_to 1 || fail "F12 did not switch the sound on again"
sleep 8
t1=$(date +%s.%N)
"$XCLOSE" "$wid"
for _ in $(seq 240); do kill -0 $pid 2>/dev/null || break; sleep 0.25; done
kill -0 $pid 2>/dev/null && fail "still running a minute after the close request"
echo "closed in $(echo "$(date +%s.%N) - $t1" | bc) s"
wait $pid || fail "exit code $?"
[ -s stream.raw ] || fail "nothing reached the sound device"

played=$(echo "$t1 - $t0" | bc)
stat=$(sox -t raw -r 22050 -e signed -b 16 -c 1 stream.raw -n stat 2>&1)
len=$(echo "$stat" | awk '/^Length/ { print $3 }')
rms=$(echo "$stat" | awk '/^RMS +amplitude/ { print $3 }')
echo "stream: $len s for $played s from the campaign start to the close request; RMS $rms"
# the stream began at the campaign start and ran with the clock to the close: never ahead
# of it by more than the last frames, and on a machine this test shares with the rest of
# the suite not far behind (frames that stall past the device's half second lose sound)
awk -v l="$len" -v p="$played" 'BEGIN { exit !(l > 0.6 * p && l < p + 2.5) }' ||
  fail "the stream is $len s long for $played s of play"
awk -v r="$rms" 'BEGIN { exit !(r > 0.02) }' || fail "the engine was not heard (RMS $rms)"
# the longest run of exact zeros in seconds, and how much sound follows it: F12 had the
# sound off for six seconds, then on again. The engine never rests, so a stretch of
# exact zeros this long is F12's; on a machine this busy frames that stall past the
# device's half second lose their sound, and with it part of the silence.
read -r zeros after <<EOF2
$(od -An -v -td2 -w2 stream.raw | awk '$1 == 0 { n++; if (n > m) { m = n; loudAt = loud }; next }
  { n = 0; loud += ($1 > 64 || $1 < -64) }
  END { printf "%.2f %.2f", m / 22050, (loud - loudAt) / 22050 }')
EOF2
echo "longest digital silence: $zeros s, then $after s of sound"
awk -v z="$zeros" 'BEGIN { exit !(z > 1.5) }' || fail "F12 did not silence the sound ($zeros s of zeros)"
awk -v a="$after" 'BEGIN { exit !(a > 2.0) }' || fail "the sound did not come back after F12 ($after s)"
echo PASS
