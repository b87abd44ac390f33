#pragma once
// The computer's head: a ball striking it gets a push toward the human's goal on top of its
// own bounce.
#include "platform/core/engine.h"

namespace kick {

class Collider2D;

class netHeadAI : public Behaviour {
 public:
  GameObject* _ball = nullptr;
  GameObject* _AI = nullptr;

  void onStart() override;
  void onCollisionBegin(Collider2D& other) override;
};

}  // namespace kick
