#!/usr/bin/env bash
# The real game against hostile files: a FIFO, a symlink or a folder named "crash.log"
# (the fault still ends the game and its report reaches standard error; the symlink's
# target is untouched), FIFOs in place of every settings file and of "shipfix.cfg"
# (start-up still reaches the main loop), and a close request while a slow model pack
# loads (the loading ends there, in the start-up or in the menu that carries it on; exit
# code 0). On a display of its own.
set -u
KORVA=$1; OUT=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$OUT"; mkdir -p "$OUT" && cd "$OUT" || exit 1
. "$here/../scripts/xlib.sh"
own_display 761 800                         # not the suite's display, shared by every test running beside it
fail() { echo "FAIL: $*"; [ -f stdout.txt ] && tail -20 stdout.txt; kill -9 ${pid:-0} 2>/dev/null; exit 1; }
# waits up to $1 tenths of a second for the game to end; its exit code in rc
wait_exit() {
  for _ in $(seq "$1"); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  kill -0 $pid 2>/dev/null && return 1
  wait $pid; rc=$?
  return 0
}

# a fault with each kind of crash.log that cannot take the report
for kind in fifo symlink folder; do
  d="$OUT/crash-$kind"; mkdir -p "$d"; cd "$d"
  case $kind in
    fifo) mkfifo crash.log ;;
    symlink) echo keep > target.txt; ln -s target.txt crash.log ;;
    folder) mkdir crash.log ;;
  esac
  start_game "$KORVA" || fail "$kind: the game did not reach the main loop"
  kill -SEGV $pid
  wait_exit 600 || fail "$kind: still running a minute after the fault"
  [ $rc -eq $((128 + 11)) ] || fail "$kind: exit code $rc after the fault"
  grep -qE $'^CRASH code=0xB addr=0x[0-9A-F]+ step=main_loop\r$' stdout.txt || fail "$kind: no report on standard error"
  case $kind in
    fifo) [ -p crash.log ] || fail "the FIFO was replaced" ;;
    symlink) [ "$(cat target.txt)" = keep ] || fail "the symlink's target was written"
             [ -L crash.log ] || fail "the symlink was replaced" ;;
  esac
done

# FIFOs as every small file: the working directory's settings, and shipfix.cfg in the
# base folder (a copy of the game beside a link to its models)
d="$OUT/fifos"; mkdir -p "$d/base"; cd "$d"
cp "$KORVA" base/korva
ln -s "$(dirname "$KORVA")/models" base/models
for f in levels.cfg savegame.cfg sound.cfg gfx.cfg base/shipfix.cfg; do mkfifo "$f"; done
start_game "$d/base/korva" || fail "FIFOs as the game's files: the main loop was not reached"
wid=$(xdotool search --all --pid "$pid" --name "^WWII Quorrin" 2>/dev/null | head -n 1)
[ -n "$wid" ] || fail "no window"
"$XCLOSE" "$wid"
wait_exit 600 || fail "still running a minute after the close request"
[ $rc -eq 0 ] || fail "exit code $rc"
for f in levels.cfg savegame.cfg sound.cfg gfx.cfg base/shipfix.cfg; do [ -p "$f" ] || fail "$f was replaced"; done

# a slow pack: every type folder's body with a 4096 x 4096 texture to decode and halve
d="$OUT/slow"; mkdir -p "$d/base/models"; cd "$d"
cp "$KORVA" base/korva
python3 - <<'PY'
import struct, zlib
w = h = 4096
raw = b"".join(b"\0" + bytes([120, 110, 90, 255]) * w for _ in range(h))
def chunk(t, b): return struct.pack(">I", len(b)) + t + b + struct.pack(">I", zlib.crc32(t + b) & 0xffffffff)
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) \
    + chunk(b"IDAT", zlib.compress(raw, 1)) + chunk(b"IEND", b"")
open("big.png", "wb").write(png)
PY
for src in "$(dirname "$KORVA")"/models/*/; do
  name=$(basename "$src")
  body=$(ls "$src"*.glb 2>/dev/null | grep -v -e Prop -e Gear -e Floats -e Struts -e Tail | head -n 1)
  [ -n "$body" ] || continue
  mkdir -p "base/models/$name"
  ln -s "$body" "base/models/$name/"
  ln big.png "base/models/$name/texture.png"
done
"$d/base/korva" > stdout.txt 2>&1 &
pid=$!
wid=""
for _ in $(seq 600); do
  wid=$(xdotool search --all --pid "$pid" --name "^WWII Quorrin" 2>/dev/null | head -n 1)
  [ -n "$wid" ] && break
  sleep 0.1
done
[ -n "$wid" ] || fail "slow pack: no window"
"$XCLOSE" "$wid"
wait_exit 600 || fail "slow pack: still running a minute after the close request"
[ $rc -eq 0 ] || fail "slow pack: exit code $rc"
# start-up loads only the menu's two sets: the close ends it there, or the menu's frames
# that load the rest; either way the catalogue is never finished
grep -q "^\[TRACE\] closed during start-up$\|^\[TRACE\] window closed" stdout.txt ||
  fail "slow pack: the loading did not end at the close request"
grep -q "^models loaded: " stdout.txt && fail "slow pack: the catalogue was loaded whole after the close request"
[ ! -e crash.log ] || fail "slow pack: crash.log written"
cd "$OUT/.." && rm -rf "$OUT"
echo PASS
