#!/usr/bin/env bash
# The Windows build under Wine (make windows-test): the headless tests built for
# Windows, the battle runner's summary beside the Linux one, a fault on purpose and its
# crash.log, and the game from the zip on a display of its own: its main menu, a
# campaign started with clicks and its sound, and the close on the window's close
# request. WIN is the Windows build, LIN the Linux build (its battle runner and xclose
# helper). A line per step; exit 1 on a failure.
set -u
WIN=$(realpath "$1"); LIN=$(realpath "$2")
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=$WIN/test-out
mkdir -p "$OUT"
export WINEPREFIX=$WIN/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" KORVA_OUT=$OUT
WINE=/usr/lib/wine/wine64
SERVER=/usr/lib/wine/wineserver
failed=0
bad() { echo "[windows] FAIL: $*"; failed=1; }
# wine_lost LOG WORD: Wine's own client lost its server (the line Wine prints then), or
# the program never started (its first line, WORD, is not there)
wine_lost() { grep -q "^wine client error" "$1" 2>/dev/null || ! grep -q "$2" "$1" 2>/dev/null; }
t0=$(date +%s)

# a display of the run's own first: the prefix's desktop process, started with the
# prefix, keeps the display it found
. "$ROOT/scripts/xlib.sh"
XVFB_SCREEN=1600x900x24 start_xvfb 140 199 || { echo "[windows] FAIL: no display"; exit 1; }
export LP_NUM_THREADS=2
# the prefix made once (its first start takes a while), then one server for every run
$WINE wineboot -i >/dev/null 2>&1
$SERVER -p
trap 'kill $XPID 2>/dev/null; $SERVER -k 2>/dev/null' EXIT

# 1. the headless tests. Left out: the case whose outcome hangs on the C library's
# random sequence (which part a burst hits; it fails on Linux too when given the
# Windows runtime's rand sequence)
SKIP="Ordnance.EnemyBurstThatEndsTheCampaignKeepsItEnded"
n=0; cases=0
for t in "$WIN"/tests/*_test.exe; do
  name=$(basename "$t" .exe)
  ( cd "$WIN/tests" && timeout 900 $WINE "$t" --gtest_filter="-$SKIP" ) > "$OUT/$name.log" 2>&1
  rc=$?
  if [ $rc -ne 0 ] && wine_lost "$OUT/$name.log" "^\[==========\] Running"; then
    echo "[windows] Wine lost its server during $name or never started it: run again"
    $SERVER -p
    ( cd "$WIN/tests" && timeout 900 $WINE "$t" --gtest_filter="-$SKIP" ) > "$OUT/$name.log" 2>&1
    rc=$?
  fi
  k=$(grep -oE '^\[  PASSED  \] [0-9]+' "$OUT/$name.log" | grep -oE '[0-9]+$')
  n=$((n + 1)); cases=$((cases + ${k:-0}))
  [ $rc -eq 0 ] || { bad "$name (exit $rc), the end of its output:"; tail -n 25 "$OUT/$name.log"; }
done
echo "[windows] headless tests: $n programs, $cases cases passed ($(( $(date +%s) - t0 )) s)"

# 2. the battle runner: its full summary, and its hash beside the Linux build's
( cd "$OUT" && $WINE "$WIN/tools/battle.exe" --campaign 1 --minutes 5 ) 2>&1 | tr -d '\r' > "$OUT/battle-windows.txt"
"$LIN/tools/battle" --campaign 1 --minutes 5 > "$OUT/battle-linux.txt" 2>&1
for want in "^campaign 1 \(" "^take-offs " "^aircraft lost " "^headquarters " "^score [0-9]+" "^campaign ended" "^hash [0-9a-f]{16}$"; do
  grep -qE "$want" "$OUT/battle-windows.txt" || bad "battle.exe summary has no line $want"
done
hw=$(sed -n 's/^hash //p' "$OUT/battle-windows.txt"); hl=$(sed -n 's/^hash //p' "$OUT/battle-linux.txt")
sed -n '/^campaign 1 (/,$p' "$OUT/battle-windows.txt"
if [ "$hw" = "$hl" ]; then echo "[windows] battle hash $hw: the same as on Linux"
else echo "[windows] battle hash $hw on Windows, $hl on Linux: the runtimes' rand and float functions differ"; fi

# 3. a fault on purpose: the crash log's first line and stack; aborts append
mkdir -p "$OUT/crash" && rm -f "$OUT/crash/crash.log"
for i in 1 2; do
  ( cd "$OUT/crash" && $WINE "$WIN/tests/crash_probe.exe" abort ) >/dev/null 2>&1
  rc=$?; [ $rc -eq 3 ] || bad "abort exit code $rc, not 3"
done
[ "$(grep -c $'^ABORT step=crash_probe\r$' "$OUT/crash/crash.log" 2>/dev/null)" = 2 ] || bad "two ABORT lines expected"
( cd "$OUT/crash" && $WINE "$WIN/tests/crash_probe.exe" ) >/dev/null 2>&1
log=$OUT/crash/crash.log
head -n 1 "$log" | grep -qE $'^CRASH code=0xC0000005 addr=0x[0-9A-F]+ step=crash_probe\r$' || bad "crash.log first line"
grep -q "ABORT" "$log" && bad "the crash did not replace the file"
grep -qE $'^#0  .+crash_probe\\.exe\\+0x[0-9A-F]+\r$' "$log" || bad "no stack line #0 in crash_probe.exe"
tail -n +2 "$log" | grep -vqE $'^#[0-9]+  (.+)?\\+0x[0-9A-F]+\r$' && bad "a stack line of another form"
[ "$(grep -cE '^#[0-9]+  ' "$log")" -ge 3 ] || bad "fewer than three stack lines"
echo "[windows] crash.log of a fault on purpose:"; tr -d '\r' < "$log"

# 4. the game from the zip, twice: with only a Latin face in the prefix's fonts folder
# (said once on the console), then with a Chinese one too (as the game's named faces
# would be on Windows), up to the main menu, closed by the window's close request
GAME=$OUT/game
rm -rf "$GAME" && mkdir -p "$GAME" && (cd "$GAME" && unzip -q "$ROOT/dist/korva-windows.zip")
FONTS=$WINEPREFIX/drive_c/windows/Fonts
mkdir -p "$FONTS" && rm -f "$FONTS"/*.tt[fc]
cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$FONTS/"
cd "$GAME/korva" || exit 1
# run_game SHOT [battle]: korva.exe up to its menu, a screenshot in SHOT when given;
# with "battle" campaign 1 started from the menu, its sound through waveOut into Wine's
# ALSA output, here a file (a home of the run's own holds the ALSA setting); then closed
run_game() {
  rm -f crash.log stdout.txt "$OUT/sound.raw"
  mkdir -p "$OUT/home"
  printf 'pcm.!default { type file slave.pcm "null" file "%s" format "raw" }\n' "$OUT/sound.raw" > "$OUT/home/.asoundrc"
  HOME=$OUT/home $WINE ./korva.exe > stdout.txt 2>&1 &
  pid=$!
  for _ in $(seq 1200); do
    grep -q "^\[gfx\] lumora.dll" stdout.txt 2>/dev/null && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  tr -d '\r' < stdout.txt | grep -v "^\[warship\]\|^\[geo6\]\|^\[glb\]\|^\[scan\]"
  grep -q "^\[TRACE\] main loop" stdout.txt || bad "korva.exe never reached its main loop"
  grep -q "^\[gfx\] lumora.dll loaded: enhancement layer online" stdout.txt || bad "lumora.dll did not load"
  wid=$(xdotool search --name "^WWII Quorrin - 1943$" 2>/dev/null | head -n 1)
  [ -n "$wid" ] || bad "no window titled 'WWII Quorrin - 1943'"
  frames_shown 3 || bad "the menu is not drawing"
  if [ -n "$1" ]; then
    import -window root -crop 1300x760+0+0 +repage "$1"
    echo "[windows] screenshot: $1"
  fi
  if [ "${2:-}" = battle ] && [ -n "$wid" ]; then
    # "开始游戏" on the menu, then campaign 1 at the top of the list (the same spot)
    xdotool mousemove --window "$wid" 640 121 click 1; frames_shown 2
    xdotool mousemove --window "$wid" 640 121 click 1
    for _ in $(seq 1200); do grep -q "^\[snd\]" stdout.txt && break; sleep 0.1; done
    grep -q "^\[snd\] procedural audio online (22050Hz)" stdout.txt || bad "no sound device at the campaign start"
    for _ in $(seq 600); do
      [ "$(head -c 2000000 "$OUT/sound.raw" 2>/dev/null | tr -d '\000' | wc -c)" -gt 1000 ] && break
      sleep 0.1
    done
    [ "$(head -c 2000000 "$OUT/sound.raw" 2>/dev/null | tr -d '\000' | wc -c)" -gt 1000 ] ||
      bad "the battle's sound never reached the output"
    echo "[windows] battle sound: $(stat -c %s "$OUT/sound.raw" 2>/dev/null) bytes out of Wine's mixer"
    frames_shown 3 || bad "the battle is not drawing"
    import -window root -crop 1300x760+0+0 +repage "$OUT/windows-battle.png"
    echo "[windows] screenshot: $OUT/windows-battle.png"
  fi
  if [ -n "$wid" ]; then
    "$LIN/tests/xclose" "$wid"
    for _ in $(seq 600); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
    kill -0 $pid 2>/dev/null && { bad "still running a minute after the close request"; kill -9 $pid; }
    wait $pid; rc=$?
    [ $rc -eq 0 ] || bad "korva.exe exit code $rc after the close request"
    [ -e crash.log ] && { bad "a clean run left crash.log:"; tr -d '\r' < crash.log; }
  fi
}
# game_run SHOT [battle]: run_game, once more when Wine itself lost its server
game_run() {
  local was=$failed
  run_game "$@"
  if wine_lost stdout.txt "^=== WWII"; then
    echo "[windows] Wine lost its server during the game or never started it: run again"
    failed=$was
    $SERVER -p
    run_game "$@"
  fi
}
game_run ""
[ "$(grep -c "^\[font\]" stdout.txt)" = 1 ] || bad "the missing Chinese face is not said exactly once"
grep -q "^\[font\] no Chinese face found: using DejaVu Sans, Chinese text stays blank" stdout.txt ||
  bad "no line naming the Latin face taken"
cp /usr/share/fonts/truetype/wqy/wqy-zenhei.ttc "$FONTS/"
game_run "$OUT/windows-menu.png" battle
grep -q "^\[font\]" stdout.txt && bad "the Chinese face in the fonts folder was not taken"
echo "[windows] done in $(( $(date +%s) - t0 )) s"
[ $failed -eq 0 ] && echo "[windows] PASS" || echo "[windows] FAILED"
exit $failed
