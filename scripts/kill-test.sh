#!/usr/bin/env bash
# The kill probe: scripts/kill-test.sh [N [SEED]]
#
# Plays seasons with the season bot on one save file and kills the game with SIGKILL at N random
# moments (by default 100; SEED fixes the moments). After each kill: SQLite's integrity check of
# the file, read-only; the values the bot last printed (it prints the saved "matchStageWC" and
# "money" after every result, flushed) and those of the previous check must all still be there;
# the season must be whole: each draw list holds 18 distinct teams or nothing (all of it while a
# season is under way), and the points of all teams fit the matchdays begun (each begun matchday
# enters its 8 other pairings and the human's match as given up with it, his real result replaces
# the given-up one at the end of his match, and a result is worth 2 or 3 points); then the game restarts on the same save and plays on, and its
# start must log nothing about the save. A season played out starts a fresh save. Prints one
# summary line; exits 1 when any save was damaged, any value lost or any season left half written.
#
# KICKABOUT=path picks the binary (default build/kickabout, built when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
kills_wanted=${1:-100}
RANDOM=${2:-1}
. scripts/game-bin.sh
command -v sqlite3 >/dev/null || { echo "kill-test: needs the sqlite3 shell (scripts/deps.sh)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
save="$work/save.db"

# Read-only, so the check changes nothing; a failure is an answer (it shows in the report).
sql() { sqlite3 -readonly "$save" "$1" 2>&1 || true; }
stored() { sql "SELECT ival FROM kv WHERE key = '$1';"; }
field() { grep -o "\"$1\":[0-9-]*" <<<"$2" | tail -1 | cut -d: -f2; }
# League points of every team together: within a season they only grow.
points_total() { sql "SELECT coalesce(sum(ival), 0) FROM kv WHERE key GLOB 'scoreTeam*';"; }
# A draw list as "rows distinct-teams": "18 18" when whole, "0 0" when there is none.
draw_of() { sql "SELECT count(*) || ' ' || count(DISTINCT CASE WHEN ival BETWEEN 1 AND 18 THEN ival END) FROM kv WHERE key GLOB '$1';"; }

kills=0 runs=0 seasons=1 damaged=0 lost=0 finished=0 inconsistent=0
prev_stage=0 prev_money=0 prev_points=0
printed=""  # the matchdays of this season whose result the bot printed: they are in the save
problem() { echo "kill-test: kill $kills: $*" >&2; }

# The season on the save is whole: no half draw, no matchday begun without its other results,
# no result entered for one side only (which the bounds catch when it drops the total below them).
check_season() {
  local slots rows under_way human low high
  slots=$(draw_of 'List*') rows=$(draw_of 'valueTeamWC:*')
  under_way=$(stored selectTeamWC)
  for d in "List:$slots" "valueTeamWC:$rows"; do
    local family=${d%%:*} found=${d#*:}
    case "$found" in
      "18 18") ;;
      "0 0") [ "$under_way" != 1 ] || { inconsistent=$((inconsistent + 1)); problem "a season under way without its $family rows"; } ;;
      *) inconsistent=$((inconsistent + 1)); problem "half a draw: ${found% *} $family rows, ${found#* } distinct teams" ;;
    esac
  done
  [ "$under_way" = 1 ] || return 0
  human=$(sort -u <<<"$printed" | grep -c . || true)
  low=$((2 * 9 * stage)) high=$((27 * stage))
  if [ "$points" -lt "$low" ] || [ "$points" -gt "$high" ]; then
    inconsistent=$((inconsistent + 1))
    problem "points total $points does not fit $stage matchdays begun ($human results printed): not in [$low, $high]"
  fi
}

while [ "$kills" -lt "$kills_wanted" ]; do
  runs=$((runs + 1))
  if [ "$runs" -gt $((kills_wanted * 4 + 20)) ]; then echo "kill-test: too many runs ended before their kill" >&2; exit 2; fi
  "$bin" --headless --autoplay --season --seed "$runs" --save "$save" >"$work/out" 2>"$work/err" &
  pid=$!
  # A moment anywhere in a season's run: start-up, the chooser and the draw, matches, results.
  delay_ms=$((RANDOM % 1400))
  sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))"
  killed=0
  if kill -KILL "$pid" 2>/dev/null; then killed=1; fi
  wait "$pid" 2>/dev/null || true
  printed+=$'\n'$(grep '"matchday"' "$work/out" | grep '}$' | grep -o '"stage":[0-9]*' | cut -d: -f2 || true)

  # A start that found the save damaged or salvaged it says so on its first lines.
  if grep -q "^save: " "$work/err"; then
    damaged=$((damaged + 1))
    problem "the start logged: $(grep '^save: ' "$work/err" | head -1)"
  fi

  if [ "$killed" -eq 1 ]; then
    kills=$((kills + 1))
    if [ ! -f "$save" ]; then
      continue  # killed before the store was made: nothing was saved yet
    fi
    check=$(sql "PRAGMA integrity_check;")
    if [ "$check" != "ok" ]; then
      damaged=$((damaged + 1))
      problem "integrity check: $check"
      continue
    fi
    if [ "$(sql "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'kv';")" = 0 ]; then
      stage=0 money=0 points=0  # killed while the first start made its empty file: nothing saved yet
    else
      stage=$(stored matchStageWC) money=$(stored money) points=$(points_total)
      stage=${stage:-0} money=${money:-0}
    fi
    if ! [[ "$stage$money$points" =~ ^-?[0-9]+-?[0-9]+-?[0-9]+$ ]]; then
      damaged=$((damaged + 1))
      problem "unreadable values: $stage / $money / $points"
      continue
    fi
    # The last result the bot printed before the kill, as the save held it then.
    last=$(grep '"matchday"' "$work/out" | grep '}$' | tail -1 || true)
    if [ -n "$last" ]; then
      [ "$stage" -ge "$(field stage "$last")" ] || { lost=$((lost + 1)); problem "matchStageWC $stage < printed $(field stage "$last")"; }
      [ "$money" -ge "$(field money "$last")" ] || { lost=$((lost + 1)); problem "money $money < printed $(field money "$last")"; }
    fi
    # Nothing the previous check saw may be gone.
    [ "$stage" -ge "$prev_stage" ] || { lost=$((lost + 1)); problem "matchStageWC went back from $prev_stage to $stage"; }
    [ "$money" -ge "$prev_money" ] || { lost=$((lost + 1)); problem "money went back from $prev_money to $money"; }
    # A drawn result where the given-up one stood takes one point off the total (3 becomes 1 + 1).
    [ "$points" -ge $((prev_points - (stage - prev_stage + 1))) ] ||
      { lost=$((lost + 1)); problem "points went back from $prev_points to $points"; }
    prev_stage=$stage prev_money=$money prev_points=$points
    check_season
  else
    # The run ended before its kill: the season is over. The next one starts on a fresh save.
    finished=$((finished + 1))
    if grep -q '"panel"' "$work/out"; then
      rm -f "$save" "$save-wal" "$save-shm"
      seasons=$((seasons + 1))
      prev_stage=0 prev_money=0 prev_points=0 printed=""
    fi
  fi
done

echo "kill-test: $kills kills at random moments of $seasons season(s) ($runs runs, $finished ended on their own); damaged saves: $damaged; lost values: $lost; seasons left half written: $inconsistent"
[ "$damaged" -eq 0 ] && [ "$lost" -eq 0 ] && [ "$inconsistent" -eq 0 ]
