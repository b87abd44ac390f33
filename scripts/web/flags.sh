#!/usr/bin/env bash
# What each optimisation level costs the browser build, in bytes and in CPU: the libraries all
# at -Oz, all at -Os, all at -O2 and as build-deps.sh has them, then the game's own code at
# -Oz, -Os and -O2 on the libraries as they are. For each: the page's module compressed as a
# first visit gets it (wasm-opt, brotli), and bench/web/web_speed.cpp's CPU time in node (the same
# V8 as Chromium: every sprite painted at a phone's sizes, a headless match's frames), median
# of RUNS. Figures, not a test: take them when the machine is quiet.
# The library variants are built in a cache of their own beside the shared one (the shared
# cache holds only the libraries the build uses); the game's in build-web-flags/.
# Usage: scripts/web/flags.sh [RUNS]   (about three cold library builds: half an hour)
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-5}
scripts/web/deps.sh >/dev/null
export NODE_PATH=/usr/share/nodejs
base=${XDG_CACHE_HOME:-$HOME/.cache}/kickabout
export KICKABOUT_WEB_DEPS=$base/web-flags
mkdir -p "$KICKABOUT_WEB_DEPS"
# The source packages the shared cache already fetched, so only what is missing is downloaded.
[ -d "$base/web-deps/src" ] && cp -rn "$base/web-deps/src" "$KICKABOUT_WEB_DEPS/" 2>/dev/null || true
libs="zlib libpng1.6 box2d freetype pixman cairo libsdl2 libsdl2-ttf"
all() { for l in $libs; do printf '%s=%s ' "$l" "$1"; done; }

# measure NAME PREFIX GAME_LEVEL: one line of the table
measure() {
  local name=$1 prefix=$2 level=$3 dir
  dir=build-web-flags/$(echo "$1$3" | tr -c 'A-Za-z0-9\n' '-')
  if [ ! -f "$dir/build.ninja" ]; then
    emcmake cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DKICKABOUT_WEB_PREFIX:PATH="$prefix" \
      -DKICKABOUT_BENCH=OFF "-DCMAKE_CXX_FLAGS_MINSIZEREL=$level -DNDEBUG" >/dev/null
  fi
  cmake --build "$dir" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-6}" --target web_site kickabout_web_speed >/dev/null
  local br paint match
  br=$(stat -c %s "$dir/site/kickabout.wasm.br")
  read -r paint match < <(for _ in $(seq "$runs"); do node "$dir/kickabout_web_speed.js"; done |
    node -e 'const r = require("fs").readFileSync(0, "utf8").trim().split("\n").map(JSON.parse);
      const med = (k) => { const v = r.map((x) => x[k]).sort((a, b) => a - b); return v[(v.length - 1) >> 1]; };
      console.log(med("paintMs").toFixed(0), med("matchMs").toFixed(0));')
  printf '| %s | %s | %s KB | %s ms | %s ms |\n' "$name" "$level" "$(awk -v b="$br" 'BEGIN { printf "%.0f", b / 1024 }')" \
    "$paint" "$match"
}

echo "| libraries | game | module, brotli | paint every sprite (CPU) | 1800 match frames (CPU) |"
echo "|---|---|---|---|---|"
for variant in Oz Os O2; do
  prefix=$(KICKABOUT_WEB_DEPS_OPT="$(all "-$variant")" scripts/web/build-deps.sh 2>/dev/null)
  measure "all -$variant" "$prefix" -Os
done
prefix=$(scripts/web/build-deps.sh 2>/dev/null)
for level in -Oz -Os -O2; do measure "as built" "$prefix" "$level"; done
