#!/usr/bin/env bash
# The headless match against Box2D alone stepping the same world, in instructions (callgrind),
# which a busy machine cannot disturb: bench/match_bench.cpp's playMatch (one 92-second match,
# everything the engine and the game do) over replayBox2DAlone (b2World::Step through the same
# recorded steps).
#
#   scripts/bench-match-ratio.sh [BUILD_DIR ...]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
builds=("$@")
[ ${#builds[@]} -eq 0 ] && builds=(build)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Instructions spent inside the function matching $2 while running the benchmark $3 once.
count() {
  valgrind --tool=callgrind --callgrind-out-file="$work/out" --toggle-collect="$2" \
    "$1/kickabout_bench" --benchmark_filter="$3" --benchmark_min_time=0.001 >/dev/null 2>"$work/log"
  awk '/Collected :/ { print $NF }' "$work/log"
}

echo "| build | match (instructions) | Box2D alone (instructions) | ratio |"
echo "|---|---|---|---|"
for b in "${builds[@]}"; do
  match=$(count "$b" '*playMatch*' '^BM_HeadlessMatch$')
  alone=$(count "$b" '*replayBox2DAlone*' '^BM_Box2DAloneSameWorld$')
  awk -v b="$b" -v m="$match" -v a="$alone" 'BEGIN { printf "| %s | %d | %d | %.3fx |\n", b, m, a, m / a }'
done
