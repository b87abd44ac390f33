/*
 * Compares the store's status with the one last shown and updates the notice on a change.
 */
#include "menus/SaveNotice.h"

#include "platform/store/save_store.h"

namespace kick {

void SaveNotice::onFrame() {
  if (static_cast<int>(store().status()) != shown_) show();
}

void SaveNotice::show() {
  const SaveStore::Status status = store().status();
  shown_ = static_cast<int>(status);
  if (panel) panel->setActive(status != SaveStore::Status::Saved);
  // When saved, the old text stays on the hidden panel.
  if (label && status != SaveStore::Status::Saved)
    label->text = status == SaveStore::Status::Elsewhere ? kElsewhereText : kFailingText;
}

}  // namespace kick
