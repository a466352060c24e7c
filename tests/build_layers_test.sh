#!/bin/bash
# The two layer checks of the build. The include rules: the game's own tree passes, and
# each offence of a table of one-file trees is caught with its message (an upward include
# from a header and from a source file, a window-side header or a GL header in the
# simulation), while the same includes are fine where the rules allow them. The symbol
# rule: the game's own libraries pass, and a table of two-object pairs (one defines a
# name, the other uses it) fails exactly where the user's layer is below the definer's
# and the pair is not a listed exception. $1 (the game) is not used.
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
  'campaign/campaign_setup.cpp|#include "app/app_state.h"|ok'
  'campaign/campaign_setup.cpp|#include "render/render_height.h"|ok'
  'campaign/campaign_setup.cpp|#include "ordnance/ordnance_ships.h"|ok'
  'campaign/campaign_setup.cpp|#include "ordnance/ordnance.h"|from a layer above campaign'
  'flight/flight_specs.cpp|#include "flight/flight.h"|from a layer above base'
  'app/app_state.cpp|#include "campaign/campaign.h"|from a layer above base'
  'render/render_height.cpp|#include "render/render.h"|from a layer above campaign'
  'app/app_frame.cpp|#include "ui/ui_menu.h"|ok'
  'app/app_frame.cpp|#include "ui/ui.h"|window-side header'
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

# the symbol rule: the game's own libraries
bin=$(dirname "$1")
symcheck="$here/../cmake/check_symbols.cmake"
libs="$bin/libkorva_sim.a,$bin/libkorva_audio.a,$bin/libkorva_gfx.a"
cmake -DFILES="$libs" -P "$symcheck" > "$out/symbols.txt" 2>&1 ||
  { echo "the game's objects break the symbol rule:"; cat "$out/symbols.txt"; fail=1; }

# user object | defining object | expected message, or "ok"
pairs=(
  'campaign_setup|app_state|ok'
  'campaign_setup|app_frame|campaign_setup.cpp.o (campaign) uses'
  'app_frame|campaign_setup|ok'
  'campaign_setup|ordnance_ships|ok'
  'campaign_capture|ordnance_bombs|(campaign) uses'
  'flight_guns|ordnance_parts|ok'
  'ordnance_parts|flight_guns|ok'
  'render_height|campaign_world|ok'
  'campaign_world|render_height|ok'
  'flight_specs|campaign_world|flight_specs.cpp.o (base) uses'
  'app_state|platform_posix|ok'
  'render_pipeline_gl|ui_hud|(render) uses'
  'ui_menu|app_start|(ui) uses'
  'flight_guns|net_link|flight_guns.cpp.o (flight) uses'
  'net_peer|flight_guns|ok'
)
cxx=${CXX:-c++}
n=0
for c in "${pairs[@]}"; do
  IFS='|' read -r user owner want <<< "$c"
  n=$((n + 1))
  d="$out/pair$n"
  mkdir -p "$d"
  echo "int planted_$n(void) { return 7; }" > "$d/$owner.cpp"
  echo "int planted_$n(void); int use_$n(void) { return planted_$n(); }" > "$d/$user.cpp"
  "$cxx" -c -o "$d/$owner.cpp.o" "$d/$owner.cpp" && "$cxx" -c -o "$d/$user.cpp.o" "$d/$user.cpp" ||
    { echo "pair $n: the compiler failed"; fail=1; continue; }
  if cmake -DFILES="$d/$user.cpp.o,$d/$owner.cpp.o" -P "$symcheck" > "$d/log.txt" 2>&1; then
    [ "$want" = ok ] || { echo "pair $n ($user uses $owner) passed, expected: $want"; fail=1; }
  else
    [ "$want" != ok ] && grep -qF "$want" "$d/log.txt" ||
      { echo "pair $n ($user uses $owner) failed with:"; cat "$d/log.txt"; fail=1; }
  fi
done
[ $fail = 0 ] && rm -rf "$out"
exit $fail
