/*
 * Plays one sound from onStart, then destroys the object; SoundOnce needs clip set before that.
 */
#include "match/Whistle.h"

#include "platform/services/services.h"

namespace kick {

void Whistle::onStart() {
  engine().services().sound->play("whistle");
  engine().destroy(gameObject());
}

void SoundOnce::onStart() {
  engine().services().sound->play(clip);
  engine().destroy(gameObject());
}

}  // namespace kick
