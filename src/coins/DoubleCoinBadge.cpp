#include "coins/DoubleCoinBadge.h"

#include "platform/store/save_store.h"
#include "state/keys.h"

namespace kick {

void DoubleCoinBadge::onFrame() {
  if (badge) badge->setActive(store().getInt(keys::doubleFlag, 0) == 1);
}

}  // namespace kick
