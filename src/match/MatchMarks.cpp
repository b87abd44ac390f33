/*
 * Two countdowns in game time show and hide a marker and a hint, and a check at the start tints a
 * shirt. A countdown whose left_ is zero or below is idle.
 */
#include "match/MatchMarks.h"

#include "match/GameController.h"
#include "platform/store/save_store.h"
#include "state/keys.h"

namespace kick {

void PlayerMarker::onStart() {
  left_ = seconds;
  show(true);
}

void PlayerMarker::onFrame() {
  const GameController* gc = GameController::instance.get();
  const bool paused = gc && gc->isScore;
  if (wasPaused_ && !paused && gc && !gc->EndMatch) {  // the restart after a goal
    left_ = seconds;
    show(true);
  }
  // Stored before the early return: a goal pause that begins with the marker already hidden must
  // be noted too, or its end would go unseen.
  wasPaused_ = paused;
  if (left_ <= 0) return;
  left_ -= time().deltaTime();
  if (left_ <= 0) show(false);
}

void PlayerMarker::show(bool shown) {
  if (marker) marker->setActive(shown);
}

void FirstKickOffHint::onStart() {
  const bool first = store().getInt(keys::shotHint, 0) != 1;
  if (hint) hint->setActive(first);
  if (!first) return;
  left_ = seconds;
  // Written at the start, so a match left early still counts as having shown it.
  store().setInt(keys::shotHint, 1);
}

void FirstKickOffHint::onFrame() {
  if (left_ <= 0) return;
  left_ -= time().deltaTime();
  if (left_ <= 0 && hint) hint->setActive(false);
}

void KitShade::onStart() {
  if (!shirt) return;
  if (store().getInt(keys::valueAI, 1) != store().getInt(keys::valuePlayer, 1)) return;
  shirt->color = {shade, shade, shade, 1};
}

}  // namespace kick
