// The reward handler: what an earned rewarded advert pays.
#include "ads/AdManager.h"

namespace kick {

void AdManager::userEarnedRewardCallback(const AdReward& /*reward*/) {
  // The coin offers' payouts come first, here; the reward's own type and amount are not used.
  rewardedInterstitialAdYukle();
}

}  // namespace kick
