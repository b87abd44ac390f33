#include "coins/DoubleCoinReward.h"

#include <string>

#include "coins/coins.h"
#include "platform/store/save_store.h"
#include "state/keys.h"
#include "state/stored.h"

namespace kick {

DoubleCoinReward::DoubleCoinReward() : VideoOffer(keys::coin2) {}

void DoubleCoinReward::onStart() {
  // A doubling earned is kept until a season match has been paid with it (the payout deletes
  // it), however often this screen opens in between.
  if (doubleCoinPanel) doubleCoinPanel->setActive(false);
  VideoOffer::onStart();
  onFrame();
}

void DoubleCoinReward::onFrame() {
  if (moneyText) moneyText->text = std::to_string(stored::money(store()));
}

void DoubleCoinReward::DoubleCoinPanelOpen() {
  if (doubleCoinPanel) doubleCoinPanel->setActive(true);
}

void DoubleCoinReward::CloseDoubleCoinPanel() {
  if (doubleCoinPanel) doubleCoinPanel->setActive(false);
}

void DoubleCoinReward::DoubleReward() { coins::askForAdvert(engine(), keys::ikikati); }

void DoubleCoinReward::DoubleCoin() {
  grantDoubling(engine());
  CloseDoubleCoinPanel();
}

void DoubleCoinReward::grantDoubling(Engine& e) {
  e.store().setInt(keys::doubleFlag, 1);
  e.log().line(std::to_string(e.store().getInt(keys::doubleFlag, 0)));
}

}  // namespace kick
