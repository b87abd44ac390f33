// The reward handler: what an earned rewarded advert pays. Every pending offer is paid by one
// earned reward; the reward's own type and amount are not used.
#include "ads/AdManager.h"
#include "coins/DoubleCoinReward.h"
#include "coins/MainRewarded.h"
#include "coins/RewardedAd.h"
#include "coins/coins.h"
#include "platform/store/save_store.h"
#include "state/keys.h"

namespace kick {

namespace {
bool pending(SaveStore& s, const char* flag) { return s.getInt(flag, 0) == 1; }

// A coin offer whose own panel is on another screen is paid all the same: the player watched
// the advert, so the coins are due now, and every coin label on show follows.
void grantWithoutPanel(Engine& e) { coins::showMoney(e, coins::addMoney(e.store(), coins::kAdvertCoins)); }
}  // namespace

void AdManager::userEarnedRewardCallback(const AdReward& /*reward*/) {
  Engine& e = engine();
  SaveStore& s = store();
  if (pending(s, keys::maincoin)) {
    if (auto* offer = e.findObjectOfType<MainRewarded>()) offer->GiveCoin();
    else grantWithoutPanel(e);
    s.setInt(keys::maincoin, 0);
  }
  if (pending(s, keys::ikikati)) {
    // The doubling lasts until the season screen opens again, so it is only granted there: away
    // from it the flag stays due, and the next reward earned on the season screen pays it.
    if (auto* offer = e.findObjectOfType<DoubleCoinReward>()) {
      offer->DoubleCoin();
      s.setInt(keys::ikikati, 0);
    }
  }
  if (pending(s, keys::coin2)) {
    if (auto* offer = e.findObjectOfType<RewardedAd>()) offer->GiveCoin();
    else grantWithoutPanel(e);
    s.setInt(keys::coin2, 0);
  }
  if (pending(s, keys::coin)) {
    if (auto* offer = e.findObjectOfType<RewardedAd>()) offer->GiveCoin();
    else grantWithoutPanel(e);
    s.setInt(keys::coin, 0);
  }
  rewardedInterstitialAdYukle();
}

}  // namespace kick
