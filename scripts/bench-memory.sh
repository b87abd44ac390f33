#!/usr/bin/env bash
# Peak memory (maximum resident set size, from /usr/bin/time -v) of the game's two long runs:
# a tour of every screen in a real window under a private Xvfb (the second start: a first one
# fills the picture cache), and headless autoplay of 100 and 1000 matches (flat memory means
# the two agree).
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

# Kilobytes of peak resident memory of one run.
peak() {
  /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F': ' '/Maximum resident set size/ { print $2 }'
}
mb() { awk -v k="$1" 'BEGIN { printf "%.1f MB", k / 1024 }'; }

header="| build | window under Xvfb (tour)"
for c in "${counts[@]}"; do header+=" | headless, $c matches"; done
echo "peak resident memory (/usr/bin/time -v)"
echo "$header |"
for b in "${builds[@]}"; do
  [ -x "$b/kickabout" ] || { echo "bench-memory: no $b/kickabout" >&2; exit 2; }
  cache="$work/cache-$(basename "$b")"
  mkdir -p "$cache"
  # A second start, as a player sees it: the first fills the picture cache.
  DISPLAY=":$display" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" XDG_CACHE_HOME="$cache" \
    "$b/kickabout" --window --script "$work/tour.txt" --seed 3 >/dev/null 2>&1
  kb=$(DISPLAY=":$display" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" XDG_CACHE_HOME="$cache" \
    peak "$b/kickabout" --window --script "$work/tour.txt" --seed 3)
  row="| $b | $(mb "$kb")"
  for c in "${counts[@]}"; do
    row+=" | $(mb "$(peak "$b/kickabout" --headless --autoplay --matches "$c" --seed 1)")"
  done
  echo "$row |"
done
