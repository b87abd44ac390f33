#!/usr/bin/env bash
# Installs what is missing, builds and runs every test. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
# Unformatted C++ fails at once, with the command that formats it.
scripts/check-format.sh
preset=release
if [ "${CI:-}" = "true" ]; then preset=ci; fi
dir=$( [ "$preset" = ci ] && echo build-ci || echo build )
if [ ! -f "$dir/build.ninja" ]; then
  cmake --preset "$preset" >/dev/null
fi
# Warnings are errors in every test run, as on CI, so a warning never first shows up there.
if ! grep -q '^KICKABOUT_WERROR:BOOL=ON' "$dir/CMakeCache.txt"; then
  cmake -S . -B "$dir" -DKICKABOUT_WERROR=ON >/dev/null
fi
cmake --build "$dir"
# The smoke tests draw offscreen; no display or sound card is needed.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
# A real disk that fills during play (a small tmpfs: root only; it says when it is skipped).
KICKABOUT="$dir/kickabout" scripts/full-disk.sh
# The browser build, played in Chromium on a phone-sized touch screen; the online tests pair it
# with the desktop game just built.
export KICKABOUT_BINARY="$PWD/$dir/kickabout"
scripts/web/test.sh
