#!/usr/bin/env bash
# Installs what is missing, builds the release build into build/ and starts the game.
# Arguments pass through to the game: ./play.sh --headless --script examples/clock.txt
# ./play.sh --web [--port N] builds the browser version into build-web/ and serves it on
# 127.0.0.1 (port 8080 unless told; 0 takes any free port); the address is printed.
# ./play.sh --server [--port N] starts the relay of online play (nats-server with
# scripts/online/nats.conf): TCP on N (4222 unless told), WebSocket on N+1, both on
# 127.0.0.1; Ctrl-C stops it.
set -euo pipefail
cd "$(dirname "$0")"
# port_option MODE DEFAULT ARGS...: sets port from --port N (the only option MODE takes).
port_option() {
  local mode=$1; port=$2; shift 2
  while [ $# -gt 0 ]; do
    case "$1" in
      --port) port=${2:?--port needs a number}; shift 2 ;;
      --port=*) port=${1#--port=}; shift ;;
      *) echo "play.sh --$mode: unknown option $1 (only --port N)" >&2; exit 2 ;;
    esac
  done
}
if [ "${1:-}" = "--server" ]; then
  shift
  port_option server 4222 "$@"
  if ! [[ "$port" =~ ^[0-9]+$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65534 ]; then
    echo "play.sh --server: --port needs a number from 1 to 65534 (the WebSocket takes the next one)" >&2
    exit 2
  fi
  scripts/deps.sh
  for p in "$port" $((port + 1)); do
    # Something already answers there (a relay started before, or another program).
    if (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then
      echo "play.sh --server: port $p on 127.0.0.1 is taken; choose another with --port N" >&2
      exit 1
    fi
  done
  echo "Relay for online play (Ctrl-C stops it):"
  echo "  desktop:  --online nats://127.0.0.1:$port"
  echo "  browser:  ws://127.0.0.1:$((port + 1))  (config.json beside index.html: {\"relay\":\"ws://127.0.0.1:$((port + 1))\"})"
  export KICK_RELAY_PORT=$port KICK_RELAY_WS_PORT=$((port + 1))
  exec nats-server -c scripts/online/nats.conf
fi
if [ "${1:-}" = "--web" ]; then
  shift
  port_option web 8080 "$@"
  scripts/web/build.sh >&2
  exec node scripts/web/serve.mjs build-web/site "$port"
fi
scripts/deps.sh
if [ ! -f build/build.ninja ]; then
  cmake --preset release >/dev/null
fi
cmake --build build --target kickabout >&2
exec build/kickabout "$@"
