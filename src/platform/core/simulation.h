#pragma once
// What the frame loop asks of the world simulation. The physics layer implements it and installs
// itself in the engine; an engine without one (a menu-only test) simulates nothing.
#include <vector>

#include "platform/core/object_id.h"
#include "platform/core/types.h"

namespace kick {

class GameObject;

class Simulation {
 public:
  virtual ~Simulation() = default;
  // Freshly built objects (or one that gained a body or collider) join the simulation.
  virtual void attachObjects(const std::vector<ObjectId>& built) = 0;
  // An object leaves the simulation (destroyed, or the engine shutting down).
  virtual void detachObject(GameObject& o) = 0;
  // One fixed step, then the contacts that began or ended reach the behaviours.
  virtual void step(float seconds) = 0;
  // Contacts are delivered (true) or dropped while a scene unloads (false).
  virtual void setDelivering(bool on) = 0;
  // Between scenes, with nothing left in it, the simulation starts afresh.
  virtual void renewIfEmpty() = 0;
  // An object with a body was moved or turned by hand: its body follows.
  virtual void objectMoved(GameObject& o, Vec2 position, float rotationDegrees) = 0;
};

// Simulates nothing: the engine's world until a physics world is installed.
class NoSimulation final : public Simulation {
 public:
  void attachObjects(const std::vector<ObjectId>&) override {}
  void detachObject(GameObject&) override {}
  void step(float) override {}
  void setDelivering(bool) override {}
  void renewIfEmpty() override {}
  void objectMoved(GameObject&, Vec2, float) override {}
};

}  // namespace kick
