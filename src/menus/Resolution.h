#pragma once
// Shrinks its object evenly on both axes when the screen is narrower than the reference aspect
// (BASE_WIDTH : BASE_HEIGHT), once, before the object's first frame; it never enlarges.
#include "platform/core/engine.h"

namespace kick {

class Resolution : public Behaviour {
 public:
  float BASE_WIDTH = 480;
  float BASE_HEIGHT = 800;

  void onStart() override;

 private:
  GameObject* m_tranform = nullptr;
  float baseRatio = 0;
  float percentScale = 0;

  void setScale();
};

}  // namespace kick
