#pragma once
// A whistle copy: sounds once, then removes itself so copies never pile up.
#include "platform/core/engine.h"

namespace kick {

class Whistle : public Behaviour {
 public:
  void onStart() override;
};

// Plays a named clip through the sound service; a one-shot object that removes itself after.
class SoundOnce : public Behaviour {
 public:
  std::string clip;
  void onStart() override;
};

}  // namespace kick
