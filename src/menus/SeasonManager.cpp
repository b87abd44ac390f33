/*
 * Writes the stored season number into the label once, at start; later changes are not followed.
 */
#include "menus/SeasonManager.h"

#include <string>

#include "platform/store/save_store.h"
#include "state/keys.h"
#include "state/stored.h"

namespace kick {

void SeasonManager::onStart() {
  if (sezonText) sezonText->text = "Sezon : " + std::to_string(stored::seasonNumber(store()));
}

}  // namespace kick
