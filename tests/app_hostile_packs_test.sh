#!/usr/bin/env bash
# The real game against hostile model packs, measured from outside: for each pack the
# start-up reaches the main loop (or ends at a close request or SIGTERM sent while it
# loads) and the whole process's peak resident memory (/usr/bin/time -v) stays under
# the bound the README states. The packs are written here (tests/hostile/hostile_files.py):
# a million copies of one face, genuine 4-million-triangle OBJ and GLB meshes, a GLB whose
# JSON is a 48 MB array, a PNG whose image chunk declares 1 GB as every type's texture,
# a 4096 x 4096 texture in every type folder, sparse 1 GB .glb files in every type folder.
set -u
KORVA=$1; OUT=$2
here=$(cd "$(dirname "$0")" && pwd)
GEN="$here/hostile/hostile_files.py"
BOUND_MB=1280                                   # the README's bound for the whole process (1.25 GB)
# Under the address sanitizer (make sanitize) every allocation carries its shadow and
# red zones and freed memory waits in a quarantine: the same loads need about half as
# much again, so the bound there is twice the README's (the plain build holds to it)
if nm -D "$KORVA" 2>/dev/null | grep -q " __asan_init"; then
  BOUND_MB=$((2 * BOUND_MB))
  echo "address sanitizer: the bound is $BOUND_MB MB"
fi
MODELS=$(dirname "$KORVA")/models
[ -d "$MODELS/Spitfire-MkI" ] || { echo "no generated models in $MODELS: nothing to check"; exit 0; }
[ -x /usr/bin/time ] || { echo "FAIL: no /usr/bin/time"; exit 1; }
. "$here/../scripts/xlib.sh"
game_test_start "$OUT" 561 600
rm -rf "$OUT"/pack-* "$OUT/files"; mkdir -p "$OUT/files"
F="$OUT/files"
python3 "$GEN" repeated_obj "$F/repeated.obj" 1000000
python3 "$GEN" grid_obj "$F/grid.obj" 4000000
python3 "$GEN" grid_glb "$F/grid.glb" 4000000
python3 "$GEN" json_glb "$F/json48.glb" 48
python3 "$GEN" idat_png "$F/idat.png"
python3 "$GEN" big_png "$F/big.png" 4096

# pack NAME KIND: a copy of the game in pack-NAME/base with a models folder of KIND
pack() {
  local d="$OUT/pack-$1" kind=$2
  mkdir -p "$d/base/models"
  cp "$KORVA" "$d/base/korva"
  case $kind in
    repeated) mkdir -p "$d/base/models/Spitfire-MkI"; ln "$F/repeated.obj" "$d/base/models/Spitfire-MkI/Spitfire-MkI.obj" ;;
    grid_obj) mkdir -p "$d/base/models/Spitfire-MkI"; ln "$F/grid.obj" "$d/base/models/Spitfire-MkI/Spitfire-MkI.obj" ;;
    grid_glb) mkdir -p "$d/base/models/Spitfire-MkI"; ln "$F/grid.glb" "$d/base/models/Spitfire-MkI/Spitfire-MkI.glb" ;;
    json_glb) mkdir -p "$d/base/models/Spitfire-MkI"; ln "$F/json48.glb" "$d/base/models/Spitfire-MkI/Spitfire-MkI.glb" ;;
    idat_png|textures|sparse)
      for src in "$MODELS"/*/; do
        name=$(basename "$src")
        body=$(ls "$src"*.glb 2>/dev/null | grep -v -e Prop -e Gear -e Floats -e Struts -e Tail | head -n 1)
        [ -n "$body" ] || continue
        mkdir -p "$d/base/models/$name"
        if [ $kind != sparse ]; then
          ln -s "$body" "$d/base/models/$name/"
          ln "$F/$( [ $kind = idat_png ] && echo idat || echo big ).png" "$d/base/models/$name/texture.png"
        else
          truncate -s 1G "$d/base/models/$name/$name.glb"
        fi
      done ;;
  esac
  cd "$d" || exit 1
}

# peak resident memory in MB of the run whose /usr/bin/time -v report is time.txt
peak_mb() { echo $(( $(awk -F: '/Maximum resident set size/ {print $2}' time.txt) / 1024 )); }

# pack, what ends the run (main: the main loop reached and the catalogue whole, then a
# close request; close or term: sent as soon as the window is there, during the loading)
CASES="repeated:main repeated:close grid_obj:main grid_obj:term grid_glb:main grid_glb:close
json_glb:main json_glb:term idat_png:main textures:main sparse:main sparse:close"
CASES=${HOSTILE_CASES:-$CASES}
for c in $CASES; do
  kind=${c%%:*} how=${c#*:}
  pack "$kind-$how" "$kind"
  : > stdout.txt
  /usr/bin/time -v -o time.txt ./base/korva > stdout.txt 2>&1 &
  tpid=$!
  # the game itself is the child of time
  pid=""
  for _ in $(seq 300); do pid=$(pgrep -P $tpid | head -n 1); [ -n "$pid" ] && break; sleep 0.1; done
  [ -n "$pid" ] || fail "$c: the game did not start"
  wid=""
  for _ in $(seq 600); do
    wid=$(xdotool search --all --pid "$pid" --name "^WWII Quorrin" 2>/dev/null | head -n 1)
    [ -n "$wid" ] && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$wid" ] || fail "$c: no window"
  if [ $how = main ]; then
    # a generous deadline: a genuine heavy pack takes seconds, a bad one would take minutes;
    # the whole catalogue is in once the menu's frames have loaded what start-up left
    for _ in $(seq 1800); do
      grep -q "^models loaded: " stdout.txt && break
      kill -0 $pid 2>/dev/null || break
      sleep 0.1
    done
    grep -q "^\[TRACE\] main loop" stdout.txt || fail "$c: no main loop within three minutes"
    grep -q "^models loaded: " stdout.txt || fail "$c: the catalogue not whole within three minutes"
    "$XCLOSE" "$wid"
  elif [ $how = close ]; then "$XCLOSE" "$wid"
  else kill -TERM $pid
  fi
  # the close or SIGTERM ends the game well within this deadline, whatever it is loading
  for _ in $(seq 150); do kill -0 $tpid 2>/dev/null || break; sleep 0.1; done
  kill -0 $tpid 2>/dev/null && fail "$c: still running fifteen seconds after the $how"
  wait $tpid; rc=$?
  case $how in
    main|close) [ $rc -eq 0 ] || fail "$c: exit code $rc" ;;
    term) [ $rc -eq 0 ] || [ $rc -eq $((128 + 15)) ] || fail "$c: exit code $rc after SIGTERM" ;;
  esac
  [ ! -e crash.log ] || fail "$c: crash.log written"
  mb=$(peak_mb)
  echo "$c: peak $mb MB"
  [ "$mb" -lt $BOUND_MB ] || fail "$c: peak resident memory $mb MB, the bound is $BOUND_MB MB"
  grep -h "^\[obj\]\|^\[glb\]\|^\[scan\].*Spitfire\|^models loaded\|^\[tex\]\|^\[TRACE\] closed" stdout.txt | head -5
  cd "$OUT"; rm -rf "$OUT/pack-$kind-$how"
done
rm -rf "$F"
echo PASS
