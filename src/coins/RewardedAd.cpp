#include "coins/RewardedAd.h"

namespace kick {

void RewardedAd::onStart() { CloseVideoPanel(); }

void RewardedAd::OpenVideoPanel() {
  if (videoPanel) videoPanel->setActive(true);
  if (playerHeadSprite) playerHeadSprite->setActive(false);
}

void RewardedAd::CloseVideoPanel() {
  if (videoPanel) videoPanel->setActive(false);
  if (playerHeadSprite) playerHeadSprite->setActive(true);
}

}  // namespace kick
