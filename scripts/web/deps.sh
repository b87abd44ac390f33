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
exec "$(dirname "$0")/../deps.sh" "${PACKAGES[@]}"
