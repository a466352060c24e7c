#!/usr/bin/env bash
# A short fuzz run of the JSON reader and the GLB and OBJ loaders (20 s each, side by
# side), so every test run throws fresh malformed model files at them. It runs at the
# lowest priority so the timed tests of the real window beside it keep their pace.
exec nice -n 19 bash "$(dirname "$0")/../scripts/fuzz.sh" 20 json glb obj
