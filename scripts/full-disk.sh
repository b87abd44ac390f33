#!/usr/bin/env bash
# The full-disk probe: scripts/full-disk.sh
#
# The save on a real disk that fills up and is freed again during play: a 256 KB tmpfs, which
# needs root (and a system that lets it mount). In one run of the game: collect the gift; fill
# the disk; a day later collect it again (the screen must show "Kayıt yapılamıyor"); free the
# space; collect a third time and choose a difficulty (the notice must go). A second start must
# find all three gifts (15000 coins) and the difficulty. Then a run that ends while the disk is
# full must exit with status 3. Skipped, with a line that says why, where it cannot run.
# KICKABOUT=path picks the binary (default build/kickabout).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/game-bin.sh
command -v python3 >/dev/null || { echo "full-disk: needs python3 (scripts/deps.sh)" >&2; exit 2; }
if [ "$(id -u)" -ne 0 ]; then
  echo "full-disk: skipped: mounting a small tmpfs takes root"
  exit 0
fi
disk=$(mktemp -d)
if ! mount -t tmpfs -o size=256k tmpfs "$disk" 2>/dev/null; then
  rmdir "$disk"
  echo "full-disk: skipped: this system does not let a tmpfs be mounted here"
  exit 0
fi
trap 'umount "$disk"; rmdir "$disk"' EXIT

python3 - "$bin" "$disk" <<'EOF'
import json, os, subprocess, sys

binary, disk = sys.argv[1], sys.argv[2]
save = disk + "/save.db"
FAILING = "Kayıt yapılamıyor"

class Game:
    def __init__(self):
        self.p = subprocess.Popen([binary, "--headless", "--save", save, "--script", "-", "--seed", "1"],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)

    def run(self, *commands):
        self.p.stdin.write(("\n".join(commands) + "\nscene\n").encode())
        self.p.stdin.flush()
        answers = []
        while True:
            j = json.loads(self.p.stdout.readline().decode("utf-8"))
            if "scene" in j and "t" in j and len(j) == 2:
                return answers
            answers.append(j)

    def int(self, key):
        return self.run("int " + key)[0]["int"]

    def notice(self):
        a = self.run("get saveNoticePanel", "get txt_SaveNotice")
        return a[1]["text"] if a[0]["active"] else None

    def gift(self):
        # Six hours later, and a moment for the menu to show the gift is there again.
        self.run("clock add 21600", "wait 0.5", "press dailyGift", "press GetReward", "wait 1")

    def quit(self):
        self.p.stdin.close()
        err = self.p.stderr.read().decode("utf-8", "replace")
        return self.p.wait(), err

def fill():
    # Until the disk says no: then not one more page fits.
    f = open(disk + "/filler", "wb", buffering=0)
    try:
        while True:
            f.write(b"\0" * 1024)
    except OSError:
        pass
    f.close()

def free():
    os.remove(disk + "/filler")

problems = []
game = Game()
game.run("wait 6")  # the opening
game.gift()
fill()
game.gift()
full_notice = game.notice()
free()
game.gift()
game.run("setint zorluk 2")
after_notice = game.notice()
shown = game.int("money")
code, err = game.quit()
if full_notice != FAILING:
    problems.append("while the disk was full the notice read %r" % full_notice)
if after_notice is not None:
    problems.append("after the space came back the notice still read %r" % after_notice)
if code not in (0, 1):
    problems.append("the run exited with %d" % code)

again = Game()
money, zorluk = again.int("money"), again.int("zorluk")
again.run("wait 1")
fill()
again.run("setint zorluk 1")
full_code, full_err = again.quit()
free()
if money != 15000 or zorluk != 2:
    problems.append("the next start found %s coins and zorluk %s (15000 and 2 were shown)" % (money, zorluk))
if full_code != 3:
    problems.append("a run that ended with the disk full exited with %d, not 3" % full_code)

print("full-disk: coins shown %d, found by the next start %s; zorluk found %s; notice while full: %s; after: %s; "
      "exit status with the disk still full: %d; problems: %d"
      % (shown, money, zorluk, full_notice or "none", after_notice or "none", full_code, len(problems)))
for p in problems:
    print("full-disk: " + p, file=sys.stderr)
sys.exit(1 if problems else 0)
EOF
