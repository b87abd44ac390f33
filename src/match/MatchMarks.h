#pragma once
// Two marks that tell the player which footballer is his: a "SEN" tag over his head for the first
// seconds of the kick-off and of every restart, and a darker shade of the computer's shirt when
// both sides wear the same kit.
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace kick {

// On the human footballer: shows `marker` for `seconds` of game time from the kick-off and from
// each restart after a goal (the goal pause ending), then hides it.
class PlayerMarker : public Behaviour {
 public:
  GameObject* marker = nullptr;
  float seconds = 3;

  void onStart() override;
  void onFrame() override;

 private:
  void show(bool shown);
  float left_ = 0;
  bool wasPaused_ = false;
};

// A hint at the first kick-off a player ever sees: shows `hint` for `seconds` of game time (the
// match pause halts it) and remembers in the save that it was shown, so it never comes again.
class FirstKickOffHint : public Behaviour {
 public:
  GameObject* hint = nullptr;
  float seconds = 5;

  void onStart() override;
  void onFrame() override;

 private:
  float left_ = 0;
};

// Darkens the computer's shirt (and so the legs the front end draws under it) when the two
// teams ("valueAI", "valuePlayer") are the same.
class KitShade : public Behaviour {
 public:
  SpriteRenderer* shirt = nullptr;  // the computer's
  float shade = 0.6f;               // the share of the colour kept

  void onStart() override;
};

}  // namespace kick
