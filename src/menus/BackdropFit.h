#pragma once
// Fits a screen's backdrop picture to the window at every aspect, from a square window to the
// widest: scaled evenly (never stretched) until it covers the whole canvas, what reaches past
// the window cut off, and never smaller than it was built. Fitted again whenever the window
// changes size. The canvas is the front ends' rule: the 800 x 480 reference, widened or heightened
// to the window's aspect (docs/desktop.md).
#include "platform/core/engine.h"
#include "platform/core/types.h"

namespace kick {

class BackdropFit : public Behaviour {
 public:
  void onStart() override;
  void onFrame() override;
  // The scale that covers a w x h window with a picture of pictureSize reference pixels.
  static float coverScale(int w, int h, Vec2 pictureSize);

 private:
  void fit();
  int w_ = 0, h_ = 0;
};

}  // namespace kick
