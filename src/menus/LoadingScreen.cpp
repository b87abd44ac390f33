/*
 * Starts the background load as soon as it is enabled, so loadLevel must be set beforehand.
 */
#include "menus/LoadingScreen.h"

namespace kick {

namespace {
constexpr float kBarPerSecond = 0.1f;
}

void LoadingScreen::onEnable() {
  if (loadingBar) loadingBar->setFillAmount(loadingBar->fillAmount() + kBarPerSecond * time().deltaTime());
  engine().loadSceneInBackground(loadLevel);
}

}  // namespace kick
