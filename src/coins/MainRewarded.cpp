/*
 * Opens and closes the menu's advert panel and pays its offer in two steps: ShowCoinAds only
 * requests the advert and marks the offer due, and GiveCoin later adds the coins and hides the
 * panel.
 */
#include "coins/MainRewarded.h"

#include "coins/coins.h"
#include "platform/store/save_store.h"
#include "state/keys.h"
#include "state/stored.h"

namespace kick {

void MainRewarded::onStart() {
  if (videoPanel) videoPanel->setActive(false);
}

void MainRewarded::OpenVideoPanel() {
  if (videoPanel) videoPanel->setActive(true);
}

void MainRewarded::CloseVideoPanel() {
  if (videoPanel) videoPanel->setActive(false);
}

void MainRewarded::ShowCoinAds() { coins::askForAdvert(engine(), keys::maincoin); }

void MainRewarded::GiveCoin() {
  coins::showMoney(engine(), stored::addMoney(store(), kAdvertCoins));
  if (videoPanel) videoPanel->setActive(false);
  CloseVideoPanel();
}

}  // namespace kick
