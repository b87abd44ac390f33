#pragma once
// The computer footballer (left side): every frame it runs at a low ball within its range or
// falls back to its defence point; it shoots from its shooting zone and jumps for a ball in
// its heading zone.
#include <cstdint>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/ui/widgets.h"

namespace kick {

class AI : public Behaviour {
 public:
  float RangeDenfence = 10;           // plays the ball only while it is nearer than this, horizontally
  float speed = 360;                  // run speed is speed x frame time
  GameObject* Denfence = nullptr;     // the defence point; only its x counts
  GameObject* checkGround = nullptr;  // a point at the feet
  GameObject* _ball = nullptr;
  Rigidbody2D* rb_AI = nullptr;
  bool canShootAI = false;  // kept by the ball
  bool CanHead = false;     // kept by the ball
  bool grounded = false;
  std::uint32_t ground_layer = 0;
  int hashJump = 0;
  int hashMove = 0;
  Animator* _aniAI = nullptr;

  void onStart() override;
  void onFrame() override;
  void onPhysicsStep() override;
  void onDisable() override;

  void Move();
  void Shoot();
  void Jump();

 private:
  float runSpeed() const { return time().deltaTime() * speed; }
  void setRun(float vx);
};

}  // namespace kick
