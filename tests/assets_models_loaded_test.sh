#!/usr/bin/env bash
# The real game with the generated model pack beside it registers every aircraft
# type folder (those the menu shows at start-up, the rest in its first frames) and
# prints one hit line per body it loads.
set -u
KORVA=$1; OUT=$2
MODELS=$(dirname "$KORVA")/models
[ -d "$MODELS/Spitfire-MkI" ] || { echo "no generated models in $MODELS: nothing to check"; exit 0; }
mkdir -p "$OUT" && cd "$OUT" || exit 1
. "$(dirname "$0")/../scripts/xlib.sh"
start_game "$KORVA"
wait_line "^models loaded: " >/dev/null   # whole a few menu frames in
kill $pid 2>/dev/null; wait $pid 2>/dev/null
fail() { echo "FAIL: $*"; grep -v '^\[scan\]' stdout.txt | head -20; exit 1; }
grep -q "^models loaded: 21 (folder: " stdout.txt || fail "not 21 model sets"
for d in Spitfire-MkI A6M2-Zero Ju-87-Stuka; do
  grep -q "^\[scan\] hit .*/models/$d/$d.glb$" stdout.txt || fail "no hit line for the $d body"
done
echo PASS
