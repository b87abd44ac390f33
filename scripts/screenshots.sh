#!/usr/bin/env bash
# Takes the screenshots in docs/screenshots/ by running the game offscreen on a script.
# Usage: scripts/screenshots.sh [build-dir] [out-dir]   (after ./play.sh or ./test.sh has built it)
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${1:-build}/kickabout"
out="${2:-docs/screenshots}"
mkdir -p "$out"
scripts=$(mktemp -d)
trap 'rm -rf "$scripts"' EXIT
for size in 1280x720 2400x1080; do
  w=${size%x*}; h=${size#*x}
  sed "s/@SIZE@/$size/g; s|@OUT@|$out|g" <<'SCRIPT' > "$scripts/shots.txt"
frames 55
shot @OUT@/menu-opening-@SIZE@.png
wait 7
setint money 2450
wait 2
shot @OUT@/menu-@SIZE@.png
key down Tab
key up Tab
key down Right
key up Right
frames 1
shot @OUT@/menu-focus-@SIZE@.png
press ButtonReset
frames 1
shot @OUT@/menu-reset-question-@SIZE@.png
press ButtonResetCancel
press OpenVideoPanel
frames 1
shot @OUT@/menu-video-offer-@SIZE@.png
press CloseVideoPanel
clock set 2026-03-01 10:00:00
press dailyGift
shot @OUT@/gift-panel-@SIZE@.png
press GetReward
frames 12
shot @OUT@/menu-coins-counting-@SIZE@.png
clock add 8040
wait 2
shot @OUT@/gift-countdown-@SIZE@.png
press MarketeGit
until Shop 5
setint player3 1
press PrevPlayer
frames 1
shot @OUT@/shop-not-owned-@SIZE@.png
press PrevPlayer
frames 1
shot @OUT@/shop-owned-@SIZE@.png
press PrevPlayer
setint money 400
wait 2
shot @OUT@/shop-too-few-coins-@SIZE@.png
press buyButton
frames 1
shot @OUT@/shop-video-offer-@SIZE@.png
press CloseVideoPanel
press MenuyeGit
until Menu 5
press ButtonExhibition
until Exhibition 5
press ButtonRightPlayer
press ButtonRightPlayer
press ButtonLeftAI
frames 2
shot @OUT@/exhibition-@SIZE@.png
setint valueAI 10
setint valuePlayer 1
load EndGame
score 1 3
load EndGame
shot @OUT@/result-win-@SIZE@.png
score 2 2
load EndGame
shot @OUT@/result-draw-@SIZE@.png
score 4 1
load EndGame
shot @OUT@/result-loss-@SIZE@.png
load Menu
press ButtonWC
until WC 5
press ButtonRightSelectTeamWC
frames 2
shot @OUT@/season-chooser-@SIZE@.png
press ButtonNextPanelSelectTeam
until WC 5
frames 2
press ButtonNextGroupStage
until Game 5
frames 100
shot @OUT@/match-hint-@SIZE@.png
press ButtonPause
press ButtonLose
frames 1
shot @OUT@/match-give-up-@SIZE@.png
press ButtonLoseConfirm
score 0 2
until EndGame 3
press ButtonContinue
until WC 5
press ButtonNextGroupStage
until Game 5
press ButtonPause
press ButtonLose
press ButtonLoseConfirm
score 1 1
until EndGame 3
press ButtonContinue
until WC 5
frames 2
shot @OUT@/season-table-@SIZE@.png
press DoubleCoinPanelOpen
frames 1
shot @OUT@/season-double-offer-@SIZE@.png
SCRIPT
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$bin" --offscreen --memory --seed 5 --width "$w" --height "$h" \
    --script "$scripts/shots.txt" >/dev/null
done
# The match (the first kick-off's hint already seen), and the menu on a square window.
for size in 1280x720 2400x1080 800x480; do
  w=${size%x*}; h=${size#*x}
  cat > "$scripts/match-shots.txt" <<SCRIPT
setint ipucuSut 1
load Game
frames 100
down btnMoveLeft
frames 40
shot $out/match-$size.png
SCRIPT
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$bin" --offscreen --memory --seed 3 --width "$w" --height "$h" \
    --script "$scripts/match-shots.txt" >/dev/null
done
printf 'frames 2\npress ButtonSkipOpening\nframes 2\nshot %s/menu-1080x1080.png\n' "$out" > "$scripts/square.txt"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$bin" --offscreen --memory --seed 5 --width 1080 --height 1080 \
  --script "$scripts/square.txt" >/dev/null
# Our house advert cards and the rating dialog, over the screens that call them up.
cat > "$scripts/ad-shots.txt" <<SCRIPT
wait 200
setint valueAI 10
setint valuePlayer 1
score 1 3
load EndGame
wait 2.5
shot $out/ad-fullscreen-1280x720.png
wait 1.5
ads close
wait 1
ads show-rewarded
wait 2.2
shot $out/ad-rewarded-1280x720.png
wait 3
load Menu
frames 2
background
foreground
frames 2
shot $out/ad-welcome-1280x720.png
ads close
frames 2
press RateGame
frames 3
key down 4
key up 4
frames 2
shot $out/rating-dialog-1280x720.png
SCRIPT
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$bin" --offscreen --memory --seed 5 --width 1280 --height 720 \
  --ads house --review dialog --script "$scripts/ad-shots.txt" >/dev/null
# Two players on one device: the set-up with "2. Oyuncu" chosen, a match with both tags up and
# both running, the result.
for size in 1280x720 2400x1080; do
  w=${size%x*}; h=${size#*x}
  cat > "$scripts/two-shots.txt" <<SCRIPT
setint ipucuSut 1
load Exhibition
frames 2
opponent player
press ButtonRightPlayer
press ButtonLeftAI
frames 2
shot $out/two-players-setup-$size.png
load Game
frames 40
side left down right
side right down left
frames 20
side left up right
side right up left
frames 2
shot $out/two-players-match-$size.png
score 1 2
load EndGame
frames 30
shot $out/two-players-result-$size.png
SCRIPT
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$bin" --offscreen --memory --seed 3 --width "$w" --height "$h" \
    --script "$scripts/two-shots.txt" >/dev/null
done
echo "screenshots written to $out" >&2
