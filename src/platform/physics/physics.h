#pragma once
// 2D rigid bodies and colliders over Box2D. Contacts are collected during the step and delivered
// after it, in one place, never inside the solver's callbacks.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_id.h"
#include "platform/core/simulation.h"
#include "platform/core/types.h"

class b2World;
class b2Body;
class b2Fixture;

namespace kick {

enum class BodyType { Static, Kinematic, Dynamic };
enum class ForceMode { Force, Impulse };

class Collider2D;
class Engine;

class Rigidbody2D : public Component {
 public:
  BodyType type = BodyType::Dynamic;
  float mass = 1;  // kilograms, whatever the collider sizes
  float gravityScale = 1;
  float linearDamping = 0;
  bool fixedRotation = false;

  Vec2 velocity() const;
  void setVelocity(Vec2 v);
  // Force acts for one physics step (velocity change = force x step / mass); impulse acts at
  // once (velocity change = impulse / mass).
  void addForce(Vec2 f, ForceMode mode = ForceMode::Force);
  float angularVelocity() const;
  void setAngularVelocity(float degreesPerSecond);
  // The body's mass as the simulation holds it.
  float simulatedMass() const;

 protected:
  bool simulated() const override { return true; }
  void onAttached() override;

 private:
  friend class PhysicsWorld;
  friend class GameObject;
  b2Body* body_ = nullptr;
  Vec2 pendingVelocity_{};
};

class Collider2D : public Component {
 public:
  bool isTrigger = false;
  float friction = 0.4f;
  float bounciness = 0;  // restitution 0..1
  Vec2 offset{};
  // The body the collider is attached to (its own object's or the nearest above it).
  Rigidbody2D* attachedBody() const { return attached_; }

 protected:
  bool simulated() const override { return true; }
  friend class PhysicsWorld;
  b2Fixture* fixture_ = nullptr;
  Rigidbody2D* attached_ = nullptr;
  b2Body* ownStaticBody_ = nullptr;  // a collider without a body above it gets a static one
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1, 1};
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;
};

// An exact copy of a physics world's state between two steps: every body's motion and flags,
// every contact with its warm-starting impulses, in the order Box2D keeps them, and the broad
// phase's tree. Box2D has no snapshot of its own; see PhysicsWorld::save.
class PhysicsState {
 public:
  PhysicsState();
  ~PhysicsState();
  PhysicsState(const PhysicsState& other);
  PhysicsState& operator=(const PhysicsState& other);
  // The bytes it holds (the benchmark's figure).
  std::size_t bytes() const;

 private:
  friend class PhysicsWorld;
  struct Data;
  std::unique_ptr<Data> d_;
};

class PhysicsWorld final : public Simulation {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  // Puts a fresh physics world into the engine as its simulation; every engine that plays a
  // match needs one.
  static PhysicsWorld& install(Engine& engine);
  // The engine's physics world: the simulation it steps, which must be one (install).
  static PhysicsWorld& of(Engine& engine);
  // The same, or nullptr while the engine simulates nothing (a menu-only test).
  static PhysicsWorld* in(Engine& engine);

  void setGravity(Vec2 g);
  Vec2 gravity() const;
  // Whether objects on layers a and b collide (both ways). Layers are 0..15.
  void setLayerCollision(int a, int b, bool collide);
  bool layersCollide(int a, int b) const;
  // True when any solid collider on a layer in mask overlaps the circle. A collider's layer
  // counts as it stood when the collider joined the world, as it does for collisions.
  bool overlapCircle(Vec2 center, float radius, std::uint32_t layerMask) const;

  // Engine side: create the Box2D objects of freshly built objects; remove those of an object.
  void attachObjects(const std::vector<ObjectId>& built) override;
  void detachObject(GameObject& o) override;
  // One fixed step, then hand the contacts that began or ended to the behaviours.
  void step(float dt) override;
  // With no body left (between scenes), starts over with a fresh Box2D world of the same
  // gravity, so a scene plays out the same whatever ran in the world before it.
  void renewIfEmpty() override;
  // Copies body positions back to the transforms after a step.
  void syncTransforms();
  void moveBody(Rigidbody2D& rb, Vec2 position, float rotationDegrees);
  void objectMoved(GameObject& o, Vec2 position, float rotationDegrees) override;
  void setDelivering(bool on) override { delivering_ = on; }
  // Called right before each Box2D step (benchmarks record the world's inputs with it).
  std::function<void(b2World&)> beforeStep;
  b2World& world() { return *world_; }
  // Takes the world's whole state into `into` (its buffers are reused). Between steps only.
  void save(PhysicsState& into) const;
  // Puts the world back as `state` found it, in place: the same bodies and fixtures (a match
  // never adds or removes any), the contacts made again in their old order with their old
  // impulses, the tree as it was. Stepping on gives the same results, bit for bit, as stepping
  // on from the moment it was taken. False (and nothing changed) when the world's bodies or
  // fixtures are no longer those the state was taken of.
  bool restore(const PhysicsState& state);
  // The state as bytes another machine's world of the same scene reads (online play's repair
  // of a desync): every number by its bits, little-endian, every pointer as the number of its
  // body, fixture or proxy. readState fills `into` from them; false when they are not of a world
  // like this one (other bodies, fixtures or tree size).
  void writeState(const PhysicsState& state, std::vector<std::uint8_t>& out) const;
  bool readState(const std::uint8_t* data, std::size_t size, PhysicsState& into) const;
  // Folds every body's position, angle, velocity and spin, in the world's body order, into an
  // FNV-1a hash (the match digest).
  std::uint64_t digest(std::uint64_t hash) const;
  long long stepsTaken() const { return steps_; }

 private:
  struct ContactEvent {
    bool begin;
    bool trigger;
    ObjectId a, b;  // the colliders' objects
    Collider2D* ca;
    Collider2D* cb;
  };
  class Listener;
  void filterFor(Collider2D& c, std::uint16_t& category, std::uint16_t& mask) const;
  void deliver(const ContactEvent& e);
  void refilterAll();
  void setRecording(bool on);  // contact events are kept (true) or dropped (false)
  // The solid fixtures on the layers of a mask, gathered at the first probe of that mask since
  // the world's fixtures last changed (the ground probes ask twice a step).
  struct ProbeList {
    std::uint32_t mask;
    std::vector<b2Fixture*> fixtures;
    std::size_t lastHit = 0;  // asked first: a footballer stands on the same ground step after step
  };
  ProbeList& probeList(std::uint32_t mask) const {
    if (!probes_.empty() && probes_.front().mask == mask) return probes_.front();
    return gatherProbeList(mask);
  }
  ProbeList& gatherProbeList(std::uint32_t mask) const;
  // Bodies or fixtures came or went: the probe lists and the moving bodies are gathered again.
  void bodiesChanged();

  Engine& engine_;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<Listener> listener_;
  std::vector<ContactEvent> events_;
  std::vector<ContactEvent> deliveringEvents_;  // the step's events while they are delivered
  mutable std::vector<ProbeList> probes_;       // emptied whenever a fixture comes or goes
  std::vector<b2Body*> movers_;                 // the bodies that move, in the world's order
  bool moversStale_ = true;
  std::uint16_t masks_[16];
  std::vector<b2Body*> bodies_;
  bool delivering_ = true;
  long long steps_ = 0;
};

}  // namespace kick
