#!/usr/bin/env bash
# A short fuzz run of the JSON reader and the GLB and OBJ loaders (20 s each, side by
# side), so every test run throws fresh malformed model files at them.
exec bash "$(dirname "$0")/../scripts/fuzz.sh" 20 json glb obj
