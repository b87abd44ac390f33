#include "desktop/texture_cache.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/art.h"
#include "desktop/layout.h"

namespace kick::desktop {

namespace {
// Past this many textures, the ones unused for kIdleFrames frames are dropped.
constexpr std::size_t kSoftLimit = 384;
constexpr std::uint64_t kIdleFrames = 180;
// A name drawn at more sizes than this gets bucketed sizes from then on.
constexpr int kExactSizesPerName = 3;
}  // namespace

bool unpremultiply(std::uint32_t* pixels, int count) {
  bool opaque = true;
  for (int i = 0; i < count; ++i) {
    const std::uint32_t p = pixels[i];
    const std::uint32_t a = p >> 24;
    if (a == 255) continue;
    opaque = false;
    if (a == 0) {
      pixels[i] = 0;
      continue;
    }
    auto un = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
    pixels[i] = (a << 24) | (un((p >> 16) & 0xff) << 16) | (un((p >> 8) & 0xff) << 8) | un(p & 0xff);
  }
  return opaque;
}

TextureCache::TextureCache(SDL_Renderer* renderer, Uint32 opaqueFormat) : renderer_(renderer) {
  // Only formats with Cairo's memory layout (0xAARRGGBB words) take its pixels unconverted.
  opaqueFormat_ = opaqueFormat == SDL_PIXELFORMAT_RGB888 ? opaqueFormat : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
}

TextureCache::~TextureCache() { clear(); }

void TextureCache::clear() {
  for (auto& [key, e] : entries_) SDL_DestroyTexture(e.ref.texture);
  entries_.clear();
  sizesPerName_.clear();
}

TextureCache::Ref TextureCache::upload(cairo_surface_t* surface, int w, int h, Look look) {
  cairo_surface_flush(surface);
  auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface));
  const int stride = cairo_image_surface_get_stride(surface);
  bool opaque = true;
  for (int y = 0; y < h; ++y) opaque = unpremultiply(data + static_cast<std::ptrdiff_t>(y) * (stride / 4), w) && opaque;
  if (look == Look::Fading) opaque = false;
  const Uint32 format = opaque ? opaqueFormat_ : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
  SDL_Texture* t = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) return {};
  SDL_UpdateTexture(t, nullptr, data, stride);
  // Opaque pictures (stadiums) copy without blending: a plain copy on the software renderer.
  SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  ++painted_;
  return {t, nextId_++, w, h, opaque};
}

SDL_Texture* TextureCache::get(std::string_view key, int w, int h, const Painter& paint, Look look) {
  return getRef(key, w, h, paint, look).texture;
}

TextureCache::Ref TextureCache::getRef(std::string_view key, int w, int h, const Painter& paint, Look look) {
  w = std::clamp(w, 1, 8192);
  h = std::clamp(h, 1, 8192);
  if (auto it = entries_.find(KeyView{key, w, h, look}); it != entries_.end()) {
    it->second.lastUsed = frame_;
    return it->second.ref;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);
  paint(cr, w, h);
  cairo_destroy(cr);
  const Ref t = upload(surface, w, h, look);
  cairo_surface_destroy(surface);
  if (t.opaque && look == Look::AsDrawn) opaqueNames_.emplace(key);
  entries_.emplace(Key{std::string(key), w, h, look}, Entry{t, frame_});
  ++sizesPerName_[std::string(key)];
  return t;
}

SDL_Texture* TextureCache::sprite(std::string_view name, float w, float h, Look look, SDL_Color under) {
  return spriteRef(name, w, h, look, under).texture;
}

TextureCache::Ref TextureCache::spriteRef(std::string_view name, float w, float h, Look look, SDL_Color under) {
  if (name.empty()) return {};
  int pw = std::max(1, static_cast<int>(std::lround(w)));
  int ph = std::max(1, static_cast<int>(std::lround(h)));
  if (auto it = entries_.find(KeyView{name, pw, ph, look}); it != entries_.end()) {
    it->second.lastUsed = frame_;
    return it->second.ref;
  }
  if (auto it = sizesPerName_.find(std::string(name)); it != sizesPerName_.end() && it->second >= kExactSizesPerName) {
    pw = bucketedSize(w);
    ph = bucketedSize(h);
  }
  if (!art::knowsSprite(name)) return {};
  return getRef(
      name, pw, ph,
      [name, look, under](cairo_t* cr, int cw, int ch) {
        if (look == Look::OverColour) {
          cairo_set_source_rgb(cr, under.r / 255.0, under.g / 255.0, under.b / 255.0);
          cairo_paint(cr);
        }
        art::drawSprite(name, cr, cw, ch);
      },
      look);
}

void TextureCache::endFrame() {
  ++frame_;
  if (entries_.size() <= kSoftLimit) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second.lastUsed > kIdleFrames) {
      SDL_DestroyTexture(it->second.ref.texture);
      if (auto n = sizesPerName_.find(it->first.name); n != sizesPerName_.end() && --n->second <= 0)
        sizesPerName_.erase(n);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace kick::desktop
