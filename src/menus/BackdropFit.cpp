/*
 * Scales a backdrop evenly to cover the canvas, at start and whenever the window size differs from
 * the one last fitted.
 */
#include "menus/BackdropFit.h"

#include <algorithm>

#include "platform/ui/widgets.h"

namespace kick {

namespace {
constexpr float kCanvasW = 800, kCanvasH = 480;
}  // namespace

float BackdropFit::coverScale(int w, int h, Vec2 pictureSize) {
  if (w <= 0 || h <= 0 || pictureSize.x <= 0 || pictureSize.y <= 0) return 1;
  const float aspect = static_cast<float>(w) / static_cast<float>(h);
  const float reference = kCanvasW / kCanvasH;
  const float canvasW = kCanvasW * std::max(1.0f, aspect / reference);
  const float canvasH = kCanvasH * std::max(1.0f, reference / aspect);
  // The larger ratio covers both axes. A 1600 x 800 window widens the canvas to 960 x 480, so an
  // 800 x 480 picture gets 1.2.
  return std::max({canvasW / pictureSize.x, canvasH / pictureSize.y, 1.0f});
}

void BackdropFit::onStart() { fit(); }

void BackdropFit::onFrame() {
  if (engine().screenWidth() != w_ || engine().screenHeight() != h_) fit();
}

void BackdropFit::fit() {
  w_ = engine().screenWidth();
  h_ = engine().screenHeight();
  const UiRect* r = gameObject().get<UiRect>();
  if (!r) return;
  const float s = coverScale(w_, h_, r->size);
  // Set outright, not multiplied, so repeated fits do not accumulate.
  gameObject().localScale = {s, s, 1};
}

}  // namespace kick
