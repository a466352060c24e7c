#!/usr/bin/env bash
# Builds the fuzz targets of the file readers (model files, textures, the saved game,
# the campaign table, battle recordings) and of the LAN datagram reader with clang
# (libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) into build-fuzz/ (or
# FUZZ_OUT) and runs each for a while.
#   scripts/fuzz.sh [seconds per target] [json|glb|obj|image|save|levels|replay|net ...]
# Targets run side by side. New inputs go to <out>/corpus/<target>; the seeds in
# tests/fuzz/corpus/<target> are only read. A crash leaves <out>/artifacts/ and a
# non-zero exit.
# The body is one block, so editing this file while a long run reads it is safe.
{
set -u
cd "$(dirname "$0")/.."
SECS=${1:-20}
shift || true
TARGETS=${*:-json glb obj image save levels replay net}
OUT=${FUZZ_OUT:-build-fuzz}
CXX=${FUZZ_CXX:-clang++}
mkdir -p "$OUT/obj" "$OUT/artifacts"
STB=/usr/include/stb
[ -f "$STB/stb_image.h" ] || STB=/usr/include
# the recordings' reader compares the build's commit: here always "fuzz", which the
# seeds in tests/fuzz/corpus/replay carry
mkdir -p "$OUT/gen"
REV='#define KORVA_BUILD_REV "fuzz"'
[ "$(cat "$OUT/gen/korva_rev.h" 2>/dev/null)" = "$REV" ] || echo "$REV" > "$OUT/gen/korva_rev.h"
FLAGS="-std=c++17 -O1 -g -fno-omit-frame-pointer -Isrc -I$OUT/gen -I$STB -fsanitize=address,undefined -fno-sanitize-recover=undefined"
# the game's own limits (triangles, node visits, JSON members, image side): a slow or
# greedy input at those limits is what the run is looking for. One input running past
# FUZZ_TIMEOUT seconds (10: a second in the game, a few under the sanitisers on a busy
# machine) or the process passing FUZZ_RSS_MB (1024: one model's loading within the
# 512 MB pack budget, with the sanitisers' own quarantine and shadow on top), or a single
# allocation past the 512 MB budget, is a finding.
TIMEOUT=${FUZZ_TIMEOUT:-10}
RSS_MB=${FUZZ_RSS_MB:-1024}
LIMITS="-timeout=$TIMEOUT -rss_limit_mb=$RSS_MB -malloc_limit_mb=512"
# the sources each target links, beside its own file under tests/fuzz
PLATFORM_SRC="platform/platform_posix platform/platform_crash platform/platform_files"
MODEL_SRC="assets/assets_json assets/assets_glb assets/assets_obj assets/assets_model assets/assets_image assets/assets_budget $PLATFORM_SRC"
CAMPAIGN_SRC="campaign/campaign_save campaign/campaign_levels campaign/campaign_tables $PLATFORM_SRC"
REPLAY_SRC="app/app_replay_read campaign/campaign_levels campaign/campaign_tables $PLATFORM_SRC"
NET_SRC="net/net_wire platform/platform_net_posix"
srcs_of() {
  case $1 in
    save|levels) echo "$CAMPAIGN_SRC" ;;
    replay) echo "$REPLAY_SRC" ;;
    net) echo "$NET_SRC" ;;
    *) echo "$MODEL_SRC" ;;
  esac
}
shim_of() {
  case $1 in
    save|levels|replay) echo tests/fuzz/fuzz_campaign_world.cpp ;;
    net) echo "" ;;
    *) echo tests/fuzz/fuzz_platform.cpp ;;
  esac
}
NEEDED=""
for t in $TARGETS; do NEEDED="$NEEDED $(srcs_of "$t")"; done
NEEDED=$(printf '%s\n' $NEEDED | sort -u)

# compile the readers once, only what changed
pids=""
for f in $NEEDED; do
  src=src/$f.cpp o=$OUT/obj/$(basename "$f").o
  if [ ! -f "$o" ] || [ "$src" -nt "$o" ] || [ "$0" -nt "$o" ] || [ -n "$(find src -name '*.h' -newer "$o" | head -1)" ]; then
    $CXX $FLAGS -fsanitize=fuzzer-no-link -c "$src" -o "$o" & pids="$pids $!"
  fi
done
for p in $pids; do wait "$p" || { echo "[fuzz] build failed"; exit 1; }; done
pids=""
for t in $TARGETS; do
  objs=""
  for f in $(srcs_of "$t"); do objs="$objs $OUT/obj/$(basename "$f").o"; done
  $CXX $FLAGS -fsanitize=fuzzer -Itests/fuzz tests/fuzz/fuzz_$t.cpp $(shim_of "$t") $objs -o "$OUT/fuzz_$t" & pids="$pids $!"
done
for p in $pids; do wait "$p" || { echo "[fuzz] link failed"; exit 1; }; done

# the hostile files too large for the repository, written at run time and each run once
# through its target under the same limits before the fuzzing starts: a repeated-face
# OBJ, genuine 4-million-triangle OBJ and GLB meshes, a GLB whose JSON is a 48 MB array,
# a PNG whose image chunk declares 1 GB (the small hostile seeds sit in the corpus)
HOSTILE=tests/hostile/hostile_files.py
mkdir -p "$OUT/hostile"
hostile_of() {
  case $1 in
    obj) printf '%s\n' "repeated_obj repeated.obj 1000000" "grid_obj grid.obj 4000000" ;;
    glb) printf '%s\n' "grid_glb grid.glb 4000000" "json_glb json48.glb 48" ;;
    image) printf '%s\n' "idat_png idat1g.png" "big_png big4096.png 4096" ;;
  esac
}
for t in $TARGETS; do
  hostile_of "$t" | while read -r kind file arg; do
    [ -n "$kind" ] || continue
    f="$OUT/hostile/$file"
    [ -s "$f" ] || python3 "$HOSTILE" "$kind" "$f" $arg
    # libFuzzer itself holds the input twice beside the reader's own read of the file,
    # and a sanitised read of 100 MB is slow but linear: a second more per MB is allowed
    mb=$(( $(stat -c %s "$f") >> 20 ))
    if "$OUT/fuzz_$t" $LIMITS -timeout=$((TIMEOUT + mb)) -rss_limit_mb=$((RSS_MB + 3 * mb)) -malloc_limit_mb=512 -artifact_prefix="$OUT/artifacts/$t-hostile-" "$f" >"$OUT/$t-hostile-$file.log" 2>&1; then
      echo "[fuzz] $t hostile $file: $(grep -o 'Executed .* in [0-9]* ms' "$OUT/$t-hostile-$file.log")"
    else
      echo "[fuzz] $t hostile $file FAILED, see $OUT/$t-hostile-$file.log"; tail -20 "$OUT/$t-hostile-$file.log"
      touch "$OUT/hostile.failed"
    fi
  done
done

pids=""
for t in $TARGETS; do
  mkdir -p "$OUT/corpus/$t"
  dict=""
  case $t in json|glb) dict=-dict=tests/fuzz/gltf.dict ;; net) dict=-dict=tests/fuzz/net.dict ;; obj) dict=-dict=tests/fuzz/obj.dict ;; image) dict=-dict=tests/fuzz/image.dict ;; esac
  "$OUT/fuzz_$t" -max_total_time="$SECS" $LIMITS -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$OUT/artifacts/$t-" $dict \
    "$OUT/corpus/$t" "tests/fuzz/corpus/$t" >"$OUT/$t.log" 2>&1 & pids="$pids $!"
done
rc=0
[ -e "$OUT/hostile.failed" ] && { rm -f "$OUT/hostile.failed"; rc=1; }
set -- $TARGETS
for p in $pids; do
  t=$1; shift
  if wait "$p"; then
    echo "[fuzz] $t clean: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$OUT/$t.log" | grep -o '[0-9]*$') runs in ${SECS}s, peak $(grep -o 'stat::peak_rss_mb: *[0-9]*' "$OUT/$t.log" | grep -o '[0-9]*$') MB"
  else
    echo "[fuzz] $t FAILED, see $OUT/$t.log"; tail -40 "$OUT/$t.log"; rc=1
  fi
done
exit $rc
}
