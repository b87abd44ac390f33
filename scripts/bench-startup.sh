#!/usr/bin/env bash
# Times start-up as whole processes: the game to its first drawn menu frame against the minimal
# SDL program (bench/reference/minimal_sdl.cpp: a window, an audio device, a software renderer,
# one presented frame). Runs are paired: each round starts the reference, then every build's
# game, so a slower moment of the machine weighs on both. Prints medians and the median of the
# ratios.
#
#   scripts/bench-startup.sh [-n RUNS] [--window] [BUILD_DIR ...]     (default: build)
#
# --window runs both in a real window under a private Xvfb, with real sound: a private
# PulseAudio playing into a null sink (the game and the reference both open the device).
# Offscreen, neither opens a sound device (the game's offscreen runs never do).
# Each build gets its own empty picture cache (XDG_CACHE_HOME in a temporary folder) and a save
# file of its own (--save): "first" is a start with no cache and no save yet, "second" a start
# after an earlier one filled the cache and wrote the save (what a player sees from then on).
set -euo pipefail
cd "$(dirname "$0")/.."

runs=15
window=0
builds=()
while [ $# -gt 0 ]; do
  case "$1" in
    -n) runs="$2"; shift 2 ;;
    --window) window=1; shift ;;
    -h|--help) sed -n '2,16p' "$0"; exit 0 ;;
    *) builds+=("$1"); shift ;;
  esac
done
[ ${#builds[@]} -eq 0 ] && builds=(build)

reference=""
for b in "${builds[@]}"; do
  [ -x "$b/kickabout" ] || { echo "bench-startup: no $b/kickabout (build it first)" >&2; exit 2; }
  # The last build's reference: the newest idea of the least a game must do.
  [ -x "$b/kickabout_minimal_sdl" ] && reference="$b/kickabout_minimal_sdl"
done
[ -n "$reference" ] || { echo "bench-startup: no kickabout_minimal_sdl in ${builds[*]}" >&2; exit 2; }

. scripts/bench-lib.sh

printf 'frames 1\n' > "$work/first-frame.txt"
if [ "$window" = 1 ]; then
  start_xvfb
  export DISPLAY=":$display"
  unset WAYLAND_DISPLAY
  start_pulse || exit 2
  mode=(--window)
  refmode=()
else
  export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
  mode=(--offscreen)
  refmode=(--offscreen --silent)
fi

# Milliseconds of one whole run of the command (bash's own clock: no extra process is timed).
elapsed() {
  local t0=$EPOCHREALTIME
  "$@" >/dev/null 2>&1 || { echo "bench-startup: failed: $*" >&2; exit 1; }
  local t1=$EPOCHREALTIME
  echo "$(( (${t1/./} - ${t0/./}) ))" | awk '{ printf "%.2f", $1 / 1000 }'
}
game() {  # build cache-folder save-file
  XDG_CACHE_HOME="$2" elapsed "$1/kickabout" "${mode[@]}" --save "$3" --script "$work/first-frame.txt"
}
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.2f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One start of each before timing: the page cache holds the binaries and libraries, and the
# "second start" caches are filled.
"$reference" "${refmode[@]}" >/dev/null 2>&1
for i in "${!builds[@]}"; do
  mkdir -p "$work/warm$i"
  XDG_CACHE_HOME="$work/warm$i" "${builds[$i]}/kickabout" "${mode[@]}" --save "$work/warm$i/save.db" \
    --script "$work/first-frame.txt" >/dev/null 2>&1
done

for r in $(seq "$runs"); do
  ref=$(elapsed "$reference" "${refmode[@]}")
  echo "$ref" >> "$work/ref"
  for i in "${!builds[@]}"; do
    rm -rf "$work/cold$i"
    mkdir -p "$work/cold$i"
    first=$(game "${builds[$i]}" "$work/cold$i" "$work/cold$i/save.db")
    second=$(game "${builds[$i]}" "$work/warm$i" "$work/warm$i/save.db")
    echo "$first" >> "$work/first$i"
    echo "$second" >> "$work/second$i"
    awk -v a="$first" -v b="$ref" 'BEGIN { printf "%.3f\n", a / b }' >> "$work/rfirst$i"
    awk -v a="$second" -v b="$ref" 'BEGIN { printf "%.3f\n", a / b }' >> "$work/rsecond$i"
  done
done

where=$([ "$window" = 1 ] && echo "a window under Xvfb, sound into a PulseAudio null sink" || echo "offscreen, no sound device")
echo "start-up to the first drawn frame, $where, $runs paired runs, medians"
printf '| %-28s | %10s | %10s | %8s | %10s | %8s |\n' "build" "reference" "first" "ratio" "second" "ratio"
printf '|%s|%s|%s|%s|%s|%s|\n' "------------------------------" "------------" "------------" "----------" "------------" "----------"
for i in "${!builds[@]}"; do
  printf '| %-28s | %7s ms | %7s ms | %7sx | %7s ms | %7sx |\n' "${builds[$i]}" \
    "$(median < "$work/ref")" "$(median < "$work/first$i")" "$(median < "$work/rfirst$i")" \
    "$(median < "$work/second$i")" "$(median < "$work/rsecond$i")"
done
