// The coin offers' payers, as the advert manager's reward handler reaches them.
#include <string_view>

#include "coins/DoubleCoinReward.h"
#include "coins/MainRewarded.h"
#include "coins/RewardedAd.h"
#include "coins/coins.h"
#include "platform/core/engine.h"
#include "state/keys.h"

namespace kick::coins {

namespace {
// A coin offer whose own panel is on another screen is paid all the same: the player watched
// the advert, so the coins are due now, and every coin label on show follows.
void grantWithoutPanel(Engine& e) { showMoney(e, stored::addMoney(e.store(), kAdvertCoins)); }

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
  if (f == keys::coin2 || f == keys::coin) return giveCoin<RewardedAd>(e);
  if (f == keys::ikikati) {
    // The doubling lasts until the season screen opens again, so it is only granted there: away
    // from it the flag stays due, and the next reward earned on the season screen pays it.
    auto* offer = e.findObjectOfType<DoubleCoinReward>();
    if (offer) offer->DoubleCoin();
    return offer != nullptr;
  }
  return false;
}

}  // namespace kick::coins
