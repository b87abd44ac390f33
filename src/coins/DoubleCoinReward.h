#pragma once
// The season screen's two offers for a rewarded advert: doubled coins for the next season match
// that pays (a win or a draw) and 100 free coins.
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace kick {

class DoubleCoinReward : public Behaviour {
 public:
  GameObject* doubleCoinPanel = nullptr;
  GameObject* freeCoinPanel = nullptr;
  Text* moneyText = nullptr;  // the balance on the season screen

  // The screen opens: both panels closed (a doubling earned before is kept).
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
  // The doubling without its panel: an advert watched for it away from this screen.
  static void grantDoubling(Engine& e);
  // 100 coins and the free-coin panel closed, so the balance under it shows them arrive: the
  // reward handler pays "coin2" here while this screen is on show.
  void GiveCoin();
};

}  // namespace kick
