#!/usr/bin/env bash
# Installs the Debian packages korva builds, runs and tests with, if any are missing.
# As root it runs apt-get itself; otherwise it prints the one line to run.
set -u
PKGS="cmake g++ pkg-config make libglfw3-dev libglew-dev libgl1-mesa-dev libgl1-mesa-dri libstb-dev
 libfreetype-dev libfontconfig-dev fonts-wqy-zenhei libasound2-dev libgtest-dev libgmock-dev libbenchmark-dev libmeshoptimizer-dev
 libx11-dev xvfb xdotool x11-utils x11-apps imagemagick clang sox iproute2"
# the glTF validator of the tests runs on node; this machine kind may ship its own
[ "${1:-}" = "--with-node" ] && ! command -v npm >/dev/null 2>&1 && PKGS="$PKGS nodejs npm"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" = "0" ]; then
  echo "[setup] installing:$missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >/dev/null && apt-get install -y -qq --no-install-recommends $missing >/dev/null || {
    echo "[setup] apt-get failed"; exit 1; }
else
  echo "[setup] missing packages; run:"
  echo "  sudo apt-get update && sudo apt-get install -y$missing"
  exit 1
fi
