#!/usr/bin/env bash
# The real game with lumora.so beside it: after the first frame the console shows the
# shadow service, the pipeline and the loaded lines in that order; a window picture is
# taken at each quality level from "gfx.cfg". A copy of the game beside a stand-in
# plug-in of another version unloads it with the mismatch line and keeps running.
set -u
KORVA=$1; OUT=$2
mkdir -p "$OUT" && cd "$OUT" || exit 1
. "$(dirname "$0")/../scripts/xlib.sh"
fail() { echo "FAIL: $*"; cat stdout.txt 2>/dev/null; kill -9 ${pid:-0} 2>/dev/null; exit 1; }
[ -f "$(dirname "$KORVA")/lumora.so" ] || fail "no lumora.so beside $KORVA"

export KORVA_EVENTS=frame
for level in 0 1 2 3; do
  echo "$level" > gfx.cfg
  start_game "$KORVA" || fail "the game did not reach the main loop"
  wait_text "[gfx] lumora.dll loaded: enhancement layer online" || fail "level $level: no loaded line"
  got=$(grep '^\[gfx\]' stdout.txt)
  want="[gfx] shadow service ready (depth 2048x2048, dll-owned)
[gfx] phase1 pipeline ready (tonemap+bloom+vignette)
[gfx] lumora.dll loaded: enhancement layer online"
  [ "$got" = "$want" ] || fail "level $level: console lines were: $got"
  # the lines come after the main loop began (the first frame is drawn without it)
  [ "$(grep -n 'main loop' stdout.txt | cut -d: -f1)" -lt "$(grep -n 'shadow service' stdout.txt | cut -d: -f1)" ] ||
    fail "the plug-in loaded before the first frame"
  frames_drawn 20 || fail "level $level: no frames drawn"
  wid=$(xdotool search --all --pid "$pid" --name "^WWII Quorrin - 1943$" 2>/dev/null | head -n 1)
  [ -n "$wid" ] && import -window "$wid" "level$level.png" 2>/dev/null
  kill -0 $pid 2>/dev/null || fail "level $level: the game stopped"
  kill $pid; wait $pid 2>/dev/null
done

# another version beside a copy of the game
mkdir -p mismatch && cp "$KORVA" mismatch/korva || fail "copy"
printf 'int gfx_version(void) { return 2; }\nint gfx_init(void) { return 1; }\nvoid gfx_apply(float dt) {}\n' > mismatch/v2.c
cc -shared -fPIC -o mismatch/lumora.so mismatch/v2.c || { echo "SKIP: no C compiler for the stand-in"; echo PASS; exit 0; }
start_game mismatch/korva || fail "the copy did not reach the main loop"
wait_text "[gfx] ABI mismatch, plugin disabled" || fail "no mismatch line"
[ "$(grep -c '^\[gfx\]' stdout.txt)" = 1 ] || fail "other plug-in lines: $(grep '^\[gfx\]' stdout.txt)"
frames_drawn 5 || fail "no frames drawn after refusing the plug-in"
kill -0 $pid 2>/dev/null || fail "the game stopped after refusing the plug-in"
kill $pid; wait $pid 2>/dev/null
echo PASS
