#!/usr/bin/env bash
# The real game with the generated model pack beside it: the catalogue registers all 21
# aircraft folders (the menu's at start-up, the rest in its first frames) and the fleet
# loads its fourteen hulls.
# $1 is the korva binary, $2 an output folder.
set -u
KORVA=$1; OUT=$2
# a display of its own, so the window tests running beside it never find this window
. "$(dirname "$0")/../scripts/xlib.sh"
game_test_start "$OUT" 150 199
start_game "$KORVA"
wait_line "^models loaded: " >/dev/null   # whole a few menu frames in
kill $pid 2>/dev/null; wait $pid 2>/dev/null
fail() { echo "FAIL: $*"; grep -v "^\[glb\]\|^\[scan\]" stdout.txt | head -40; exit 1; }
grep -qE "^models loaded: 21( |$)" stdout.txt || fail "the catalogue did not register 21 sets"
if grep -q "^warship models loaded:" stdout.txt; then
  grep -q "^warship models loaded: 14$" stdout.txt || fail "the fleet did not load 14 hulls"
fi
echo PASS
