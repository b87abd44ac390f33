/*
 * Shows the stored difficulty and steps it by one level either way; nothing is cached, so a press
 * appears at the next label refresh.
 */
#include "menus/DifficultyChooser.h"

#include <string>

#include "platform/store/save_store.h"
#include "state/difficulty.h"

namespace kick {

void DifficultyChooser::onFrame() {
  if (label) label->text = std::string(difficultyName(storedDifficulty(store())));
}

void DifficultyChooser::ButtonLeftDifficulty() {
  storeDifficulty(store(), nextDifficulty(storedDifficulty(store()), -1));
}

void DifficultyChooser::ButtonRightDifficulty() {
  storeDifficulty(store(), nextDifficulty(storedDifficulty(store()), 1));
}

}  // namespace kick
