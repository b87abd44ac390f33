#pragma once
// The shop's offer of 100 coins for watching a rewarded advert; the shop opens it when a
// purchase lacks coins.
#include "platform/core/engine.h"

namespace kick {

class RewardedAd : public Behaviour {
 public:
  GameObject* videoPanel = nullptr;
  GameObject* playerHeadSprite = nullptr;  // the shop's head picture, hidden while the panel is open

  void onStart() override;  // panel closed, head shown
  void OpenVideoPanel();
  void CloseVideoPanel();
};

}  // namespace kick
