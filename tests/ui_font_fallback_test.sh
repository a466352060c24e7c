#!/usr/bin/env bash
# The real game on a machine without a Chinese face: fontconfig pointed at an empty
# configuration (no font at all), then at one that knows only a Latin face. The game
# reaches its main loop, says so once on the console and keeps running; the main
# menu's Latin title "WWII QUORRIN 1943" shows with the Latin face and not without any.
# On a display of its own; the menu pictures are kept.
set -u
KORVA=$(readlink -f "$1"); OUT=$2
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/../scripts/xlib.sh"
game_test_start "$OUT" 200 260

# title_pixels PNG: the banner-yellow pixels where the main menu's title stands
title_pixels() {
  convert "$1" -crop 600x44+340+24 +repage txt:- | awk -F'[(),: ]+' '
    NR > 1 && $3 > 180 && $4 > 130 && $5 < 110 { n++ } END { print n + 0 }'
}

# run_with CONFIG EXPECTED: the game under that fontconfig file, the console line once,
# the menu as menu-CONFIG.png; sets title to its title pixels
run_with() {
  FONTCONFIG_FILE="$PWD/$1" start_game "$KORVA" || fail "$1: no main loop"
  game_window || fail "$1: no window"
  frames_shown 3 || fail "$1: the menu does not move"
  import -window root -crop 1280x720+0+0 +repage "menu-$1.png" || fail "$1: screenshot"
  kill -0 $pid 2>/dev/null || fail "$1: the game stopped"
  kill $pid; wait $pid 2>/dev/null
  pid=""
  cp stdout.txt "stdout-$1.txt"
  [ "$(grep -c "^\[font\]" stdout.txt)" = 1 ] || fail "$1: one [font] line expected"
  grep -qx "$2" stdout.txt || fail "$1: no line '$2'"
  [ ! -e crash.log ] || fail "$1: crash.log written"
  title=$(title_pixels "menu-$1.png")
}

export KORVA_EVENTS=frame
printf '<?xml version="1.0"?>\n<fontconfig></fontconfig>\n' > empty.conf
run_with empty.conf "\[font\] no font face found: text stays blank"
[ "$title" = 0 ] || fail "empty.conf: $title title pixels without any face"

latin=$(fc-list -f '%{file}\n' ':lang=en' 2>/dev/null | grep -iv -e wqy -e cjk -e noto | head -n 1)
if [ -n "$latin" ]; then
  printf '<?xml version="1.0"?>\n<fontconfig><dir>%s</dir><cachedir>%s/fc-cache</cachedir></fontconfig>\n' \
    "$(dirname "$latin")" "$PWD" > latin.conf
  run_with latin.conf "\[font\] no Chinese face found: using .*, Chinese text stays blank"
  [ "$title" -gt 200 ] || fail "latin.conf: only $title title pixels"
else
  echo "no Latin-only face installed: that half skipped"
fi
echo PASS
