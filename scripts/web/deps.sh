#!/usr/bin/env bash
# Installs the Debian packages the browser build and its test need, skipping what is there:
# Debian's Emscripten (with acorn and binaryen), terser and brotli for the page's files, what
# builds the libraries from their source packages, fonttools to cut the fonts down, and
# Chromium (and the sqlite3 shell, which makes an older build's save) for the browser test.
set -euo pipefail
PACKAGES=(
  emscripten node-acorn binaryen node-terser brotli
  cmake ninja-build make gcc pkg-config patch dpkg-dev autotools-dev xz-utils bzip2
  python3-fonttools fonts-dejavu-core
  chromium sqlite3
)
# playwright-core comes from npm; Debian's npm only where no npm is on the machine.
command -v npm >/dev/null 2>&1 || PACKAGES+=(npm)
exec "$(dirname "$0")/../deps.sh" "${PACKAGES[@]}"
