#pragma once
// The main menu's offer of 100 coins for watching a rewarded advert.
#include "platform/core/engine.h"

namespace kick {

class MainRewarded : public Behaviour {
 public:
  GameObject* videoPanel = nullptr;

  void onStart() override;  // panel closed
  void OpenVideoPanel();
  void CloseVideoPanel();
  // Asks for the rewarded advert; the offer is due from now on ("maincoin").
  void ShowCoinAds();
  // 100 coins, shown in the menu's label; the panel closes. Called by the reward handler.
  void GiveCoin();
};

}  // namespace kick
