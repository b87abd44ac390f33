#!/usr/bin/env bash
# Peak memory (maximum resident set size, from /usr/bin/time -v) of the game's two long runs:
# a tour of every screen in a real window under a private Xvfb, with sound into a private
# PulseAudio null sink, at 1280 x 720 and at a 2400 x 1080 phone's size (the second start: a
# first one fills the picture cache), and headless autoplay of 100 and 1000 matches (flat
# memory means the two agree).
#
#   scripts/bench-memory.sh [--quick] [BUILD_DIR ...]     (default: build)
#
# --quick plays 10 and 100 matches instead.
set -euo pipefail
cd "$(dirname "$0")/.."

counts=(100 1000)
builds=()
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) counts=(10 100); shift ;;
    -h|--help) sed -n '2,8p' "$0"; exit 0 ;;
    *) builds+=("$1"); shift ;;
  esac
done
[ ${#builds[@]} -eq 0 ] && builds=(build)

. scripts/bench-lib.sh

# Every screen: the menu's opening, the exhibition set-up, a match, the result, the season's
# team chooser and table, and home again.
cat > "$work/tour.txt" <<'EOF'
wait 7
press ButtonExhibition
until Exhibition 2
wait 1
press ButtonNext
until Game 2
wait 20
press ButtonPause
press ButtonLose
press ButtonLoseConfirm
until EndGame 3
wait 1
press ButtonHome
until Menu 2
press ButtonWC
until WC 2
wait 1
press ButtonNextPanelSelectTeam
wait 2
EOF

start_xvfb
start_pulse || exit 2
sizes=("1280 720" "2400 1080")

# Kilobytes of peak resident memory of one run. A line of the tour an older build does not
# know (a button it did not have yet) ends its run with an error status, not the measurement.
peak() {
  { /usr/bin/time -v "$@" 2>&1 >/dev/null || true; } | awk -F': ' '/Maximum resident set size/ { print $2 }'
}
mb() { awk -v k="$1" 'BEGIN { printf "%.1f MB", k / 1024 }'; }

header="| build"
for wh in "${sizes[@]}"; do header+=" | tour in a window, ${wh/ /x}"; done
for c in "${counts[@]}"; do header+=" | headless, $c matches"; done
echo "peak resident memory (/usr/bin/time -v)"
echo "$header |"
n=0
for b in "${builds[@]}"; do
  [ -x "$b/kickabout" ] || { echo "bench-memory: no $b/kickabout" >&2; exit 2; }
  row="| $b"
  n=$((n + 1))
  for wh in "${sizes[@]}"; do
    read -r w h <<<"$wh"
    # A cache and a save of each build's own (two build folders may share a name).
    cache="$work/cache-$n-$w"
    mkdir -p "$cache"
    tour=(--window --width "$w" --height "$h" --save "$cache/save.db" --script "$work/tour.txt" --seed 3)
    # A second start, as a player sees it: the first fills the picture cache.
    DISPLAY=":$display" XDG_CACHE_HOME="$cache" "$b/kickabout" "${tour[@]}" >/dev/null 2>&1 || true
    row+=" | $(mb "$(DISPLAY=":$display" XDG_CACHE_HOME="$cache" peak "$b/kickabout" "${tour[@]}")")"
  done
  for c in "${counts[@]}"; do
    row+=" | $(mb "$(peak "$b/kickabout" --headless --autoplay --matches "$c" --seed 1)")"
  done
  echo "$row |"
done
