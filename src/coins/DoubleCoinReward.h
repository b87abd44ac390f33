#pragma once
// The season screen's two offers for a rewarded advert: doubled coins for the next season match
// that pays (a win or a draw) and 100 free coins ("coin2", the video offer).
#include "coins/VideoOffer.h"
#include "platform/ui/widgets.h"

namespace kick {

class DoubleCoinReward : public VideoOffer {
 public:
  GameObject* doubleCoinPanel = nullptr;
  GameObject* freeCoinPanel = nullptr;
  Text* moneyText = nullptr;  // the balance on the season screen

  DoubleCoinReward();

  // The screen opens: both panels closed (a doubling earned before is kept).
  void onStart() override;
  // The balance, read again every frame like the menu's and the shop's.
  void onFrame() override;

  void DoubleCoinPanelOpen();
  void CloseDoubleCoinPanel();
  // Asks for the rewarded advert for the doubling ("ikikati").
  void DoubleReward();
  // The doubling: "double" = 1, logged; the doubling panel closes. Called by the reward handler.
  void DoubleCoin();
  // The doubling without its panel: an advert watched for it away from this screen.
  static void grantDoubling(Engine& e);

 protected:
  GameObject* videoPanelObject() const override { return freeCoinPanel; }
};

}  // namespace kick
