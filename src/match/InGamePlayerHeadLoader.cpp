#include "match/InGamePlayerHeadLoader.h"

#include "platform/store/save_store.h"
#include "state/keys.h"
#include "state/stored.h"

namespace kick {

void InGamePlayerHeadLoader::onStart() {
  // Only the first test reads an absent key as a match: who never chose wears head 1.
  for (int h = 1; h <= stored::kLastHead; ++h) {
    if (store().getInt(keys::oyuncukafasi, h == 1 ? 1 : 0) != h) continue;
    if (head && h - 1 < static_cast<int>(heads.size())) head->sprite = heads[static_cast<std::size_t>(h - 1)];
  }
}

}  // namespace kick
