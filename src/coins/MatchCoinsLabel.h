#pragma once
// The result screen's "+100" (or "+50", "+200"): the coins the season match just paid, so the
// player sees them where they were earned. The balance is read when the screen is built, before
// any started hook pays the match, and again on the first frame; the row shows only a gain.
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace kick {

class MatchCoinsLabel : public Behaviour {
 public:
  GameObject* row = nullptr;  // the coin and the amount; the scene builds it hidden
  Text* amount = nullptr;

  void onCreate() override;
  void onFrame() override;

 private:
  int before_ = 0;
  bool shown_ = false;
};

}  // namespace kick
