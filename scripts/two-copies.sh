#!/usr/bin/env bash
# The two-copies probe: scripts/two-copies.sh [SECONDS [SEED]]
#
# Two copies of the game play at once on one save for SECONDS of real time (default 60): random
# presses of every screen's buttons, gifts collected after jumps of the local clock, videos that
# pay, heads bought. Now and then one copy quits and a new one starts in its place; some new
# copies only watch until the save is theirs. After every action the probe reads what the copy
# shows (its coins, and the save notice: none, "Kayıt yapılamıyor", "Oyun başka bir pencerede
# açık") and what the file holds, and counts:
#   - coins lost: the file holds fewer than the copy that writes it shows;
#   - coins duplicated: the file holds more, or a copy that does not write changed the file;
#   - copies writing at once: two copies showing no notice at the same moment;
#   - wrong exit statuses: a copy that wrote the save ends with 0 (or 1: a random press found no
#     such button), one that did not may also end with 3 (changes it could not write); a crash or
#     a 3 from the copy that held the save counts.
# Exits 1 when any count is not 0. KICKABOUT=path picks the binary (default build/kickabout).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
seed=${2:-1}
. scripts/game-bin.sh
command -v python3 >/dev/null || { echo "two-copies: needs python3 (scripts/deps.sh)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$bin" "$work" "$seconds" "$seed" <<'EOF'
import json, random, sqlite3, subprocess, sys, time

binary, work, seconds, seed = sys.argv[1], sys.argv[2], float(sys.argv[3]), int(sys.argv[4])
save = work + "/save.db"
rng = random.Random(seed)
ELSEWHERE, FAILING = "Oyun başka bir pencerede açık", "Kayıt yapılamıyor"

buttons = ["ButtonBack", "ButtonBackGroupStage", "ButtonBackPanelSelectTeam", "ButtonContinue", "ButtonExhibition",
           "ButtonHome", "ButtonLeftPlayer", "ButtonRightPlayer", "ButtonLose", "ButtonNext", "ButtonNextGroupStage",
           "ButtonNextPanelSelectTeam", "ButtonPause", "ButtonResume", "ButtonWC", "CloseVideoPanel",
           "DoubleCoinPanelOpen", "GetReward", "MenuyeGit", "MarketeGit", "NewGame", "NextPlayer", "PrevPlayer",
           "OpenVideoPanel", "ShowCoinAds", "buyButton", "dailyGift", "selectButton", "ButtonReset"]
sequences = [
    ["clock add 21600", "wait 0.5", "press dailyGift", "press GetReward"],  # the gift, 5000 coins
    ["press OpenVideoPanel", "press ShowCoinAds", "ads reward", "ads close"],  # a video that pays 100
    ["press MarketeGit", "press NextPlayer", "press buyButton", "press MenuyeGit"],  # a head, 1000 coins
    ["ads load rewarded", "ads show-rewarded", "ads reward", "ads close"],
]

def on_file():
    try:
        db = sqlite3.connect("file:" + save + "?mode=ro", uri=True, timeout=5)
        try:
            row = db.execute("SELECT ival FROM kv WHERE key = 'money'").fetchone()
            heads = db.execute("SELECT count(*) FROM kv WHERE key LIKE 'player%' AND ival = 1").fetchone()[0]
        finally:
            db.close()
        return (row[0] if row else 0), heads
    except sqlite3.Error:
        return 0, 0  # no save yet

class Copy:
    started = 0

    def __init__(self, watcher):
        Copy.started += 1
        self.name = "copy %d" % Copy.started
        self.watcher = watcher  # only watches until the save is its own
        self.err = open("%s/err%d" % (work, Copy.started), "w")
        self.p = subprocess.Popen([binary, "--headless", "--save", save, "--save-wait", "0", "--script", "-",
                                   "--seed", str(seed * 100 + Copy.started)],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.err)

    def run(self, commands):
        # Each command, then "scene" as the mark that the answers are all in.
        self.p.stdin.write(("\n".join(commands) + "\nscene\n").encode())
        self.p.stdin.flush()
        answers = []
        while True:
            raw = self.p.stdout.readline()
            if not raw:
                raise RuntimeError(self.name + " ended unasked")
            j = json.loads(raw.decode("utf-8"))
            if "scene" in j and "t" in j and len(j) == 2:
                return answers
            answers.append(j)

    def look(self):
        a = self.run(["get saveNoticePanel", "get txt_SaveNotice", "int money"])
        panel = next((x for x in a if x.get("name") == "saveNoticePanel"), None)
        label = next((x for x in a if x.get("name") == "txt_SaveNotice"), {})
        money = next((x["int"] for x in a if x.get("key") == "money"), None) or 0
        if panel is None or not panel["active"]:
            return "writes", money
        return ("elsewhere" if label.get("text") == ELSEWHERE else "failing"), money

    def heads(self):
        a = self.run(["int player%d" % h for h in range(2, 37)])
        return sum(1 for x in a if x.get("int") == 1)

    def quit(self):
        self.p.stdin.close()
        code = self.p.wait()
        self.err.close()
        return code

lost = duplicated = together = wrong_exits = checks = takeovers = 0
holders = set()

def check_exit(copy, state, money, heads_shown):
    global lost, duplicated, wrong_exits
    before = on_file()
    code = copy.quit()
    after = on_file()
    if state == "writes":
        lost += max(0, money - after[0])
        duplicated += max(0, after[0] - money)
        if after[1] != heads_shown:
            duplicated += 1
        wrong_exits += code not in (0, 1)  # 1: some random press found no such button
    else:
        if after != before:
            duplicated += 1  # a copy that did not hold the save wrote it
        wrong_exits += code not in (0, 1, 3)

copies = [Copy(False)]
time.sleep(0.3)
copies.append(Copy(rng.random() < 0.5))
last = {}
end = time.time() + seconds
next_swap = time.time() + rng.uniform(5, 15)
while time.time() < end:
    copy = rng.choice(copies)
    state, _ = last.get(copy, ("?", 0))
    if not (copy.watcher and state != "writes"):
        if rng.random() < 0.25:
            commands = rng.choice(sequences)
        else:
            commands = ["press " + rng.choice(buttons)]
        copy.run(commands + ["wait %.1f" % rng.uniform(0.1, 1.5)])
    else:
        copy.run(["wait %.1f" % rng.uniform(0.5, 1.5)])
    # What every copy shows now, and what the file holds.
    writers = []
    for c in copies:
        st, money = c.look()
        if last.get(c, ("?",))[0] == "elsewhere" and st == "writes":
            takeovers += 1
        last[c] = (st, money)
        if st != "elsewhere":
            writers.append((c, st, money))
            holders.add(c.name)
    checks += 1
    if len(writers) > 1:
        together += 1
    elif writers and writers[0][1] == "writes":
        held, _ = on_file()
        lost += max(0, writers[0][2] - held)
        duplicated += max(0, held - writers[0][2])
    if time.time() >= next_swap:
        leaving = rng.choice(copies)
        st, money = last[leaving]
        check_exit(leaving, st, money, leaving.heads() if st == "writes" else 0)
        copies.remove(leaving)
        copies.append(Copy(rng.random() < 0.5))
        next_swap = time.time() + rng.uniform(5, 15)
for c in copies:
    st, money = c.look()
    check_exit(c, st, money, c.heads() if st == "writes" else 0)

print("two-copies: %.0f s of play by %d copies on one save (%d held it in turn, %d took it over from a copy "
      "that quit), %d checks; coins lost: %d; coins duplicated: %d; copies writing at once: %d; wrong exit "
      "statuses: %d" % (seconds, Copy.started, len(holders), takeovers, checks, lost, duplicated, together,
                        wrong_exits))
sys.exit(1 if lost or duplicated or together or wrong_exits else 0)
EOF
