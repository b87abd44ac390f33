/*
 * Pushes a ball that strikes the computer's head toward +x and plays the kick, using the objects
 * onStart finds by tag.
 */
#include "match/netHeadAI.h"

#include "match/AI.h"
#include "platform/physics/physics.h"
#include "platform/services/services.h"
#include "state/names.h"

namespace kick {

namespace {
constexpr Vec2 kHeaderPush{100, 1};  // a one-step force
}  // namespace

void netHeadAI::onStart() {
  _ball = engine().findWithTag(tags::kBall);
  _AI = engine().findWithTag(tags::kAI);
}

void netHeadAI::onCollisionBegin(Collider2D& other) {
  if (other.gameObject().tag != tags::kBall) return;
  if (AI* ai = _AI ? _AI->get<AI>() : nullptr)
    if (ai->_aniAI) ai->_aniAI->setBool(ai->hashJump, true);
  // Adds to the velocity the ball already has, which is not cleared first.
  if (Rigidbody2D* rb = _ball ? _ball->body() : nullptr) rb->addForce(kHeaderPush, ForceMode::Force);
  engine().services().sound->play("kick");
}

}  // namespace kick
