#!/usr/bin/env bash
# Prints the balance table of docs/match.md: every bot policy on every level, 200 seeded
# matches each, at most three runs at once.
# Usage: scripts/balance.sh [build-dir]   (after ./play.sh or ./test.sh has built it)
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${1:-build}/kickabout"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for policy in human exact park still hold-left hold-right jump shoot; do
  for level in Kolay Normal Zor; do
    "$bin" --headless --autoplay --matches 200 --seed 1 --policy "$policy" --difficulty "$level" |
      tail -n 1 > "$out/$policy-$level.json" &
    while [ "$(jobs -rp | wc -l)" -ge 3 ]; do wait -n; done
  done
done
wait
cat "$out"/*.json
