#pragma once
// Components live on game objects. Behaviours are components with hooks the engine calls:
//   onCreate (right after the object is built), onEnable, onStart (once, before the first frame),
//   onFrame, onPhysicsStep, onTriggerBegin/End, onCollisionBegin, onDisable, onAppPause,
//   onAppFocus.
// docs/architecture.md gives the order; tests/engine_test.cpp pins it down.
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/core/sequence.h"

namespace kick {

class Engine;
class GameObject;
class Collider2D;
class Time;
class Random;
class Log;
class SaveStore;

class Component {
 public:
  virtual ~Component() = default;
  // The object this component lives on; valid for the component's whole life.
  GameObject& gameObject() const { return *owner_; }
  Engine& engine() const;

 protected:
  // Bodies and colliders take part in the world simulation.
  virtual bool simulated() const { return false; }
  // Runs once, when the component is put on its object (a body registers itself there).
  virtual void onAttached() {}

 private:
  friend class GameObject;
  GameObject* owner_ = nullptr;
};

// A component that takes the pointer (a button): the engine hands it the queued events in the
// frame's input phase.
class PointerTarget : public Component {
 public:
  virtual void pointerDown() = 0;
  virtual void pointerUp() = 0;      // released over the target
  virtual void pointerCancel() = 0;  // the pointer left the target
};

class Behaviour : public Component {
 public:
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  // The three hooks of every frame and step, left as they are, mark themselves unused when first
  // called, and the engine calls them no more (a match's nineteen behaviours use few of them).
  // So an override never calls these.
  virtual void onFrame() { unusedHooks_ |= kFrameHook; }
  // Every frame, right after the frame's pointer events reached the buttons, before physics.
  virtual void onInput() { unusedHooks_ |= kInputHook; }
  virtual void onPhysicsStep() { unusedHooks_ |= kPhysicsHook; }
  virtual void onTriggerBegin(Collider2D& /*other*/) {}
  virtual void onTriggerEnd(Collider2D& /*other*/) {}
  virtual void onCollisionBegin(Collider2D& /*other*/) {}
  virtual void onDisable() {}
  // The app goes to (true) or returns from (false) the background.
  virtual void onAppPause(bool /*paused*/) {}
  // The window loses (false) or gets back (true) the player's keyboard and eyes while it stays
  // open: another window took the focus.
  virtual void onAppFocus(bool /*focused*/) {}

  // Starts a timed sequence owned by this behaviour; it runs at once up to its first wait.
  SequenceHandle startSequence(Sequence s);
  // Stops a sequence; a stopped or ended one is left alone. The handle is cleared.
  void stopSequence(SequenceHandle& h);

  // Waits: n seconds of scaled game time, n seconds of real time, the next frame, a condition.
  static WaitAwaiter waitSeconds(double seconds);
  static WaitAwaiter waitRealSeconds(double seconds);
  // Ends at the first frame at which the scaled game clock reads `gameTime` (a wait begun
  // earlier, picked up again where it stood).
  static WaitAwaiter waitUntilGameTime(double gameTime);
  // Whether a wait for that game time is over by now.
  static bool gameTimeReached(double gameTime);
  static WaitAwaiter nextFrame();
  static WaitAwaiter waitUntil(std::function<bool()> condition);

  Time& time() const;
  Random& random() const;
  Log& log() const;
  SaveStore& store() const;

  bool started() const { return started_; }
  bool created() const { return created_; }

 private:
  friend class Engine;
  enum : std::uint8_t { kInputHook = 1, kPhysicsHook = 2, kFrameHook = 4 };
  std::uint8_t unusedHooks_ = 0;
  bool created_ = false;
  bool started_ = false;
  bool enableNotified_ = false;
};

}  // namespace kick
