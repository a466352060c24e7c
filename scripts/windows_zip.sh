#!/usr/bin/env bash
# Packs the Windows build WIN into dist/korva-windows.zip: korva.exe, lumora.dll, the
# model pack and a short readme, the binaries without their debugging sections.
set -eu
WIN=$(realpath "$1")
ROOT=$(cd "$(dirname "$0")/.." && pwd)
STAGE=$WIN/zip/korva
rm -rf "$WIN/zip" && mkdir -p "$STAGE"
for f in korva.exe lumora.dll; do
  x86_64-w64-mingw32-strip --strip-debug -o "$STAGE/$f" "$WIN/$f"
done
cp -r "$WIN/models" "$STAGE/models"
rm -f "$STAGE/models/.modelgen-stamp"
cat > "$STAGE/README.txt" <<'TXT'
korva - arcade air combat over the Second World War's fronts, for 64-bit Windows.

Start korva.exe. Keep lumora.dll (the picture's post-processing) and the models
folder beside it. Nothing needs installing: the libraries are built into the exe.

The game writes its files in the folder it is started from: gfx.cfg, sound.cfg,
savegame.cfg (the campaign, the same 44 bytes as the Linux build writes, so a save
moves between the two) and, should it crash, crash.log.

Text is drawn from the Windows fonts folder: Microsoft YaHei or SimSun, else any
installed face that has Chinese characters; without one the game says so on its
console and its Chinese text stays blank.
TXT
sed -i 's/$/\r/' "$STAGE/README.txt"
mkdir -p "$ROOT/dist"
rm -f "$ROOT/dist/korva-windows.zip"
( cd "$WIN/zip" && zip -qr -X "$ROOT/dist/korva-windows.zip" korva )
echo "[windows] dist/korva-windows.zip: $(du -k "$ROOT/dist/korva-windows.zip" | cut -f1) KiB"
