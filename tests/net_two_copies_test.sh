#!/usr/bin/env bash
# Two copies of the real game on one machine, played through the menu with the mouse:
# a client started with "-join 127.0.0.1" sends one 25-byte shot datagram per bullet
# to 127.0.0.1:27500 (here that is itself: it takes nothing of its own back); a second
# copy as host finds the port taken, stays offline and plays on; a host without a
# peer sends no shots when it fires. The test runs in a network of its own, where a
# raw-socket listener sees the datagrams beside the first copy's socket on the port.
set -u
KORVA=$(readlink -f "$1"); OUT=$2
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/../scripts/xlib.sh"
own_network "$HERE/$(basename "$0")" "$KORVA" "$OUT"
game_test_start "$OUT" 200 260
rm -rf join second host sniff.txt
pids=""
fail() {
  echo "FAIL: $*"
  import -window root failed.png 2>/dev/null
  for d in join second host; do [ -f $d/stdout.txt ] && { echo "--- $d"; cat $d/stdout.txt; }; done
  for p in $pids; do kill -9 $p 2>/dev/null; done
  exit 1
}

"$UDPSNIFF" 27500 > sniff.txt 2> sniff.err &
sniff=$!
pids="$sniff"
# the listener brings the loopback up, then says it listens
for _ in $(seq 600); do grep -q "^udpsniff: listening" sniff.err && break; kill -0 $sniff 2>/dev/null || break; sleep 0.1; done
grep -q "^udpsniff: listening" sniff.err || fail "listener: $(cat sniff.err)"

# start NAME ARGS...: a copy in its own folder; sets pid and wid
start() {
  local name=$1; shift
  mkdir -p "$name"; cd "$name" || fail "$name folder"
  start_game "$KORVA" "$@" || { cd ..; fail "$name did not reach the main loop"; }
  cd ..
  pids="$pids $pid"
  game_window || fail "$name has no window"
}

# fly NAME: campaign 1 from the menu, the battle holding the mouse
fly() { fly_campaign_1 || fail "$1: no battle with the mouse captured after the campaign click"; }

# burst [WAIT]: the trigger held until the guns fired ten times (the game's guns lines
# of the copy started last); with WAIT also until the first three datagrams came. Then
# ten more frames, for the last shot's datagram.
burst() {
  local mark n
  mark=$(line_mark)
  xdotool mousedown 1
  n=$(event_number guns "" "$mark")
  [ -n "$n" ] && wait_line "^\[event\] guns $((n + 9)) " "$mark" >/dev/null
  if [ -n "${1:-}" ]; then
    for _ in $(seq 600); do [ "$(shots)" -ge 3 ] && break; sleep 0.1; done
  fi
  xdotool mouseup 1
  frames_drawn 10
}

# shot datagrams seen (the link also sends its hello and state datagrams)
shots() { awk '$1 == 25 && $2 == "05"' sniff.txt | grep -c .; }

# every datagram line: length 25, type 5, a unit direction (bytes 13..24, floats LE)
check_shots() {
  awk '
    function hex(h,   v, k) {
      v = 0
      for (k = 1; k <= 2; k++) v = v * 16 + index("0123456789abcdef", substr(h, k, 1)) - 1
      return v
    }
    function f32(i,   u, s, e, m) {
      u = ((hex($(i + 3)) * 256 + hex($(i + 2))) * 256 + hex($(i + 1))) * 256 + hex($i)
      s = u >= 2147483648 ? -1 : 1; e = int(u / 8388608) % 256; m = u % 8388608
      return e == 0 ? 0 : s * (1 + m / 8388608) * 2 ^ (e - 127)
    }
    $2 != "05" { next }                             # hello and state datagrams
    $1 != 25 { print "datagram: " $0; bad = 1; next }
    { n = f32(15) ^ 2 + f32(19) ^ 2 + f32(23) ^ 2   # fields 15.. are bytes 13..
      if (n < 0.9999 || n > 1.0001) { print "direction length^2 " n ": " $0; bad = 1 } }
    END { exit bad }' sniff.txt || fail "a datagram is not a shot with a unit direction"
}

export KORVA_TEST_CLOCK=1 KORVA_EVENTS=frame,guns
# the client: linked at start, fires a burst
start join -join 127.0.0.1
joinPid=$pid; joinWid=$wid
grep -q "^\[net\] client of 127.0.0.1, UDP port 27500$" join/stdout.txt || fail "the client's link line"
[ "$(shots)" = 0 ] || fail "the client sent a shot before it fired"
fly client
import -window root -crop 1280x720+0+0 +repage client_flying.png   # the HUD's link line
burst wait
n=$(shots)
[ "$n" -ge 3 ] || fail "a burst of 1.5 s gave $n datagrams"
check_shots
echo "client: $n shot datagrams"
# Esc pauses the client and lets go of the pointer, which a flying copy holds
pause_battle && pointer_free || fail "the paused client still holds the pointer"

# a second copy while the first holds the port: offline, and it plays on
start second -host
secondPid=$pid
grep -q "^\[net\] port 27500 is taken or refused (Address already in use): the LAN link stays off, playing on alone$" \
  second/stdout.txt || fail "the second copy's port line"
fly "second copy"
import -window root -crop 1280x720+0+0 +repage second_flying.png
burst
kill -0 $secondPid 2>/dev/null || fail "the second copy did not play on"
[ "$(shots)" = "$n" ] || fail "the offline copy sent shots"
"$XCLOSE" "$wid"; wait $secondPid || fail "the second copy's exit code"
"$XCLOSE" "$joinWid"; wait $joinPid || fail "the client's exit code"

# a host, the port free again: it fires and sends nothing (no peer is known)
start host -host
hostPid=$pid
grep -q "^\[net\] hosting on UDP port 27500$" host/stdout.txt || fail "the host's link line"
fly host
import -window root -crop 1280x720+0+0 +repage host_flying.png
burst
[ "$(shots)" = "$n" ] || fail "the host sent shots"
"$XCLOSE" "$wid"; wait $hostPid || fail "the host's exit code"
kill $sniff 2>/dev/null
echo PASS
