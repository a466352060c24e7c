#!/usr/bin/env bash
# Two copies of the real game on a LAN of their own: each in a network namespace,
# joined by a bridge in a third, each under an Xvfb of its own, played with the mouse
# and keys. The client's lobby lists the host's room and a click joins it; in battle
# each shows the other's aircraft (screenshots), the host taxis and the client sees
# it move, a burst from the host damages the client (its part bars drop); a stranger's
# datagrams (a fourth namespace, and the host's address from another port) change
# nothing; a flood of 100,000 malformed datagrams leaves the frames flowing; the host
# quitting shows the client the leave line. Traffic stays between these namespaces.
# Needs root for the namespaces: where they cannot be made, the test FAILS.
set -u
KORVA=$(readlink -f "$1"); OUT=$2
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/../scripts/xlib.sh"
mkdir -p "$OUT" && cd "$OUT" || exit 1
rm -rf host client ./*.png
T=kv$$                                  # namespace names of this run
NS_SW=${T}sw NS_H=${T}h NS_C=${T}c NS_S=${T}s
XPIDS="" GAMES=""
cleanup() {
  for p in $GAMES; do kill -9 "$p" 2>/dev/null; done
  for p in $XPIDS; do kill "$p" 2>/dev/null; done
  for ns in $NS_H $NS_C $NS_S $NS_SW; do ip netns del "$ns" 2>/dev/null; done
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  for d in host client; do
    [ -f $d/stdout.txt ] && { echo "--- $d"; grep -v "^\[warship\]\|^\[geo6\]\|^\[glb\]\|^\[scan\]" $d/stdout.txt; }
  done
  for d in H C; do eval "DISPLAY=\$D$d" import -window root "failed_$d.png" 2>/dev/null; done
  exit 1
}

# --- the LAN: a bridge in NS_SW, one veth from it into each copy's namespace
if ! ip netns add $NS_SW 2>netns.err; then
  echo "FAIL: cannot make a network namespace ($(cat netns.err)); this test needs root and iproute2"
  exit 1
fi
ip -n $NS_SW link add br0 type bridge && ip -n $NS_SW link set br0 up || fail "no bridge in $NS_SW"
n=0
for k in h c s; do
  n=$((n + 1)); ns=${T}$k
  ip netns add $ns || fail "namespace $ns"
  ip link add v$k netns $ns type veth peer name b$k netns $NS_SW || fail "veth into $ns"
  ip -n $NS_SW link set b$k master br0 up
  ip -n $ns addr add 10.77.0.$n/24 dev v$k
  ip -n $ns link set v$k up
  ip -n $ns link set lo up
  ip -n $ns route add default dev v$k   # the limited broadcast leaves through the bridge
done
HOST_IP=10.77.0.1 CLIENT_IP=10.77.0.2

# --- a display for each copy
start_xvfb 300 360 || fail "no display for the host"
DH=$DISPLAY; XPIDS="$XPIDS $XPID"
start_xvfb 300 360 || fail "no display for the client"
DC=$DISPLAY; XPIDS="$XPIDS $XPID"
export LP_NUM_THREADS=2

# launch NAME NS DISPLAY ARGS...: the game in its folder and namespace, the machine
# named NAME (its room's and its player's name); sets pid and wid
launch() {
  local name=$1 ns=$2; export DISPLAY=$3; shift 3
  mkdir -p "$name" && cd "$name" || fail "$name folder"
  start_game ip netns exec "$ns" unshare --uts sh -c 'hostname "$0" && exec "$@"' "korva-$name" "$KORVA" "$@" ||
    { cd ..; fail "$name did not reach the main loop"; }
  cd ..
  GAMES="$GAMES $pid"
  game_window || fail "$name has no window"
}
# on H|C: the copy later commands act on (display, pid, window)
on() { eval "export DISPLAY=\$D$1; pid=\$P$1; wid=\$W$1"; xdotool windowfocus --sync "$wid" 2>/dev/null; }
# said H|C TEXT [TRIES]: the copy's console has a line with TEXT, waited for (a fifth
# of a second a try, a minute by default)
said() {
  local f; [ "$1" = H ] && f=host/stdout.txt || f=client/stdout.txt
  for _ in $(seq "${3:-300}"); do grep -qF -- "$2" "$f" && return 0; sleep 0.2; done
  return 1
}
count() { grep -cF -- "$2" "$([ "$1" = H ] && echo host || echo client)/stdout.txt"; }
shot() { import -window root -crop 1280x720+0+0 +repage "$1.png"; }

launch host $NS_H $DH -host
PH=$pid WH=$wid
said H "[net] hosting on UDP port 27500" || fail "the host's link line"
launch client $NS_C $DC
PC=$pid WC=$wid

# --- the lobby: the room is heard, listed, clicked
on C
menu_button 2                           # "多人联机 (局域网)"
said C '[net] room "korva-host" at 10.77.0.1, version 1' || fail "the client never heard the room"
for _ in $(seq 40); do
  shot client_lobby
  [ "$(button_count client_lobby.png 302)" -ge 4 ] && break   # the room above the three buttons
  sleep 0.25
done
[ "$(button_count client_lobby.png 302)" -ge 4 ] || fail "the lobby does not list the room"
menu_button 0                           # the room
said C "[net] joined the room of korva-host" || fail "the client did not join"
said H "[net] korva-client joined from $CLIENT_IP:27500" || fail "the host did not take the join"
shot client_linked
menu_button 2                           # "返回主菜单": the link stays

# --- both in battle, each showing the other's aircraft
fly_campaign_1 || fail "client: no battle"
on H
fly_campaign_1 || fail "host: no battle"
said H "[net] korva-client's " || fail "the host never showed the client's aircraft"
said C "[net] korva-host's " || fail "the client never showed the host's aircraft"
frames_shown 4
on H; shot host_sees_client
on C; shot client_sees_host

# --- a burst from the host, the client on the next stand 60 m ahead of it: the
# client's parts are hit through its own damage rules
on C; shot client_before_burst
on H
xdotool mousedown 1; sleep 2; xdotool mouseup 1
said C "[net] hit " || fail "the host's burst never hit the client"
on C; frames_shown 3; shot client_after_burst
grep -F "[net] hit " client/stdout.txt | head -3
# the part bars at the top of the HUD: how green they are, before and after
green() { convert "$1" -crop 126x150+820+8 +repage -format "%[fx:int(1000*(mean.g-mean.r))]" info:; }
g0=$(green client_before_burst.png) g1=$(green client_after_burst.png)
echo "client's part bars, green: $g0 before the burst, $g1 after"
[ "$g1" -lt $((g0 - 20)) ] || fail "the client's part bars did not drop"


# the host taxis (throttle up, then it rolls): the client's tactical map, open
# throughout, shows the host's magenta marker (1, 0.4, 1; the post pass shifts its
# colour a little) move: how many pixels, and the box round them
marker() { convert "$1" -crop 1280x600+0+60 +repage -fuzz 18% -fill white -opaque "rgb(255,102,255)" \
             -fill black +opaque white -format "%[fx:mean*w*h] %@" info: 2>/dev/null; }
on C; key_tap m; shot client_map_before
m0=$(marker client_map_before.png)
[ "${m0%% *}" != 0 ] || fail "the client's map shows no peer marker"
on H; xdotool keydown w
moved=0
for _ in $(seq 120); do                 # half a second a look, a minute in all
  DISPLAY=$DC import -window root -crop 1280x720+0+0 +repage client_map_after.png
  m1=$(marker client_map_after.png)
  [ "${m1%% *}" != 0 ] && [ "${m0#* }" != "${m1#* }" ] && { moved=1; break; }
  sleep 0.5
done
xdotool keyup w
echo "peer marker on the client's map: before $m0, after $m1"
[ $moved = 1 ] || fail "the peer's marker did not move on the client's map"
shot host_taxied
on C; key_tap m

# --- a stranger and a spoofed port: every kind of datagram, refused
JOIN=03 HIT=040a LEAVE=090144332211 HELLO=0701443322110008737472616e676572
STATE=08014433221140420f000000c8420000fa430000c8420000000000000000000048c20000000000000000000000000000003f000101000000
STRIKE=0a01443322110000002042000000000000000000000000
SHOT=050000c8420000fa430000c8420000000000000000000080bf
hits0=$(count C "[net] hit ")
ref0=$(count C "datagrams refused")
ip netns exec $NS_S "$UDPSEND" $CLIENT_IP 27500 $STATE $STRIKE $HIT $SHOT $LEAVE $JOIN $HELLO >/dev/null ||
  fail "the stranger could not send"
ip netns exec $NS_H "$UDPSEND" -p 40000 $CLIENT_IP 27500 $STATE $STRIKE $HIT $SHOT $LEAVE >/dev/null ||
  fail "the spoofed port could not send"
for _ in $(seq 150); do [ "$(count C "datagrams refused")" -gt "$ref0" ] && break; sleep 0.2; done
[ "$(count C "datagrams refused")" -gt "$ref0" ] || fail "the stranger's datagrams were never refused"
frames_shown 10
[ "$(count C "[net] hit ")" = "$hits0" ] || fail "a stranger's hit counted"
[ "$(count C "left")" = 0 ] && [ "$(count C "fell silent")" = 0 ] || fail "a stranger's leave ended the link"

# --- a flood: 100,000 malformed datagrams, the client drawing on throughout
on C
ip netns exec $NS_S "$UDPSEND" -f 100000 $CLIENT_IP 27500 > flood.txt &
flood=$!
frames_shown 20 || fail "the client stopped drawing under the flood"
wait $flood || fail "the flood could not be sent"
echo "flood: $(cat flood.txt) datagrams sent"
frames_shown 20 || fail "the client stopped drawing after the flood"
kill -0 $PC 2>/dev/null || fail "the client died in the flood"
[ ! -e client/crash.log ] || fail "the client wrote crash.log"
shot client_after_flood
grep "datagrams refused" client/stdout.txt | tail -3

# --- the host quits: the client shows the leave line
on H
"$XCLOSE" "$WH"
for _ in $(seq 600); do kill -0 $PH 2>/dev/null || break; sleep 0.1; done
wait $PH || fail "the host's exit code"
said C "[net] korva-host left" || fail "the client never showed the host leaving"
on C; frames_shown 3; shot client_host_left
"$XCLOSE" "$WC"
for _ in $(seq 600); do kill -0 $PC 2>/dev/null || break; sleep 0.1; done
wait $PC || fail "the client's exit code"
echo PASS
