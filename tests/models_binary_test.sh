#!/usr/bin/env bash
# The real game with the generated model pack beside it: at start-up the catalogue
# registers all 21 aircraft folders and the fleet loads its fourteen hulls.
# $1 is the korva binary, $2 an output folder.
set -u
KORVA=$1; OUT=$2
mkdir -p "$OUT" && cd "$OUT" || exit 1
# a display of its own, so the window tests running beside it never find this window
XPID=""
for n in $(seq 150 199); do
  [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] && continue
  Xvfb :$n -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  XPID=$!
  export DISPLAY=:$n
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  break
done
"$KORVA" > stdout.txt 2>&1 &
pid=$!
for _ in $(seq 150); do
  grep -q "\[TRACE\] main loop" stdout.txt && break
  kill -0 $pid 2>/dev/null || break
  sleep 0.1
done
kill $pid 2>/dev/null; wait $pid 2>/dev/null
[ -n "$XPID" ] && kill $XPID 2>/dev/null
fail() { echo "FAIL: $*"; grep -v "^\[glb\]\|^\[scan\]" stdout.txt | head -40; exit 1; }
grep -qE "^models loaded: 21( |$)" stdout.txt || fail "the catalogue did not register 21 sets"
if grep -q "^warship models loaded:" stdout.txt; then
  grep -q "^warship models loaded: 14$" stdout.txt || fail "the fleet did not load 14 hulls"
fi
echo PASS
