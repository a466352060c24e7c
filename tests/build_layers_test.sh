#!/bin/bash
# The include-rule check of the build: the game's own tree passes, and each offence of a
# table of one-file trees is caught with its message (an upward include from a header and
# from a source file, a window-side header or a GL header in the simulation), while the
# same includes are fine where the rules allow them. $1 (the game) is not used.
out=$2
here=$(cd "$(dirname "$0")" && pwd)
check="$here/../cmake/check_layers.cmake"
rm -rf "$out"; mkdir -p "$out"
fail=0

cmake -DSRC="$here/../src" -P "$check" > "$out/tree.txt" 2>&1 || { echo "the game's tree breaks the rules:"; cat "$out/tree.txt"; fail=1; }

# file | included line | expected message, or "ok"
cases=(
  'campaign/campaign.h|#include "flight/flight.h"|from a layer above campaign'
  'platform/platform_posix.cpp|#include "app/app.h"|from a layer above platform'
  'ui/ui_menu.cpp|#include "app/app.h"|from a layer above ui'
  'net/net.h|#include "ui/ui.h"|from a layer above net'
  'flight/flight_guns.cpp|#include "net/net.h"|from a layer above flight'
  'net/net_peer.cpp|#include "flight/flight.h"|ok'
  'flight/flight.h|#include "ordnance/ordnance.h"|header includes ordnance/ordnance.h of its own layer'
  'flight/flight_weapons.cpp|#include "ordnance/ordnance.h"|ok'
  'ordnance/ordnance_rockets.cpp|#include "flight/flight.h"|ok'
  'render/render.h|#include "render/render_gl.h"|window-side header'
  'flight/flight_ai.cpp|#include "ui/ui.h"|window-side header'
  'flight/flight_ai.cpp|#include <GL/glew.h>|includes a GL header'
  'render/render_camera.cpp|  #  include <GLFW/glfw3.h>|includes a GL header'
  'render/render_sky_gl.cpp|#include <GL/glew.h>|ok'
  'assets/assets_gl.h|#include "assets/assets.h"|ok'
  'app/app_frame.cpp|#include "render/render.h"|ok'
  'render/render_pipeline_gl.cpp|#include "plugin/lumora.h"|ok'
)
n=0
for c in "${cases[@]}"; do
  IFS='|' read -r file line want <<< "$c"
  n=$((n + 1))
  d="$out/case$n"
  mkdir -p "$d/$(dirname "$file")"
  printf '%s\n' "$line" > "$d/$file"
  if cmake -DSRC="$d" -P "$check" > "$d/log.txt" 2>&1; then
    [ "$want" = ok ] || { echo "case $n ($file: $line) passed, expected: $want"; fail=1; }
  else
    [ "$want" != ok ] && grep -q "$want" "$d/log.txt" ||
      { echo "case $n ($file: $line) failed with:"; cat "$d/log.txt"; fail=1; }
  fi
done
[ $fail = 0 ] && rm -rf "$out"
exit $fail
