#include "match/GameController.h"

#include <charconv>

#include "match/Ball.h"
#include "match/MatchEffects.h"
#include "match/OnlineMatch.h"
#include "menus/Menu.h"
#include "platform/physics/physics.h"
#include "platform/store/save_store.h"
#include "season/SetupScoreWC.h"
#include "season/fixture_table.h"
#include "season/league_table.h"
#include "state/UITeam.h"
#include "state/keys.h"
#include "state/names.h"
#include "state/rules.h"
#include "state/stored.h"
#include "state/team_data.h"

namespace kick {

namespace {
constexpr Vec3 kAIRestart{-5, 0, 0};
constexpr Vec3 kPlayerRestart{5, 0, 0};
constexpr Vec2 kRestartPush{100, 200};

// Sets the label to the number when it differs from the one shown (the labels are refreshed
// every frame, their values change a few times a minute). The clock only ever holds whole
// numbers, shown without a decimal point.
template <class Number>
void showNumber(Text* label, Number value, Number& shown) {
  if (!label || value == shown) return;
  shown = value;
  char buf[32];
  // As a whole number: some standard libraries (the browser build's) have no to_chars for floats.
  const auto whole = static_cast<long long>(value);
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, whole);
  label->text.assign(buf, ec == std::errc() ? end : buf);
}

// The front end draws his legs in the kit of the team whose shirt he wears.
void dress(GameObject* footballer, int team, int boots) {
  FootballerLook* look = footballer ? footballer->get<FootballerLook>() : nullptr;
  if (!look) return;
  look->kit = team >= 1 && team <= kTeamCount ? team - 1 : 0;  // the catalogue shows team 1 for a bad number
  look->bootStyle = boots;
}
}  // namespace

void GameController::onCreate() {
  if (!instance) instance = this;
}

void GameController::onStart() {
  if (time().timeScale() == 0) time().setTimeScale(1);  // a match left while paused
  number_GoalsLeft = 0;
  number_GoalsRight = 0;
  timeMatch = matchSeconds;
  _ball = engine().findWithTag(tags::kBall);
  _player = engine().findWithTag(tags::kPlayer);
  _AI = engine().findWithTag(tags::kAI);
  if (!_AI) _AI = engine().findWithTag(tags::kPlayer2);  // two players: the second person on the left

  if (UITeam* teams = UITeam::instance.get()) {
    const int player = stored::team(store(), keys::valuePlayer, log());
    const int ai = stored::team(store(), keys::valueAI, log());
    if (flagLeft) flagLeft->sprite = teams->flagOf(ai);
    if (flagRight) flagRight->sprite = teams->flagOf(player);
    if (nameLeft) nameLeft->text = teams->nameOf(ai);
    if (nameRight) nameRight->text = teams->nameOf(player);
    if (bodyPlayer) bodyPlayer->sprite = teams->bodyOf(player);
    const int shoePlayerPick = random().range(0, 3);
    if (shoePlayer) shoePlayer->sprite = teams->shoeOf(shoePlayerPick);
    if (headAI) headAI->sprite = teams->headOf(ai);
    if (bodyAI) bodyAI->sprite = teams->bodyOf(ai);
    const int shoeAIPick = random().range(0, 3);
    if (shoeAI) shoeAI->sprite = teams->shoeOf(shoeAIPick);
    dress(_player, player, shoePlayerPick);
    dress(_AI, ai, shoeAIPick);
  } else {
    log().line("match: the team catalogue is missing; sides are not dressed");
  }

  clock_ = startSequence(BegintMatch());

  if (Menu::mode == Menu::WORLDCUP) {
    // The matchday counts as begun together with the other pairings' results, never without them.
    SaveStore::Batch matchday(store());
    const int stage = matchesBegunOf(store().getInt(keys::matchStageWC, 0)) + 1;
    store().setInt(keys::matchStageWC, stage);
    if (stage <= kSeasonMatchdays) {
      if (SetupScoreWC* sim = SetupScoreWC::instance.get())
        sim->SetupScoreGroupStage();
      else
        log().line("match: no season simulator in this scene; the other results of the matchday stay open");
      // Until its result screen enters the real score, the match counts as given up.
      enterGivenUpAtKickOff(store(), stage, log());
    }
  }
}

void GameController::onFrame() { showLabels(); }

void GameController::showLabels() {
  const int left = MatchEffects::labelLeft >= 0 ? MatchEffects::labelLeft : number_GoalsLeft;
  const int right = MatchEffects::labelRight >= 0 ? MatchEffects::labelRight : number_GoalsRight;
  showNumber(txt_GoalsLeft, left, shownGoalsLeft_);
  showNumber(txt_GoalsRight, right, shownGoalsRight_);
  showNumber(txt_MatchTime, timeMatch, shownTime_);
}

void GameController::createWhistle() {
  if (!_ball) return;
  if (Ball* ball = _ball->get<Ball>()) engine().instantiate(ball->dudukSesi, {0, 0, 0});
}

Sequence GameController::BegintMatch() { return clock(-1); }

// The clock from its next tick at `firstTickAt`, or (negative) from the kickoff whistle.
Sequence GameController::clock(double firstTickAt) {
  double at = firstTickAt;
  if (at < 0) {
    createWhistle();  // kickoff
    at = time().gameTime() + 1;
  }
  for (;;) {
    timers_.clockAt = at;
    co_await waitUntilGameTime(at);
    if (timeMatch > 0) {
      timeMatch -= 1;
      at = time().gameTime() + 1;
      continue;
    }
    timers_.clockAt = -1;
    EndMatch = true;
    ends_.push_back(startSequence(WaitEndGame()));
    createWhistle();  // final whistle
    co_return;
  }
}

void GameController::ContinueMatch(bool winPlayer) { restart_ = startSequence(WaitContinueMatch(winPlayer)); }

Sequence GameController::WaitContinueMatch(bool winPlayer) { return restart(winPlayer, time().gameTime() + 2); }

Sequence GameController::restart(bool winPlayer, double at) {
  timers_.restartAt = at;
  timers_.restartWinPlayer = winPlayer;
  co_await waitUntilGameTime(at);
  timers_.restartAt = -1;
  isScore = false;
  // The clock's last tick in this same frame ends the match whichever of the two runs first.
  const bool clockEndsNow = timeMatch <= 0 && timers_.clockAt >= 0 && gameTimeReached(timers_.clockAt);
  if (EndMatch || clockEndsNow) co_return;
  if (_ball) {
    _ball->setPosition({0, 0, 0});
    if (auto* rb = _ball->body()) rb->setVelocity({0, 0});
  }
  if (_AI) _AI->setPosition(kAIRestart);
  if (_player) _player->setPosition(kPlayerRestart);
  if (_ball)
    if (auto* rb = _ball->body())
      rb->addForce(winPlayer ? kRestartPush : Vec2{-kRestartPush.x, kRestartPush.y}, ForceMode::Force);
  // A run key held through the goal runs again now, as a held key repeats (a finger does not).
  engine().pressHeldKeysAgain();
}

Sequence GameController::WaitEndGame() { return endGame(time().gameTime() + 1); }

Sequence GameController::endGame(double at) {
  timers_.endAt.push_back(at);
  co_await waitUntilGameTime(at);
  engine().loadScene(scene::kResult);
}

void GameController::resumeTimers(const Timers& t) {
  stopSequence(clock_);
  stopSequence(restart_);
  for (SequenceHandle& h : ends_) stopSequence(h);
  ends_.clear();
  timers_ = {};
  if (t.clockAt >= 0) clock_ = startSequence(clock(t.clockAt));
  if (t.restartAt >= 0) restart_ = startSequence(restart(t.restartWinPlayer, t.restartAt));
  for (double at : t.endAt) ends_.push_back(startSequence(endGame(at)));
}

void GameController::onAppPause(bool paused) {
  if (paused) pauseWhileAway();
}

void GameController::onAppFocus(bool focused) {
  if (!focused) pauseWhileAway();
}

void GameController::pauseWhileAway() {
  // Once the final whistle has blown the result screen is a second away: nothing to hold. An
  // online match cannot stop on one device alone (the peer plays on; a silent one is waited for).
  if (EndMatch || OnlineMatch::on || (panelPause && panelPause->activeInHierarchy())) return;
  ButtonPause();
}

void GameController::ButtonPause() {
  if (panelPause) panelPause->setActive(true);
  time().setTimeScale(0);
}

void GameController::ButtonResume() {
  if (panelPause) panelPause->setActive(false);
  time().setTimeScale(1);
}

void GameController::ButtonLoseLeft() {
  ButtonLose();
  number_GoalsLeft = 0;
  number_GoalsRight = 3;
}

void GameController::ButtonLose() {
  number_GoalsLeft = 3;
  number_GoalsRight = 0;
  timeMatch = 0;
  // A given-up match is over at once: without this the ball stays live until the clock's next
  // tick and a late goal would turn the 3 - 0 into 4 - 0.
  EndMatch = true;
  if (panelPause) panelPause->setActive(false);
  time().setTimeScale(1);
  ends_.push_back(startSequence(WaitEndGame()));
  createWhistle();
}

}  // namespace kick
