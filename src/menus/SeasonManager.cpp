#include "menus/SeasonManager.h"

#include <string>

#include "platform/store/save_store.h"
#include "state/keys.h"

namespace kick {

void SeasonManager::onStart() {
  if (sezonText) sezonText->text = "Sezon : " + std::to_string(store().getInt(keys::sezon, 1));
}

}  // namespace kick
