/*
 * Turns one game object into a JSON snapshot for scripts. Name, transform and active state are
 * written for every object; the other keys appear only when the component behind them is present,
 * so a missing key means a missing component or an unnamed sprite.
 */
#include <cmath>

#include "automation/script.h"
#include "platform/physics/physics.h"
#include "platform/ui/widgets.h"

namespace kick {

namespace {
// Keeps four decimals: 1.234567 becomes 12345.67, rounds to 12346 and gives 1.2346.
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
  // An image without a sprite name falls through to the sprite renderer, unlike the colour above,
  // where the image wins regardless.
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
