#!/usr/bin/env bash
# A match frame in a real window, the present included: bench/window_bench.cpp's
# BM_WindowMatchFrame (software renderer, an X11 window of a private Xvfb, 1280 x 720 and
# 2400 x 1080), wall time per frame and the X server's CPU per frame, medians of 5 repetitions;
# then the instructions of one 2400 x 1080 frame after 25 s of play (callgrind, the game's
# process only: the X server's part is in the CPU column above), which other load on the
# machine cannot disturb.
#
#   scripts/bench-frames.sh [BUILD_DIR ...]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
builds=("$@")
[ ${#builds[@]} -eq 0 ] && builds=(build)
. scripts/bench-lib.sh
start_xvfb
export DISPLAY=":$display" XVFB_PID="$xvfb_pid" SDL_AUDIODRIVER=dummy
unset WAYLAND_DISPLAY
echo "match frame in a window under Xvfb, present included (wall time; X server CPU), medians of 5"
echo "| build | size | wall per frame | X server CPU per frame |"
echo "|---|---|---|---|"
for b in "${builds[@]}"; do
  "$b/kickabout_bench" --benchmark_filter='^BM_WindowMatchFrame/' --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null >"$work/out.csv" || true
  awk -F, -v b="$b" '/_median"/ {
      split($1, n, "/"); size = n[2] "x" n[3]; gsub(/[^0-9x]/, "", size)
      x = "-"; if ($NF != "" && $NF + 0 > 0) x = sprintf("%.2f ms", $NF)
      printf "| %s | %s | %.2f ms | %s |\n", b, size, $3 / 1000, x }' "$work/out.csv"
done
echo "instructions per 2400 x 1080 match frame in a window, after 25 s of play (callgrind, 120 frames)"
echo "| build | instructions per frame |"
echo "|---|---|"
for b in "${builds[@]}"; do
  valgrind --tool=callgrind --callgrind-out-file="$work/cg" --toggle-collect='*measuredFrame*' \
    "$b/kickabout_bench" --benchmark_filter='^BM_WindowMatchFrameSteady' >/dev/null 2>"$work/cglog" || true
  # The largest count: a helper process SDL starts reports its own (nothing).
  awk -v b="$b" '/Collected :/ && $NF > n { n = $NF } END { printf "| %s | %.2f M |\n", b, n / 120 / 1e6 }' "$work/cglog"
done
