#include "coins/RewardedAd.h"

#include <string>

#include "coins/ShopManager.h"
#include "coins/coins.h"
#include "platform/store/save_store.h"
#include "state/keys.h"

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
  const auto balance = stored::addMoney(store(), kAdvertCoins);
  if (auto* shop = engine().findObjectOfType<ShopManager>(); shop && shop->moneyText)
    shop->moneyText->text = std::to_string(balance);
  if (videoPanel) videoPanel->setActive(false);
  if (playerHeadSprite) playerHeadSprite->setActive(true);
  CloseVideoPanel();
}

}  // namespace kick
