#!/usr/bin/env bash
# docs/automation.md's command table is the game's own `help`: every command of an offscreen
# script run (the runner's, the game's and the desktop front end's), in the order they are added.
# Usage: scripts/automation-doc.sh [--check] [build-dir]
#   rewrites the table between its two markers; --check only compares, and fails with the
#   command that rewrites it (./test.sh runs the check).
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
if [ "${1:-}" = "--check" ]; then check=1; shift; fi
bin="${1:-build}/kickabout"
doc=docs/automation.md
help=$(echo help | SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$bin" --offscreen --memory --script - 2>/dev/null)
HELP="$help" DOC="$doc" CHECK="$check" python3 - <<'PY'
import json, os, sys
begin = "<!-- commands: written by scripts/automation-doc.sh from the game's help -->"
end = "<!-- end of commands -->"
cell = lambda s: s.replace("|", "\\|")
rows = ["| command | effect |", "|---|---|"]
for c in json.loads(os.environ["HELP"])["help"]:
    rows.append(f"| `{cell(c['usage'])}` | {cell(c['effect'])} |")
doc = open(os.environ["DOC"], encoding="utf-8").read()
if begin not in doc or end not in doc:
    sys.exit(f"{os.environ['DOC']}: the markers of the command table are missing")
head, rest = doc.split(begin, 1)
_, tail = rest.split(end, 1)
new = head + begin + "\n" + "\n".join(rows) + "\n" + end + tail
if os.environ["CHECK"] == "1":
    if new != doc:
        sys.exit(f"{os.environ['DOC']}'s command table differs from the game's help; rewrite it with: scripts/automation-doc.sh")
else:
    open(os.environ["DOC"], "w", encoding="utf-8").write(new)
PY
