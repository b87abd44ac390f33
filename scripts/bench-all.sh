#!/usr/bin/env bash
# Every figure of docs/performance.md for one or more builds, side by side in one run:
# drawn frames of every screen, a match frame in a real window with its present, the match
# against Box2D alone (time and instructions), start-up offscreen and in a window with sound,
# peak memory.
#
#   scripts/bench-all.sh [--quick] [BUILD_DIR ...]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
quick=""
builds=()
for a in "$@"; do
  if [ "$a" = "--quick" ]; then quick="--quick"; else builds+=("$a"); fi
done
[ ${#builds[@]} -eq 0 ] && builds=(build)
export SDL_AUDIODRIVER=dummy

echo "## drawn frames (CPU per frame, software renderer, offscreen)"
for b in "${builds[@]}"; do
  echo "### $b"
  "$b/kickabout_bench" --benchmark_filter='BM_ScreenFrame|BM_StillScreen|BM_SeasonScreenFrame' 2>/dev/null | grep -E '^BM_'
done
echo "## a match frame in a window"
scripts/bench-frames.sh "${builds[@]}"
echo "## the match against Box2D alone"
for b in "${builds[@]}"; do
  echo "### $b"
  "$b/kickabout_bench" --benchmark_filter='BM_MatchOverBox2D' 2>/dev/null | grep -E '^BM_'
done
scripts/bench-match-ratio.sh "${builds[@]}"
echo "## start-up"
scripts/bench-startup.sh -n 21 "${builds[@]}"
scripts/bench-startup.sh -n 11 --window "${builds[@]}"
echo "## memory"
scripts/bench-memory.sh $quick "${builds[@]}"
