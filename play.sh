#!/usr/bin/env bash
# Installs what is missing, builds the release build into build/ and starts the game.
# Arguments pass through to the game: ./play.sh --headless --script examples/clock.txt
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
if [ ! -f build/build.ninja ]; then
  cmake --preset release >/dev/null
fi
cmake --build build --target kickabout >&2
exec build/kickabout "$@"
