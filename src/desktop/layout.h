#pragma once
// Where things land on the window: the 800 x 480 reference canvas fitted to any window, UI
// rectangles anchored to the window's edges, and the world camera on the pitch. Pure math, no
// SDL, so the same rules serve a browser build and the tests.
#include "platform/core/types.h"
#include "platform/ui/widgets.h"

namespace kick::desktop {

inline constexpr float kReferenceWidth = kCanvasWidth, kReferenceHeight = kCanvasHeight;
// The world the camera shows when a scene has no Camera2D, in metres, centred on the origin
// (5 : 3 like the canvas).
inline constexpr float kWorldViewWidth = 16, kWorldViewHeight = 9.6f;

// A world rectangle the camera must show whole: its centre and size in metres.
struct WorldView {
  Vec2 centre{0, 0};
  Vec2 size{kWorldViewWidth, kWorldViewHeight};
};

// A rectangle in window pixels: origin top-left, y down.
struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;
  float centreX() const { return x + w / 2; }
  float centreY() const { return y + h / 2; }
  bool contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// A rectangle in reference pixels: origin bottom-left of the window, y up (as UiRect is).
struct CanvasRect {
  float x = 0, y = 0, w = 0, h = 0;
};

// The reference canvas fitted to a window: sizes scale by min(w/800, h/480); anchors span the
// whole window, so a wider or taller window shows more room between the edges.
struct CanvasFit {
  int width = 0, height = 0;  // window pixels
  float scale = 1;            // window pixels per reference pixel

  // The fit for a window of w x h pixels.
  static CanvasFit forWindow(int w, int h);
  // The whole window in reference pixels: the rectangle root UI objects anchor to.
  CanvasRect screen() const { return {0, 0, width / scale, height / scale}; }
  // A canvas rectangle in window pixels.
  PixelRect toPixels(const CanvasRect& r) const;
};

// A UI object's rectangle: anchor is a point of the parent's rectangle, the local position is
// the pivot's offset from there (scaled by the parent's scale), size scales by the object's own.
CanvasRect uiRect(const CanvasRect& parent, const UiRect& rect, Vec3 localPosition, Vec3 parentScale, Vec3 worldScale);

// The camera: always shows the world view box whole, centred, at equal pixels per metre on both
// axes; the window's extra width or height shows more of the world round it.
struct WorldCamera {
  float pixelsPerMetre = 50;
  float centreX = 400, centreY = 240;  // window pixels of the world origin
  WorldView view;

  // The camera for a window of w x h pixels showing `view`.
  static WorldCamera forWindow(int w, int h, const WorldView& view = {});
  // A world point in window pixels.
  Vec2 toPixels(Vec2 world) const { return {centreX + world.x * pixelsPerMetre, centreY - world.y * pixelsPerMetre}; }
  // A world box (centre and size in metres) in window pixels.
  PixelRect toPixels(Vec2 centre, Vec2 size) const;
  // The world view box in window pixels.
  PixelRect viewBox() const { return toPixels(view.centre, view.size); }
};

// Texture sizes for a picture drawn at about `pixels`: exact below 32, then steps of 1/16 of
// the next lower power of two, so a picture that grows or shrinks reuses a few textures.
int bucketedSize(float pixels);

}  // namespace kick::desktop
