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
  // A doubling earned is kept until a season match has been paid with it (the payout deletes
  // it), however often this screen opens in between.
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
  grantDoubling(engine());
  show(doubleCoinPanel, false);
}

void DoubleCoinReward::grantDoubling(Engine& e) {
  e.store().setInt(keys::doubleFlag, 1);
  e.log().line(std::to_string(e.store().getInt(keys::doubleFlag, 0)));
}

void DoubleCoinReward::GiveCoin() {
  coins::showMoney(engine(), stored::addMoney(store(), kAdvertCoins));
  show(freeCoinPanel, false);
  CloseVideoPanel();
}

}  // namespace kick
