/*
 * Keeps the shop's advert panel and head picture opposite: showing one hides the other, and either
 * may be unset. ShowCoinAds only requests the advert and marks the offer due; GiveCoin adds the
 * coins and restores the head.
 */
#include "coins/RewardedAd.h"

#include "coins/coins.h"
#include "platform/store/save_store.h"
#include "state/keys.h"
#include "state/stored.h"

namespace kick {

void RewardedAd::onStart() { CloseVideoPanel(); }

void RewardedAd::OpenVideoPanel() {
  if (videoPanel) videoPanel->setActive(true);
  if (playerHeadSprite) playerHeadSprite->setActive(false);
}

void RewardedAd::CloseVideoPanel() {
  if (videoPanel) videoPanel->setActive(false);
  if (playerHeadSprite) playerHeadSprite->setActive(true);
}

void RewardedAd::ShowCoinAds() { coins::askForAdvert(engine(), keys::coin); }

void RewardedAd::GiveCoin() {
  coins::showMoney(engine(), stored::addMoney(store(), kAdvertCoins));
  if (videoPanel) videoPanel->setActive(false);
  if (playerHeadSprite) playerHeadSprite->setActive(true);
  CloseVideoPanel();
}

}  // namespace kick
