#include "menus/MultiResolution.h"

namespace kick {

void MultiResolution::onStart() {
  m_tranform = &gameObject();
  setScale();
}

void MultiResolution::setScale() {
  const float screenWidth = static_cast<float>(engine().screenWidth());
  const float screenHeight = static_cast<float>(engine().screenHeight());
  baseRatio = (BASE_WIDTH / BASE_HEIGHT) * screenHeight;
  // A window that reports no height yet (minimised at start) has no aspect: leave the scale.
  if (!(baseRatio > 0)) return;
  percentScale = screenWidth / baseRatio;
  const Vec3 s = m_tranform->localScale;
  m_tranform->localScale = {s.x * percentScale, s.y, 1};
}

}  // namespace kick
