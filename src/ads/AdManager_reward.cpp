// The reward handler: what an earned rewarded advert pays. Every pending offer is paid by one
// earned reward, in a fixed order; the reward's own type and amount are not used.
#include "ads/AdManager.h"
#include "platform/store/save_store.h"
#include "state/keys.h"

namespace kick {

void AdManager::userEarnedRewardCallback(const AdReward& /*reward*/) {
  SaveStore& s = store();
  // A flag counts as pending only when it holds exactly 1; it goes back to 0 once paid, in the
  // same group as the payment, so a kill cannot leave an offer paid and still pending.
  SaveStore::Batch payout(s);
  for (const char* flag : {keys::maincoin, keys::ikikati, keys::coin2, keys::coin})
    if (s.getInt(flag, 0) == 1 && payOffer && payOffer(engine(), flag)) s.setInt(flag, 0);
  rewardedInterstitialAdYukle();
}

}  // namespace kick
