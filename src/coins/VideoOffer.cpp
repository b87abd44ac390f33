/*
 * Carries the panel and payment steps shared by the advert offers, leaving the panel and its side
 * effects to virtual hooks. ShowCoinAds marks the offer under the flag given at construction;
 * GiveCoin pays and then closes the panel.
 */
#include "coins/VideoOffer.h"

#include "coins/coins.h"
#include "state/keys.h"
#include "state/stored.h"

namespace kick {

void VideoOffer::onStart() { CloseVideoPanel(); }

void VideoOffer::OpenVideoPanel() {
  if (GameObject* panel = videoPanelObject()) panel->setActive(true);
  panelShown(true);
}

void VideoOffer::CloseVideoPanel() {
  if (GameObject* panel = videoPanelObject()) panel->setActive(false);
  panelShown(false);
}

void VideoOffer::ShowCoinAds() { coins::askForAdvert(engine(), flag_); }

void VideoOffer::GiveCoin() {
  stored::addMoney(store(), kAdvertCoins);
  CloseVideoPanel();
}

MainRewarded::MainRewarded() : VideoOffer(keys::maincoin) {}

RewardedAd::RewardedAd() : VideoOffer(keys::coin) {}

// The head picture is the panel's opposite, so closing at start also shows it.
void RewardedAd::panelShown(bool shown) {
  if (playerHeadSprite) playerHeadSprite->setActive(!shown);
}

}  // namespace kick
