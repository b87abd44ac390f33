/*
 * Runs the time-based and pointer-driven parts of the widgets. A fade or trigger stores only its
 * start time, and readers work out the present state from the engine's clocks, so nothing here
 * needs a per-frame update. Button callbacks hang on one pressed flag: a release or cancel without
 * an accepted press does nothing.
 */
#include "platform/ui/widgets.h"

#include "platform/core/engine.h"

namespace kick {

void Image::crossFadeAlpha(float target, float duration, bool ignoreTimeScale) {
  // Must come first: alpha() reads the old fade's fields. A 1 to 0 fade cut halfway restarts from
  // 0.5, without a jump.
  fadeFrom_ = alpha();
  fadeTo_ = target;
  fadeReal_ = ignoreTimeScale;
  const Time& t = engine().time();
  fadeStart_ = ignoreTimeScale ? t.realtime() : t.gameTime();
  fadeDuration_ = duration;
}

float Image::alpha() const {
  // Also keeps the division below from a zero duration.
  if (fadeDuration_ <= 0) return fadeTo_;
  const Time& t = engine().time();
  const double now = fadeReal_ ? t.realtime() : t.gameTime();
  double k = (now - fadeStart_) / fadeDuration_;
  if (k >= 1) return fadeTo_;
  if (k <= 0) return fadeFrom_;
  return static_cast<float>(fadeFrom_ + (fadeTo_ - fadeFrom_) * k);
}

int Animator::stringToHash(std::string_view name) {
  // FNV-1a: stable across runs, so ids can be kept in fields.
  std::uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return static_cast<int>(h);
}

bool Animator::getBool(int id) const {
  for (const auto& b : bools_)
    if (b.first == id) return b.second;
  return false;
}

void Animator::setTrigger(std::string_view name) {
  auto& t = triggers_[stringToHash(name)];
  t.first = engine().time().gameTime();
  t.second += 1;
}

double Animator::triggerTime(std::string_view name) const {
  auto it = triggers_.find(stringToHash(name));
  return it == triggers_.end() ? -1.0 : it->second.first;
}

int Animator::triggerCount(std::string_view name) const {
  auto it = triggers_.find(stringToHash(name));
  return it == triggers_.end() ? 0 : it->second.second;
}

void Button::pointerDown() {
  if (!gameObject().activeInHierarchy() || !usable || pressed_) return;
  pressed_ = true;
  if (onPress) onPress();
}

void Button::pointerUp() {
  if (!pressed_) return;
  pressed_ = false;
  if (onRelease) onRelease();
  const GameObject& o = gameObject();
  // Checked after onRelease, which may itself hide, disable or destroy the button.
  if (!o.destroyed() && o.activeInHierarchy() && usable && onClick) onClick();
}

void Button::pointerCancel() {
  if (!pressed_) return;
  pressed_ = false;
  if (onRelease) onRelease();
}

}  // namespace kick
