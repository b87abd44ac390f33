#!/usr/bin/env bash
# Draws the page's icons (the web app manifest's, the home screen's) with the game's own art:
# the desktop window's icon picture at 192 and 512 pixels, and a maskable one. The PNGs are
# kept in src/web/shell; run this again when the picture changes. Needs the native build.
set -euo pipefail
cd "$(dirname "$0")/../.."
[ -x build/kickabout ] || { cmake --preset release >/dev/null; cmake --build build --target kickabout; }
out=src/web/shell
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy build/kickabout --offscreen --script - <<SCRIPT
icon 192 $out/icon-192.png
icon 512 $out/icon-512.png
icon 512 $out/icon-maskable-512.png maskable
SCRIPT
