#pragma once
// The season screen's two offers for a rewarded advert: doubled coins for the next season match
// (until this screen opens again) and 100 free coins.
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace kick {

class DoubleCoinReward : public Behaviour {
 public:
  GameObject* doubleCoinPanel = nullptr;
  GameObject* freeCoinPanel = nullptr;
  Text* moneyText = nullptr;  // the balance on the season screen

  // The screen opens: the doubling earned before ends ("double" deleted), both panels closed.
  void onStart() override;
  // The balance, read again every frame like the menu's and the shop's.
  void onFrame() override;

  void DoubleCoinPanelOpen();
  void CloseDoubleCoinPanel();
  void OpenVideoPanel();
  void CloseVideoPanel();
  // Asks for the rewarded advert for the doubling ("ikikati").
  void DoubleReward();
  // Asks for the rewarded advert for 100 coins ("coin2").
  void ShowCoinAds();
  // The doubling: "double" = 1, logged; the doubling panel closes. Called by the reward handler.
  void DoubleCoin();
  // 100 coins and the free-coin panel closed (no control calls it; the handler pays "coin2"
  // through the shop's grant).
  void GiveCoin();
};

}  // namespace kick
