#include "menus/SaveNotice.h"

#include "platform/store/save_store.h"

namespace kick {

void SaveNotice::show() {
  const SaveStore::Status status = store().status();
  if (panel) panel->setActive(status != SaveStore::Status::Saved);
  if (label && status != SaveStore::Status::Saved)
    label->text = status == SaveStore::Status::Elsewhere ? kElsewhereText : kFailingText;
}

}  // namespace kick
