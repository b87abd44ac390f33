#include "ads/AdManager.h"

namespace kick {

void AdManager::InsterstitialGoster() {
  AdManager* m = instance.get();
  if (!m) return;
}

}  // namespace kick
