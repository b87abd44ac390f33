#pragma once
// The human's head: in the air, a ball striking it is stopped and sent up toward the
// computer's goal; on the ground the contact is left to the physics.
#include "platform/core/engine.h"

namespace kick {

class Collider2D;

class netHeadPlayer : public Behaviour {
 public:
  GameObject* _ball = nullptr;
  GameObject* _player = nullptr;

  void onStart() override;
  void onCollisionBegin(Collider2D& other) override;
};

}  // namespace kick
