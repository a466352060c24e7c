#!/usr/bin/env bash
# make install's layout, staged under DESTDIR with PREFIX /usr: the launcher, the game
# and plug-in side by side, the model pack, the desktop entry and icon; the installed
# launcher starts the game from an empty home with its working folder in
# $XDG_DATA_HOME/korva (made on first start, ~/.local/share/korva by default); the game
# finds its models and plug-in there, closes cleanly; uninstall leaves nothing behind.
set -u
KORVA=$1; OUT=$2
B=$(dirname "$KORVA")
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/../scripts/xlib.sh"
game_test_start "$OUT" 530 559
STAGE=$OUT/stage
rm -rf "$STAGE" home xdg
# a component of its own name, so the build tree's install_manifest.txt of a real
# install is never overwritten by the test
DESTDIR=$STAGE cmake --install "$B" --prefix /usr --component Unspecified >/dev/null || fail "cmake --install"
MANIFEST=$B/install_manifest_Unspecified.txt

for f in usr/games/korva usr/lib/games/korva/korva; do
  [ -x "$STAGE/$f" ] || fail "$f is not installed as a program"
done
for f in usr/lib/games/korva/lumora.so usr/share/applications/korva.desktop \
         usr/share/icons/hicolor/48x48/apps/korva.png usr/share/icons/hicolor/256x256/apps/korva.png; do
  [ -f "$STAGE/$f" ] || fail "$f is not installed"
done
[ "$(readlink "$STAGE/usr/lib/games/korva/models")" = "../../../share/games/korva/models" ] || fail "no link to the model pack"
n=$(find -L "$STAGE/usr/lib/games/korva/models/" -name '*.glb' | wc -l)
[ "$n" -gt 20 ] || fail "only $n models reach the executable's folder"
grep -qx "Exec=korva" "$STAGE/usr/share/applications/korva.desktop" || fail "desktop entry"
[ "$(identify -format %wx%h "$STAGE/usr/share/icons/hicolor/256x256/apps/korva.png")" = 256x256 ] || fail "icon size"

# play: IN the folder the launcher gives, with models and plug-in from the install
play() {
  local want=$1; shift
  start_game env "$@" || fail "no main loop from the launcher"
  game_window || fail "no window"
  [ "$(readlink /proc/$pid/cwd)" = "$want" ] || fail "working folder $(readlink /proc/$pid/cwd), not $want"
  wait_line "^models loaded: [1-9][0-9]* \(folder: $STAGE/usr/lib/games/korva/" >/dev/null || fail "models not from the install"
  for _ in $(seq 1200); do grep -q "^\[gfx\] lumora.dll loaded" stdout.txt && break; sleep 0.1; done
  grep -q "^\[gfx\] lumora.dll loaded" stdout.txt || fail "the plug-in beside the installed game did not load"
  game_closes
  [ -z "$(ls -A "$OUT" | grep -v '^\(stage\|home\|xdg\|stdout.txt\)$')" ] || fail "files written outside the game's folder"
}
mkdir home
play "$OUT/home/.local/share/korva" HOME="$OUT/home" XDG_DATA_HOME= "$STAGE/usr/games/korva"
[ -d home/.local/share/korva ] || fail "no folder made"
play "$OUT/xdg/korva" HOME="$OUT/home" XDG_DATA_HOME="$OUT/xdg" "$STAGE/usr/games/korva"

DESTDIR=$STAGE bash "$HERE/../scripts/install/uninstall.sh" "$MANIFEST" >/dev/null || fail "uninstall"
left=$(find "$STAGE" ! -type d | head -n 3 | tr "\n" " ")
[ -z "$left" ] || fail "uninstall left $left"
rm -f "$MANIFEST"
echo PASS
