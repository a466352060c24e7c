#!/usr/bin/env bash
# Builds the libraries of the Windows build from Debian's source packages (fetched by
# setup_windows.sh into OUT/src): GLFW, GLEW, FreeType, meshoptimizer and GoogleTest,
# static, only their library targets, installed into OUT/deps. A library already
# installed there is kept.
set -eu
OUT=$(realpath "${1:-build-win}")
JOBS=${JOBS:-8}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
TC=$ROOT/cmake/mingw-w64.cmake
SRC=$OUT/src
DEPS=$OUT/deps
mkdir -p "$DEPS/lib" "$DEPS/include"
one() { ls -d "$SRC/$1"-*/ | head -1; }
cm() {  # name source-dir targets... -- cmake options...
  local name=$1 dir=$2; shift 2
  local targets=() ; while [ "$1" != "--" ]; do targets+=("$1"); shift; done; shift
  [ -f "$DEPS/.$name.ok" ] && return 0
  echo "[windows] building $name"
  cmake -S "$dir" -B "$OUT/third/$name" -DCMAKE_TOOLCHAIN_FILE="$TC" -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$DEPS" "$@" >"$OUT/third/$name.log" 2>&1 ||
        { cat "$OUT/third/$name.log"; exit 1; }
  for t in "${targets[@]}"; do
    cmake --build "$OUT/third/$name" -j "$JOBS" --target "$t" >>"$OUT/third/$name.log" 2>&1 ||
      { tail -40 "$OUT/third/$name.log"; exit 1; }
  done
  touch "$DEPS/.$name.ok"
}
mkdir -p "$OUT/third"
cm glfw "$(one glfw3)" glfw -- -DGLFW_BUILD_EXAMPLES=OFF -DGLFW_BUILD_TESTS=OFF -DGLFW_BUILD_DOCS=OFF -DGLFW_INSTALL=OFF
cp -r "$(one glfw3)/include/GLFW" "$DEPS/include/"
cp "$OUT/third/glfw/src/libglfw3.a" "$DEPS/lib/"
cm freetype "$(one freetype)" freetype -- -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
   -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
mkdir -p "$DEPS/include/freetype2"
cp -r "$(one freetype)/include/." "$OUT/third/freetype/include/." "$DEPS/include/freetype2/"
cp "$OUT/third/freetype/libfreetype.a" "$DEPS/lib/"
cm meshoptimizer "$(one meshoptimizer)" meshoptimizer --
cp "$(one meshoptimizer)/src/meshoptimizer.h" "$DEPS/include/"
cp "$OUT/third/meshoptimizer/libmeshoptimizer.a" "$DEPS/lib/"
cm googletest "$(one googletest)" gtest gtest_main gmock gmock_main -- -DINSTALL_GTEST=OFF
cp -r "$(one googletest)/googletest/include/gtest" "$(one googletest)/googlemock/include/gmock" "$DEPS/include/"
cp "$OUT"/third/googletest/lib/*.a "$DEPS/lib/"
# GLEW's makefiles want a generator run; its one source file builds as it is
if [ ! -f "$DEPS/.glew.ok" ]; then
  echo "[windows] building glew"
  g=$(one glew)
  mkdir -p "$OUT/third/glew"
  x86_64-w64-mingw32-gcc-posix -O2 -DGLEW_STATIC -DGLEW_NO_GLU -I"$g/include" -c "$g/src/glew.c" -o "$OUT/third/glew/glew.o"
  x86_64-w64-mingw32-ar rcs "$DEPS/lib/libglew32.a" "$OUT/third/glew/glew.o"
  cp -r "$g/include/GL" "$DEPS/include/"
  touch "$DEPS/.glew.ok"
fi
