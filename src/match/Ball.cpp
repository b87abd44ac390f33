/*
 * Turns the ball's trigger contacts into match events. Entering a zone raises a shooting or
 * heading flag on a footballer, counts a goal or stops the ball, and leaving it lowers the flag
 * again. While a footballer's flag is up, each frame turns the aim indicator and takes a new angle
 * from his distance to the ball. A goal goes through GameController, whose isScore flag blocks
 * further goals until its restart clears it. The arrow and banner copies made along the way
 * animate themselves.
 */
#include "match/Ball.h"

#include <cmath>

#include "match/AI.h"
#include "match/GameController.h"
#include "match/MatchEffects.h"
#include "match/Player.h"
#include "platform/physics/physics.h"
#include "platform/services/services.h"
#include "state/names.h"

namespace kick {

namespace {
constexpr Vec3 kGoalCopyAt{0, -2, 0};
// The aim rises 3 units over the 1.5 units that the footballer's reach allows.
constexpr float kAimRise = 3.0f;
constexpr float kAimRun = 1.5f;
}  // namespace

void Ball::onStart() {
  _player = engine().findWithTag(tags::kPlayer);
  _AI = engine().findWithTag(tags::kAI);
  humanRef_ = _player ? _player->get<Player>() : nullptr;
  _player2 = engine().findWithTag(tags::kPlayer2);
  secondRef_ = _player2 ? _player2->get<Player>() : nullptr;
  cpuRef_ = _AI ? _AI->get<AI>() : nullptr;
}

void Ball::onTriggerBegin(Collider2D& other) {
  const std::string& tag = other.gameObject().tag;
  if (tag == tags::kPlayer) {
    if (Player* p = human()) p->canShoot = true;
    // In a replay an indicator that is already there is kept; otherwise each contact makes its own
    // copy.
    if (!MatchEffects::replaying || !engine().findWithTag(tags::kOrientBall))
      engine().instantiate(orientBall, gameObject().position());
  } else if (tag == tags::kPlayer2) {
    if (Player* p = second()) p->canShoot = true;
    if (!MatchEffects::replaying || !engine().findWithTag(tags::kOrientBall))
      engine().instantiate(orientBall, gameObject().position());
  } else if (tag == tags::kCanShootAI) {
    if (AI* ai = cpu()) ai->canShootAI = true;
    engine().services().sound->play("kick");  // the computer kicks in this very frame
  } else if (tag == tags::kCanHeadAI) {
    if (AI* ai = cpu()) ai->CanHead = true;
  } else if (tag == tags::kGoalsRight) {
    // The zone names the net, not the scorer: a ball in the right net is the left side's goal.
    scoreFor(true);
  } else if (tag == tags::kGoalsLeft) {
    scoreFor(false);
  } else if (tag == tags::kBehindCol) {
    if (auto* rb = gameObject().body()) {
      rb->setVelocity({0, 0});
      rb->setAngularVelocity(0);  // a spinning ball would roll on once it drops
    }
  }
}

void Ball::scoreFor(bool leftScores) {
  GameController* gc = GameController::instance.get();
  if (!gc || gc->isScore || gc->EndMatch) return;  // inside the net again, or after the whistle
  if (MatchEffects::goalCopiesAtOnce) showGoalCopies(leftScores);
  if (leftScores)
    GameController::number_GoalsLeft += 1;
  else
    GameController::number_GoalsRight += 1;
  gc->isScore = true;
  // True pushes the restarted ball toward +x, so after a left goal it rolls to the right side.
  gc->ContinueMatch(leftScores);  // the side that conceded gets the ball
}

void Ball::showGoalCopies(bool leftScores) {
  if (leftScores) {
    engine().instantiate(goals, kGoalCopyAt);
    engine().instantiate(dudukSesi, kGoalCopyAt);
  } else {
    engine().instantiate(dudukSesi, kGoalCopyAt);
    engine().instantiate(goals, kGoalCopyAt);
  }
}

void Ball::onTriggerEnd(Collider2D& other) {
  const std::string& tag = other.gameObject().tag;
  if (tag == tags::kPlayer || tag == tags::kPlayer2) {
    if (Player* p = tag == tags::kPlayer ? human() : second()) p->canShoot = false;
    for (GameObject* o : engine().findAllWithTag(tags::kOrientBall)) engine().destroy(*o);
  } else if (tag == tags::kCanShootAI) {
    if (AI* ai = cpu()) ai->canShootAI = false;
  } else if (tag == tags::kCanHeadAI) {
    if (AI* ai = cpu()) ai->CanHead = false;
  }
}

void Ball::onFrame() {
  aim(human(), _player, angleOrientBall);
  aim(second(), _player2, angleOrientBallLeft);
}

void Ball::aim(const Player* p, const GameObject* footballer, float& angle) {
  // Out of reach, the angle keeps its last value.
  if (!p || !p->canShoot) return;
  // The indicator shows last frame's aim; the new aim is taken after it.
  if (GameObject* arrow = shownArrow()) {
    arrow->setPosition(gameObject().position());
    // Rotation 0 points straight up and positive turns lean toward -x: an aim of 60 gives 30 when
    // facing -x and -30 when facing +x.
    arrow->setRotation(p->facing < 0 ? 90 - angle : angle - 90);
  }
  const float d = std::fabs(footballer->position().x - gameObject().position().x);
  // The closer he stands, the steeper the shot: d = 0 gives about 63 degrees, d = 1.5 gives 45, d
  // = 3 gives 0.
  angle = std::atan2(kAimRise - d, kAimRun) * kRadToDeg;
}

GameObject* Ball::shownArrow() {
  GameObject* a = engine().get(arrow_);
  if (a && a->activeInHierarchy() && a->tag == tags::kOrientBall) return a;
  a = engine().findWithTag(tags::kOrientBall);
  // Kept as an id, not a pointer, because indicators are destroyed whenever a footballer leaves
  // the ball.
  arrow_ = a ? a->id() : ObjectId{};
  return a;
}

void AimArrow::onFrame() {
  if (!arrow) return;
  const float turn = gameObject().rotation() / kRadToDeg;
  arrow->localPosition = {-std::sin(turn) * fromCentre, std::cos(turn) * fromCentre, 0};
}

void GoalBanner::onStart() {
  engine().services().sound->play("goal");
  if (picture) baseY_ = picture->gameObject().localPosition.y;
}

void GoalBanner::onFrame() {
  age_ += time().deltaTime();
  if (age_ >= lifeSeconds) {
    engine().destroy(gameObject());
    return;
  }
  if (!picture) return;
  // Stays below 1, as the check above has returned by then. Halfway, 1 - 0.5 * 0.5 puts the banner
  // at 0.75 of its rise.
  const float k = age_ / lifeSeconds;
  // Eases up fast at first, then drifts.
  picture->gameObject().localPosition.y = baseY_ + riseMetres * (1 - (1 - k) * (1 - k));
  const float fadeFrom = lifeSeconds - fadeSeconds;
  // With a life of 2 and a fade of 0.6, alpha is 1 until 1.4 s and 0.5 at 1.7 s. A fade of zero
  // never reaches the division.
  picture->color.a = age_ <= fadeFrom ? 1.0f : 1.0f - (age_ - fadeFrom) / fadeSeconds;
}

}  // namespace kick
