/*
 * Carries the stored sound choice to the picture and the mute state; a press rewrites the choice
 * first.
 */
#include "menus/SoundToggle.h"

#include "platform/services/services.h"
#include "platform/store/save_store.h"
#include "state/keys.h"

namespace kick {

void SoundToggle::ButtonSound() {
  // With nothing stored yet, the first press writes 0.
  store().setInt(keys::sound, store().getInt(keys::sound, 1) == 0 ? 1 : 0);
  show();
}

void SoundToggle::show() {
  const bool on = store().getInt(keys::sound, 1) != 0;
  if (icon) icon->sprite = on ? spriteOn : spriteOff;
  if (auto& sound = engine().services().sound) sound->setMuted(!on);
}

}  // namespace kick
