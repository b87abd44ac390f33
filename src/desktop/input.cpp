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

// A control held down for as long as it is touched (a match's run, jump and shoot buttons).
bool heldControl(const GameObject* o) {
  const Button* b = o ? o->get<Button>() : nullptr;
  return b && b->onPress;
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
  hideFocus();  // the player took the mouse or a finger: no ring where he does not look
  const auto id = buttonAt(x, y);
  if (!id) return;
  holds_.hold(source, *id);
  if (heldControl(engine_.get(*id))) sliders_.insert(source);
}

void InputMapper::pointerMove(SourceId source, float x, float y) {
  const auto held = holds_.heldBy(source);
  if (sliders_.count(source)) {
    // A thumb that went down on a held control drives the controls it slides over: from run
    // left onto run right it runs right, off every control it lets go.
    const auto under = buttonAt(x, y);
    if (under && heldControl(engine_.get(*under)))
      holds_.hold(source, *under);  // lets go of the one it left
    else if (held)
      holds_.release(source, false);
    return;
  }
  if (!held) return;
  const PixelRect* r = boxOf(*held);
  if (!r || !r->contains(x, y)) holds_.release(source, false);  // slid off: no click
}

void InputMapper::pointerUp(SourceId source, float x, float y) {
  sliders_.erase(source);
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

// --- focus ------------------------------------------------------------------------------------

bool InputMapper::playing() const {
  for (const HitBox& b : boxes_) {
    if (!b.button) continue;
    const GameObject* o = engine_.get(b.id);
    const KeyShortcuts* k = o ? o->get<KeyShortcuts>() : nullptr;
    if (k && k->hold != KeyShortcuts::Hold::None && reachable(b.id)) return true;
  }
  return false;
}

std::vector<ObjectId> InputMapper::focusOrder() const {
  std::vector<const HitBox*> boxes;
  for (const HitBox& b : boxes_) {
    if (!b.button || !reachable(b.id)) continue;
    const GameObject* o = engine_.get(b.id);
    const KeyShortcuts* k = o ? o->get<KeyShortcuts>() : nullptr;
    if (!o || (k && k->hold != KeyShortcuts::Hold::None)) continue;
    if (std::any_of(boxes.begin(), boxes.end(), [&](const HitBox* h) { return h->id == b.id; })) continue;
    boxes.push_back(&b);
  }
  // Rows: a box whose middle lies within the first box of the row, top to bottom; each row
  // left to right.
  std::sort(boxes.begin(), boxes.end(), [](const HitBox* a, const HitBox* b) { return a->rect.y < b->rect.y; });
  std::vector<ObjectId> order;
  for (std::size_t i = 0; i < boxes.size();) {
    const PixelRect& first = boxes[i]->rect;
    std::size_t j = i;
    while (j < boxes.size() && boxes[j]->rect.centreY() < first.y + first.h) ++j;
    std::sort(boxes.begin() + static_cast<std::ptrdiff_t>(i), boxes.begin() + static_cast<std::ptrdiff_t>(j),
              [](const HitBox* a, const HitBox* b) { return a->rect.x < b->rect.x; });
    for (std::size_t k = i; k < j; ++k) order.push_back(boxes[k]->id);
    i = j;
  }
  return order;
}

std::optional<ObjectId> InputMapper::firstChoice(const std::vector<ObjectId>& order) const {
  if (order.empty()) return std::nullopt;
  for (const Act act : {Act::Confirm, Act::Back}) {
    const GameObject* best = nullptr;
    int bestRank = 0;
    for (ObjectId id : order) {
      const GameObject* o = engine_.get(id);
      const KeyShortcuts* k = o ? o->get<KeyShortcuts>() : nullptr;
      const int rank = !k ? -1 : act == Act::Confirm ? k->confirmRank : k->backRank;
      if (rank >= 0 && (!best || rank < bestRank)) best = o, bestRank = rank;
    }
    if (best) return best->id();
  }
  return order.front();
}

bool InputMapper::moveFocus(Move move) {
  const std::vector<ObjectId> order = focusOrder();
  if (order.empty()) {
    focusShown_ = false;
    return false;
  }
  const auto at = std::find(order.begin(), order.end(), focus_);
  if (!focusShown_ || at == order.end()) {
    // The first press shows where the focus is; it moves from the next one on.
    focus_ = *firstChoice(order);
    focusShown_ = true;
    return true;
  }
  const std::size_t i = static_cast<std::size_t>(at - order.begin());
  const std::size_t n = order.size();
  const std::size_t next = (i + 1) % n, previous = (i + n - 1) % n;
  if (move == Move::Next || move == Move::Previous) {
    focus_ = order[move == Move::Next ? next : previous];
    return true;
  }
  // The nearest button that way: its middle ahead of this one's, scored by how far ahead plus
  // three times how far aside (nothing aside when the two overlap across the way).
  const PixelRect* from = boxOf(focus_);
  const bool across = move == Move::Left || move == Move::Right;
  const float sign = move == Move::Right || move == Move::Down ? 1.0f : -1.0f;
  std::optional<ObjectId> best;
  float bestScore = 0;
  for (ObjectId id : order) {
    const PixelRect* to = boxOf(id);
    if (id == focus_ || !to || !from) continue;
    const float ahead = sign * (across ? to->centreX() - from->centreX() : to->centreY() - from->centreY());
    if (ahead <= 1) continue;
    const bool overlap = across ? to->y < from->y + from->h && from->y < to->y + to->h
                                : to->x < from->x + from->w && from->x < to->x + to->w;
    const float aside =
        overlap ? 0 : std::fabs(across ? to->centreY() - from->centreY() : to->centreX() - from->centreX());
    const float score = ahead + 3 * aside;
    if (!best || score < bestScore) best = id, bestScore = score;
  }
  // Nothing that way: on round the reading order, so the focus never gets stuck.
  focus_ = best ? *best : order[sign > 0 ? next : previous];
  return true;
}

std::optional<ObjectId> InputMapper::focused() const {
  if (!focusShown_) return std::nullopt;
  return focus_;
}

const PixelRect* InputMapper::focusBox() const { return focusShown_ ? boxOf(focus_) : nullptr; }

bool InputMapper::clickFocused(SourceId source) {
  if (!focusShown_ || !reachable(focus_)) return false;
  GameObject* o = engine_.get(focus_);
  const Button* b = o ? o->get<Button>() : nullptr;
  if (!b || !b->usable) return false;
  click(*o, source);
  return true;
}

void InputMapper::endFrame() {
  holds_.prune();
  if (!focusShown_) return;
  if (playing()) {
    focusShown_ = false;  // the match is on: the keys play it, and no ring stands on the pitch
    return;
  }
  const std::vector<ObjectId> order = focusOrder();
  if (std::find(order.begin(), order.end(), focus_) != order.end()) return;
  if (const auto first = firstChoice(order))
    focus_ = *first;
  else
    focusShown_ = false;  // a match under way: the keys play it
}

void InputMapper::pressHeldKeysAgain() {
  holds_.pressAgain([](SourceId s) { return s >= kKey; });  // keys, pad buttons, stick directions
}

bool InputMapper::keyDown(SDL_Keycode key, bool shift) {
  const SourceId s = kKey | static_cast<std::uint32_t>(key);
  using H = KeyShortcuts::Hold;
  if (!playing()) {
    switch (key) {
      case SDLK_TAB: return moveFocus(shift ? Move::Previous : Move::Next);
      case SDLK_LEFT: return moveFocus(Move::Left);
      case SDLK_RIGHT: return moveFocus(Move::Right);
      case SDLK_UP: return moveFocus(Move::Up);
      case SDLK_DOWN: return moveFocus(Move::Down);
      case SDLK_RETURN:
      case SDLK_KP_ENTER:
      case SDLK_SPACE:
        if (clickFocused(s)) return true;
        break;
      default: break;
    }
  }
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
  if (!playing()) {
    switch (button) {
      case SDL_CONTROLLER_BUTTON_DPAD_LEFT: moveFocus(Move::Left); return;
      case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: moveFocus(Move::Right); return;
      case SDL_CONTROLLER_BUTTON_DPAD_UP: moveFocus(Move::Up); return;
      case SDL_CONTROLLER_BUTTON_DPAD_DOWN: moveFocus(Move::Down); return;
      case SDL_CONTROLLER_BUTTON_A:
        if (clickFocused(s)) return;
        break;
      default: break;
    }
  }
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
