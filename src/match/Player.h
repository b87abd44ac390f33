#pragma once
// The human footballer (right side): four on-screen buttons become runs, jumps and shots; a
// ground test every physics step decides whether a header is allowed.
#include <cstdint>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/ui/widgets.h"

namespace kick {

class Player : public Behaviour {
 public:
  float HAxis = 0;    // run direction: -1 left, 0 still, 1 right
  float speed = 300;  // run speed is speed x physics step length
  Rigidbody2D* rb_player = nullptr;
  bool canShoot = false;  // the ball touches the kick zone; kept by the ball
  bool grounded = false;
  bool canHead = false;  // in the air, or has just jumped
  GameObject* _ball = nullptr;
  GameObject* checkGround = nullptr;  // a point at the feet
  std::uint32_t ground_layer = 0;
  GameObject* btnShoot = nullptr;
  GameObject* btnMoveLeft = nullptr;
  GameObject* btnMoveRight = nullptr;
  GameObject* btnJump = nullptr;
  int hashJump = 0;
  int hashMove = 0;
  Animator* _aniPlayer = nullptr;
  // Which way his shots and headers go: -1 toward -x (the right side), 1 toward +x (the second
  // person, on the left).
  float facing = -1;

  void onStart() override;
  void onPhysicsStep() override;
  void onFrame() override;
  void onDisable() override;

  // Button handlers.
  void Move(int value);
  void ReleaseMove(int value);  // the release of either run button
  void Shoot();
  void StopShoot();
  void Jump();
  void StopJump();

 private:
  bool playStopped() const;
  static void fade(GameObject* button, float alpha);
};

}  // namespace kick
