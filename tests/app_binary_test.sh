#!/usr/bin/env bash
# The real game under the test display: start-up lines, the window's title and size,
# staying up, and a clean exit within a second of the close request.
set -u
KORVA=$1; OUT=$2
mkdir -p "$OUT" && cd "$OUT" || exit 1
rm -f crash.log
"$KORVA" > stdout.txt 2>&1 &
pid=$!
wid=""
for _ in $(seq 100); do
  wid=$(xdotool search --all --pid "$pid" --name "^WWII Quorrin - 1943$" 2>/dev/null | head -n 1)
  [ -n "$wid" ] && grep -q "\[TRACE\] main loop" stdout.txt && break
  sleep 0.1
done
fail() { echo "FAIL: $*"; cat stdout.txt; kill -9 $pid 2>/dev/null; exit 1; }
[ -n "$wid" ] || fail "no window titled 'WWII Quorrin - 1943'"
grep -q "^=== WWII Quorrin 1943 (v9.7 滑行起飞/日志面板/挂载窗口/凝固汽油/HQ卫) ===$" stdout.txt || fail "banner"
grep -qE "^GL: .+ \| GLEW: .+" stdout.txt || fail "GL line"
grep -q "^exe dir: $(dirname "$KORVA")/$" stdout.txt || fail "exe dir line"
grep -qE "^(models dir OK: |models dir redirected to: |WARNING: models dir NOT found under exe/cwd/parent!)" stdout.txt || fail "models folder line"
grep -qE "^models loaded: [0-9]+ \(folder: .+\)$" stdout.txt || fail "models loaded line"
grep -q "^\[TRACE\] main loop$" stdout.txt || fail "main loop line"
geom=$(xdotool getwindowgeometry "$wid" | grep Geometry | awk '{print $2}')
[ "$geom" = "1280x720" ] || fail "window is $geom, not 1280x720"
sleep 1
# Q in the main menu does nothing: the game keeps running
xdotool windowfocus --sync "$wid" 2>/dev/null || true
xdotool key q
sleep 1
kill -0 $pid 2>/dev/null || fail "the game did not keep running (or Q in the menu closed it)"
t0=$(date +%s.%N)
"$XCLOSE" "$wid"
for _ in $(seq 20); do kill -0 $pid 2>/dev/null || break; sleep 0.05; done
if kill -0 $pid 2>/dev/null; then
  sleep 2; kill -0 $pid 2>/dev/null && fail "still running three seconds after the close request"
  fail "still running a second after the close request (it did close within three; load: $(cut -d" " -f1-3 /proc/loadavg))"
fi
wait $pid; rc=$?
t1=$(date +%s.%N)
[ $rc -eq 0 ] || fail "exit code $rc"
echo "closed in $(echo "$t1 - $t0" | bc 2>/dev/null || echo '<1') s"
[ ! -e crash.log ] || fail "a clean run left crash.log"
echo PASS
