#pragma once
// A short message over a screen ("Sezon sıfırlandı"): shown by show(), hidden again after its
// seconds of real time, so it also goes on a paused screen.
#include "platform/core/engine.h"

namespace kick {

class Toast : public Behaviour {
 public:
  float seconds = 2;

  void onStart() override;
  void onFrame() override;
  void show();

 private:
  double until_ = 0;
  bool shown_ = false;
};

}  // namespace kick
