#!/usr/bin/env bash
# The real game on a machine without a Chinese face: fontconfig pointed at an empty
# configuration (no font at all), then at one that knows only a Latin face. The game
# reaches its main loop, says so once on the console and keeps running.
set -u
KORVA=$1; OUT=$2
mkdir -p "$OUT" && cd "$OUT" || exit 1
fail() { echo "FAIL: $*"; cat stdout.txt; [ -n "${pid:-}" ] && kill $pid 2>/dev/null; exit 1; }

# run_with CONFIG EXPECTED: the game under that fontconfig file, the console line once
# (the suite runs beside this test: the start may take a while)
run_with() {
  FONTCONFIG_FILE="$PWD/$1" "$KORVA" > stdout.txt 2>&1 &
  pid=$!
  for _ in $(seq 600); do
    grep -q "^\[TRACE\] main loop" stdout.txt && break
    kill -0 $pid 2>/dev/null || fail "$1: the game stopped before its main loop"
    sleep 0.1
  done
  grep -q "^\[TRACE\] main loop" stdout.txt || fail "$1: no main loop within a minute"
  sleep 1
  kill -0 $pid 2>/dev/null || fail "$1: the game stopped"
  kill $pid; wait $pid 2>/dev/null
  pid=""
  cp stdout.txt "stdout-$1.txt"
  [ "$(grep -c "^\[font\]" stdout.txt)" = 1 ] || fail "$1: one [font] line expected"
  grep -qx "$2" stdout.txt || fail "$1: no line '$2'"
  [ ! -e crash.log ] || fail "$1: crash.log written"
}

rm -f crash.log
printf '<?xml version="1.0"?>\n<fontconfig></fontconfig>\n' > empty.conf
run_with empty.conf "\[font\] no font face found: text stays blank"

latin=$(fc-list -f '%{file}\n' ':lang=en' 2>/dev/null | grep -iv -e wqy -e cjk -e noto | head -n 1)
if [ -n "$latin" ]; then
  printf '<?xml version="1.0"?>\n<fontconfig><dir>%s</dir><cachedir>%s/fc-cache</cachedir></fontconfig>\n' \
    "$(dirname "$latin")" "$PWD" > latin.conf
  fam=$(FONTCONFIG_FILE="$PWD/latin.conf" fc-match -f '%{family[0]}' ':')
  run_with latin.conf "\[font\] no Chinese face found: using $fam, Chinese text stays blank"
else
  echo "no Latin-only face installed: that half skipped"
fi
echo PASS
