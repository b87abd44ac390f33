#!/usr/bin/env bash
# Cuts Debian's DejaVu Sans (regular and bold) down to the letters the game can show:
# printable ASCII and every other character written in the game's sources (Turkish
# letters, symbols). Usage: scripts/web/fonts.sh OUTDIR
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$1
fonts=/usr/share/fonts/truetype/dejavu
mkdir -p "$out"
letters="$out.letters"  # beside the folder: the folder is packed into the page as it is
/usr/bin/python3 - "$root/src" >"$letters.new" <<'PY'
import pathlib, sys
chars = {chr(c) for c in range(0x20, 0x7f)}
for p in pathlib.Path(sys.argv[1]).rglob("*"):
    if p.suffix in (".cpp", ".h"):
        chars.update(c for c in p.read_text(encoding="utf-8") if ord(c) > 0x7f)
print("".join(sorted(chars)))
PY
# The faces are cut again only when the letters change.
if [ -f "$letters" ] && cmp -s "$letters" "$letters.new" &&
   [ -f "$out/DejaVuSans.ttf" ] && [ -f "$out/DejaVuSans-Bold.ttf" ]; then
  rm "$letters.new"; exit 0
fi
mv "$letters.new" "$letters"
for face in DejaVuSans DejaVuSans-Bold; do
  # Debian's own python3 has fontTools (another python3 may come first on PATH).
  # No hinting and no OpenType layout: the text is drawn large and without shaping.
  /usr/bin/python3 -m fontTools.subset "$fonts/$face.ttf" --text-file="$letters" --output-file="$out/$face.ttf" \
    --no-hinting --layout-features='' --name-IDs='1,2' --drop-tables+=FFTM 2>/dev/null
done
