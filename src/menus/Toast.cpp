/*
 * Switches its object on until a real-time deadline, which a repeated show() pushes back.
 */
#include "menus/Toast.h"

namespace kick {

void Toast::onStart() {
  // A show() that came before onStart must stay visible.
  if (!shown_) gameObject().setActive(false);
}

void Toast::show() {
  until_ = time().realtime() + seconds;
  shown_ = true;
  gameObject().setActive(true);
}

void Toast::onFrame() {
  if (shown_ && time().realtime() >= until_) {
    shown_ = false;
    gameObject().setActive(false);
  }
}

}  // namespace kick
