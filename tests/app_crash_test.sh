#!/usr/bin/env bash
# The crash log of the real game: a fault replaces "crash.log" with the signal, the
# address, the step and numbered stack lines; an abort appends its line and exits 3;
# a crash.log linked to another file is left alone.
set -u
KORVA=$1; OUT=$2
mkdir -p "$OUT" && cd "$OUT" || exit 1
fail() { echo "FAIL: $*"; [ -f crash.log ] && cat -A crash.log; exit 1; }
. "$(dirname "$0")/../scripts/xlib.sh"
start() { start_game "$KORVA" || fail "the game did not reach the main loop"; }

# two aborts append two lines, a fault then replaces the file
rm -f crash.log
for i in 1 2; do
  start
  kill -ABRT $pid; wait $pid; rc=$?
  [ $rc -eq 3 ] || fail "abort exit code $rc, not 3"
done
[ "$(grep -c $'^ABORT step=main_loop\r$' crash.log)" = 2 ] || fail "two ABORT lines expected"

# a crash.log that is a hard link to another file is not written through: the report
# goes to standard error and the other file keeps its text
rm -f crash.log other.txt
echo "keep me" > other.txt
ln other.txt crash.log
start
kill -ABRT $pid; wait $pid
[ "$(cat other.txt)" = "keep me" ] || fail "the hard-linked file was written through"
grep -q "^ABORT step=main_loop" stdout.txt || fail "no ABORT line on standard error"
rm -f crash.log other.txt

# The fault is sent from outside, so it lands wherever the game happens to be. When that
# is code generated at run time (the software GL driver's shaders), which belongs to no
# module and carries no unwind data, the trace rightly ends there after an absolute
# address; such a run shows nothing of the module lookup, so it is tried again.
for try in 1 2 3 4 5; do
  start
  kill -SEGV $pid; wait $pid
  head -n 1 crash.log | grep -qE $'^CRASH code=0xB addr=0x[0-9A-F]+ step=main_loop\r$' || fail "first line"
  grep -q "ABORT" crash.log && fail "the crash did not replace the file"
  grep -qE $'^#0  ' crash.log || fail "stack lines start at #0"
  grep -qF "$(readlink -f "$KORVA")+0x" crash.log || fail "the executable's full path is not named"
  tail -n +2 crash.log | grep -vqE $'^#[0-9]+  (/.+)?\\+0x[0-9A-F]+\r$' && fail "a stack line of another form"
  grep -qE $'^#[0-9]+  \\+0x' crash.log && { echo "try $try: the fault landed in generated code"; continue; }
  n=$(grep -cE $'^#[0-9]+  /.+\\+0x[0-9A-F]+\r$' crash.log)
  [ "$n" -ge 3 ] || fail "only $n stack lines with module paths"
  echo PASS
  exit 0
done
fail "every fault landed in generated code"
