#!/usr/bin/env bash
# Builds the fuzz targets of the file readers (model files, textures, the saved game,
# the campaign table, battle recordings) and of the LAN datagram reader with clang
# (libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) into build-fuzz/ and
# runs each for a while.
#   scripts/fuzz.sh [seconds per target] [json|glb|obj|image|save|levels|replay|net ...]
# Targets run side by side. New inputs go to build-fuzz/corpus/<target>; the seeds in
# tests/fuzz/corpus/<target> are only read. A crash leaves build-fuzz/artifacts/ and
# a non-zero exit.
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
# smaller per-file limits (triangles, node visits, JSON members read, image side) keep
# the sanitised runs of huge meshes, node graphs and images short: the same refusals,
# sooner, so every target runs well over a thousand inputs a second
FLAGS="$FLAGS -DGLB_MAX_TRIS=1024 -DGLB_MAX_VISITS=256 -DGLB_MAX_WORK=16384 -DTEX_DECODE_MAX=512"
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

pids=""
for t in $TARGETS; do
  mkdir -p "$OUT/corpus/$t"
  dict=""
  case $t in json|glb) dict=-dict=tests/fuzz/gltf.dict ;; net) dict=-dict=tests/fuzz/net.dict ;; obj) dict=-dict=tests/fuzz/obj.dict ;; image) dict=-dict=tests/fuzz/image.dict ;; esac
  "$OUT/fuzz_$t" -max_total_time="$SECS" -timeout=25 -rss_limit_mb=2560 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$OUT/artifacts/$t-" $dict \
    "$OUT/corpus/$t" "tests/fuzz/corpus/$t" >"$OUT/$t.log" 2>&1 & pids="$pids $!"
done
rc=0
set -- $TARGETS
for p in $pids; do
  t=$1; shift
  if wait "$p"; then
    echo "[fuzz] $t clean: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$OUT/$t.log" | grep -o '[0-9]*$') runs in ${SECS}s"
  else
    echo "[fuzz] $t FAILED, see $OUT/$t.log"; tail -40 "$OUT/$t.log"; rc=1
  fi
done
exit $rc
}
