/*
 * Gathers each side's button changes between frames into one record, then plays the difference
 * between two records as calls on the footballers' handlers. LocalController::toggle collects the
 * changes, take() empties them once a frame, a feed may replace the result, and apply() compares
 * it with the record of the frame before. onInput has to run once per game frame, since next_
 * counts its calls and numbers the records.
 */
#include "match/MatchInputs.h"

#include "match/GameController.h"
#include "match/MatchState.h"
#include "match/Player.h"
#include "menus/Menu.h"
#include "platform/store/save_store.h"
#include "state/keys.h"

namespace kick {

namespace {
constexpr std::uint8_t kControls[] = {controls::kLeft, controls::kRight, controls::kJump, controls::kShoot};

int indexOf(std::uint8_t control) {
  for (int i = 0; i < 4; ++i)
    if (kControls[i] == control) return i;
  return -1;
}

void pressOn(Player& p, std::uint8_t control) {
  switch (control) {
    case controls::kLeft: p.Move(-1); break;
    case controls::kRight: p.Move(1); break;
    case controls::kJump: p.Jump(); break;
    case controls::kShoot: p.Shoot(); break;
    default: break;
  }
}

void releaseOn(Player& p, std::uint8_t control) {
  switch (control) {
    case controls::kLeft: p.ReleaseMove(-1); break;
    case controls::kRight: p.ReleaseMove(1); break;
    case controls::kJump: p.StopJump(); break;
    case controls::kShoot: p.StopShoot(); break;
    default: break;
  }
}
}  // namespace

bool secondPersonPlays(Engine& engine) {
  return Menu::mode != Menu::WORLDCUP && engine.store().getInt(keys::rakip, 0) == 1;
}

void LocalController::toggle(std::uint8_t control, bool down) {
  const int i = indexOf(control);
  if (i < 0 || ((held_ & control) != 0) == down) return;  // already so: nothing changes
  held_ = static_cast<std::uint8_t>(down ? held_ | control : held_ & ~control);
  // Stops at 2, which is enough to tell a tap from a single change. Press, release, press leaves
  // the count at 2 but ends held, so take() finds a plain press and sets no `again` bit.
  if (changes_[static_cast<std::size_t>(i)] < 2) ++changes_[static_cast<std::size_t>(i)];
}

SideInput LocalController::take() {
  SideInput in{held_, 0};
  for (int i = 0; i < 4; ++i) {
    const std::uint8_t c = kControls[i];
    // Changed twice and ended as it began: a tap or a press afresh.
    if (changes_[static_cast<std::size_t>(i)] >= 2 && (held_ & c) == (frameStart_ & c))
      in.again = static_cast<std::uint8_t>(in.again | c);
  }
  changes_ = {};
  frameStart_ = held_;
  return in;
}

void MatchInputs::onCreate() {
  if (!instance) instance = this;
  finalDigest = 0;
  finalFrame = -1;
  if (observer) observer->started(engine());
}

void MatchInputs::onDisable() {
  if (observer) observer->ended(engine());
}

SideInput MatchInputs::take(Side side) {
  SideInput in = local(side).take();  // presses made meanwhile do not pile up for later
  if (feed && feed->covers(side)) in = feed->input(side, next_);
  return in;
}

void MatchInputs::onInput() {
  // The state at the end of the frame before: the one the final whistle blew in.
  const GameController* gc = GameController::instance.get();
  if (!whistleSeen_ && gc && gc->EndMatch) {
    whistleSeen_ = true;
    finalDigest = matchDigest(engine());
    // next_ is still the number of the frame about to run: with next_ at 100, the whistle belongs
    // to frame 99, the last one applied.
    finalFrame = next_ - 1;
    if (observer) observer->finalWhistle(finalDigest, finalFrame);
  }
  FrameInputs now{next_, take(Side::Left), take(Side::Right)};
  if (left) apply(*left, last_.left, now.left);
  if (right) apply(*right, last_.right, now.right);
  last_ = now;
  ++next_;
  if (observer) observer->applied(now);
}

// Going from held 1 to held 2 calls ReleaseMove(-1), then Move(1). With jump held in both records
// and `again` 4, StopJump runs before Jump, a fresh press. With shoot up in both and `again` 8,
// Shoot runs before StopShoot, so the tap still reaches the player.
void MatchInputs::apply(Player& p, SideInput before, SideInput now) {
  for (std::uint8_t c : kControls)
    if ((before.held & c) && (!(now.held & c) || (now.again & c))) releaseOn(p, c);
  for (std::uint8_t c : kControls)
    if ((now.held & c) && (!(before.held & c) || (now.again & c))) pressOn(p, c);
  for (std::uint8_t c : kControls)
    if (!(before.held & c) && !(now.held & c) && (now.again & c)) {
      pressOn(p, c);
      releaseOn(p, c);
    }
}

}  // namespace kick
