#!/usr/bin/env bash
# make uninstall: removes every file and link the last `make install` recorded (under
# DESTDIR when one is given, as for the install; the record holds the final paths), then
# the game's own folders (those named korva and below them) once they are empty; the
# shared folders (games, applications, icons) stay.
set -u
manifest=${1:?usage: uninstall.sh INSTALL_MANIFEST}
[ -f "$manifest" ] || { echo "[install] nothing to uninstall: no $manifest"; exit 0; }
n=0
while IFS= read -r f || [ -n "$f" ]; do   # the last line has no newline
  [ -n "$f" ] || continue
  f=${DESTDIR:-}$f
  if [ -e "$f" ] || [ -L "$f" ]; then rm -f -- "$f" && n=$((n + 1)); fi
  d=$(dirname -- "$f")
  # the folders the install made for the game empty out as their files go
  while case "$d" in */korva|*/korva/*) true ;; *) false ;; esac && rmdir -- "$d" 2>/dev/null; do
    d=$(dirname -- "$d")
  done
done < "$manifest"
echo "[install] removed $n files"
