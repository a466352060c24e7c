#!/usr/bin/env bash
# The real game under the test display: start-up lines, the window's title and size,
# staying up through frames after Q in the menu, and a clean exit after the close
# request (the time it took is printed, not judged: a busy machine may take long).
set -u
KORVA=$1; OUT=$2
mkdir -p "$OUT" && cd "$OUT" || exit 1
rm -f crash.log
. "$(dirname "$0")/../scripts/xlib.sh"
fail() { echo "FAIL: $*"; cat stdout.txt; kill -9 $pid 2>/dev/null; exit 1; }
export KORVA_EVENTS=frame
start_game "$KORVA" || fail "no main loop"
game_window || fail "no window titled 'WWII Quorrin - 1943'"
grep -q "^=== WWII Quorrin 1943 (v9.7 滑行起飞/日志面板/挂载窗口/凝固汽油/HQ卫) ===$" stdout.txt || fail "banner"
grep -qE "^GL: .+ \| GLEW: .+" stdout.txt || fail "GL line"
grep -q "^exe dir: $(dirname "$KORVA")/$" stdout.txt || fail "exe dir line"
grep -qE "^(models dir OK: |models dir redirected to: |WARNING: models dir NOT found under exe/cwd/parent!)" stdout.txt || fail "models folder line"
# the catalogue is whole a few menu frames in: the types the menu shows load first
wait_line "^models loaded: [0-9]+ \(folder: .+\)$" >/dev/null || fail "models loaded line"
grep -q "^\[TRACE\] main loop$" stdout.txt || fail "main loop line"
geom=$(xdotool getwindowgeometry "$wid" | grep Geometry | awk '{print $2}')
[ "$geom" = "1280x720" ] || fail "window is $geom, not 1280x720"
frames_drawn 3 || fail "no frames drawn"
# Q in the main menu does nothing: the game keeps drawing frames
xdotool key q
frames_drawn 5 || fail "the game did not keep running (or Q in the menu closed it)"
kill -0 $pid 2>/dev/null || fail "the game did not keep running (or Q in the menu closed it)"
t0=$(date +%s.%N)
"$XCLOSE" "$wid"
for _ in $(seq 600); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
kill -0 $pid 2>/dev/null && fail "still running a minute after the close request"
wait $pid; rc=$?
t1=$(date +%s.%N)
[ $rc -eq 0 ] || fail "exit code $rc"
echo "closed in $(echo "$t1 - $t0" | bc 2>/dev/null || echo '<1') s"
grep -q "^\[TRACE\] window closed at clock [0-9.]* s$" stdout.txt || fail "no close line"
[ ! -e crash.log ] || fail "a clean run left crash.log"
echo PASS
