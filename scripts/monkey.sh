#!/usr/bin/env bash
# The monkey probe: scripts/monkey.sh [SECONDS [SEED]]
#
# Random presses on every button of every screen (Quit aside), held thumbs, adverts that load,
# fail, pay and close, trips to the background and jumps of the local clock, for SECONDS of
# virtual time (default 10800: three hours), from the main menu on a throwaway save. Fails on a
# crash (a signal, a sanitizer report), on any output line that is not JSON, on an "internal
# error", and on a dead end: a screen the presses have not left for ten virtual minutes.
# Presses of a button the screen does not have are part of the noise.
#
# KICKABOUT=path picks the binary (default build/kickabout); KICKABOUT=build-asan/kickabout
# runs the probe under the sanitizers. FRONTEND=--offscreen draws every frame (SDL's offscreen
# driver) instead of running headless.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10800}
RANDOM=${2:-1}
. scripts/game-bin.sh
command -v python3 >/dev/null || { echo "monkey: needs python3 (scripts/deps.sh)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

buttons=(ButtonBack ButtonBackGroupStage ButtonBackPanelSelectTeam ButtonContinue ButtonExhibition ButtonHome
  ButtonLeftPlayer ButtonRightPlayer ButtonLeftAI ButtonRightAI ButtonLose ButtonNext ButtonNextGroupStage
  ButtonNextPanelSelectTeam ButtonPause ButtonRematch ButtonReset ButtonResume ButtonLeftSelectTeamWC
  ButtonRightSelectTeamWC ButtonSound ButtonWC CloseVideoPanel DestekOl DoubleCoinPanelOpen GetReward
  MenuyeGit MarketeGit NewGame NextPlayer PrevPlayer OpenVideoPanel RateGame ShowCoinAds buyButton dailyGift
  selectButton ButtonLoseConfirm ButtonLoseCancel ButtonResetConfirm ButtonResetCancel QuitCancel CloseGiftPanel
  ButtonSkipOpening)
thumbs=(btnJump btnMoveLeft btnMoveRight btnShoot)
kinds=(banner interstitial rewarded appOpen)

# The script: one action, a short wait, and the scene, until the virtual time is used up.
{
  tenths=0
  while [ "$tenths" -lt $((seconds * 10)) ]; do
    r=$((RANDOM % 100))
    if [ "$r" -lt 55 ]; then echo "press ${buttons[RANDOM % ${#buttons[@]}]}"
    elif [ "$r" -lt 70 ]; then echo "down ${thumbs[RANDOM % ${#thumbs[@]}]}"
    elif [ "$r" -lt 80 ]; then echo "up ${thumbs[RANDOM % ${#thumbs[@]}]}"
    elif [ "$r" -lt 84 ]; then echo "ads load ${kinds[RANDOM % ${#kinds[@]}]}"
    elif [ "$r" -lt 86 ]; then echo "ads fail ${kinds[RANDOM % ${#kinds[@]}]}"
    elif [ "$r" -lt 92 ]; then echo "ads close"
    elif [ "$r" -lt 94 ]; then echo "ads reward"
    elif [ "$r" -lt 95 ]; then echo "ads show-rewarded"
    elif [ "$r" -lt 96 ]; then printf 'background\nwait 1\nforeground\n'; tenths=$((tenths + 10))
    elif [ "$r" -lt 97 ]; then echo "clock add $(((RANDOM % 8) * 3600))"
    elif [ "$r" -lt 98 ]; then echo "review $([ $((RANDOM % 2)) -eq 0 ] && echo ok || echo fail)"
    else echo "press Ball"  # a press on something that is no button
    fi
    wait=$((1 + RANDOM % 20))  # 0.1 .. 2 s
    printf 'wait %d.%d\nscene\n' $((wait / 10)) $((wait % 10))
    tenths=$((tenths + wait))
  done
} >"$work/script.txt"

set +e
SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} \
  "$bin" "${FRONTEND:---headless}" --script "$work/script.txt" --seed "${2:-1}" >"$work/out" 2>"$work/err"
code=$?
set -e

python3 - "$work/out" "$code" "$work/err" <<'EOF'
import json, sys
out, code, err = sys.argv[1], int(sys.argv[2]), sys.argv[3]
bad_json = internal = 0
dead_end = None
scene, since, t = None, 0.0, 0.0
scenes = set()
with open(out, "rb") as f:
    for raw in f:
        try:
            j = json.loads(raw.decode("utf-8"))
        except Exception:
            bad_json += 1
            continue
        if "internal error" in str(j.get("error", "")):
            internal += 1
        if "scene" in j and "t" in j and len(j) == 2:
            t = j["t"]
            if j["scene"] != scene:
                scene, since = j["scene"], t
                scenes.add(scene)
            elif t - since > 600 and dead_end is None:
                dead_end = f"{scene} from t={since:.1f} s"
sanitizer = any(w in open(err, errors="replace").read() for w in ("ERROR: AddressSanitizer", "runtime error:", "LeakSanitizer"))
crashed = code not in (0, 1) or sanitizer
print(f"monkey: {t:.0f} virtual seconds, screens seen: {', '.join(sorted(scenes))}; "
      f"crash: {'yes (exit ' + str(code) + ')' if crashed else 'no'}; lines not JSON: {bad_json}; "
      f"internal errors: {internal}; dead end: {dead_end or 'none'}")
sys.exit(1 if crashed or bad_json or internal or dead_end else 0)
EOF
