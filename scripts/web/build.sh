#!/usr/bin/env bash
# Builds the browser version into build-web/site: the libraries first (cached outside the
# checkout, see build-deps.sh), then the game with Debian's Emscripten.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/deps.sh        # the header-only libraries (CLI11, nlohmann-json) and the fonts
scripts/web/deps.sh
prefix=$(scripts/web/build-deps.sh)
export NODE_PATH=/usr/share/nodejs   # emcc's JavaScript passes need acorn
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-6}
[ "$jobs" -gt 6 ] && jobs=6
if [ ! -f build-web/build.ninja ] || ! grep -q "KICKABOUT_WEB_PREFIX:PATH=$prefix\$" build-web/CMakeCache.txt; then
  emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DKICKABOUT_WEB_PREFIX:PATH="$prefix" -DKICKABOUT_BENCH=OFF >/dev/null
fi
cmake --build build-web -j "$jobs"
