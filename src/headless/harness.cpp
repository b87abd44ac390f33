#include "headless/harness.h"

#include <cmath>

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

}  // namespace kick
