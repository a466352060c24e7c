#!/usr/bin/env bash
# A short fuzz run of the JSON reader, the GLB and OBJ loaders, texture decoding, the
# saved-game reader, the campaign-table reader, the battle recordings' reader and the
# LAN datagram reader (20 s each, side by side), so every test run throws fresh
# malformed input at them. Each build tree keeps its own fuzz folder beside the game
# ($1): build/fuzz, build-san/fuzz. libFuzzer's per-input limit counts the wall clock,
# so on a machine whose every core is busy it is given two minutes: an input that takes
# that long is a hang, not a slow share of a core.
FUZZ_OUT="$(cd "$(dirname "$1")" && pwd)/fuzz" FUZZ_TIMEOUT=120 \
  exec bash "$(dirname "$0")/../scripts/fuzz.sh" 20 json glb obj image save levels replay net
