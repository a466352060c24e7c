#!/usr/bin/env bash
# The generated model pack: every .glb passes the Khronos glTF validator with no
# errors, every aircraft folder holds its parts and livery, and the generator
# writes the same bytes when run again. $1 is the korva binary, $2 an output folder.
set -u
BIN=$(cd "$(dirname "$1")" && pwd)
OUT=$2
MODELS=$BIN/models
GEN=$BIN/tools/modelgen
NODE=$BIN/node
mkdir -p "$OUT"
fail() { echo "FAIL: $*"; exit 1; }

[ -f "$MODELS/.modelgen-stamp" ] || fail "no generated model pack in $MODELS"

# the parts the catalogue looks for, folder by folder
for d in Spitfire-MkI Hurricane-MkI D520 Yak-3 La-5FN P-51-Mustang P-40-Warhawk P-38-Lightning \
         F6F-Hellcat Yak-9 Il-2 Bf-109-G Fw-190A MC-202 G-55-Centauro A6M2-Zero Ki-43-Hayabusa \
         Ki-30-Bomber Type-92-Fighter E13A-Jake Ju-87-Stuka; do
    [ -f "$MODELS/$d/$d.glb" ] || fail "$d: no body"
    [ -f "$MODELS/$d/$d-Gear.glb" ] || fail "$d: no gear"
    [ -f "$MODELS/$d/texture.png" ] || fail "$d: no texture.png"
    if [ "$d" = P-38-Lightning ]; then
        ls "$MODELS/$d" | grep -q Prop && fail "$d: the twin must use the built-in propellers"
    else
        [ -f "$MODELS/$d/$d-Prop.glb" ] || fail "$d: no propeller"
    fi
done
[ -f "$MODELS/E13A-Jake/E13A-Jake-Floats.glb" ] && [ -f "$MODELS/E13A-Jake/E13A-Jake-Struts.glb" ] || fail "E13A floats"
[ -f "$MODELS/Ki-30-Bomber/Type3-AA-Bomb/Type3-AA-Bomb.glb" ] || fail "no air-burst bomb"
[ -f "$MODELS/Il-2/RS-132/RS-132.glb" ] || fail "no rocket"
[ "$(ls "$MODELS/warships" | grep -c '\.glb$')" = 14 ] || fail "fleet is not fourteen hulls"

# same bytes on a second run
"$GEN" "$OUT/again" > "$OUT/modelgen.log" 2>&1 || fail "modelgen failed: $(tail -3 "$OUT/modelgen.log")"
diff -r -q "$MODELS" "$OUT/again" || fail "a second run wrote different files"

# the Khronos validator, installed once into the build tree
if [ ! -f "$NODE/node_modules/gltf-validator/index.js" ]; then
    command -v npm >/dev/null || fail "npm is needed to install gltf-validator"
    npm install --silent --no-audit --no-fund --prefix "$NODE" gltf-validator > "$OUT/npm.log" 2>&1 \
        || fail "could not install gltf-validator: $(tail -3 "$OUT/npm.log")"
fi
node "$(dirname "$0")/models_validate.js" "$NODE/node_modules" "$MODELS" > "$OUT/validate.log" 2>&1
rc=$?
tail -1 "$OUT/validate.log"
[ $rc = 0 ] || { grep -B1 -A3 "errors=[1-9]" "$OUT/validate.log" | head -40; fail "validator found errors"; }
echo "PASS"
