# Shell helpers shared by the test runner and the tests of the real binary (sourced).

# how long a wait for the game's own line may last, s: generous, since a sanitised
# build on a busy machine starts up in a minute and draws a few frames a second
GAME_WAIT=${GAME_WAIT:-300}
# the console of the game started last (start_game), and its folder
GAME_LOG=stdout.txt GAME_DIR=.

# start_xvfb FIRST LAST: a virtual display (XVFB_SCREEN, 1280x800x24 unless set) on the
# first free number in FIRST..LAST; sets DISPLAY and XPID. The number is ours once the server's lock file names our
# server: a run that started a server on the same number at the same moment may have
# won it, and the loser's server can linger for seconds, so its being alive and the
# display answering prove nothing. A number another run took is passed over. A server
# of ours that has not answered within a minute is a failed set-up: it is stopped, the
# reason goes to standard error and the return is 1, as when no number was free.
start_xvfb() {
  local owner
  XPID=""
  for n in $(seq "$1" "$2"); do
    [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] && continue
    Xvfb :$n -screen 0 "${XVFB_SCREEN:-1280x800x24}" -nolisten tcp >/dev/null 2>&1 &
    XPID=$!
    export DISPLAY=:$n
    for _ in $(seq 600); do
      kill -0 $XPID 2>/dev/null || continue 2   # the number was taken after all
      owner=$(tr -dc 0-9 2>/dev/null < /tmp/.X$n-lock)
      if [ -n "$owner" ] && [ "$owner" != "$XPID" ]; then
        kill $XPID 2>/dev/null                  # another run's server holds the number
        continue 2
      fi
      [ -n "$owner" ] && xdpyinfo >/dev/null 2>&1 && return 0
      sleep 0.1
    done
    echo "set-up failed: Xvfb :$n (pid $XPID) did not answer within 60 s" >&2
    kill $XPID 2>/dev/null
    XPID=""
    return 1
  done
  echo "set-up failed: no free display number in $1..$2" >&2
  XPID=""
  return 1
}

# own_display FIRST LAST: a display of the test's own (start_xvfb), closed when the test
# exits, with the software rasteriser on two threads (the machine is shared); a test
# without one ends with a FAIL line
own_display() {
  start_xvfb "$1" "$2" 2>&1 || { echo "FAIL: set-up: no display of its own answered"; exit 1; }
  trap 'kill $XPID 2>/dev/null' EXIT
  export LP_NUM_THREADS=2
}

# game_fail MESSAGE: the end of a test of the real game: the FAIL line, the screen as
# failed.png, the console without the model-loading lines, the game killed
game_fail() {
  echo "FAIL: $*"
  import -window root failed.png 2>/dev/null
  grep -v "^\[warship\]\|^\[geo6\]\|^\[glb\]\|^\[scan\]\|^\[event\] frame \|^\[event\] second " "$GAME_LOG"
  [ -n "${pid:-}" ] && kill -9 "$pid" 2>/dev/null
  exit 1
}

# game_test_start OUT FIRST LAST: into the test's output folder OUT, emptied of an
# earlier run's pictures and files (a run that ended with the sound switched off would
# start the next one silent), on a display of its own (own_display FIRST LAST); fail()
# ends the test through game_fail
game_test_start() {
  mkdir -p "$1" && cd "$1" || exit 1
  rm -f ./*.png ./*.ppm stdout.txt crash.log savegame.cfg sound.cfg render.cfg
  own_display "$2" "$3"
  fail() { game_fail "$@"; }
}

# game_closes: the game ($pid) still running, its window ($wid) closed, and the game
# gone within a minute with exit code 0 and no "crash.log"
game_closes() {
  kill -0 $pid 2>/dev/null || fail "the game stopped"
  "$XCLOSE" "$wid"
  for _ in $(seq 600); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  kill -0 $pid 2>/dev/null && fail "still running a minute after the close request"
  wait $pid || fail "exit code $?"
  [ ! -e crash.log ] || fail "crash.log written"
}

# menu_button N: a click on button N of a menu page (its middle, from the window's top)
menu_button() { click_at 640 $((121 + 42 * $1)); }

# start_game KORVA [ARGS...]: the game in the background with its console in stdout.txt;
# waits for the main loop (up to GAME_WAIT s, or until the game ends). Sets pid, and
# GAME_LOG and GAME_DIR for the waits below; returns 1 if the loop was never reached.
start_game() {
  : > stdout.txt                        # emptied here: the child's own redirect may come late
  "$@" > stdout.txt 2>&1 &
  pid=$!
  GAME_DIR=$PWD GAME_LOG=$PWD/stdout.txt
  wait_line "^\[TRACE\] main loop" >/dev/null
}

# --- the game's own lines. The game echoes every message-log line as "[msg] TEXT";
# with KORVA_EVENTS / KORVA_SHOT_ON it prints "[event] NAME N frame F clock T ..."
# lines and writes event_NAME_N.ppm (see the README). Waits poll the console of the
# game started last ($GAME_LOG; a test of two copies sets pid, GAME_LOG and GAME_DIR
# back to the one it means).

# line_mark: the console's lines so far; a wait given it looks only at later lines
line_mark() { wc -l < "$GAME_LOG"; }

# wait_line REGEXP [MARK] [SECS]: the first line past line MARK (0) matching the
# extended REGEXP, printed; up to SECS (GAME_WAIT) seconds. Returns 1 when the time ran
# out or the game ($pid) ended without it.
wait_line() {
  local end=$((SECONDS + ${3:-$GAME_WAIT})) line alive=1
  while :; do
    line=$(tail -n +$((${2:-0} + 1)) "$GAME_LOG" 2>/dev/null | grep -m1 -E -- "$1")
    [ -n "$line" ] && { printf '%s\n' "$line"; return 0; }
    [ $alive = 0 ] && return 1          # one more look after the game ended
    [ -n "${pid:-}" ] && ! kill -0 "$pid" 2>/dev/null && alive=0
    [ $SECONDS -ge $end ] && return 1
    [ $alive = 1 ] && sleep 0.1
  done
}

# re_quote TEXT: TEXT as an extended regular expression that matches it literally
re_quote() { printf '%s' "$1" | sed 's/[][\.*^$+?(){}|/]/\\&/g'; }

# wait_text TEXT [MARK]: the console line TEXT, whole, past line MARK
wait_text() { wait_line "^$(re_quote "$1")\$" "${2:-0}" >/dev/null; }

# wait_msg TEXT [MARK]: the message-log line TEXT said past line MARK
wait_msg() { wait_text "[msg] $1" "${2:-0}"; }

# event_number NAME REGEXP [MARK]: the number N of the first "[event] NAME N" line past
# MARK whose rest matches REGEXP; empty when none came
event_number() {
  wait_line "^\[event\] $1 [0-9]+ frame [0-9]+ clock [0-9.]+ ?$2" "${3:-0}" | awk '{ print $3 }'
}

# event_shot NAME N PICTURE: the frame the game wrote for event NAME N, as PICTURE.ppm
# and PICTURE.png (for hud_shot's readers); returns 1 when none was written
event_shot() {
  wait_line "^\[event\] $1 $2 shot " >/dev/null || return 1
  cp "$GAME_DIR/event_$1_$2.ppm" "$3.ppm" && convert "$3.ppm" "$3.png"
}

# msg_shot PICTURE TEXT [MARK]: waits for the message TEXT past MARK and keeps the
# frame that first shows it as PICTURE (KORVA_SHOT_ON holds msg); 1 when it never came
msg_shot() {
  local n
  n=$(event_number msg "$(re_quote "$2")\$" "${3:-0}")
  [ -n "$n" ] && event_shot msg "$n" "$1"
}

# game_frame: the number of the last frame the game drew (KORVA_EVENTS holds frame)
game_frame() { grep "^\[event\] frame " "$GAME_LOG" | tail -n 1 | awk '{ print $3 }'; }

# game_clock: the game's clock at its last "[event]" line, s
game_clock() { grep "^\[event\] .* clock " "$GAME_LOG" | tail -n 1 | sed 's/.* clock \([0-9.]*\).*/\1/'; }

# frames_drawn N: waits until the game has drawn N more frames (its frame lines:
# KORVA_EVENTS holds frame)
frames_drawn() {
  local m f
  m=$(line_mark); f=$(game_frame)
  wait_line "^\[event\] frame $(( ${f:-0} + $1 )) " "$m" >/dev/null
}

# clock_passes SECS: waits until the game's clock has run SECS s on (by its "[event]"
# lines: KORVA_EVENTS holds frame or second)
clock_passes() {
  local t end=$((SECONDS + GAME_WAIT))
  t=$(game_clock)
  while [ $SECONDS -lt $end ]; do
    awk -v a="$(game_clock)" -v b="${t:-0}" -v s="$1" 'BEGIN { exit !(a >= b + s) }' && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}

# own_network SCRIPT ARGS...: runs the calling test again inside a network namespace of
# its own (port 27500 is then the test's alone; a raw socket may listen there). Returns
# only inside the namespace; exits 1 where no namespace can be made.
own_network() {
  [ -n "${KORVA_OWN_NET:-}" ] && return 0
  unshare -rn true 2>/dev/null || { echo "FAIL: no network namespace for the test (unshare -rn)"; exit 1; }
  KORVA_OWN_NET=1 exec unshare -rn bash "$@"
}

# cores NAME: the processor time the game ($pid) uses over 10 s of wall time, in cores,
# printed as "cores NAME N.NN" (a figure for the record: never a test's condition)
cores() {
  local a b t0 t1
  read -r a < <(awk '{ print $14 + $15 }' /proc/$pid/stat); t0=$(date +%s.%N)
  sleep 10
  read -r b < <(awk '{ print $14 + $15 }' /proc/$pid/stat); t1=$(date +%s.%N)
  awk -v n="$1" -v a="$a" -v b="$b" -v t0="$t0" -v t1="$t1" -v hz="$(getconf CLK_TCK)" \
    'BEGIN { printf "cores %-10s %.2f\n", n, (b - a) / hz / (t1 - t0) }'
}

# game_window: the window of the game started as $pid, focused; sets wid (empty if none
# within a minute)
game_window() {
  wid=""
  for _ in $(seq 600); do
    wid=$(xdotool search --all --pid "$pid" --name "^WWII Quorrin - 1943$" 2>/dev/null | head -n 1)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] && xdotool windowfocus --sync "$wid" 2>/dev/null
  [ -n "$wid" ]
}

# pointer_at X Y [SECS]: waits (up to GAME_WAIT s) until the pointer is at (X, Y)
# without moving it: a game that captures the mouse puts it in the middle of its window
pointer_at() {
  local end=$((SECONDS + ${3:-$GAME_WAIT}))
  while :; do
    eval "$(xdotool getmouselocation --shell)"
    [ "$X" = "$1" ] && [ "$Y" = "$2" ] && return 0
    [ $SECONDS -ge $end ] && return 1
    sleep 0.25
  done
}

# pointer_captured: a flying game holds the pointer in the middle of its 1280 x 720
# window and puts it back there after it is moved away
pointer_captured() {
  xdotool mousemove 40 40
  pointer_at 640 360
}

# pointer_free: the pointer stays where it is put over frames the game draws (30 of
# them when it prints its frame lines, else two seconds): menus, pause screen
pointer_free() {
  xdotool mousemove 40 40
  if grep -q "^\[event\] frame " "$GAME_LOG" 2>/dev/null; then frames_drawn 30; else sleep 2; fi
  eval "$(xdotool getmouselocation --shell)"
  [ "$X" = 40 ] && [ "$Y" = 40 ]
}

# frames_shown N: N frames shown: by the game's frame lines when it prints them (one
# more than N: a frame's line comes before it goes to the screen), else until the
# screen has changed N times (up to a minute; the menu's world turns every frame)
frames_shown() {
  grep -q "^\[event\] frame " "$GAME_LOG" 2>/dev/null && { frames_drawn $(($1 + 1)); return; }
  local a b n=0
  a=$(import -window root rgb:- 2>/dev/null | md5sum)
  for _ in $(seq 240); do
    sleep 0.25
    b=$(import -window root rgb:- 2>/dev/null | md5sum)
    [ "$a" != "$b" ] && { n=$((n + 1)); a=$b; [ $n -ge "$1" ] && return 0; }
  done
  return 1
}

# click_at X Y: a click there, the pointer then left alone until two more frames were
# drawn: the game reads the cursor in the frame after the click, and a slow frame (a
# model reload) would otherwise see the pointer already somewhere else
click_at() { xdotool mousemove "$1" "$2" click 1; frames_shown 2; }

# fly_campaign K: "开始游戏" on the main menu, then campaign K (1 at the top of the list),
# until the battle captures the mouse; a click that a slow frame merged with another is
# made again, on the page the screen shows (the list is the column of wide buttons).
# Returns 1 when no battle took the mouse.
fly_campaign() {
  local png ok=1
  png=$(mktemp --suffix=.png)
  click_at 640 121
  for _ in 1 2 3 4; do
    import -window root -crop 1280x720+0+0 +repage "$png"
    if [ "$(button_count "$png" 302)" -gt 0 ]; then
      click_at 640 $((79 + 42 * $1))
      pointer_at 640 360 && pointer_captured && { ok=0; break; }
    else
      click_at 640 121
    fi
  done
  rm -f "$png"
  return $ok
}
fly_campaign_1() { fly_campaign 1; }

# hold_key KEY: down over a few frames (the game reads its keys once a frame): three
# frames drawn when the game prints its frame lines, else 0.4 s
hold_key() {
  xdotool keydown "$1"
  if grep -q "^\[event\] frame " "$GAME_LOG" 2>/dev/null; then frames_drawn 3; else sleep 0.4; fi
  xdotool keyup "$1"
}

# pause_battle: Esc held until the paused game lets go of the pointer, which then goes
# back to where the battle took it (the campaign click at (640, 121))
pause_battle() {
  xdotool keydown Escape
  pointer_at 640 121; local ok=$?
  xdotool keyup Escape
  return $ok
}

# button_count PNG X [TOP STEP ROWS]: buttons whose accent bar runs down column X,
# told by the bar being clearly redder than the button's fill 8 pixels to its right
# (on any background): slot i counts when most of its ROWS rows from TOP + STEP i (rows
# from the top of the window) show it; a label running across breaks only a few.
# Defaults: the menu's column of 16 slots.
button_count() {
  convert "$1" -crop 9x720+"$2"+0 +repage txt:- | awk -F'[(),: ]+' -v top="${3:-104}" \
      -v step="${4:-42}" -v rows="${5:-33}" '
    NR > 1 && $1 == 0 { r0[$2] = $3 }
    NR > 1 && $1 == 8 { r8[$2] = $3 }
    END    { for (i = 0; i < 16; i++) {
               w = 0
               for (r = top + step * i; r < top + step * i + rows; r++) w += r0[r] - r8[r] > 25
               if (w >= rows * 0.7) n++
             }
             print n + 0 }'
}

# --- the HUD's text read back from screenshots: $HUDTEXT (tests/hudtext.cpp) lays a text
# out in the game's own face and compares its ink with the picture. Places are the
# HUD's: X the pen from the left, BASE the baseline from the bottom of the window.

# hud_shot NAME: the game's window as NAME.png, and as NAME.ppm for the reader
hud_shot() {
  import -window root -crop 1280x720+0+0 +repage "$1.png" && convert "$1.png" "$1.ppm"
}

# shows_text NAME TEXT X BASE: the hud_shot NAME shows TEXT there: the ink correlates
# with the picture by 0.5 or more (about 0.9 where the game drew it, 0.6 for a faded
# log line under a bright one, below 0.2 for other text or none; a text one digit apart
# passes too: hud_number reads numbers)
shows_text() { awk -v s="$("$HUDTEXT" score "$1.ppm" "$2" "$3" "$4")" 'BEGIN { exit !(s >= 0.5) }'; }

# text_width TEXT: its advance width in the HUD face, pixels (for centred text)
text_width() { "$HUDTEXT" width "$1"; }

# hud_pitch: the distance of two HUD lines, pixels (the face's cell and a pixel)
hud_pitch() { "$HUDTEXT" pitch; }

# hud_left K: the baseline of the left column's line K in a 720-pixel window (0 the
# speed, 1 the altitude, ... 5 the fuel, 6 the ordnance, 7 the Type-3 bombs or rockets)
hud_left() { echo $((720 - 28 - $(hud_pitch) * $1)); }

# log_base N: the baseline of line N of the warning and message block (0 the lowest)
log_base() { echo $((52 + $(hud_pitch) * $1)); }

# log_line NAME TEXT: the line of the warning and message block (0 the lowest, at 52
# pixels, then a line's pitch up) of the hud_shot NAME that shows TEXT; 1 when none of
# the seven does
log_line() {
  local n p
  p=$(hud_pitch)
  for n in 0 1 2 3 4 5 6; do
    shows_text "$1" "$2" 16 $((52 + p * n)) && { echo $n; return 0; }
  done
  return 1
}

# hud_number NAME PREFIX X BASE [DIGITS]: the number of at most DIGITS (4) digits that
# the hud_shot NAME shows right after PREFIX; empty when there is none
hud_number() { "$HUDTEXT" number "$1.ppm" "$2" "$3" "$4" "${5:-4}"; }

# poll_until CHECK...: the command CHECK... run again and again until it succeeds, up
# to GAME_WAIT s (or the game's end); 1 when it never did
poll_until() {
  local end=$((SECONDS + GAME_WAIT))
  while :; do
    "$@" && return 0
    [ $SECONDS -ge $end ] && return 1
    [ -n "${pid:-}" ] && ! kill -0 "$pid" 2>/dev/null && return 1
  done
}

# wait_log NAME TEXT [TRIES]: hud_shot NAME until the message block shows TEXT, up to
# GAME_WAIT s (TRIES, once a count of pictures, is ignored); returns 1 when it never did.
# With KORVA_SHOT_ON holding msg, msg_shot takes the very frame instead.
wait_log() { poll_until log_shows "$1" "$2"; }
log_shows() { hud_shot "$1" && log_line "$1" "$2" >/dev/null; }

# key_until KEY [TRIES] CHECK...: KEY held down until the command CHECK... (which takes
# its own hud_shot) succeeds, up to GAME_WAIT s (TRIES is ignored); the key is let go
# either way
key_until() {
  local key=$1 ok=0
  shift
  case $1 in ''|*[!0-9]*) ;; *) shift ;; esac
  xdotool keydown "$key"
  poll_until "$@" || ok=1
  xdotool keyup "$key"
  return $ok
}

# throttle_at NAME STEP: a hud_shot NAME whose throttle line "油门档位 n/5" shows STEP
throttle_at() { hud_shot "$1"; [ "$(hud_number "$1" "油门档位 " 16 "$(hud_left 2)" 1)" = "$2" ]; }

# brighter_scene A.png B.png [CROP]: pixels of the scene round the aircraft (the HUD left
# out; CROP another part, as ImageMagick's WxH+X+Y) brighter in B than in A by 8 % in
# every channel: what a burst adds
brighter_scene() {
  convert "$1" "$2" -compose minus -composite -crop "${3:-680x400+300+100}" +repage \
    -threshold 8% -separate -evaluate-sequence min -format "%[fx:int(mean*w*h)]" info:
}

# key_tap KEY: KEY down until two more frames were drawn (a loaded machine draws
# slower than hold_key holds), then up until two more were: one press the game is sure
# to see, and a next press of the same key that it sees as one too (without a frame
# between them the game would see the key held throughout)
key_tap() { xdotool keydown "$1"; frames_shown 2; xdotool keyup "$1"; frames_shown 2; }

# mouse_nudge DY N: N moves of the captured pointer by DY pixels (negative pulls the
# nose up), a fifth of a second apart
mouse_nudge() {
  for _ in $(seq "$2"); do xdotool mousemove_relative -- 0 "$1"; sleep 0.2; done
}
