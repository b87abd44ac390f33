#include "coins/MainRewarded.h"

#include <string>

#include "coins/coins.h"
#include "menus/Menu.h"
#include "platform/store/save_store.h"
#include "state/keys.h"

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
  const auto balance = stored::addMoney(store(), kAdvertCoins);
  if (auto* menu = engine().findObjectOfType<Menu>(); menu && menu->txtMoney) menu->txtMoney->text = std::to_string(balance);
  if (videoPanel) videoPanel->setActive(false);
  CloseVideoPanel();
}

}  // namespace kick
