#!/usr/bin/env bash
# `make web`: the whole game as a static page in OUT/site (index.html, stormwing.js, .wasm and the
# packed data file), built with Debian's emscripten. The libraries come from Debian's source
# packages and are built once into OUT/third_party; a second run rebuilds only the game.
# Usage: build.sh OUT JOBS
set -euo pipefail
cd "$(dirname "$0")/../.."
out=${1:-build-web}
jobs=${2:-$(nproc)}
mkdir -p "$out"
out=$(cd "$out" && pwd)

# emscripten's JS optimizer needs acorn from Debian's node modules folder.
acorn=$(dpkg -L node-acorn 2>/dev/null | grep -m1 '/acorn/package.json$' || true)
if [ -z "$acorn" ]; then echo "web: node-acorn is missing (make deps-web)"; exit 1; fi
export NODE_PATH=$(dirname "$(dirname "$acorn")")

bash tools/web/fetch-sources.sh "$out/third_party"
bash tools/web/build-libs.sh "$out/third_party" "$jobs"
if [ ! -f "$out/game/CMakeCache.txt" ]; then
  gen=""
  if command -v ninja >/dev/null 2>&1; then gen="-G Ninja"; fi
  emcmake cmake -S . -B "$out/game" $gen -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DSW_WEB_PREFIX="$out/third_party/prefix" -DSW_WEB_SITE_DIR="$out/site" >/dev/null
fi
cmake --build "$out/game" -j"$jobs"
echo "web: the game is in $out/site ($(du -sh "$out/site" | cut -f1)); \`make serve\` serves it"
