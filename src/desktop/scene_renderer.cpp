#include "desktop/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "art/art.h"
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

// Colour and alpha modulation for one copy; an opaque texture blends only while faded.
void modulate(SDL_Texture* tex, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
  SDL_SetTextureColorMod(tex, r, g, b);
  SDL_SetTextureAlphaMod(tex, a);
}
}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, Log& log, Uint32 windowFormat)
    : renderer_(renderer), log_(log), textures_(renderer, windowFormat), texts_(renderer, log) {}

void SceneRenderer::warnOnce(const std::string& sprite) {
  if (warned_.insert(sprite).second) log_.line("desktop: no picture for sprite \"" + sprite + "\"");
}

void SceneRenderer::draw(Engine& engine) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  fit_ = CanvasFit::forWindow(w, h);
  engine_ = &engine;
  now_ = engine.time().gameTime();
  objects_ = engine.liveObjects();
  camera_ = WorldCamera::forWindow(w, h, sceneView());

  collectWorld();
  const bool background = hasBackground();
  if (!background || !backgroundFillsWindow()) {
    SDL_SetRenderDrawColor(renderer_, kBackdrop.r, kBackdrop.g, kBackdrop.b, 255);
    SDL_RenderClear(renderer_);
  }
  for (std::size_t i = 0; i < world_.size(); ++i) {
    const bool stadium = i == 0 && background;
    drawWorldItem(world_[i], stadium);
    if (stadium) extendBackground();
  }

  hits_.clear();
  UiState root;
  root.rect = fit_.screen();
  for (GameObject* o : objects_)
    if (!o->parent()) drawUi(*o, root);

  textures_.endFrame();
  texts_.endFrame();
  engine_ = nullptr;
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

void SceneRenderer::drawWorldItem(const WorldItem& it, bool stadium) {
  if (offScreen(it.rect, fit_.width, fit_.height)) return;
  const SDL_FRect dst = snapped(it.rect);
  SDL_Texture* tex = nullptr;
  if (it.sprite) {
    const Color c = it.sprite->color;
    // The stadium is painted over the backdrop colour, so it is opaque and copies as plain memory.
    const auto look = stadium   ? TextureCache::Look::OverColour
                      : c.a < 1 ? TextureCache::Look::Fading
                                : TextureCache::Look::AsDrawn;
    tex = textures_.sprite(it.sprite->sprite, dst.w, dst.h, look, kBackdrop);
    if (!tex) return warnOnce(it.sprite->sprite);
    modulate(tex, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  } else {
    char key[64];
    std::snprintf(key, sizeof key, "legs/%d/%d/%d/%d/%d", it.pose, it.phaseStep, it.team, it.shoe, it.facingRight);
    const double phase = it.pose == art::kPoseRun    ? it.phaseStep / double(kRunSteps)
                         : it.pose == art::kPoseKick ? (it.phaseStep + 0.5) / kKickSteps
                                                     : 0.0;
    tex = textures_.get(key, static_cast<int>(dst.w), static_cast<int>(dst.h), [&](cairo_t* cr, int w, int h) {
      art::drawKitLegs(cr, w, h, it.pose, phase, it.team, it.facingRight, it.shoe);
    });
    if (!tex) return;
    modulate(tex, 255, 255, 255, 255);
  }
  copy(renderer_, tex, nullptr, dst, it.angle, it.flip);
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
  if (!hasBackground()) return;
  const WorldItem& bg = world_.front();
  const SDL_FRect d = snapped(bg.rect);
  SDL_Texture* tex = textures_.sprite(bg.sprite->sprite, d.w, d.h, TextureCache::Look::OverColour, kBackdrop);
  if (!tex) return;
  int tw = 0, th = 0;
  SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
  const float W = static_cast<float>(fit_.width), H = static_cast<float>(fit_.height);
  const float left = std::min(d.x, d.w), right = std::min(W - (d.x + d.w), d.w);
  const float top = d.y, bottom = H - (d.y + d.h);
  auto strip = [&](SDL_Rect src, SDL_FRect dst) {
    if (dst.w < 0.5f || dst.h < 0.5f || src.w < 1 || src.h < 1) return;
    SDL_RenderCopyF(renderer_, tex, &src, &dst);
  };
  const auto sx = [&](float px) { return std::clamp(static_cast<int>(std::ceil(px * tw / d.w)), 1, tw); };
  if (left > 0) strip({tw - sx(left), 0, sx(left), th}, {d.x - left, d.y, left, d.h});
  if (right > 0) strip({0, 0, sx(right), th}, {d.x + d.w, d.y, right, d.h});
  if (top > 0) strip({0, 0, tw, 1}, {d.x, 0, d.w, top});
  if (bottom > 0) strip({0, th - 1, tw, 1}, {d.x, d.y + d.h, d.w, bottom});
}

// --- UI -----------------------------------------------------------------------------------------

void SceneRenderer::drawUi(const GameObject& o, const UiState& parent) {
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
    if (img) drawImage(*img, o, px, s);
    if (b && b->usable)
      hits_.push_back({o.id(), px, true});
    else if (b || (img && img->color.a * img->alpha() * s.alpha > 0.02f))
      hits_.push_back({o.id(), px, false});
    if (const Text* t = o.get<Text>()) drawText(*t, px, std::fabs(ws.y) * s.k, s);
  }
  for (ObjectId id : o.children())
    if (const GameObject* c = engine_->get(id)) drawUi(*c, s);
}

void SceneRenderer::drawImage(const Image& img, const GameObject& o, const PixelRect& r, const UiState& s) {
  const float alpha = img.color.a * img.alpha() * s.alpha;
  const float fill = img.filled ? img.fillAmount() : 1.0f;
  if (alpha <= 0.002f || fill <= 0 || r.w < 0.5f || r.h < 0.5f) return;
  const Uint8 cr = byte(img.color.r * s.tint), cg = byte(img.color.g * s.tint), cb = byte(img.color.b * s.tint);
  if (img.sprite.empty()) {
    SDL_FRect d = snapped(r);
    d.w *= fill;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, cr, cg, cb, byte(alpha));
    SDL_RenderFillRectF(renderer_, &d);
    return;
  }
  PixelRect box = r;
  if (img.preserveAspect) {
    const float aspect = static_cast<float>(art::spriteAspect(img.sprite));
    const float w = std::min(r.w, r.h * aspect), h = w / aspect;
    box = {r.centreX() - w / 2, r.centreY() - h / 2, w, h};
  }
  SDL_FRect d = snapped(box);
  SDL_Texture* tex =
      textures_.sprite(img.sprite, d.w, d.h, alpha < 1 ? TextureCache::Look::Fading : TextureCache::Look::AsDrawn);
  if (!tex) return warnOnce(img.sprite);
  int tw = 0, th = 0;
  SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
  SDL_Rect src{0, 0, tw, th};
  if (fill < 1) {
    src.w = std::max(1, static_cast<int>(std::lround(tw * fill)));
    d.w *= fill;
  }
  modulate(tex, cr, cg, cb, byte(alpha));
  copy(renderer_, tex, &src, d, -o.rotation(), o.worldScale().x < 0);
}

void SceneRenderer::drawText(const Text& t, const PixelRect& r, float scale, const UiState& s) {
  const float alpha = t.color.a * s.alpha;
  if (t.text.empty() || alpha <= 0.002f) return;
  TextStyle style;
  style.pixelSize = std::max(1, static_cast<int>(std::lround(t.fontSize * fit_.scale * scale)));
  style.bold = t.bold;
  style.outline = t.outline;
  style.align = t.align;
  style.r = byte(t.color.r * s.tint);
  style.g = byte(t.color.g * s.tint);
  style.b = byte(t.color.b * s.tint);
  const TextImage* img =
      texts_.get(t.text, style, static_cast<int>(std::lround(r.w)), static_cast<int>(std::lround(r.h)));
  if (!img) return;
  float x = r.centreX() - img->w / 2.0f;
  if (t.align == TextAlign::Left) x = r.x;
  if (t.align == TextAlign::Right) x = r.x + r.w - img->w;
  const SDL_FRect d{std::round(x), std::round(r.centreY() - img->h / 2.0f), static_cast<float>(img->w),
                    static_cast<float>(img->h)};
  SDL_SetTextureAlphaMod(img->texture, byte(alpha));
  SDL_RenderCopyF(renderer_, img->texture, nullptr, &d);
}

}  // namespace kick::desktop
