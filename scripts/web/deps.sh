#!/usr/bin/env bash
# Installs the Debian packages the browser build and its test need, skipping what is there:
# Debian's Emscripten (with acorn and binaryen), what builds the libraries from their
# source packages, fonttools to cut the fonts down, and Chromium for the browser test.
set -euo pipefail
PACKAGES=(
  emscripten node-acorn binaryen
  cmake ninja-build make gcc pkg-config patch dpkg-dev autotools-dev xz-utils bzip2 tcl
  python3-fonttools fonts-dejavu-core
  chromium
)
# playwright-core comes from npm; Debian's npm only where no npm is on the machine.
command -v npm >/dev/null 2>&1 || PACKAGES+=(npm)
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
