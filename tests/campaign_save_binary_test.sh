#!/usr/bin/env bash
# The saved game and the real binary: a start with a saved game leaves the file as it
# was (only the pause menu writes it) and reaches the main loop; a short file, a file
# one byte too long and out-of-range values (campaign -3, aircraft 25) start the game
# just as well, and no start writes a file where there was none.
set -u
KORVA=$1; OUT=$2
mkdir -p "$OUT" && cd "$OUT" || exit 1
. "$(dirname "$0")/../scripts/xlib.sh"
fail() { echo "FAIL: $*"; cat stdout.txt 2>/dev/null; [ -n "${pid:-}" ] && kill -9 $pid 2>/dev/null; exit 1; }

# save_file NAME v0 .. v10: eleven little-endian int32, the saved game's record
save_file() {
  local f=$1; shift
  python3 -c 'import struct,sys; sys.stdout.buffer.write(struct.pack("<11i", *map(int, sys.argv[1:])))' "$@" > "$f"
}

# run: the game up to its main loop and sixty frames, then its window closed
run() {
  rm -f crash.log
  start_game "$KORVA" || fail "$1: no main loop"
  game_window || fail "$1: no window"
  frames_drawn 60 || fail "$1: the game stopped"
  kill -0 $pid 2>/dev/null || fail "$1: the game stopped"
  "$XCLOSE" "$wid"
  for _ in $(seq 600); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  kill -0 $pid 2>/dev/null && fail "$1: still running after the close request"
  wait $pid || fail "$1: exit code $?"
  pid=""
  [ ! -e crash.log ] || fail "$1: crash.log written"
}

export KORVA_EVENTS=frame
rm -f savegame.cfg savegame.cfg.*
run "no saved game"
[ -e savegame.cfg ] && fail "a start wrote savegame.cfg"

save_file savegame.cfg 1234 17 3 7 19 1 4 0 12 0 0
cp savegame.cfg expected.cfg
run "a saved game"
cmp -s savegame.cfg expected.cfg || fail "the saved game changed without a save"

save_file odd.cfg 5 6 7 -3 25 -9 9 -1 7 5 -5
for c in short long odd; do
  case $c in
    short) head -c 43 expected.cfg > savegame.cfg ;;
    long)  { cat expected.cfg; printf 'x'; } > savegame.cfg ;;
    odd)   cp odd.cfg savegame.cfg ;;
  esac
  cp savegame.cfg before.cfg
  run "$c saved game"
  cmp -s savegame.cfg before.cfg || fail "$c: the file changed"
done
ls savegame.cfg.* >/dev/null 2>&1 && fail "a temporary file was left"
echo PASS
