#include "coins/DoubleCoinReward.h"

#include <string>

#include "coins/coins.h"
#include "platform/store/save_store.h"
#include "state/keys.h"
#include "state/stored.h"

namespace kick {

namespace {
void show(GameObject* o, bool shown) {
  if (o) o->setActive(shown);
}
}  // namespace

void DoubleCoinReward::onStart() {
  store().deleteKey(keys::doubleFlag);
  show(doubleCoinPanel, false);
  show(freeCoinPanel, false);
  if (moneyText) moneyText->text = std::to_string(stored::money(store()));
}

void DoubleCoinReward::onFrame() {
  if (moneyText) moneyText->text = std::to_string(stored::money(store()));
}

void DoubleCoinReward::DoubleCoinPanelOpen() { show(doubleCoinPanel, true); }
void DoubleCoinReward::CloseDoubleCoinPanel() { show(doubleCoinPanel, false); }
void DoubleCoinReward::OpenVideoPanel() { show(freeCoinPanel, true); }
void DoubleCoinReward::CloseVideoPanel() { show(freeCoinPanel, false); }

void DoubleCoinReward::DoubleReward() { coins::askForAdvert(engine(), keys::ikikati); }
void DoubleCoinReward::ShowCoinAds() { coins::askForAdvert(engine(), keys::coin2); }

void DoubleCoinReward::DoubleCoin() {
  store().setInt(keys::doubleFlag, 1);
  log().line(std::to_string(store().getInt(keys::doubleFlag, 0)));
  show(doubleCoinPanel, false);
}

void DoubleCoinReward::GiveCoin() {
  coins::showMoney(engine(), stored::addMoney(store(), kAdvertCoins));
  show(freeCoinPanel, false);
  CloseVideoPanel();
}

}  // namespace kick
