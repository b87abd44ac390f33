#pragma once
// Stretches or squeezes its object horizontally by the screen's aspect over 800 : 480, once,
// before the object's first frame. Content laid out on the 800 x 480 canvas then spans the
// whole screen width (backgrounds).
#include "platform/core/engine.h"

namespace kick {

class MultiResolution : public Behaviour {
 public:
  GameObject* m_tranform = nullptr;  // the object being scaled; taken when the scaler runs

  void onStart() override;

 private:
  static inline const float BASE_WIDTH = 800;
  static inline const float BASE_HEIGHT = 480;
  float baseRatio = 0;     // the width the reference aspect gives at the screen's height
  float percentScale = 0;  // the factor applied

  void setScale();
};

}  // namespace kick
