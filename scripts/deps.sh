#!/usr/bin/env bash
# Installs the Debian packages Kickabout builds and runs with, skipping what is already there.
# With arguments it installs those packages instead (the browser build's scripts/web/deps.sh).
set -euo pipefail
PACKAGES=(
  cmake ninja-build g++ pkg-config
  libbox2d-dev libsqlite3-dev libcli11-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libcairo2-dev fonts-dejavu-core
  # the font the game carries inside itself is DejaVu cut to its letters (scripts/web/fonts.sh)
  python3-fonttools
  xvfb xauth
  # online play: the relay (NATS), its C client, and mbed TLS for HMAC-SHA256 and X25519;
  # esbuild bundles the relay's JavaScript client into the page
  nats-server libnats-dev libmbedtls-dev esbuild
  # the start-up and memory figures play into a private sound server's sink that plays into nothing
  pulseaudio
  # the house style's check (scripts/check-format.sh)
  clang-format
  # the kill and monkey probes: SQLite's shell checks the save, python3 reads the answers
  sqlite3 python3
)
if [ $# -gt 0 ]; then PACKAGES=("$@"); fi
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}" >&2
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
