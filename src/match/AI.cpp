#include "match/AI.h"

#include <cmath>

#include "match/GameController.h"
#include "match/netHead.h"
#include "state/names.h"
#include "state/rules.h"

namespace kick {

namespace {
constexpr float kLowBall = -1.0f;  // below this height the ball is played on the ground
constexpr Vec2 kShot{9, 7};
constexpr float kHalfwayX = 0;  // its own half lies on the -x side
}  // namespace

void AI::onStart() {
  _ball = engine().findWithTag(tags::kBall);
  rb_AI = gameObject().body();
  hashJump = Animator::stringToHash("Jump");
  hashMove = Animator::stringToHash("Move");
}

void AI::onFrame() {
  const GameController* gc = GameController::instance.get();
  if (gc && (gc->isScore || gc->EndMatch)) return;  // drifts on with its last velocity
  Move();
  if (canShootAI) Shoot();
  if (CanHead && grounded) Jump();
  if (_aniAI) _aniAI->setBool(grounded ? hashJump : hashMove, false);
}

void AI::onPhysicsStep() { grounded = onGround(*this, checkGround, ground_layer); }

void AI::onDisable() {
  if (_aniAI) _aniAI->setBool(Animator::stringToHash("Jump"), false);
}

void AI::setRun(float vx) {
  if (rb_AI) rb_AI->setVelocity({vx, rb_AI->velocity().y});
}

void AI::Move() {
  if (!_ball) return;
  const Vec3 b = _ball->position();
  const float ax = gameObject().position().x;
  const float dx = Denfence ? Denfence->position().x : ax;
  const float v = runSpeed();
  // A ball in its own half is always its to play, however far it has strayed from it.
  const bool inRange = std::fabs(b.x - ax) < RangeDenfence || b.x <= kHalfwayX;
  if (!inRange) {
    setRun(ax > dx ? -v : 0);  // out of range: back to the defence point, then wait
  } else if (b.y < kLowBall) {
    setRun(b.x > ax ? v : -v);  // a low ball: at it when ahead, back past it otherwise
  } else {
    setRun(ax > dx ? -v : 0);  // a high ball: back to the defence point
  }
}

void AI::Shoot() {
  if (_aniAI) {
    _aniAI->setBool(hashMove, false);
    _aniAI->setTrigger("Shoot");
  }
  if (!_ball) return;
  if (Rigidbody2D* rb = _ball->body()) {
    rb->setVelocity({0, 0});
    rb->addForce(kShot, ForceMode::Impulse);
  }
}

void AI::Jump() {
  if (rb_AI) rb_AI->setVelocity({-runSpeed(), kJumpSpeed});  // always back toward its own goal
}

}  // namespace kick
