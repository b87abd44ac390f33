/*
 * Maps reference-canvas and world coordinates to window pixels. CanvasFit and WorldCamera are
 * plain values worked out from one window size, so a resize needs new ones. uiRect stays on the
 * y-up canvas, and the turn to y-down pixels happens in the toPixels functions.
 */
#include "desktop/layout.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace kick::desktop {

CanvasFit CanvasFit::forWindow(int w, int h) {
  CanvasFit f;
  f.width = std::max(1, w);
  f.height = std::max(1, h);
  f.scale = std::min(f.width / kReferenceWidth, f.height / kReferenceHeight);
  return f;
}

PixelRect CanvasFit::toPixels(const CanvasRect& r) const {
  // The box's top edge, r.y + r.h, becomes the pixel y: in an 800 x 480 window a box at y 0, 64
  // high, starts at pixel 416.
  return {r.x * scale, height - (r.y + r.h) * scale, r.w * scale, r.h * scale};
}

CanvasRect uiRect(const CanvasRect& parent, const UiRect& rect, Vec3 localPosition, Vec3 parentScale, Vec3 worldScale) {
  const float ax = parent.x + rect.anchor.x * parent.w;
  const float ay = parent.y + rect.anchor.y * parent.h;
  const float px = ax + localPosition.x * parentScale.x;
  const float py = ay + localPosition.y * parentScale.y;
  const float w = rect.size.x * std::fabs(worldScale.x);
  const float h = rect.size.y * std::fabs(worldScale.y);
  return {px - rect.pivot.x * w, py - rect.pivot.y * h, w, h};
}

WorldCamera WorldCamera::forWindow(int w, int h, const WorldView& view) {
  WorldCamera c;
  c.view = view;
  w = std::max(1, w);
  h = std::max(1, h);
  const float vw = std::max(view.size.x, 0.01f), vh = std::max(view.size.y, 0.01f);
  c.pixelsPerMetre = std::min(w / vw, h / vh);
  // The view's centre lands on the window's centre.
  c.centreX = w / 2.0f - view.centre.x * c.pixelsPerMetre;
  c.centreY = h / 2.0f + view.centre.y * c.pixelsPerMetre;
  return c;
}

PixelRect WorldCamera::toPixels(Vec2 centre, Vec2 size) const {
  const Vec2 c = toPixels(centre);
  const float w = size.x * pixelsPerMetre, h = size.y * pixelsPerMetre;
  return {c.x - w / 2, c.y - h / 2, w, h};
}

int bucketedSize(float pixels) {
  const int n = std::max(1, static_cast<int>(std::lround(pixels)));
  if (n < 32) return n;
  // Rounds up to the next step: 101 has 64 below it, so the step is 4 and the result 104. Below 16
  // the step would be 0, which the early return keeps out of the division.
  const int step = static_cast<int>(std::bit_floor(static_cast<unsigned>(n))) / 16;
  return (n + step - 1) / step * step;
}

}  // namespace kick::desktop
