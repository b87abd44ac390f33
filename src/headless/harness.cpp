#include "headless/harness.h"

#include <cmath>

#include "platform/physics/physics.h"
#include "platform/ui/widgets.h"

namespace kick {

void Harness::frames(int n) {
  for (int i = 0; i < n && !engine_.quitRequested(); ++i) seam_.frame(frame_);
}

void Harness::seconds(double s) {
  const int n = static_cast<int>(std::llround(s / frame_));
  frames(n);
}

bool Harness::untilScene(std::string_view scene, double maxSeconds) {
  const double end = engine_.time().realtime() + maxSeconds;
  while (engine_.sceneName() != scene) {
    if (engine_.time().realtime() >= end - 1e-9 || engine_.quitRequested()) return false;
    seam_.frame(frame_);
  }
  return true;
}

GameObject* Harness::object(std::string_view name) const {
  if (GameObject* o = engine_.find(name)) return o;
  return engine_.findAnyNamed(name);
}

bool Harness::press(std::string_view name) {
  GameObject* o = object(name);
  if (!o || !o->get<Button>()) return false;
  seam_.pointerDown(o->id());
  seam_.pointerUp(o->id());
  frames(1);
  return true;
}

bool Harness::down(std::string_view name) {
  GameObject* o = object(name);
  if (!o || !o->get<Button>()) return false;
  seam_.pointerDown(o->id());
  frames(1);
  return true;
}

bool Harness::up(std::string_view name) {
  GameObject* o = object(name);
  if (!o || !o->get<Button>()) return false;
  seam_.pointerUp(o->id());
  frames(1);
  return true;
}

std::string Harness::text(std::string_view name) const {
  GameObject* o = object(name);
  if (!o) return {};
  if (auto* t = o->get<Text>()) return t->text;
  return {};
}

bool Harness::shown(std::string_view name) const {
  GameObject* o = object(name);
  return o && o->activeInHierarchy();
}

namespace {
double round4(double v) { return std::round(v * 10000.0) / 10000.0; }
nlohmann::ordered_json color(const Color& c) { return {round4(c.r), round4(c.g), round4(c.b), round4(c.a)}; }
}  // namespace

nlohmann::ordered_json describe(const GameObject& o) {
  nlohmann::ordered_json j;
  j["name"] = o.name;
  j["tag"] = o.tag;
  j["active"] = o.activeInHierarchy();
  const Vec3 p = o.position();
  j["pos"] = {round4(p.x), round4(p.y)};
  j["rot"] = round4(o.rotation());
  const Vec3 s = o.localScale;
  j["scale"] = {round4(s.x), round4(s.y), round4(s.z)};
  const auto* text = o.get<Text>();
  const auto* image = o.get<Image>();
  const auto* sprite = o.get<SpriteRenderer>();
  if (text) j["text"] = text->text;
  if (text)
    j["color"] = color(text->color);
  else if (image)
    j["color"] = color(image->color);
  else if (sprite)
    j["color"] = color(sprite->color);
  if (image && !image->sprite.empty())
    j["sprite"] = image->sprite;
  else if (sprite)
    j["sprite"] = sprite->sprite;
  if (image) {
    j["alpha"] = round4(image->alpha());
    j["fill"] = round4(image->fillAmount());
  }
  if (const auto* b = o.get<Button>()) j["usable"] = b->usable;
  if (const auto* rb = o.body()) {
    const Vec2 v = rb->velocity();
    j["vel"] = {round4(v.x), round4(v.y)};
  }
  return j;
}

}  // namespace kick
