#!/usr/bin/env bash
# The battle runner as a user calls it: bad arguments get the usage line on stderr and
# exit status 2; a short run prints its minute lines and a summary ending in the hash.
# $1 is the korva binary (the runner is built beside it under tools/), $2 an output folder.
set -u
BATTLE="$(dirname "$1")/tools/battle"
OUT=$2
mkdir -p "$OUT" && cd "$OUT" || exit 1
fail() { echo "FAIL: $*"; exit 1; }
[ -x "$BATTLE" ] || fail "no runner at $BATTLE"
for args in "" "--campaign 1" "--campaign 12 --minutes 1" "--campaign 1 --minutes 1 --player x"; do
  $BATTLE $args >out.txt 2>err.txt
  rc=$?
  [ $rc -eq 2 ] || fail "'$args' exited $rc, not 2"
  grep -q "^usage: battle --campaign K --minutes M" err.txt || fail "'$args' printed no usage line"
done
$BATTLE --campaign 4 --minutes 1.5 --seed 3 >out.txt 2>err.txt || fail "a short run exited $?"
grep -q "^01:00 " out.txt || fail "no line for minute 1"
grep -q "^campaign 4 (.*), 1.5 simulated minutes, player parked, seed 3$" out.txt || fail "no summary head"
grep -qE "^hash [0-9a-f]{16}$" out.txt || fail "no hash"
echo PASS
