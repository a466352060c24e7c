# Shell helpers shared by the test runner and the tests of the real binary (sourced).

# start_xvfb FIRST LAST: a virtual display on the first free number in FIRST..LAST;
# sets DISPLAY and XPID.
start_xvfb() {
  XPID=""
  for n in $(seq "$1" "$2"); do
    [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] && continue
    Xvfb :$n -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    XPID=$!
    export DISPLAY=:$n
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    return 0
  done
  return 1
}

# start_game KORVA [ARGS...]: the game in the background with its console in stdout.txt;
# waits up to 15 s for the main loop. Sets pid; returns 1 if the loop was never reached.
start_game() {
  "$@" > stdout.txt 2>&1 &
  pid=$!
  for _ in $(seq 150); do
    grep -q "^\[TRACE\] main loop" stdout.txt 2>/dev/null && return 0
    kill -0 $pid 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
