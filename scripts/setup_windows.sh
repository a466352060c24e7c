#!/usr/bin/env bash
# The Windows build's set-up (make windows): the MinGW-w64 cross compiler (POSIX
# threads), Wine and a Latin face for the tests, and the source packages of the libraries the game links,
# fetched with apt-get source into the build tree. The source entry it needs is added
# beside the machine's own package sources, with the same addresses.
set -u
PKGS="g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine64 zip dpkg-dev fonts-dejavu-core"
SRCS="glfw3 glew freetype meshoptimizer googletest"
OUT=${1:-build-win/src}
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
need_src=""
for s in $SRCS; do ls -d "$OUT/$s"-*/ >/dev/null 2>&1 || need_src="$need_src $s"; done
[ -z "$missing" ] && [ -z "$need_src" ] && exit 0
if [ "$(id -u)" != "0" ]; then
  echo "[setup] the Windows build needs, as root:"
  echo "  apt-get install -y$missing  (and a deb-src entry for apt-get source$need_src)"
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
list=/etc/apt/sources.list.d/korva-src.sources
updated=0
if [ -n "$need_src" ] && ! apt-get source --print-uris glfw3 >/dev/null 2>&1; then
  # the machine's own deb entries, each turned into a deb-src entry (deb822 files and
  # one-line lists alike)
  { for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      awk 'BEGIN{RS=""; ORS="\n\n"} /(^|\n)Types:[^\n]*deb([ \n]|$)/ {
             sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f"
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -f "$f" ] || continue
      sed -n 's/^deb \(.*\)$/X \1/p' "$f" | while read -r _ rest; do
        printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n\n' \
          "$(echo "$rest" | awk '{print $1}')" "$(echo "$rest" | awk '{print $2}')" \
          "$(echo "$rest" | cut -d' ' -f3-)"
      done
    done; } | grep -v '^#' > "$list"
  echo "[setup] added source entries: $list"
  apt-get update -qq >/dev/null || { echo "[setup] apt-get update failed"; exit 1; }
  updated=1
fi
if [ -n "$missing" ]; then
  echo "[setup] installing:$missing"
  [ $updated = 1 ] || apt-get update -qq >/dev/null
  apt-get install -y -qq --no-install-recommends $missing >/dev/null || { echo "[setup] apt-get failed"; exit 1; }
fi
if [ -n "$need_src" ]; then
  mkdir -p "$OUT"
  echo "[setup] fetching sources:$need_src"
  ( cd "$OUT" && apt-get source -qq $need_src >/dev/null 2>&1 ) || { echo "[setup] apt-get source failed"; exit 1; }
fi
exit 0
