#pragma once
// Shows the season screen's "x2" mark while the doubled payout is earned ("double" = 1), so the
// player sees that the next match pays double.
#include "platform/core/engine.h"

namespace kick {

class DoubleCoinBadge : public Behaviour {
 public:
  GameObject* badge = nullptr;

  void onFrame() override;
};

}  // namespace kick
