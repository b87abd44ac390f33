/*
 * Requests the rewarded advert through the AdManager if one is found, then stores the offer's flag
 * regardless.
 */
#include "coins/coins.h"

#include "ads/AdManager.h"
#include "platform/core/engine.h"
#include "platform/store/save_store.h"

namespace kick::coins {

void askForAdvert(Engine& engine, const char* flag) {
  if (auto* manager = engine.findObjectOfType<AdManager>()) manager->ShowRewardedInterstitialAd();
  engine.store().setInt(flag, 1);
}

}  // namespace kick::coins
