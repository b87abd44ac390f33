#pragma once
// Draws what covers the game (the house advert cards, the rating dialog) over the scene just
// drawn, with the scene renderer's picture and text caches and its canvas fit.
#include <SDL.h>

#include <vector>

#include "desktop/overlay_layout.h"
#include "desktop/scene_renderer.h"

namespace kick::desktop {

void drawOverlay(SDL_Renderer* renderer, SceneRenderer& scene, const std::vector<OverlayItem>& items);

// A pointer position in window pixels, on the reference canvas (y up).
inline void pixelsToCanvas(const CanvasFit& fit, float px, float py, float& x, float& y) {
  x = px / fit.scale;
  y = (static_cast<float>(fit.height) - py) / fit.scale;
}

}  // namespace kick::desktop
