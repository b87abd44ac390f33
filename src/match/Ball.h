#pragma once
// The ball: counts goals, opens the human's chance to shoot with the aim indicator, tells the
// computer when the ball is in its zones, and stops dead in the zones behind the goal line.
#include "platform/core/engine.h"

namespace kick {

class Ball : public Behaviour {
 public:
  GameObject* _player = nullptr;
  GameObject* _AI = nullptr;
  Prefab goals;       // the goal banner, copied when a goal counts
  Prefab orientBall;  // the aim indicator, tagged "OrientBall"
  float angleOrientBall = 0;
  Prefab dudukSesi;   // the whistle, copied at each whistle

  void onStart() override;
};

}  // namespace kick
