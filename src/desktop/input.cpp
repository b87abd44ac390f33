#include "desktop/input.h"

#include <algorithm>
#include <cstdlib>
#include <span>

#include "platform/ui/widgets.h"

namespace kick::desktop {

namespace {
// Source ids: a kind in the top bits, the device's own number below.
constexpr SourceId kFinger = 1ull << 60, kKey = 2ull << 60, kPad = 3ull << 60, kStick = 4ull << 60;
// The left stick: pushed past kStickOn counts, back inside kStickOff lets go (no flicker).
constexpr int kStickOn = 16000, kStickOff = 11000;

// Menu buttons tick when clicked; held match controls (they bind a press handler) stay quiet.
bool ticks(const GameObject* o) {
  const Button* b = o ? o->get<Button>() : nullptr;
  return b && b->onClick && !b->onPress;
}
}  // namespace

// --- holds ------------------------------------------------------------------------------------

void ButtonHolds::hold(SourceId source, ObjectId button) {
  if (auto it = held_.find(source); it != held_.end()) {
    if (it->second == button) return;
    release(source, false);
  }
  bool alreadyHeld = false;
  for (const auto& [s, b] : held_) alreadyHeld = alreadyHeld || b == button;
  held_[source] = button;
  if (!alreadyHeld) engine_.pointerDown(button);
}

void ButtonHolds::release(SourceId source, bool click) {
  auto it = held_.find(source);
  if (it == held_.end()) return;
  const ObjectId button = it->second;
  held_.erase(it);
  for (const auto& [s, b] : held_)
    if (b == button) return;  // another finger or key still holds it
  if (click)
    engine_.pointerUp(button);
  else
    engine_.pointerCancel(button);
}

void ButtonHolds::releaseAll() {
  std::vector<SourceId> sources;
  for (const auto& [s, b] : held_) sources.push_back(s);
  for (SourceId s : sources) release(s, false);
}

void ButtonHolds::pressAgain(const std::function<bool(SourceId)>& ofKind) {
  std::vector<ObjectId> again;
  for (const auto& [s, b] : held_)
    if (ofKind(s) && std::find(again.begin(), again.end(), b) == again.end()) again.push_back(b);
  for (ObjectId b : again) {
    engine_.pointerCancel(b);
    engine_.pointerDown(b);
  }
}

std::optional<ObjectId> ButtonHolds::heldBy(SourceId source) const {
  if (auto it = held_.find(source); it != held_.end()) return it->second;
  return std::nullopt;
}

void ButtonHolds::prune() {
  std::erase_if(held_, [this](const auto& kv) { return engine_.get(kv.second) == nullptr; });
}

// --- pointers -----------------------------------------------------------------------------------

SourceId InputMapper::fingerSource(SDL_TouchID touch, SDL_FingerID finger) {
  const auto mixed = static_cast<std::uint64_t>(touch) * 0x9e3779b97f4a7c15ull ^ static_cast<std::uint64_t>(finger);
  return kFinger | (mixed & ((1ull << 60) - 1));
}

const PixelRect* InputMapper::boxOf(ObjectId id) const {
  for (const HitBox& b : boxes_)
    if (b.button && b.id == id) return &b.rect;
  return nullptr;
}

std::optional<ObjectId> InputMapper::buttonAt(float x, float y) const {
  for (auto it = boxes_.rbegin(); it != boxes_.rend(); ++it) {
    if (!it->rect.contains(x, y)) continue;
    if (!it->button) return std::nullopt;  // an opaque picture over whatever lies beneath
    return it->id;
  }
  return std::nullopt;
}

void InputMapper::pointerDown(SourceId source, float x, float y) {
  if (auto id = buttonAt(x, y)) holds_.hold(source, *id);
}

void InputMapper::pointerMove(SourceId source, float x, float y) {
  const auto held = holds_.heldBy(source);
  if (!held) return;
  const PixelRect* r = boxOf(*held);
  if (!r || !r->contains(x, y)) holds_.release(source, false);  // slid off: no click
}

void InputMapper::pointerUp(SourceId source, float x, float y) {
  const auto held = holds_.heldBy(source);
  if (!held) return;
  const PixelRect* r = boxOf(*held);
  const bool over = r && r->contains(x, y);
  if (over && onClick && ticks(engine_.get(*held))) onClick();
  holds_.release(source, over);
}

// --- keys and pads ------------------------------------------------------------------------------

bool InputMapper::reachable(ObjectId id) const {
  if (boxes_.empty()) return true;  // nothing drawn yet: every shown button counts
  const PixelRect* r = boxOf(id);
  return r && buttonAt(r->centreX(), r->centreY()) == id;
}

GameObject* InputMapper::reach(const Alt& a) const {
  GameObject* best = nullptr;
  int bestRank = 0;
  for (GameObject* o : engine_.liveObjects()) {
    if (!o->activeInHierarchy()) continue;
    const KeyShortcuts* k = o->get<KeyShortcuts>();
    const Button* b = k ? o->get<Button>() : nullptr;
    if (!b || !b->usable || !reachable(o->id())) continue;
    const bool hand = k->player == 0 || k->player == a.hand;
    const int rank = a.act == Act::Hold ? (a.hold != KeyShortcuts::Hold::None && k->hold == a.hold && hand ? 0 : -1)
                     : a.act == Act::Confirm ? k->confirmRank
                                             : k->backRank;
    if (rank >= 0 && (!best || rank < bestRank)) best = o, bestRank = rank;
  }
  return best;
}

void InputMapper::click(GameObject& button, SourceId source) {
  if (onClick && ticks(&button)) onClick();
  holds_.hold(source, button.id());
  holds_.release(source, true);
}

bool InputMapper::press(SourceId source, std::initializer_list<Alt> alternatives) {
  for (const Alt& a : alternatives) {
    GameObject* o = reach(a);
    if (!o) continue;
    if (a.act == Act::Hold)
      holds_.hold(source, o->id());
    else
      click(*o, source);
    return true;
  }
  return false;
}

void InputMapper::pressHeldKeysAgain() {
  holds_.pressAgain([](SourceId s) { return s >= kKey; });  // keys, pad buttons, stick directions
}

bool InputMapper::keyDown(SDL_Keycode key) {
  const SourceId s = kKey | static_cast<std::uint32_t>(key);
  using H = KeyShortcuts::Hold;
  // The arrows' hand is the first player's, W A S D F the second's; one person has both.
  constexpr int kRightHand = 1, kLeftHand = 2;
  switch (key) {
    case SDLK_LEFT: press(s, {{Act::Hold, H::MoveLeft, kRightHand}}); return true;
    case SDLK_a: press(s, {{Act::Hold, H::MoveLeft, kLeftHand}}); return true;
    case SDLK_RIGHT: press(s, {{Act::Hold, H::MoveRight, kRightHand}}); return true;
    case SDLK_d: press(s, {{Act::Hold, H::MoveRight, kLeftHand}}); return true;
    case SDLK_UP: press(s, {{Act::Hold, H::Jump, kRightHand}}); return true;
    case SDLK_w: press(s, {{Act::Hold, H::Jump, kLeftHand}}); return true;
    case SDLK_SPACE: press(s, {{Act::Hold, H::Jump}, {Act::Confirm, {}}}); return true;
    case SDLK_s:
    case SDLK_f: press(s, {{Act::Hold, H::Shoot, kLeftHand}}); return true;
    case SDLK_k:
    case SDLK_DOWN:
    case SDLK_RCTRL: press(s, {{Act::Hold, H::Shoot, kRightHand}}); return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: press(s, {{Act::Confirm, {}}, {Act::Hold, H::Shoot, kRightHand}}); return true;
    case SDLK_ESCAPE: press(s, {{Act::Back, {}}}); return true;
    default: return false;
  }
}

bool InputMapper::keyUp(SDL_Keycode key) {
  const SourceId s = kKey | static_cast<std::uint32_t>(key);
  const bool held = holds_.heldBy(s).has_value();
  holds_.release(s, true);
  return held;
}

void InputMapper::padButton(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
  const SourceId s = kPad | (static_cast<std::uint64_t>(static_cast<std::uint32_t>(pad)) << 8) |
                     static_cast<std::uint64_t>(button & 0xff);
  if (!down) {
    holds_.release(s, true);
    return;
  }
  using H = KeyShortcuts::Hold;
  const int hand = handOfPad(pad);
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: press(s, {{Act::Hold, H::MoveLeft, hand}}); break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: press(s, {{Act::Hold, H::MoveRight, hand}}); break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: press(s, {{Act::Hold, H::Jump, hand}}); break;
    case SDL_CONTROLLER_BUTTON_A: press(s, {{Act::Hold, H::Jump, hand}, {Act::Confirm, {}}}); break;
    case SDL_CONTROLLER_BUTTON_B: press(s, {{Act::Hold, H::Shoot, hand}, {Act::Back, {}}}); break;
    case SDL_CONTROLLER_BUTTON_X: press(s, {{Act::Hold, H::Shoot, hand}}); break;
    case SDL_CONTROLLER_BUTTON_START: press(s, {{Act::Back, {}}}); break;
    default: break;
  }
}

void InputMapper::stick(SDL_JoystickID pad, int direction) {
  int& current = stickDirection_[pad];
  if (current == direction) return;
  const SourceId s = kStick | static_cast<std::uint32_t>(pad);
  holds_.release(s, true);
  current = direction;
  if (direction < 0) press(s, {{Act::Hold, KeyShortcuts::Hold::MoveLeft, handOfPad(pad)}});
  if (direction > 0) press(s, {{Act::Hold, KeyShortcuts::Hold::MoveRight, handOfPad(pad)}});
}

int InputMapper::handOfPad(SDL_JoystickID pad) const {
  for (std::size_t i = 0; i < pads_.size() && i < 2; ++i)
    if (pads_[i] == pad) return static_cast<int>(i) + 1;
  return 1;  // a pad the front end has not listed: the first player's
}

void InputMapper::padAxis(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
  if (axis != SDL_CONTROLLER_AXIS_LEFTX) return;
  const int current = stickDirection_[pad];
  int next = current;
  if (value <= -kStickOn)
    next = -1;
  else if (value >= kStickOn)
    next = 1;
  else if (std::abs(value) < kStickOff)
    next = 0;
  stick(pad, next);
}

}  // namespace kick::desktop
