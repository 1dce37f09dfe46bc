#!/usr/bin/env bash
# Builds the libraries the web host links, for the browser, from Debian's own source
# packages: static archives installed into OUT/prefix. Each library is built once; its
# stamp in OUT/stamps keeps it until OUT is removed.
#   scripts/build-web-libs.sh OUT [JOBS]
set -euo pipefail

out=$(realpath -m "${1:?usage: build-web-libs.sh OUT [JOBS]}")
jobs=${2:-$(nproc)}
prefix=$out/prefix
src=$out/src
stamps=$out/stamps
mkdir -p "$prefix" "$src" "$stamps"

# The source packages, with the bookworm version where the security suite has no source.
sources=(zlib/bookworm libpng1.6/bookworm freetype libsdl2 libsdl2-ttf libsdl2-mixer
         libjpeg-turbo pugixml libzip)

# Configure checks run their test programs through node; node 20's own fetch makes the
# old emscripten runtime try to fetch its wasm from a file and fail.
emulator=$out/node-run
printf '#!/bin/sh\nexec node --no-experimental-fetch "$@"\n' >"$emulator"
chmod +x "$emulator"
export NODE_PATH=/usr/share/nodejs

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

# A deb-src entry made from the machine's own Debian entries, present only while the
# sources are fetched.
src_entry=/etc/apt/sources.list.d/tessarion-web-src.sources
remove_src_entry() {
  if [ -e "$src_entry" ]; then
    "${as_root[@]}" rm -f "$src_entry"
    "${as_root[@]}" apt-get update -q >/dev/null || true
  fi
}

fetch_sources() {
  local missing=()
  for s in "${sources[@]}"; do
    [ -e "$src/${s%%/*}.dir" ] || missing+=("$s")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local entry
  entry=$(mktemp)
  if ls /etc/apt/sources.list.d/*.sources >/dev/null 2>&1; then
    cat /etc/apt/sources.list.d/*.sources | sed 's/^Types:.*/Types: deb-src/' >"$entry"
  fi
  if [ -f /etc/apt/sources.list ]; then
    # One-line entries become a deb822 stanza each.
    grep -E '^deb ' /etc/apt/sources.list | while read -r _ uri suite comps; do
      printf '\nTypes: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n' "$uri" "$suite" "$comps"
    done >>"$entry"
  fi
  trap remove_src_entry EXIT
  "${as_root[@]}" install -m 644 "$entry" "$src_entry"
  rm -f "$entry"
  "${as_root[@]}" apt-get update -q >/dev/null
  for s in "${missing[@]}"; do
    local name=${s%%/*} before after
    before=$(ls "$src")
    (cd "$src" && apt-get source -q "$s" >"$src/$name.log" 2>&1) ||
      { cat "$src/$name.log"; exit 1; }
    # The unpacked folder is the one directory that appeared.
    after=$(cd "$src" && ls -d */ | sed 's#/$##' | grep -vxF -f <(echo "$before") | head -1)
    ln -sfn "$after" "$src/$name.dir"
  done
  remove_src_entry
  trap - EXIT
}

cmake_lib() {
  local name=$1
  shift
  [ -e "$stamps/$name" ] && return 0
  echo "build-web-libs: $name"
  local build=$out/build/$name
  rm -rf "$build"
  emcmake cmake -S "$src/$name.dir" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$out/build-$name.log" 2>&1 &&
    cmake --build "$build" -j "$jobs" >>"$out/build-$name.log" 2>&1 &&
    cmake --install "$build" >>"$out/build-$name.log" 2>&1 ||
    { tail -40 "$out/build-$name.log"; exit 1; }
  touch "$stamps/$name"
}

build_zlib() {
  [ -e "$stamps/zlib" ] && return 0
  echo "build-web-libs: zlib"
  # Its own configure: the CMake build wants a file Debian leaves out.
  local build=$out/build/zlib
  rm -rf "$build"
  mkdir -p "$build"
  cp -r "$src/zlib.dir/." "$build"
  (cd "$build" && emconfigure ./configure --static --prefix="$prefix" &&
    emmake make -j "$jobs" libz.a && emmake make install) >"$out/build-zlib.log" 2>&1 ||
    { tail -40 "$out/build-zlib.log"; exit 1; }
  touch "$stamps/zlib"
}

build_sdl() {
  cmake_lib libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
}

build_zlib_users() {
  build_zlib
  cmake_lib libpng1.6 "${zlib_args[@]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF
  # With our zlib: its own copy would clash with it at the link.
  cmake_lib freetype "${zlib_args[@]}" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON
  cmake_lib libzip "${zlib_args[@]}" -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
    -DENABLE_GNUTLS=OFF -DENABLE_OPENSSL=OFF -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF \
    -DENABLE_WINDOWS_CRYPTO=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF \
    -DBUILD_DOC=OFF
}

build_others() {
  cmake_lib libjpeg-turbo -DWITH_SIMD=OFF -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
    -DWITH_TURBOJPEG=OFF
  cmake_lib pugixml -DPUGIXML_BUILD_TESTS=OFF
}

zlib_args=(-DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include")
fetch_sources
# Most of the time goes to the configure checks, one compiler run each: the three chains
# that do not need each other run side by side.
started=$SECONDS
pids=()
for chain in build_sdl build_zlib_users build_others; do
  $chain &
  pids+=($!)
done
for pid in "${pids[@]}"; do
  wait "$pid" || exit 1
done
cmake_lib libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
cmake_lib libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OGG=ON -DSDL2MIXER_OGG_STB=ON -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_MINIMP3=ON \
  -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF
if [ $((SECONDS - started)) -gt 1 ]; then
  echo "build-web-libs: built in $((SECONDS - started)) s"
fi
echo "build-web-libs: all libraries in $prefix"
