#pragma once
// The shop's offer of 100 coins for watching a rewarded advert; the shop opens it when a
// purchase lacks coins. Its grant also pays the season screen's free-coin offer.
#include "platform/core/engine.h"

namespace kick {

class RewardedAd : public Behaviour {
 public:
  GameObject* videoPanel = nullptr;
  GameObject* playerHeadSprite = nullptr;  // the shop's head picture, hidden while the panel is open

  void onStart() override;  // panel closed, head shown
  void OpenVideoPanel();
  void CloseVideoPanel();
  // Asks for the rewarded advert; the offer is due from now on ("coin").
  void ShowCoinAds();
  // 100 coins, shown in the shop's label; the panel closes. Called by the reward handler.
  void GiveCoin();
};

}  // namespace kick
