#pragma once
// An offer of coins for watching a rewarded advert, as the menu, the shop and the season screen
// make it: a panel that opens and closes, the advert asked for under the offer's flag, the
// coins paid with the panel closed (the balance labels read the balance themselves). Each
// offer says only what differs: its flag, its panel and what else shows with it.
#include "platform/core/engine.h"

namespace kick {

class VideoOffer : public Behaviour {
 public:
  void onStart() override;  // panel closed
  void OpenVideoPanel();
  void CloseVideoPanel();
  // Asks for the rewarded advert; the offer is due from now on (its flag is 1).
  void ShowCoinAds();
  // The offer's coins; the panel closes. Called by the reward handler.
  void GiveCoin();

 protected:
  explicit VideoOffer(const char* flag) : flag_(flag) {}
  virtual GameObject* videoPanelObject() const = 0;
  // What shows or hides with the panel besides it.
  virtual void panelShown(bool /*shown*/) {}

 private:
  const char* flag_;
};

// The main menu's offer ("maincoin").
class MainRewarded : public VideoOffer {
 public:
  GameObject* videoPanel = nullptr;

  MainRewarded();

 protected:
  GameObject* videoPanelObject() const override { return videoPanel; }
};

// The shop's offer ("coin"); the shop opens it when a purchase lacks coins. Its grant also pays
// the season screen's free-coin offer watched away from that screen.
class RewardedAd : public VideoOffer {
 public:
  GameObject* videoPanel = nullptr;
  GameObject* playerHeadSprite = nullptr;  // the shop's head picture, hidden while the panel is open

  RewardedAd();

 protected:
  GameObject* videoPanelObject() const override { return videoPanel; }
  void panelShown(bool shown) override;
};

}  // namespace kick
