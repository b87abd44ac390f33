#pragma once
// What both footballers are made of: the head that sends a ball striking it on toward the other
// goal, and the ground probe at the feet.
#include <cstdint>
#include <optional>

#include "platform/core/engine.h"

namespace kick {

class Animator;
class Collider2D;

// A footballer's head. A ball striking it, when the footballer may head it now, gets a one-step
// push on top of its own bounce; the footballer shows his jump and the kick sounds.
class NetHead : public Behaviour {
 public:
  GameObject* _ball = nullptr;

  void onStart() override;
  void onCollisionBegin(Collider2D& other) override;

 protected:
  struct Header {
    Animator* animator;  // shows the jump; may be null
    int hashJump;
    bool stopBall;  // the ball's own velocity is taken away first
    Vec2 push;      // a one-step force
  };
  // The header this footballer makes now, or nothing when he cannot head.
  virtual std::optional<Header> header() const = 0;
};

// The computer's head: always a push toward the human's goal.
class netHeadAI : public NetHead {
 public:
  GameObject* _AI = nullptr;

  void onStart() override;

 protected:
  std::optional<Header> header() const override;
};

// A person's head: in the air, the ball is stopped and sent up toward the other goal; on the
// ground the contact is left to the physics.
class netHeadPlayer : public NetHead {
 public:
  GameObject* _player = nullptr;

  void onStart() override;

 protected:
  std::optional<Header> header() const override;
};

// Whether the circle of the ground probe at `feet` (the footballer himself when null) touches
// the layers of `groundLayers`.
bool onGround(const Behaviour& footballer, const GameObject* feet, std::uint32_t groundLayers);

}  // namespace kick
