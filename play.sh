#!/usr/bin/env bash
# Installs what is missing, builds the release build into build/ and starts the game.
# Arguments pass through to the game: ./play.sh --headless --script examples/clock.txt
# ./play.sh --web [--port N] builds the browser version into build-web/ and serves it on
# 127.0.0.1 (port 8080 unless told; 0 takes any free port); the address is printed.
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--web" ]; then
  shift
  port=8080
  while [ $# -gt 0 ]; do
    case "$1" in
      --port) port=${2:?--port needs a number}; shift 2 ;;
      --port=*) port=${1#--port=}; shift ;;
      *) echo "play.sh --web: unknown option $1 (only --port N)" >&2; exit 2 ;;
    esac
  done
  scripts/web/build.sh >&2
  exec node scripts/web/serve.mjs build-web/site "$port"
fi
scripts/deps.sh
if [ ! -f build/build.ninja ]; then
  cmake --preset release >/dev/null
fi
cmake --build build --target kickabout >&2
exec build/kickabout "$@"
