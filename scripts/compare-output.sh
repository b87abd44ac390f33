#!/usr/bin/env bash
# Checks that a change of structure changed nothing a player sees: runs two builds of the game
# on the same inputs and compares what they print and draw, byte for byte.
# Usage: scripts/compare-output.sh OLD_BUILD_DIR NEW_BUILD_DIR [--quick]
#   the example scripts (--seed 1), a dump of every scene, the autoplay tables (200 matches for
#   each difficulty and policy; --quick: 20) and the offscreen screenshots (scripts/screenshots.sh).
# Prints one line per difference and exits 1 when there is any.
set -euo pipefail
cd "$(dirname "$0")/.."
old=$1 new=$2 matches=200
[ "${3:-}" = "--quick" ] && matches=20
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs every case with the game in $1 into the folder $2.
run_all() {
  local bin=$1/kickabout out=$2
  mkdir -p "$out"
  for f in examples/*.txt; do
    "$bin" --headless --seed 1 --script "$f" >"$out/example-$(basename "$f" .txt).out" 2>"$out/example-$(basename "$f" .txt).err" || true
  done
  for scene in Menu Exhibition WC Game EndGame Shop; do
    printf 'load %s\nframes 2\ndump\nwait 3\ndump\n' "$scene" >"$out.dump.txt"
    "$bin" --headless --seed 1 --script "$out.dump.txt" >"$out/dump-$scene.out" 2>&1 || true
    "$bin" --offscreen --seed 1 --script "$out.dump.txt" >"$out/dump-offscreen-$scene.out" 2>&1 || true
  done
  for d in Kolay Normal Zor; do
    for p in human exact park still hold-left hold-right jump shoot; do
      "$bin" --headless --autoplay --matches "$matches" --seed 1 --difficulty "$d" --policy "$p" \
        >"$out/autoplay-$d-$p.out" 2>/dev/null || true
    done
  done
  "$bin" --headless --autoplay --season --seed 1 >"$out/season.out" 2>/dev/null || true
  scripts/screenshots.sh "$1" "$out/shots" >/dev/null 2>&1
}

run_all "$old" "$work/old" &
run_all "$new" "$work/new" &
wait
if diff -r "$work/old" "$work/new" >"$work/diff.txt"; then
  echo "same: $(find "$work/old" -type f | wc -l) outputs byte-identical"
else
  sed -n 1,40p "$work/diff.txt"
  exit 1
fi
