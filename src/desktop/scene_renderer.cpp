#include "desktop/scene_renderer.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "art/art.h"
#include "desktop/blend.h"
#include "desktop/packed.h"
#include "platform/core/log.h"
#include "platform/ui/widgets.h"

namespace kick::desktop {

namespace {
// Run cycles a second while "Move" is set, and the drawn steps per cycle or swing.
constexpr double kStrideRate = 2.4;
constexpr int kRunSteps = 8, kKickSteps = 6;
// Where the hips sit inside the shirt picture, as a share of its height from its bottom.
constexpr float kHipInShirt = 0.25f;
// The legs' box is this share of the shirt picture's width.
constexpr float kLegWidthOfShirt = 0.85f;
// The pressed and unusable looks of a button.
constexpr float kPressedTint = 0.75f, kPressedScale = 0.94f;
constexpr float kUnusableTint = 0.78f, kUnusableAlpha = 0.5f;
// Drawn frames an operation stays unchanged before it joins the composed backdrop: longer than
// a second, so the match clock, which changes every second, never churns it.
constexpr int kStillFrames = 90;
// A picture whose shown part is less than this share of it keeps only that part.
constexpr double kPartOf = 0.8;
// The textures' memory budget, whatever the window's size. A frame's own pictures always stay
// (a stadium alone is 8-10 MB at a phone's 2400 x 1080), and so do the small ones this screen
// used lately; beyond it go the screens left behind and large pictures no frame uses any more.
constexpr std::size_t kTextureBudget = 4u << 20;
// Patches (see drawPart): wanted this many frames over the same before one is made, each at
// most kPatchMax bytes and all of them kPatchBudget; one unused for kPatchIdleFrames drawn
// frames goes.
constexpr int kPatchAfter = 3;
constexpr std::size_t kPatchMax = 1u << 20, kPatchBudget = 2u << 20;
constexpr std::uint64_t kPatchIdleFrames = 300;
// A turned picture is drawn at one of this many angles (5.6 degrees apart).
constexpr int kTurnSteps = 64;
// A panel or button of at least this many bytes is kept as its two ends and one strip of its
// plain middle this wide, copied side by side (a full-window panel is 10 MB at 2400 x 1080).
constexpr std::size_t kSliceFrom = 128u << 10;
constexpr int kSliceStrip = 64;

Uint8 byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

PixelRect apply(const PixelRect& r, float k, float tx, float ty) {
  return {r.x * k + tx, r.y * k + ty, r.w * k, r.h * k};
}

bool offScreen(const PixelRect& r, int w, int h) {
  const float pad = std::max(r.w, r.h);  // a rotated picture reaches a little further
  return r.x > w + pad || r.y > h + pad || r.x + r.w < -pad || r.y + r.h < -pad;
}

// Destination pixels snapped to whole pixels, the size rounded on its own so that a moving
// picture keeps one size: its texture then copies one to one (a scaled copy costs far more on
// the software renderer).
SDL_FRect snapped(const PixelRect& r) {
  const float w = std::max(1.0f, std::round(r.w)), h = std::max(1.0f, std::round(r.h));
  return {std::round(r.centreX() - w / 2), std::round(r.centreY() - h / 2), w, h};
}

void copy(SDL_Renderer* ren, SDL_Texture* tex, const SDL_Rect* src, const SDL_FRect& dst, float angle, bool flipX) {
  if (angle == 0 && !flipX)
    SDL_RenderCopyF(ren, tex, src, &dst);
  else
    SDL_RenderCopyExF(ren, tex, src, &dst, angle, nullptr, flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

template <class O>
bool white(const O& op) {
  return op.r == 255 && op.g == 255 && op.b == 255;
}

// Paints with paint, then multiplies the colours by op's tint, as the renderer's colour
// modulation would.
TextureCache::Painter tinted(TextureCache::Painter paint, Uint8 r, Uint8 g, Uint8 b) {
  const std::uint32_t m[3] = {r, g, b};
  return [paint = std::move(paint), m](cairo_t* cr, int w, int h) {
    paint(cr, w, h);
    cairo_surface_t* s = cairo_get_target(cr);
    cairo_surface_flush(s);
    auto* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
      auto* px = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
      for (int x = 0; x < w; ++x) {
        const std::uint32_t p = px[x];
        const std::uint32_t r = ((p >> 16) & 0xff) * m[0] / 255, g = ((p >> 8) & 0xff) * m[1] / 255,
                            b = (p & 0xff) * m[2] / 255;
        px[x] = (p & 0xff000000u) | r << 16 | g << 8 | b;
      }
    }
    cairo_surface_mark_dirty(s);
  };
}

// Colour and alpha modulation for one copy; an opaque texture blends only while faded.
void modulate(SDL_Texture* tex, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
  SDL_SetTextureColorMod(tex, r, g, b);
  SDL_SetTextureAlphaMod(tex, a);
}
}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, Log& log, Uint32 windowFormat,
                             const std::filesystem::path& pictureFolder)
    : renderer_(renderer),
      log_(log),
      textures_(renderer, windowFormat, pictureFolder),
      texts_(renderer, log, &textures_),
      windowFormat_(windowFormat == SDL_PIXELFORMAT_RGB888 ? windowFormat
                                                           : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888)) {}

SceneRenderer::~SceneRenderer() {
  if (backdrop_) SDL_DestroyTexture(backdrop_);
  dropPatches();
}

void SceneRenderer::dropPatches() {
  for (auto& [sig, p] : patches_)
    if (p.texture) SDL_DestroyTexture(p.texture);
  patches_.clear();
  patchBytes_ = 0;
}

void SceneRenderer::warnOnce(const std::string& sprite) {
  if (warned_.insert(sprite).second) log_.line("desktop: no picture for sprite \"" + sprite + "\"");
}

bool SceneRenderer::draw(Engine& engine, bool force) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  fit_ = CanvasFit::forWindow(w, h);
  engine_ = &engine;
  now_ = engine.time().gameTime();
  objects_ = engine.liveObjects();
  camera_ = WorldCamera::forWindow(w, h, sceneView());

  // The frame as operations: the walk over the scene decides what shows where.
  ops_.clear();
  ahead_.clear();
  collectWorld();
  const bool background = hasBackground();
  if (!background || !backgroundFillsWindow()) {
    Op clear;
    clear.kind = Op::Kind::Clear;
    clear.dst = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    clear.r = kBackdrop.r, clear.g = kBackdrop.g, clear.b = kBackdrop.b;
    ops_.push_back(clear);
  }
  for (std::size_t i = 0; i < world_.size(); ++i) {
    const bool stadium = i == 0 && background;
    addWorldItem(world_[i], stadium);
    if (stadium) extendBackground();
  }
  hits_.clear();
  UiState root;
  root.rect = fit_.screen();
  for (GameObject* o : objects_)
    if (!o->parent()) addUi(*o, root);
  engine_ = nullptr;

  // What lies under a later opaque operation covering the window is never seen: its pictures
  // are neither painted nor copied (the opening's loading panel hides the whole menu).
  const std::size_t first = lastCover();
  // A frame that turns out the same as the last is not drawn, but its pictures are looked up:
  // each look-up pass is a frame of the texture cache's, so what the last pass showed and this
  // one does not is known to be idle.
  textures_.beginFrame();
  const bool newScreen = engine.scenesLoaded() != scenesSeen_;
  if (newScreen) {
    textures_.beginScreen();
    dropPatches();
  }
  scenesSeen_ = engine.scenesLoaded();
  std::vector<std::size_t> live;
  live.reserve(ops_.size() - first);
  std::vector<std::uint64_t> frame;
  frame.reserve(ops_.size() - first);
  bool backdropPending = false, stadiumPending = false;
  const std::uint64_t deferredBefore = textures_.deferred();
  for (std::size_t i = first; i < ops_.size(); ++i) {
    const std::uint64_t deferred = textures_.deferred();
    if (!resolve(ops_[i])) {
      const Op& op = ops_[i];
      const bool pending = op.look == TextureCache::Look::OverColour &&
                           (op.kind == Op::Kind::Sprite || op.kind == Op::Kind::Strip) &&
                           textures_.deferred() != deferred;
      (op.stadium ? stadiumPending : backdropPending) |= pending;
      continue;
    }
    finish(ops_[i]);
    live.push_back(i);
    frame.push_back(ops_[i].signature);
  }
  // A frame that has all of its own pictures paints ahead the next screens' backdrops.
  if (textures_.deferred() == deferredBefore) paintAhead();
  // The same frame again (a still menu, a paused match): nothing to draw.
  if (!force && w == lastW_ && h == lastH_ && frame == lastFrame_) return false;
  const bool sameSize = w == lastW_ && h == lastH_;
  // A backdrop still being painted (a page paints a large one over several frames): a screen
  // keeps the last frame until it is whole, rather than show itself without it. A match never
  // waits (its clock runs): the backdrop's colour stands in for its stadium until it is whole,
  // as it does where there is no last frame to keep.
  if (backdropPending && sameSize && framesDrawn_ > 0) return false;
  const bool plain = backdropPending || stadiumPending;
  if (plain) {
    SDL_SetRenderDrawColor(renderer_, kBackdrop.r, kBackdrop.g, kBackdrop.b, 255);
    SDL_RenderClear(renderer_);
  }

  if (partialFrames_) {
    // The window keeps the last frame: only what changed is drawn again (or all of it).
    std::vector<std::pair<std::uint64_t, SDL_Rect>> shown;
    shown.reserve(live.size());
    for (std::size_t i : live) shown.emplace_back(ops_[i].signature, ops_[i].bounds);
    drewInPart_ = !force && !plain && sameSize && !lastShown_.empty() && drawPart(live, shown);
    if (drewInPart_) {
      ++framesInPart_;
    } else {
      for (std::size_t i : live) run(ops_[i]);
      // Most of the window changed (a panel and its shade came up, or went): what the patches
      // were made over is gone or covered, and they would sit idle, megabytes of them.
      dropPatches();
    }
    lastShown_ = std::move(shown);
  } else {
    drawThroughBackdrop(live, sameSize);
  }
  ++framesDrawn_;
  lastFrame_ = std::move(frame);
  lastW_ = w;
  lastH_ = h;
  textures_.setBudget(kTextureBudget);
  textures_.endFrame();
  texts_.endFrame();
#if defined(__GLIBC__)
  // The screen before left its small pictures' blocks free all over the heap: hand the pages
  // back, or the process keeps the largest screen it ever showed.
  if (newScreen) malloc_trim(0);
#endif
  return true;
}

void SceneRenderer::drawThroughBackdrop(const std::vector<std::size_t>& live, bool sameSize) {
  // How many drawn frames in a row each operation has been shown, unchanged.
  std::vector<std::pair<std::uint64_t, int>> ages;
  ages.reserve(live.size());
  for (std::size_t i : live) {
    const std::uint64_t sig = ops_[i].signature;
    auto it = std::lower_bound(ages_.begin(), ages_.end(), std::pair{sig, 0});
    const int age = sameSize && it != ages_.end() && it->first == sig ? it->second + 1 : 0;
    ages.emplace_back(sig, age);
  }
  // The still operations: shown unchanged for a while and not overlapped by an earlier one that
  // is not. Drawn first, from one composed backdrop, they leave every pixel as it was.
  std::vector<std::size_t> still, moving;
  std::vector<SDL_Rect> movingBounds;
  auto split = [&](auto&& isCandidate) {
    still.clear();
    moving.clear();
    movingBounds.clear();
    for (std::size_t k = 0; k < live.size(); ++k) {
      const Op& op = ops_[live[k]];
      bool in = isCandidate(k);
      for (const SDL_Rect& m : movingBounds)
        if (in && SDL_HasIntersection(&m, &op.bounds)) in = false;
      if (in) {
        still.push_back(live[k]);
      } else {
        moving.push_back(live[k]);
        movingBounds.push_back(op.bounds);
      }
    }
  };
  auto signatures = [&] {
    std::vector<std::uint64_t> out;
    for (std::size_t i : still) out.push_back(ops_[i].signature);
    return out;
  };
  bool fromBackdrop = false;
  // Surfaces are blitted into the window only: a backdrop texture could not hold them.
  if (backdrops_ && !surfaces_) {
    // The backdrop as it is still holds when its operations are all in this frame, in order,
    // none overlapped by an earlier one outside it.
    bool holds = backdrop_ && backdropW_ == fit_.width && backdropH_ == fit_.height;
    if (holds) {
      std::size_t next = 0;
      split([&](std::size_t k) {
        if (next < backdropOps_.size() && ops_[live[k]].signature == backdropOps_[next]) return ++next, true;
        return false;
      });
      holds = next == backdropOps_.size() && signatures() == backdropOps_;
    }
    std::vector<std::size_t> held = still, heldMoving = moving;
    split([&](std::size_t k) { return ages[k].second >= kStillFrames; });
    std::vector<std::uint64_t> stillOps = signatures();
    // Composed anew when the old one no longer holds or more has come to rest: worth it when
    // one opaque copy replaces several copies, a blend or a scaled copy.
    if (!still.empty() && (!holds || stillOps.size() > backdropOps_.size())) {
      bool worth = still.size() >= 3;
      for (std::size_t i : still) {
        const Op& op = ops_[i];
        if (op.kind != Op::Kind::Clear && (!op.opaque || op.kind == Op::Kind::Strip || op.angle != 0)) worth = true;
      }
      if (worth && composeBackdrop(still)) {
        backdropOps_ = std::move(stillOps);
        fromBackdrop = true;
      }
    }
    if (!fromBackdrop && holds) {
      still = std::move(held);
      moving = std::move(heldMoving);
      fromBackdrop = true;
    }
    // A backdrop that no longer holds is a screenful of memory showing nothing.
    if (!fromBackdrop && backdrop_) {
      SDL_DestroyTexture(backdrop_);
      backdrop_ = nullptr;
      backdropOps_.clear();
    }
  }
  if (fromBackdrop) {
    SDL_RenderCopy(renderer_, backdrop_, nullptr, nullptr);
    for (std::size_t i : moving) run(ops_[i]);
  } else {
    for (std::size_t i : live) run(ops_[i]);
  }
  std::sort(ages.begin(), ages.end());
  ages_ = std::move(ages);
}

namespace {
// Merges rectangles that overlap or touch until none do (the union of the result covers the
// union of the input; it may cover a little more).
void mergeRects(std::vector<SDL_Rect>& rects) {
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < rects.size() && !merged; ++i)
      for (std::size_t j = i + 1; j < rects.size(); ++j) {
        const SDL_Rect a{rects[i].x - 1, rects[i].y - 1, rects[i].w + 2, rects[i].h + 2};
        if (!SDL_HasIntersection(&a, &rects[j])) continue;
        SDL_UnionRect(&rects[i], &rects[j], &rects[i]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
        break;
      }
  }
}

bool integral(const SDL_FRect& r) {
  return r.x == std::floor(r.x) && r.y == std::floor(r.y) && r.w == std::floor(r.w) && r.h == std::floor(r.h);
}

template <class O>
bool clipsExactly(const O& op) {
  // Drawn clipped, the same pixels as drawn whole within the clip: no scaled or turned copy.
  const bool whole = op.dst.x == std::floor(op.dst.x) && op.dst.y == std::floor(op.dst.y);
  const bool oneToOne = op.kind == O::Kind::Text || op.kind == O::Kind::Legs ||
                        (op.src.w == static_cast<int>(op.dst.w) && op.src.h == static_cast<int>(op.dst.h));
  return op.kind == O::Kind::Clear || op.kind == O::Kind::Fill || (op.angle == 0 && !op.flip && whole && oneToOne);
}

bool touches(const std::vector<SDL_Rect>& rects, const SDL_Rect& r) {
  for (const SDL_Rect& d : rects)
    if (SDL_HasIntersection(&d, &r)) return true;
  return false;
}
}  // namespace

bool SceneRenderer::drawPart(const std::vector<std::size_t>& live,
                             const std::vector<std::pair<std::uint64_t, SDL_Rect>>& now) {
  // Pair this frame's operations with the last frame's: the same signature is the same pixels
  // in the same place. Those kept must keep their order (else what overlaps would stack
  // differently); the rest changed, under their old bounds and their new.
  std::vector<bool> kept(lastShown_.size(), false), same(now.size(), false);
  std::size_t from = 0;
  for (std::size_t k = 0; k < now.size(); ++k)
    for (std::size_t j = from; j < lastShown_.size(); ++j)
      if (!kept[j] && lastShown_[j].first == now[k].first) {
        kept[j] = same[k] = true;
        from = j + 1;
        break;
      }
  dirty_.clear();
  for (std::size_t j = 0; j < lastShown_.size(); ++j)
    if (!kept[j] && lastShown_[j].second.w > 0) dirty_.push_back(lastShown_[j].second);
  for (std::size_t k = 0; k < now.size(); ++k)
    if (!same[k] && now[k].second.w > 0) dirty_.push_back(now[k].second);
  mergeRects(dirty_);
  // Inside a changed rectangle every operation reaching into it is drawn again, clipped to it.
  // A copy that is scaled or turned might sample its picture differently when clipped, so a
  // rectangle it reaches into grows to hold it whole.
  for (bool grew = true; grew;) {
    grew = false;
    for (std::size_t k = 0; k < now.size(); ++k) {
      if (clipsExactly(ops_[live[k]]) || now[k].second.w <= 0 || !touches(dirty_, now[k].second)) continue;
      bool inside = false;
      for (const SDL_Rect& d : dirty_) {
        SDL_Rect u;
        SDL_UnionRect(&d, &now[k].second, &u);
        if (SDL_RectEquals(&u, &d)) inside = true;
      }
      if (inside) continue;
      dirty_.push_back(now[k].second);
      mergeRects(dirty_);
      grew = true;
    }
  }
  // Past half the window, drawing it all costs no more.
  long long area = 0;
  for (const SDL_Rect& r : dirty_) area += static_cast<long long>(r.w) * r.h;
  if (2 * area > static_cast<long long>(fit_.width) * fit_.height) return false;
  // A still blended picture whose patch holds copies it instead (what lies under it is drawn
  // first all the same, and covered by the patch's copy of the same pixels).
  std::vector<SDL_Texture*> patch(now.size(), nullptr);
  for (std::size_t k = 0; k < now.size(); ++k)
    if (touches(dirty_, now[k].second)) patch[k] = patchFor(live, k);
  for (const SDL_Rect& r : dirty_) {
    SDL_RenderSetClipRect(renderer_, &r);
    clip_ = &r;
    for (std::size_t k = 0; k < now.size(); ++k) {
      if (!SDL_HasIntersection(&r, &now[k].second)) continue;
      if (patch[k]) {
        SDL_RenderCopy(renderer_, patch[k], nullptr, &now[k].second);
        ++patchesCopied_;
        continue;
      }
      // Under a later patch (opaque over its bounds) nothing shows: what clips exactly is drawn
      // only round it (the stadium under the crowd, which moves a few pixels at a time).
      const SDL_Rect* cover = nullptr;
      if (clipsExactly(ops_[live[k]]))
        for (std::size_t m = k + 1; m < now.size() && !cover; ++m)
          if (patch[m] && SDL_HasIntersection(&r, &now[m].second)) cover = &now[m].second;
      if (!cover) {
        run(ops_[live[k]]);
        continue;
      }
      SDL_Rect in;
      SDL_IntersectRect(&r, cover, &in);
      const SDL_Rect round[4] = {{r.x, r.y, r.w, in.y - r.y},
                                 {r.x, in.y + in.h, r.w, r.y + r.h - (in.y + in.h)},
                                 {r.x, in.y, in.x - r.x, in.h},
                                 {in.x + in.w, in.y, r.x + r.w - (in.x + in.w), in.h}};
      for (const SDL_Rect& part : round) {
        if (part.w <= 0 || part.h <= 0 || !SDL_HasIntersection(&part, &now[k].second)) continue;
        SDL_RenderSetClipRect(renderer_, &part);
        clip_ = &part;
        run(ops_[live[k]]);
      }
      SDL_RenderSetClipRect(renderer_, &r);
      clip_ = &r;
    }
  }
  clip_ = nullptr;
  SDL_RenderSetClipRect(renderer_, nullptr);
  // One still being counted goes as soon as it is not wanted (a moving picture is never the same).
  for (auto it = patches_.begin(); it != patches_.end();) {
    if (framesDrawn_ - it->second.lastUsed <= (it->second.texture ? kPatchIdleFrames : 1)) {
      ++it;
      continue;
    }
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    patchBytes_ -= it->second.bytes;
    it = patches_.erase(it);
  }
  return true;
}

SDL_Texture* SceneRenderer::patchFor(const std::vector<std::size_t>& live, std::size_t k) {
  // Only a blended picture copied one to one at whole pixels, over operations that all are too
  // (or a fill, or the clear): those draw the same pixels wherever they are clipped or moved.
  auto plain = [](const Op& op) {
    if (op.kind == Op::Kind::Clear) return true;
    if (op.angle != 0 || op.flip || !integral(op.dst)) return false;
    if (op.kind == Op::Kind::Fill || op.kind == Op::Kind::Text || op.kind == Op::Kind::Legs) return true;
    return op.src.w == static_cast<int>(op.dst.w) && op.src.h == static_cast<int>(op.dst.h);
  };
  const Op& top = ops_[live[k]];
  if (top.kind != Op::Kind::Sprite || top.opaque || !plain(top)) return nullptr;
  const SDL_Rect b = top.bounds;
  const std::size_t bytes = static_cast<std::size_t>(b.w) * static_cast<std::size_t>(b.h) * 4;
  if (b.w <= 0 || b.h <= 0 || bytes > kPatchMax) return nullptr;
  std::uint64_t under = top.signature;
  std::vector<std::size_t> below;
  for (std::size_t j = 0; j < k; ++j) {
    const Op& op = ops_[live[j]];
    if (!SDL_HasIntersection(&op.bounds, &b)) continue;
    if (!plain(op)) return nullptr;
    under = (under ^ op.signature) * 0x100000001b3ULL;
    below.push_back(j);
  }
  Patch& p = patches_[top.signature];
  p.lastUsed = framesDrawn_;
  if (p.under != under) {  // something under it changed: start counting again
    if (p.texture) SDL_DestroyTexture(p.texture);
    patchBytes_ -= p.bytes;
    p = Patch{nullptr, under, 0, framesDrawn_, 0};
  }
  if (p.texture) return p.texture;
  if (++p.seen < kPatchAfter || patchBytes_ + bytes > kPatchBudget) return nullptr;
  below.push_back(k);
  if (surfaces_) {
    // Composed in the window itself, where every picture is drawn exactly as in a frame (a
    // surface can only be blitted there): what the window shows under its bounds is put aside,
    // what lies under the picture and the picture are drawn there alone and taken as the patch,
    // and the window's pixels are put back.
    SDL_RenderFlush(renderer_);
    SDL_Surface* window = windowSurface();
    if (!window || window->format->format != windowFormat_ || SDL_MUSTLOCK(window) || b.x + b.w > window->w ||
        b.y + b.h > window->h)
      return nullptr;
    p.texture = SDL_CreateTexture(renderer_, windowFormat_, SDL_TEXTUREACCESS_STATIC, b.w, b.h);
    if (!p.texture) return nullptr;
    SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_NONE);
    auto* at = static_cast<std::uint8_t*>(window->pixels) + static_cast<std::ptrdiff_t>(b.y) * window->pitch + b.x * 4;
    const std::size_t row = static_cast<std::size_t>(b.w) * 4;
    std::vector<std::uint8_t> aside(row * static_cast<std::size_t>(b.h));
    for (int y = 0; y < b.h; ++y)
      std::memcpy(aside.data() + row * y, at + static_cast<std::ptrdiff_t>(y) * window->pitch, row);
    SDL_RenderSetClipRect(renderer_, &b);
    clip_ = &b;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, kBackdrop.r, kBackdrop.g, kBackdrop.b, 255);
    SDL_RenderFillRect(renderer_, &b);
    for (std::size_t j : below) run(ops_[live[j]]);
    SDL_RenderFlush(renderer_);
    clip_ = nullptr;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_UpdateTexture(p.texture, nullptr, at, window->pitch);
    for (int y = 0; y < b.h; ++y)
      std::memcpy(at + static_cast<std::ptrdiff_t>(y) * window->pitch, aside.data() + row * y, row);
  } else {
    // Composed as the window would show it there: what lies under it, then the picture.
    p.texture = SDL_CreateTexture(renderer_, windowFormat_, SDL_TEXTUREACCESS_TARGET, b.w, b.h);
    if (!p.texture) return nullptr;
    SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_NONE);
    if (SDL_SetRenderTarget(renderer_, p.texture) != 0) {
      SDL_DestroyTexture(p.texture);
      p.texture = nullptr;
      return nullptr;
    }
    SDL_SetRenderDrawColor(renderer_, kBackdrop.r, kBackdrop.g, kBackdrop.b, 255);
    SDL_RenderClear(renderer_);
    for (std::size_t j : below) {
      Op moved = ops_[live[j]];
      moved.dst.x -= static_cast<float>(b.x);
      moved.dst.y -= static_cast<float>(b.y);
      run(moved);
    }
    SDL_SetRenderTarget(renderer_, nullptr);
  }
  p.bytes = bytes;
  patchBytes_ += bytes;
  return p.texture;
}

SDL_Surface* SceneRenderer::windowSurface() {
  SDL_Window* window = SDL_RenderGetWindow(renderer_);
  return window ? SDL_GetWindowSurface(window) : nullptr;
}

bool SceneRenderer::composeBackdrop(const std::vector<std::size_t>& still) {
  if (backdrop_ && (backdropW_ != fit_.width || backdropH_ != fit_.height)) {
    SDL_DestroyTexture(backdrop_);
    backdrop_ = nullptr;
  }
  if (!backdrop_) {
    backdrop_ = SDL_CreateTexture(renderer_, windowFormat_, SDL_TEXTUREACCESS_TARGET, fit_.width, fit_.height);
    if (!backdrop_) return false;
    backdropW_ = fit_.width;
    backdropH_ = fit_.height;
    // Copied without blending: a plain copy of memory on the software renderer.
    SDL_SetTextureBlendMode(backdrop_, SDL_BLENDMODE_NONE);
  }
  if (SDL_SetRenderTarget(renderer_, backdrop_) != 0) return false;
  SDL_SetRenderDrawColor(renderer_, kBackdrop.r, kBackdrop.g, kBackdrop.b, 255);
  SDL_RenderClear(renderer_);
  for (std::size_t i : still) run(ops_[i]);
  SDL_SetRenderTarget(renderer_, nullptr);
  ++backdropsComposed_;
  return true;
}

std::size_t SceneRenderer::lastCover() const {
  const float W = static_cast<float>(fit_.width), H = static_cast<float>(fit_.height);
  for (std::size_t i = ops_.size(); i-- > 0;) {
    const Op& op = ops_[i];
    const bool whole = op.dst.x <= 0 && op.dst.y <= 0 && op.dst.x + op.dst.w >= W && op.dst.y + op.dst.h >= H;
    if (op.kind == Op::Kind::Clear) return i;
    if (!whole || op.a != 255 || op.angle != 0) continue;
    if (op.kind == Op::Kind::Fill && op.fill >= 1) return i;
    if (op.kind == Op::Kind::Sprite && op.fill >= 1 &&
        (op.look == TextureCache::Look::OverColour ||
         (op.look == TextureCache::Look::AsDrawn && textures_.knownOpaque(op.sprite))))
      return i;
  }
  return 0;
}

bool SceneRenderer::resolve(Op& op) {
  switch (op.kind) {
    case Op::Kind::Clear: op.opaque = true; return true;
    case Op::Kind::Fill: op.opaque = op.a == 255; return op.dst.w > 0 && op.dst.h > 0;
    case Op::Kind::Sprite: {
      if (op.part.w > 0) {
        // As drawn, a part keeps the whole picture's blendable format even where its own pixels
        // are all opaque (a panel's middle), so it is copied exactly as the whole one was.
        const TextureCache::Look look = op.look == TextureCache::Look::AsDrawn ? TextureCache::Look::Fading : op.look;
        const TextureCache::Ref t =
            textures_.slicePartRef(op.sprite, op.partOfW, op.partOfH, op.part, look, kBackdrop, surfaces_);
        if (!t) return false;
        op.texture = t.texture;
        op.surface = t.surface;
        op.textureId = t.id;
        op.opaque = t.opaque;
        op.src = {0, 0, std::min(t.w, static_cast<int>(op.dst.w)), t.h};
        op.whole = op.src.w == t.w;
        return true;
      }
      if (paintedTurns_ && (op.angle != 0 || op.flip) && op.fill >= 1 && op.look != TextureCache::Look::OverColour)
        return resolveTurned(op);
      SDL_Rect shown{0, 0, 0, 0};
      // A picture reaching well past the window (a backdrop stretched to the screen's shape)
      // is kept only as far as the window shows it.
      const int pw = static_cast<int>(op.dst.w), ph = static_cast<int>(op.dst.h);
      const SDL_Rect whole{static_cast<int>(op.dst.x), static_cast<int>(op.dst.y), pw, ph};
      const SDL_Rect window{0, 0, fit_.width, fit_.height};
      const bool partOnly = op.angle == 0 && !op.flip && op.fill >= 1 && op.dst.w == pw && op.dst.h == ph &&
                            SDL_IntersectRect(&whole, &window, &shown) &&
                            static_cast<double>(shown.w) * shown.h < kPartOf * static_cast<double>(pw) * ph;
      TextureCache::Ref t;
      if (partOnly) {
        t = textures_.spritePartRef(op.sprite, pw, ph, {shown.x - whole.x, shown.y - whole.y, shown.w, shown.h},
                                    op.look, kBackdrop, surfaces_);
      } else if (surfaces_ && op.bakeTint && op.look == TextureCache::Look::AsDrawn && !white(op)) {
        // A world picture keeps its tint (a shaded kit): painted into it once, not blended with
        // it every frame.
        char key[128];
        std::snprintf(key, sizeof key, "tinted:%.*s#%02x%02x%02x", static_cast<int>(op.sprite.size()), op.sprite.data(),
                      op.r, op.g, op.b);
        const std::string_view name = op.sprite;
        t = textures_.getRef(
            key, std::max(1, static_cast<int>(std::lround(op.dst.w))),
            std::max(1, static_cast<int>(std::lround(op.dst.h))),
            tinted([name](cairo_t* cr, int w, int h) { art::drawSprite(name, cr, w, h); }, op.r, op.g, op.b),
            TextureCache::Look::AsDrawn, art::pictureVersion(name), true);
        op.r = op.g = op.b = 255;
      } else {
        t = textures_.spriteRef(op.sprite, op.dst.w, op.dst.h, op.look, kBackdrop, surfaces_);
      }
      if (!t) {
        if (!textures_.overBudget()) warnOnce(std::string(op.sprite));  // else it comes a frame later
        return false;
      }
      op.texture = t.texture;
      op.surface = t.surface;
      op.packed = t.packed;
      op.textureId = t.id;
      op.opaque = t.opaque;
      op.src = {0, 0, t.w, t.h};
      if (partOnly)
        op.dst = {static_cast<float>(shown.x), static_cast<float>(shown.y), static_cast<float>(shown.w),
                  static_cast<float>(shown.h)};
      if (op.fill < 1) {
        op.src.w = std::max(1, static_cast<int>(std::lround(t.w * op.fill)));
        op.dst.w *= op.fill;
        op.whole = false;
      }
      return true;
    }
    case Op::Kind::Legs: {
      const WorldItem& it = op.legs;
      // With surfaces, the shirt's tint is painted into the legs (as into the shirt).
      const bool bake = surfaces_ && !white(op);
      char key[80];
      const int n = std::snprintf(key, sizeof key, "legs/%d/%d/%d/%d/%d", it.pose, it.phaseStep, it.team, it.shoe,
                                  it.facingRight);
      if (bake) std::snprintf(key + n, sizeof key - n, "#%02x%02x%02x", op.r, op.g, op.b);
      const double phase = it.pose == art::kPoseRun    ? it.phaseStep / double(kRunSteps)
                           : it.pose == art::kPoseKick ? (it.phaseStep + 0.5) / kKickSteps
                                                       : 0.0;
      const int pose = it.pose, team = it.team, shoe = it.shoe;
      const bool right = it.facingRight;
      TextureCache::Painter paint = [=](cairo_t* cr, int w, int h) {
        art::drawKitLegs(cr, w, h, pose, phase, team, right, shoe);
      };
      if (bake) paint = tinted(std::move(paint), op.r, op.g, op.b);
      const TextureCache::Ref t = textures_.getRef(key, static_cast<int>(op.dst.w), static_cast<int>(op.dst.h), paint,
                                                   TextureCache::Look::AsDrawn, art::pictureVersion("legs"), surfaces_);
      if (!t) return false;
      if (bake) op.r = op.g = op.b = 255;
      op.texture = t.texture;
      op.surface = t.surface;
      op.textureId = t.id;
      op.opaque = t.opaque;
      return true;
    }
    case Op::Kind::Strip: {
      const SDL_FRect& d = op.stripBox;
      const TextureCache::Ref t =
          textures_.spriteRef(op.sprite, d.w, d.h, TextureCache::Look::OverColour, kBackdrop, surfaces_);
      if (!t || (!t.texture && !t.packed)) return false;
      const int tw = t.w, th = t.h;
      const auto sx = [&](float px) { return std::clamp(static_cast<int>(std::ceil(px * tw / d.w)), 1, tw); };
      switch (op.strip) {
        case 1: op.src = {tw - sx(op.dst.w), 0, sx(op.dst.w), th}; break;
        case 2: op.src = {0, 0, sx(op.dst.w), th}; break;
        case 3: op.src = {0, 0, tw, 1}; break;
        default: op.src = {0, th - 1, tw, 1}; break;
      }
      if (op.src.w < 1 || op.src.h < 1) return false;
      op.texture = t.texture;
      op.packed = t.packed;
      op.textureId = t.id;
      op.opaque = true;
      op.whole = false;
      return true;
    }
    case Op::Kind::Text: {
      const PixelRect r{op.dst.x, op.dst.y, op.dst.w, op.dst.h};
      const TextImage* img =
          texts_.get(op.text->text, op.style, static_cast<int>(std::lround(r.w)), static_cast<int>(std::lround(r.h)));
      if (!img) return false;
      float x = r.centreX() - img->w / 2.0f;
      if (op.style.align == TextAlign::Left) x = r.x;
      if (op.style.align == TextAlign::Right) x = r.x + r.w - img->w;
      op.dst = {std::round(x), std::round(r.centreY() - img->h / 2.0f), static_cast<float>(img->w),
                static_cast<float>(img->h)};
      op.texture = img->texture;
      op.textureId = img->id;
      return true;
    }
  }
  return false;
}

TextureCache::Ref SceneRenderer::spriteFor(const Op& op, std::string_view sprite, SDL_Rect& shown) {
  // A picture reaching well past the window (a backdrop stretched to the screen's shape) is
  // kept only as far as the window shows it (`shown`, else empty).
  const int pw = static_cast<int>(op.dst.w), ph = static_cast<int>(op.dst.h);
  shown = {0, 0, 0, 0};
  const SDL_Rect whole{static_cast<int>(op.dst.x), static_cast<int>(op.dst.y), pw, ph};
  const SDL_Rect window{0, 0, fit_.width, fit_.height};
  const bool partOnly = op.angle == 0 && !op.flip && op.fill >= 1 && op.dst.w == pw && op.dst.h == ph &&
                        SDL_IntersectRect(&whole, &window, &shown) &&
                        static_cast<double>(shown.w) * shown.h < kPartOf * static_cast<double>(pw) * ph;
  if (!partOnly) {
    shown = {0, 0, 0, 0};
    return textures_.spriteRef(sprite, op.dst.w, op.dst.h, op.look, kBackdrop, surfaces_);
  }
  return textures_.spritePartRef(sprite, pw, ph, {shown.x - whole.x, shown.y - whole.y, shown.w, shown.h}, op.look,
                                 kBackdrop, surfaces_);
}

void SceneRenderer::paintAhead() {
  // After the frame's own pictures, in what is left of its budget; the ones made are looked up
  // every frame after, so they stay held until the next screen shows them.
  // Only behind a backdrop that is itself on screen (not under the opening's panel).
  for (const auto& [op, sprites] : ahead_) {
    if (!ops_[op].texture && !ops_[op].packed) continue;
    Op where = ops_[op];
    where.dst = where.wanted;
    for (const Sprite& sprite : *sprites) {
      if (textures_.overBudget()) return;
      SDL_Rect shown;
      spriteFor(where, sprite, shown);
    }
  }
}

bool SceneRenderer::resolveTurned(Op& op) {
  // A turned picture is painted turned, at one of kTurnSteps angles, and copied unturned: the
  // software renderer would otherwise make a fresh turned copy of it every frame.
  const float step = 360.0f / kTurnSteps;
  const int turn = ((static_cast<int>(std::lround(op.angle / step)) % kTurnSteps) + kTurnSteps) % kTurnSteps;
  if (turn == 0 && !op.flip) {
    op.angle = 0;
    return resolve(op);
  }
  const int w = std::max(1, static_cast<int>(std::lround(op.dst.w))),
            h = std::max(1, static_cast<int>(std::lround(op.dst.h)));
  const double a = turn * step * std::numbers::pi / 180.0;
  // The turned box, as much wider and taller than the picture on both sides, so its centre
  // stays on the picture's own.
  int tw = static_cast<int>(std::ceil(std::fabs(w * std::cos(a)) + std::fabs(h * std::sin(a))));
  int th = static_cast<int>(std::ceil(std::fabs(w * std::sin(a)) + std::fabs(h * std::cos(a))));
  tw += (tw - w) & 1;
  th += (th - h) & 1;
  char key[160];
  std::snprintf(key, sizeof key, "turned:%.*s@%dx%d/%d%s", static_cast<int>(op.sprite.size()), op.sprite.data(), w, h,
                turn, op.flip ? "/flip" : "");
  const std::string_view name = op.sprite;
  const bool flip = op.flip;
  const TextureCache::Ref t = textures_.getRef(
      key, tw, th,
      [name, w, h, a, flip](cairo_t* cr, int cw, int ch) {
        cairo_translate(cr, cw / 2.0, ch / 2.0);
        cairo_rotate(cr, a);  // clockwise on screen, as SDL turns a copy
        if (flip) cairo_scale(cr, -1, 1);
        cairo_translate(cr, -w / 2.0, -h / 2.0);
        art::drawSprite(name, cr, w, h);
      },
      op.look == TextureCache::Look::Fading ? TextureCache::Look::Fading : TextureCache::Look::AsDrawn,
      art::pictureVersion(name), surfaces_, true);
  if (!t) {
    warnOnce(std::string(op.sprite));
    return false;
  }
  // A surface keeps only the box round what shows (a turned ball's corners are transparent):
  // drawn where that box sits in the turned picture, it leaves the same pixels.
  const float cx = op.dst.x + op.dst.w / 2, cy = op.dst.y + op.dst.h / 2;
  op.dst = {std::round(cx - tw / 2.0f) + static_cast<float>(t.x), std::round(cy - th / 2.0f) + static_cast<float>(t.y),
            static_cast<float>(t.w), static_cast<float>(t.h)};
  op.angle = 0;
  op.flip = false;
  op.texture = t.texture;
  op.surface = t.surface;
  op.textureId = t.id;
  op.opaque = false;
  op.src = {0, 0, t.w, t.h};
  return true;
}

void SceneRenderer::finish(Op& op) const {
  // The pixels it may touch: a turned picture reaches out to its half diagonal.
  float x0 = op.dst.x, y0 = op.dst.y, x1 = op.dst.x + op.dst.w, y1 = op.dst.y + op.dst.h;
  if (op.angle != 0) {
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, rr = std::hypot(op.dst.w, op.dst.h) / 2;
    x0 = cx - rr, x1 = cx + rr, y0 = cy - rr, y1 = cy + rr;
  }
  const int bx0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
  const int by0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
  const int bx1 = std::min(fit_.width, static_cast<int>(std::ceil(x1)) + 1);
  const int by1 = std::min(fit_.height, static_cast<int>(std::ceil(y1)) + 1);
  op.bounds = {bx0, by0, std::max(0, bx1 - bx0), std::max(0, by1 - by0)};
  // Everything that decides its pixels.
  auto bits = [](float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return static_cast<std::uint64_t>(u);
  };
  std::uint64_t h = 0xcbf29ce484222325ULL;
  auto add = [&h](std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    h *= 0x100000001b3ULL;
  };
  add(static_cast<std::uint64_t>(op.kind));
  add(op.textureId);
  add(bits(op.dst.x) | bits(op.dst.y) << 32);
  add(bits(op.dst.w) | bits(op.dst.h) << 32);
  add(bits(op.angle) | static_cast<std::uint64_t>(op.flip) << 32);
  add(static_cast<std::uint64_t>(op.r) | op.g << 8 | op.b << 16 | static_cast<std::uint64_t>(op.a) << 24);
  if (!op.whole) {
    add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(op.src.x)) |
        static_cast<std::uint64_t>(static_cast<std::uint32_t>(op.src.y)) << 32);
    add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(op.src.w)) |
        static_cast<std::uint64_t>(static_cast<std::uint32_t>(op.src.h)) << 32);
  }
  op.signature = h;
}

void SceneRenderer::run(const Op& op) {
  switch (op.kind) {
    case Op::Kind::Clear:
      SDL_SetRenderDrawColor(renderer_, op.r, op.g, op.b, 255);
      if (clip_) {  // a clear ignores the clip: fill just the clipped part instead
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer_, clip_);
      } else {
        SDL_RenderClear(renderer_);
      }
      return;
    case Op::Kind::Fill:
      // An opaque fill is a plain fill of memory; a blended one is the software renderer's
      // slowest operation.
      SDL_SetRenderDrawBlendMode(renderer_, op.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer_, op.r, op.g, op.b, op.a);
      SDL_RenderFillRectF(renderer_, &op.dst);
      return;
    case Op::Kind::Text:
      SDL_SetTextureAlphaMod(op.texture, op.a);
      SDL_RenderCopyF(renderer_, op.texture, nullptr, &op.dst);
      return;
    default:
      if (op.packed) {
        copyPacked(op);
        return;
      }
      if (op.surface) {
        blit(op);
        return;
      }
      modulate(op.texture, op.r, op.g, op.b, op.a);
      copy(renderer_, op.texture, op.whole ? nullptr : &op.src, op.dst, op.angle, op.flip);
      return;
  }
}

void SceneRenderer::blit(const Op& op) {
  SDL_RenderFlush(renderer_);  // what the renderer still holds lies under this
  SDL_Surface* window = windowSurface();
  if (!window) return;
  // Whole pixels as the software renderer takes them from a copy's destination.
  const SDL_Rect dst{static_cast<int>(op.dst.x), static_cast<int>(op.dst.y), static_cast<int>(op.dst.w),
                     static_cast<int>(op.dst.h)};
  const SDL_Rect* src = op.whole ? nullptr : &op.src;
  const int sw = src ? src->w : op.surface->w, sh = src ? src->h : op.surface->h;
  SDL_SetClipRect(window, clip_);
  const bool plain = op.angle == 0 && !op.flip && dst.w == sw && dst.h == sh;
  if (!plain || !blendModulated(op.surface, src, window, dst.x, dst.y, op.r, op.g, op.b, op.a)) {
    // Never with painted turns and unscaled pictures: the renderer turns or scales a copy made
    // for the purpose, as it would its texture.
    SDL_SetClipRect(window, nullptr);
    if (SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, op.surface)) {
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      modulate(t, op.r, op.g, op.b, op.a);
      copy(renderer_, t, src, op.dst, op.angle, op.flip);
      SDL_RenderFlush(renderer_);
      SDL_DestroyTexture(t);
    }
  }
  SDL_SetClipRect(window, nullptr);
  ++surfaceBlits_;
}

void SceneRenderer::copyPacked(const Op& op) {
  SDL_RenderFlush(renderer_);  // what the renderer still holds lies under this
  SDL_Surface* window = windowSurface();
  if (!window) return;
  const SDL_Rect src = op.whole ? SDL_Rect{0, 0, op.packed->width(), op.packed->height()} : op.src;
  if (op.angle == 0 && !op.flip && integral(op.dst) && src.w == static_cast<int>(op.dst.w) &&
      src.h == static_cast<int>(op.dst.h) && window->format->BytesPerPixel == 4) {
    SDL_SetClipRect(window, clip_);
    op.packed->copyTo(window, src, static_cast<int>(op.dst.x), static_cast<int>(op.dst.y));
    SDL_SetClipRect(window, nullptr);
    return;
  }
  // Stretched (the stadium's top and bottom rows on a taller window): the renderer scales a
  // texture of just the part copied, as it would the picture's own.
  if (SDL_Texture* t = SDL_CreateTexture(renderer_, windowFormat_, SDL_TEXTUREACCESS_STREAMING, src.w, src.h)) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0) {
      op.packed->read(src, static_cast<std::uint32_t*>(pixels), pitch / 4);
      SDL_UnlockTexture(t);
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
      copy(renderer_, t, nullptr, op.dst, op.angle, op.flip);
      SDL_RenderFlush(renderer_);
    }
    SDL_DestroyTexture(t);
  }
}

// --- world --------------------------------------------------------------------------------------

WorldView SceneRenderer::sceneView() const {
  for (const GameObject* o : objects_)
    if (o->activeInHierarchy() && !o->destroyed())
      if (const Camera2D* cam = o->get<Camera2D>()) return {cam->center, cam->size};
  return {};
}

void SceneRenderer::collectWorld() {
  world_.clear();
  hiddenShoes_.clear();
  for (GameObject* o : objects_)
    if (o->activeInHierarchy() && !o->destroyed() && !o->get<UiRect>())
      if (const FootballerLook* look = o->get<FootballerLook>()) addLegs(*o, *look, now_);
  std::size_t seq = world_.size();
  for (GameObject* o : objects_) {
    if (!o->activeInHierarchy() || o->destroyed() || o->get<UiRect>()) continue;
    const SpriteRenderer* sr = o->get<SpriteRenderer>();
    if (!sr || sr->sprite.empty()) continue;
    if (std::find(hiddenShoes_.begin(), hiddenShoes_.end(), o->id()) != hiddenShoes_.end()) continue;
    const Vec3 p = o->position(), sc = o->worldScale();
    WorldItem it;
    it.order = sr->sortingOrder;
    it.seq = seq++;
    it.object = o;
    it.sprite = sr;
    it.rect = camera_.toPixels({p.x, p.y}, {sr->size.x * std::fabs(sc.x), sr->size.y * std::fabs(sc.y)});
    it.angle = -o->rotation();
    it.flip = sr->flipX != (sc.x < 0);
    world_.push_back(it);
  }
  std::sort(world_.begin(), world_.end(), [](const WorldItem& a, const WorldItem& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.sub != b.sub) return a.sub < b.sub;
    return a.seq < b.seq;
  });
}

void SceneRenderer::addLegs(const GameObject& f, const FootballerLook& look, double t) {
  const Animator* anim = f.get<Animator>();
  if (!anim) return;
  // Only what is shown is worn.
  auto shown = [](const SpriteRenderer* sr) {
    return sr && sr->gameObject().activeInHierarchy() && !sr->gameObject().destroyed() ? sr : nullptr;
  };
  const SpriteRenderer* body = shown(look.shirt);
  const SpriteRenderer* shoe = shown(look.boots);
  if (!body) return;
  const GameObject* bodyObj = &body->gameObject();
  const GameObject* shoeObj = shoe ? &shoe->gameObject() : nullptr;
  const Vec3 fp = f.position(), fs = f.worldScale();
  float feetY;
  if (look.hasBodyBox)
    feetY = fp.y + look.bodyBoxCentreY * fs.y - look.bodyBoxHalfHeight * std::fabs(fs.y);
  else if (shoe)
    feetY = shoeObj->position().y - shoe->size.y * std::fabs(shoeObj->worldScale().y) / 2;
  else
    return;
  const Vec3 bp = bodyObj->position();
  const float bodyH = body->size.y * std::fabs(bodyObj->worldScale().y);
  const float hipY = bp.y - bodyH / 2 + kHipInShirt * bodyH;
  // Legs as wide as the shirt's waist asks, at their natural shape, feet on the ground; taller
  // when the shirt sits high, so the hips always reach under it.
  const float bodyW = body->size.x * std::fabs(bodyObj->worldScale().x);
  const float aspect = static_cast<float>(art::kLegsAspect);
  const float legH =
      std::max(kLegWidthOfShirt * bodyW / aspect, (hipY - feetY) / static_cast<float>(1 - art::kLegsHipY));
  if (legH < 0.05f) return;
  const float legW = legH * aspect;

  WorldItem it;
  it.order = body->sortingOrder;
  it.sub = -1;  // just under the shirt
  it.seq = world_.size();
  it.object = &f;
  it.rect = camera_.toPixels({bp.x, feetY + legH / 2}, {legW, legH});
  it.team = look.kit;
  it.tint = body->color;
  it.shoe = shoe ? std::clamp(look.bootStyle, 0, 2) : 0;
  // A flipped shirt turns him round.
  it.facingRight = look.playsLeftToRight != (body->flipX != (fs.x < 0));
  const double shot = anim->triggerTime("Shoot");
  if (shot >= 0 && t >= shot && t - shot < kKickSwingSeconds) {
    it.pose = art::kPoseKick;
    it.phaseStep = std::min(kKickSteps - 1, static_cast<int>((t - shot) / kKickSwingSeconds * kKickSteps));
  } else if (anim->getBool("Jump")) {
    it.pose = art::kPoseJump;
  } else if (anim->getBool("Move")) {
    it.pose = art::kPoseRun;
    const double cycle = t * kStrideRate;
    it.phaseStep = static_cast<int>((cycle - std::floor(cycle)) * kRunSteps) % kRunSteps;
  } else {
    it.pose = art::kPoseStand;
  }
  world_.push_back(it);
  if (shoeObj) hiddenShoes_.push_back(shoeObj->id());  // the legs wear the boots
}

void SceneRenderer::addWorldItem(const WorldItem& it, bool stadium) {
  if (offScreen(it.rect, fit_.width, fit_.height)) return;
  Op op;
  op.dst = snapped(it.rect);
  op.angle = it.angle;
  op.flip = it.flip;
  if (it.sprite) {
    const Color c = it.sprite->color;
    op.kind = Op::Kind::Sprite;
    op.sprite = it.sprite->sprite;
    // The stadium is painted over the backdrop colour, so it is opaque and copies as plain memory.
    op.look = stadium   ? TextureCache::Look::OverColour
              : c.a < 1 ? TextureCache::Look::Fading
                        : TextureCache::Look::AsDrawn;
    op.stadium = stadium;
    op.r = byte(c.r), op.g = byte(c.g), op.b = byte(c.b), op.a = byte(c.a);
    op.bakeTint = !stadium;
  } else {
    op.kind = Op::Kind::Legs;
    op.legs = it;
    op.r = byte(it.tint.r), op.g = byte(it.tint.g), op.b = byte(it.tint.b);
  }
  ops_.push_back(op);
}

bool SceneRenderer::hasBackground() const {
  if (world_.empty()) return false;
  const WorldItem& bg = world_.front();
  if (!bg.sprite || bg.angle != 0 || bg.flip || bg.sprite->color.a < 1) return false;
  const PixelRect view = camera_.viewBox();
  const SDL_FRect d = snapped(bg.rect);
  return d.x <= view.x + 1 && d.y <= view.y + 1 && d.x + d.w >= view.x + view.w - 1 && d.y + d.h >= view.y + view.h - 1;
}

bool SceneRenderer::backgroundFillsWindow() const {
  // The stadium is kept opaque; each side continues by at most its own width.
  const SDL_FRect d = snapped(world_.front().rect);
  return d.x <= d.w && fit_.width - (d.x + d.w) <= d.w;
}

void SceneRenderer::extendBackground() {
  // The lowest picture of the world, when it covers the camera's view box, is the stadium. A
  // wider window continues it round the sides (the far edge's strip, so writing on the boards
  // still reads); a taller one stretches its top and bottom rows (sky and grass) outwards.
  if (!hasBackground() || ops_.empty() || ops_.back().kind != Op::Kind::Sprite) return;
  const Op stadium = ops_.back();
  const SDL_FRect d = stadium.dst;
  const float W = static_cast<float>(fit_.width), H = static_cast<float>(fit_.height);
  const float left = std::min(d.x, d.w), right = std::min(W - (d.x + d.w), d.w);
  const float top = d.y, bottom = H - (d.y + d.h);
  auto strip = [&](int side, SDL_FRect dst) {
    if (dst.w < 0.5f || dst.h < 0.5f) return;
    Op op = stadium;  // the stadium's own colour
    op.kind = Op::Kind::Strip;
    op.strip = side;
    op.stripBox = d;
    op.dst = dst;
    op.angle = 0;
    op.flip = false;
    ops_.push_back(op);
  };
  if (left > 0) strip(1, {d.x - left, d.y, left, d.h});
  if (right > 0) strip(2, {d.x + d.w, d.y, right, d.h});
  if (top > 0) strip(3, {d.x, 0, d.w, top});
  if (bottom > 0) strip(4, {d.x, d.y + d.h, d.w, bottom});
}

// --- UI -----------------------------------------------------------------------------------------

void SceneRenderer::addUi(const GameObject& o, const UiState& parent) {
  if (!o.activeSelf() || o.destroyed()) return;
  UiState s = parent;
  if (const UiRect* ur = o.get<UiRect>()) {
    const GameObject* p = o.parent();
    const Vec3 ws = o.worldScale();
    s.rect = uiRect(parent.rect, *ur, o.localPosition, p ? p->worldScale() : Vec3{1, 1, 1}, ws);
    PixelRect px = apply(fit_.toPixels(s.rect), s.k, s.tx, s.ty);
    const Button* b = o.get<Button>();
    if (b && !b->usable) {
      s.tint *= kUnusableTint;
      s.alpha *= kUnusableAlpha;
    } else if (b && b->pressed()) {
      const float cx = px.centreX(), cy = px.centreY();
      s.tint *= kPressedTint;
      s.k *= kPressedScale;
      s.tx = s.tx * kPressedScale + cx * (1 - kPressedScale);
      s.ty = s.ty * kPressedScale + cy * (1 - kPressedScale);
      px = apply(fit_.toPixels(s.rect), s.k, s.tx, s.ty);
    }
    const Image* img = o.get<Image>();
    if (img && b && b->dimmed && b->usable && !b->pressed()) {
      // Dimmed but working: only the button's own picture fades; what it says stays readable.
      UiState faded = s;
      faded.tint *= kUnusableTint;
      faded.alpha *= kUnusableAlpha;
      addImage(*img, o, px, faded);
    } else if (img) {
      addImage(*img, o, px, s);
    }
    if (b && b->usable)
      hits_.push_back({o.id(), px, true});
    else if (b || (img && img->color.a * img->alpha() * s.alpha > 0.02f))
      hits_.push_back({o.id(), px, false});
    if (const Text* t = o.get<Text>()) addText(*t, px, std::fabs(ws.y) * s.k, s);
  }
  for (ObjectId id : o.children())
    if (const GameObject* c = engine_->get(id)) addUi(*c, s);
}

void SceneRenderer::addImage(const Image& img, const GameObject& o, const PixelRect& r, const UiState& s) {
  const float alpha = img.color.a * img.alpha() * s.alpha;
  const float fill = img.filled ? img.fillAmount() : 1.0f;
  if (alpha <= 0.002f || fill <= 0 || r.w < 0.5f || r.h < 0.5f) return;
  Op op;
  op.r = byte(img.color.r * s.tint), op.g = byte(img.color.g * s.tint), op.b = byte(img.color.b * s.tint);
  op.a = byte(alpha);
  if (img.sprite.empty()) {
    op.kind = Op::Kind::Fill;
    op.dst = snapped(r);
    op.dst.w *= fill;
    op.fill = fill;
    ops_.push_back(op);
    return;
  }
  PixelRect box = r;
  if (img.preserveAspect) {
    const float aspect = static_cast<float>(art::spriteAspect(img.sprite));
    const float w = std::min(r.w, r.h * aspect), h = w / aspect;
    box = {r.centreX() - w / 2, r.centreY() - h / 2, w, h};
  }
  op.kind = Op::Kind::Sprite;
  op.sprite = img.sprite;
  op.look = alpha < 1    ? TextureCache::Look::Fading
            : img.opaque ? TextureCache::Look::OverColour
                         : TextureCache::Look::AsDrawn;
  op.dst = snapped(box);
  op.fill = fill;
  op.angle = -o.rotation();
  op.flip = o.worldScale().x < 0;
  addPicture(op);
  if (!img.paintAhead.empty() && textures_.frameBudget() > 0) {
    ops_.back().wanted = op.dst;
    ahead_.emplace_back(ops_.size() - 1, &img.paintAhead);
  }
}

void SceneRenderer::addPicture(const Op& op) {
  const int w = static_cast<int>(op.dst.w), h = static_cast<int>(op.dst.h);
  const bool plain = slicedPictures_ && op.fill >= 1 && op.angle == 0 && !op.flip &&
                     static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4 >= kSliceFrom;
  const int ends = plain ? art::straightEnds(op.sprite, w, h) : 0;
  if (ends <= 0 || w - 2 * ends < 2 * kSliceStrip) {
    ops_.push_back(op);
    return;
  }
  // Every column of the middle is the same: one strip of it, copied side by side (the last copy
  // cut short), and the two ends.
  Op piece = op;
  piece.partOfW = w;
  piece.partOfH = h;
  auto add = [&](int x, SDL_Rect part, int width) {
    piece.part = part;
    piece.dst = {op.dst.x + static_cast<float>(x), op.dst.y, static_cast<float>(width), static_cast<float>(h)};
    ops_.push_back(piece);
  };
  add(0, {0, 0, ends, h}, ends);
  for (int x = ends; x < w - ends; x += kSliceStrip)
    add(x, {ends, 0, kSliceStrip, h}, std::min(kSliceStrip, w - ends - x));
  add(w - ends, {w - ends, 0, ends, h}, ends);
}

void SceneRenderer::addText(const Text& t, const PixelRect& r, float scale, const UiState& s) {
  const float alpha = t.color.a * s.alpha;
  if (t.text.empty() || alpha <= 0.002f) return;
  Op op;
  op.kind = Op::Kind::Text;
  op.text = &t;
  op.style.pixelSize = std::max(1, static_cast<int>(std::lround(t.fontSize * fit_.scale * scale)));
  op.style.bold = t.bold;
  op.style.outline = t.outline;
  op.style.align = t.align;
  op.style.r = byte(t.color.r * s.tint);
  op.style.g = byte(t.color.g * s.tint);
  op.style.b = byte(t.color.b * s.tint);
  op.a = byte(alpha);
  op.dst = {r.x, r.y, r.w, r.h};
  ops_.push_back(op);
}

}  // namespace kick::desktop
