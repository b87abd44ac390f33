#include "match/Dribble.h"

#include <cmath>

#include "platform/physics/physics.h"
#include "state/names.h"

namespace kick {

void Dribble::onTriggerBegin(Collider2D& other) {
  if (other.gameObject().tag == tags::kBall) ball_ = &other.gameObject();
}

void Dribble::onTriggerEnd(Collider2D& other) {
  if (other.gameObject().tag == tags::kBall) ball_ = nullptr;
}

Dribble* Dribble::of(const GameObject* footballer) {
  if (!footballer) return nullptr;
  for (ObjectId id : footballer->children())
    if (GameObject* child = footballer->engine().get(id))
      if (auto* feet = child->get<Dribble>()) return feet;
  return nullptr;
}

bool Dribble::runsAt(const GameObject& ball) const {
  if (ball_.get() != &ball) return false;
  const Collider2D* zone = gameObject().get<Collider2D>();
  const Rigidbody2D* him = zone ? zone->attachedBody() : nullptr;
  if (!him) return false;
  return him->velocity().x * facing >= minRun && (ball.position().x - him->gameObject().position().x) * facing > 0;
}

void Dribble::onPhysicsStep() {
  GameObject* ball = ball_.get();
  if (!ball) return;
  if (rival && rival->runsAt(*ball) && runsAt(*ball)) return;  // contested: the ball is nobody's
  // The zone is a child of the footballer: his body is the nearest one above it.
  const Collider2D* zone = gameObject().get<Collider2D>();
  const Rigidbody2D* him = zone ? zone->attachedBody() : nullptr;
  Rigidbody2D* rb = ball->body();
  if (!him || !rb) return;
  const float forward = him->velocity().x * facing;  // his run speed the way he faces
  if (forward < minRun) return;
  const float ahead = (ball->position().x - him->gameObject().position().x) * facing;
  const Vec2 v = rb->velocity();
  if (ahead <= 0 || std::fabs(v.y) > maxRiseFall) return;
  // Already rolling away from him faster than he runs: no touch needed.
  if (v.x * facing >= forward) return;
  rb->setVelocity({(forward + touch) * facing, v.y});
}

}  // namespace kick
