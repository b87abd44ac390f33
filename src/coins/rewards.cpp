// The coin offers' payers, as the advert manager's reward handler reaches them.
#include <string_view>

#include "coins/DoubleCoinReward.h"
#include "coins/VideoOffer.h"
#include "coins/coins.h"
#include "platform/core/engine.h"
#include "state/keys.h"

namespace kick::coins {

namespace {
// A coin offer whose own panel is on another screen is paid all the same: the player watched
// the advert, so the coins are due now, and every balance label on show follows.
void grantWithoutPanel(Engine& e) { stored::addMoney(e.store(), kAdvertCoins); }

template <class Payer>
bool giveCoin(Engine& e) {
  if (auto* payer = e.findObjectOfType<Payer>())
    payer->GiveCoin();
  else
    grantWithoutPanel(e);
  return true;
}
}  // namespace

bool payOffer(Engine& e, const char* flag) {
  const std::string_view f = flag;
  if (f == keys::maincoin) return giveCoin<MainRewarded>(e);
  // The season screen's free coins close their own panel there, so the balance shows them come.
  if (f == keys::coin2 && e.findObjectOfType<DoubleCoinReward>()) return giveCoin<DoubleCoinReward>(e);
  if (f == keys::coin2 || f == keys::coin) return giveCoin<RewardedAd>(e);
  if (f == keys::ikikati) {
    // A doubling lasts until a season match has been paid with it, so it is granted wherever
    // the advert was watched, like the coins.
    if (auto* offer = e.findObjectOfType<DoubleCoinReward>())
      offer->DoubleCoin();
    else
      DoubleCoinReward::grantDoubling(e);
    return true;
  }
  return false;
}

}  // namespace kick::coins
