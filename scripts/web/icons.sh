#!/usr/bin/env bash
# Draws the page's icons (the web app manifest's, the home screen's) with the game's own art:
# the desktop window's icon picture at 192 and 512 pixels, and a maskable one. The PNGs are
# kept in src/web/shell; run this again when the picture changes. Needs the native build.
# They are then made small for a first visit: Debian's pngquant to a palette (the picture has
# few colours; 80-95 % quality shows no difference at an icon's size), and zopflipng.
set -euo pipefail
cd "$(dirname "$0")/../.."
"$(dirname "$0")/../deps.sh" pngquant zopfli
[ -x build/kickabout ] || { cmake --preset release >/dev/null; cmake --build build --target kickabout; }
out=src/web/shell
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy build/kickabout --offscreen --script - <<SCRIPT
icon 192 $out/icon-192.png
icon 512 $out/icon-512.png
icon 512 $out/icon-maskable-512.png maskable
SCRIPT
for icon in icon-192 icon-512 icon-maskable-512; do
  pngquant --quality 80-95 --speed 1 --force --output "$out/$icon.png" "$out/$icon.png"
  zopflipng -y "$out/$icon.png" "$out/$icon.png" >/dev/null
done
