#pragma once
// The human's feet: running forward into a ball on the ground pushes it on ahead of him, a touch
// at a time, so he can dribble it. Only a ball rolling or bouncing low is pushed (never one in
// flight: a kick or a shot keeps its way), only one in front of him while he runs the way he
// faces; backing off, he steps over it as before, so he can always get behind the ball again.
// Nothing is solid: the ball can never be pinned between his feet and anything else.
#include "platform/core/engine.h"

namespace kick {

class Collider2D;
class Rigidbody2D;

class Dribble : public Behaviour {
 public:
  float facing = -1;         // the way he faces: -x, toward the computer's goal
  float touch = 1.5f;        // m/s a pushed ball goes faster than he runs
  float minRun = 0.5f;       // m/s: slower than this he is standing, and pushes nothing
  float maxRiseFall = 2.5f;  // m/s up or down: a ball faster than this is in flight
  // The other person's feet (two players on one device): a ball both run at from either side
  // is pushed by neither, so whose feet step first never decides who has it.
  Dribble* rival = nullptr;

  void onTriggerBegin(Collider2D& other) override;
  void onTriggerEnd(Collider2D& other) override;
  void onPhysicsStep() override;

  // Whether the ball lies at his feet (kept by the contacts; a restored match sets it back).
  bool ballAtFeet() const { return ball_.get() != nullptr; }
  void setBallAtFeet(GameObject* ball) { ball_ = ball; }
  // The feet of the footballer on `footballer`, if he has any.
  static Dribble* of(const GameObject* footballer);
  // He runs the way he faces at the ball at his feet, in front of him.
  bool runsAt(const GameObject& ball) const;

 private:
  ObjectRef ball_;  // the ball while it is at his feet
};

}  // namespace kick
