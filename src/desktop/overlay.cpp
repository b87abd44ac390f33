/*
 * Paints overlay items in list order, so later ones cover earlier ones. Each rectangle goes from
 * the canvas to whole window pixels and is then filled, drawn from a sprite texture or given
 * centred text. The textures come from the scene renderer's caches and keep their colour and alpha
 * settings between draws, so these are set anew before each copy.
 */
#include "desktop/overlay.h"

#include <algorithm>
#include <cmath>

namespace kick::desktop {

namespace {
// Clamps before scaling, so an out-of-range colour cannot wrap round; 0.72 gives 184.
Uint8 byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
}  // namespace

void drawOverlay(SDL_Renderer* renderer, SceneRenderer& scene, const std::vector<OverlayItem>& items) {
  const CanvasFit& fit = scene.canvas();
  for (const OverlayItem& it : items) {
    const PixelRect r = fit.toPixels(it.rect);
    // At least one pixel each way, so a thin box does not vanish in a small window.
    const SDL_FRect d{std::round(r.x), std::round(r.y), std::max(1.0f, std::round(r.w)),
                      std::max(1.0f, std::round(r.h))};
    switch (it.kind) {
      case OverlayItem::Kind::Fill:
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, byte(it.color.r), byte(it.color.g), byte(it.color.b), byte(it.color.a));
        SDL_RenderFillRectF(renderer, &d);
        break;
      case OverlayItem::Kind::Sprite: {
        if (it.fill <= 0) break;
        SDL_Texture* tex = scene.textures().sprite(it.sprite, d.w, d.h);
        if (!tex) break;
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        SDL_Rect src{0, 0, tw, th};
        SDL_FRect dst = d;
        // Source and target are cut by the same share, which uncovers the picture from the left
        // instead of squeezing it: fill 0.25 of a 200 pixel texture copies 50 columns into a
        // quarter of the width.
        if (it.fill < 1) {
          src.w = std::max(1, static_cast<int>(std::lround(tw * it.fill)));
          dst.w *= it.fill;
        }
        SDL_SetTextureColorMod(tex, byte(it.color.r), byte(it.color.g), byte(it.color.b));
        SDL_SetTextureAlphaMod(tex, byte(it.color.a));
        SDL_RenderCopyF(renderer, tex, &src, &dst);
        break;
      }
      case OverlayItem::Kind::Label: {
        TextStyle style;
        style.pixelSize = std::max(1, static_cast<int>(std::lround(it.fontSize * fit.scale)));
        style.bold = it.bold;
        style.outline = it.bold;
        style.r = byte(it.color.r);
        style.g = byte(it.color.g);
        style.b = byte(it.color.b);
        const TextImage* img = scene.texts().get(it.text, style, static_cast<int>(d.w), static_cast<int>(d.h));
        if (!img) break;
        const SDL_FRect t{std::round(r.centreX() - img->w / 2.0f), std::round(r.centreY() - img->h / 2.0f),
                          static_cast<float>(img->w), static_cast<float>(img->h)};
        SDL_SetTextureAlphaMod(img->texture, byte(it.color.a));
        SDL_RenderCopyF(renderer, img->texture, nullptr, &t);
        break;
      }
    }
  }
}

}  // namespace kick::desktop
