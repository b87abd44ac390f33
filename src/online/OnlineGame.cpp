/*
 * Runs the loaded match one engine frame at a time for the rollback session. step stores both
 * sides' records, and the match fetches them through input during the tick, because the
 * constructor installs this object as MatchInputs::feed. Snapshots and worlds are saved or
 * restored only while live holds. The destructor resets the shared match settings the constructor
 * changed.
 */
#include "online/OnlineGame.h"

#include "match/GameController.h"
#include "match/MatchEffects.h"
#include "platform/services/services.h"
#include "state/names.h"

namespace kick {

namespace {
constexpr double kFrame = 1.0 / 60;
}

// The match scene must already be loaded: live compares against the scene count taken here.
OnlineGame::OnlineGame(Engine& engine, int slots)
    : engine_(engine), slots_(static_cast<std::size_t>(slots)), scenesLoaded_(engine.scenesLoaded()) {
  MatchInputs::feed = this;
  MatchEffects::goalCopiesAtOnce = false;
  MatchEffects::labelLeft = MatchEffects::labelRight = 0;
}

OnlineGame::~OnlineGame() {
  if (MatchInputs::feed == this) MatchInputs::feed = nullptr;
  MatchEffects::goalCopiesAtOnce = true;
  MatchEffects::replaying = false;
  MatchEffects::labelLeft = MatchEffects::labelRight = -1;
}

// The count also catches a match scene loaded again under the same name.
bool OnlineGame::live() const {
  return engine_.scenesLoaded() == scenesLoaded_ && engine_.sceneName() == scene::kMatch && MatchInputs::instance;
}

void OnlineGame::step(net::Input left, net::Input right, bool replaying) {
  if (!live()) return;
  left_ = left;
  right_ = right;
  // A frame stepped again does not sound: it was heard the first time. No step draws: the
  // online driver draws each turn once, after all it stepped.
  MatchEffects::replaying = replaying;
  SoundPlayer* sound = engine_.services().sound.get();
  if (sound) sound->setHeld(replaying);
  // An empty function stands in for onDraw during the tick; the second swap puts the real one
  // back.
  std::function<void(Engine&)> draw;
  std::swap(draw, engine_.onDraw);
  const long long frame = MatchInputs::instance->nextFrame();
  engine_.tick(kFrame);
  std::swap(draw, engine_.onDraw);
  if (sound) sound->setHeld(false);
  MatchEffects::replaying = false;
  if (frame >= 0) {
    // Frames not yet recorded hold {-1, -1}; a frame stepped again overwrites its earlier score.
    if (scores_.size() <= static_cast<std::size_t>(frame))
      scores_.resize(static_cast<std::size_t>(frame) + 1, {-1, -1});
    scores_[static_cast<std::size_t>(frame)] = {GameController::number_GoalsLeft, GameController::number_GoalsRight};
  }
}

void OnlineGame::stepPlain() {
  left_ = right_ = 0;
  engine_.tick(kFrame);
}

SideInput OnlineGame::input(Side side, long long) { return SideInput::unpacked(side == Side::Left ? left_ : right_); }

void OnlineGame::save(int slot) {
  if (live()) saveMatch(engine_, slots_[static_cast<std::size_t>(slot)]);
}

bool OnlineGame::load(int slot) { return live() && restoreMatch(engine_, slots_[static_cast<std::size_t>(slot)]); }

void OnlineGame::exportWorld(net::Bytes& out) {
  out.clear();
  if (!live() || !saveMatch(engine_, portable_)) return;
  writeMatch(engine_, portable_, out);
}

// restoreMatch runs only once readMatch has accepted the bytes.
bool OnlineGame::importWorld(net::ByteView world) {
  return live() && readMatch(engine_, world.data(), world.size(), portable_) && restoreMatch(engine_, portable_);
}

bool OnlineGame::over() {
  const GameController* gc = GameController::instance.get();
  return !live() || (gc && gc->EndMatch);
}

// With a confirmed frame of 0, endMatch asks for frame -1 and gets {-1, -1}, which it turns into
// 0-0.
std::pair<int, int> OnlineGame::scoreAfter(int frame) const {
  if (frame < 0 || static_cast<std::size_t>(frame) >= scores_.size()) return {-1, -1};
  return scores_[static_cast<std::size_t>(frame)];
}

}  // namespace kick
