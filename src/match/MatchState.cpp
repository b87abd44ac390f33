#include "match/MatchState.h"

#include <cstdio>

#include "match/AI.h"
#include "match/Ball.h"
#include "match/Dribble.h"
#include "match/GameController.h"
#include "match/Player.h"
#include "platform/physics/physics.h"

namespace kick {

std::uint64_t matchDigest(Engine& engine) {
  std::uint64_t h = kFnvOffset;
  if (engine.hasPhysics()) h = engine.physics().digest(h);
  const GameController* gc = GameController::instance.get();
  h = fnv1a(h, gc ? gc->timeMatch : 0.0f);
  h = fnv1a(h, static_cast<std::uint64_t>(static_cast<std::uint32_t>(GameController::number_GoalsLeft)), 4);
  h = fnv1a(h, static_cast<std::uint64_t>(static_cast<std::uint32_t>(GameController::number_GoalsRight)), 4);
  return h;
}

namespace {
MatchSnapshot::Person personOf(const Player* p) {
  if (!p) return {};
  const Dribble* feet = Dribble::of(&p->gameObject());
  return {p->HAxis, p->canShoot, p->grounded, p->canHead, feet && feet->ballAtFeet()};
}
void restorePerson(Player* p, const MatchSnapshot::Person& s, GameObject* ball) {
  if (!p) return;
  p->HAxis = s.hAxis;
  p->canShoot = s.canShoot;
  p->grounded = s.grounded;
  p->canHead = s.canHead;
  if (Dribble* feet = Dribble::of(&p->gameObject())) feet->setBallAtFeet(s.ballAtFeet ? ball : nullptr);
}
AI* computerOf(const GameController& gc) { return gc._AI ? gc._AI->get<AI>() : nullptr; }
Ball* ballOf(const GameController& gc) { return gc._ball ? gc._ball->get<Ball>() : nullptr; }
}  // namespace

bool saveMatch(Engine& engine, MatchSnapshot& s) {
  GameController* gc = GameController::instance.get();
  MatchInputs* inputs = MatchInputs::instance.get();
  if (!gc || !inputs || !engine.hasPhysics()) return false;
  engine.physics().save(s.physics);
  s.clock = engine.clockState();
  s.timers = gc->timers();
  s.isScore = gc->isScore;
  s.endMatch = gc->EndMatch;
  s.paused = gc->panelPause && gc->panelPause->activeSelf();
  s.timeMatch = gc->timeMatch;
  s.goalsLeft = GameController::number_GoalsLeft;
  s.goalsRight = GameController::number_GoalsRight;
  const Ball* ball = ballOf(*gc);
  s.angleOrientBall = ball ? ball->angleOrientBall : 0;
  s.angleOrientBallLeft = ball ? ball->angleOrientBallLeft : 0;
  s.left = personOf(inputs->left);
  s.right = personOf(inputs->right);
  if (const AI* ai = computerOf(*gc)) s.computer = {ai->canShootAI, ai->CanHead, ai->grounded};
  s.inputs = inputs->state();
  s.finalDigest = MatchInputs::finalDigest;
  s.finalFrame = MatchInputs::finalFrame;
  s.taken = true;
  return true;
}

bool restoreMatch(Engine& engine, const MatchSnapshot& s) {
  GameController* gc = GameController::instance.get();
  MatchInputs* inputs = MatchInputs::instance.get();
  if (!s.taken || !gc || !inputs || !engine.hasPhysics()) return false;
  if (!engine.physics().restore(s.physics)) return false;
  engine.setClockState(s.clock);
  gc->isScore = s.isScore;
  gc->EndMatch = s.endMatch;
  if (gc->panelPause) gc->panelPause->setActive(s.paused);
  gc->timeMatch = s.timeMatch;
  GameController::number_GoalsLeft = s.goalsLeft;
  GameController::number_GoalsRight = s.goalsRight;
  // After the clock: the timers wait for game times of the restored clock.
  gc->resumeTimers(s.timers);
  if (Ball* ball = ballOf(*gc)) {
    ball->angleOrientBall = s.angleOrientBall;
    ball->angleOrientBallLeft = s.angleOrientBallLeft;
  }
  restorePerson(inputs->left, s.left, gc->_ball);
  restorePerson(inputs->right, s.right, gc->_ball);
  if (AI* ai = computerOf(*gc)) {
    ai->canShootAI = s.computer.canShootAI;
    ai->CanHead = s.computer.canHead;
    ai->grounded = s.computer.grounded;
  }
  inputs->setState(s.inputs);
  MatchInputs::finalDigest = s.finalDigest;
  MatchInputs::finalFrame = s.finalFrame;
  return true;
}

std::string digestHex(std::uint64_t digest) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(digest));
  return buf;
}

}  // namespace kick
