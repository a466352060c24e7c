#!/usr/bin/env bash
# A short fuzz run of the JSON reader, the GLB and OBJ loaders, texture decoding, the
# saved-game reader, the campaign-table reader, the battle recordings' reader and the
# LAN datagram reader (20 s each, side by side), so every test run throws fresh
# malformed input at them. It runs at the lowest priority so
# the timed window tests beside it keep pace.
exec nice -n 19 bash "$(dirname "$0")/../scripts/fuzz.sh" 20 json glb obj image save levels replay net
