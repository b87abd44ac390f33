/*
 * Turns button presses into runs, shots and jumps. The handlers set HAxis or act on a body
 * directly; the physics step applies HAxis as sideways velocity and renews grounded, and the frame
 * step derives canHead and the animator flags from that. onStart has to come first, since it
 * fetches the body, the ball and the animator hashes the rest relies on.
 */
#include "match/Player.h"

#include <cmath>

#include "match/Ball.h"
#include "match/GameController.h"
#include "match/netHead.h"
#include "platform/services/services.h"
#include "state/names.h"
#include "state/rules.h"

namespace kick {

namespace {
constexpr float kPressedAlpha = 0.4f;
constexpr float kReleasedAlpha = 1.0f;
constexpr float kFadeSeconds = 0.1f;
constexpr float kShotPower = 12.0f;
}  // namespace

void Player::onStart() {
  rb_player = gameObject().body();
  _ball = engine().findWithTag(tags::kBall);
  hashJump = Animator::stringToHash("Jump");
  hashMove = Animator::stringToHash("Move");
}

void Player::onPhysicsStep() {
  // Vertical speed is passed through so that jumps and falls survive a run. With a 0.02 s step,
  // HAxis 1 gives 0.02 x 300 = 6.
  if (rb_player) rb_player->setVelocity({time().deltaTime() * speed * HAxis, rb_player->velocity().y});
  grounded = onGround(*this, checkGround, ground_layer);
}

void Player::onFrame() {
  if (grounded) {
    canHead = false;
    if (_aniPlayer) _aniPlayer->setBool(hashJump, false);
  } else {
    canHead = true;
    if (_aniPlayer) _aniPlayer->setBool(hashMove, false);
  }
}

void Player::onDisable() {
  // Hashes the name again, so it does not depend on onStart having filled hashJump.
  if (_aniPlayer) _aniPlayer->setBool(Animator::stringToHash("Jump"), false);
}

bool Player::playStopped() const {
  const GameController* gc = GameController::instance.get();
  return gc && (gc->isScore || gc->EndMatch);
}

void Player::fade(GameObject* button, float alpha) {
  if (!button) return;
  // Real time, so the buttons answer while the game is paused.
  if (auto* img = button->get<Image>()) img->crossFadeAlpha(alpha, kFadeSeconds, true);
}

void Player::Move(int value) {
  if (_aniPlayer) _aniPlayer->setBool(hashMove, true);
  if (value == -1) fade(btnMoveLeft, kPressedAlpha);
  if (value == 1) fade(btnMoveRight, kPressedAlpha);
  // While play is stopped the button and animation still respond, but HAxis keeps its value.
  if (!playStopped()) HAxis = static_cast<float>(value);
}

void Player::ReleaseMove(int value) {
  if (_aniPlayer) _aniPlayer->setBool(hashMove, false);
  if (value == -1) fade(btnMoveLeft, kReleasedAlpha);
  if (value == 1) fade(btnMoveRight, kReleasedAlpha);
  // Not tied to playStopped, so a release ends the run even after a goal.
  HAxis = 0;
}

void Player::Shoot() {
  if (_aniPlayer) _aniPlayer->setTrigger("Shoot");
  fade(btnShoot, kPressedAlpha);
  if (!canShoot || !_ball) return;
  Rigidbody2D* rb = _ball->body();
  Ball* ball = _ball->get<Ball>();
  if (!rb || !ball) return;
  // Dropping the old velocity makes the shot independent of how the ball was moving.
  rb->setVelocity({0, 0});
  const float aim = facing < 0 ? ball->angleOrientBall : ball->angleOrientBallLeft;
  // The tangent turns the aim angle into rise: at 45 degrees and facing -1 the impulse is (-12,
  // 12).
  rb->addForce({facing * kShotPower, kShotPower * std::tan(aim * kDegToRad)}, ForceMode::Impulse);
  engine().services().sound->play("kick");
}

void Player::StopShoot() { fade(btnShoot, kReleasedAlpha); }

void Player::Jump() {
  if (!grounded || playStopped()) return;
  fade(btnJump, kPressedAlpha);
  // Allows a header before the ground probe has seen him leave; a frame that still finds grounded
  // true clears it.
  canHead = true;
  if (rb_player) rb_player->setVelocity({rb_player->velocity().x, kJumpSpeed});
}

void Player::StopJump() { fade(btnJump, kReleasedAlpha); }

}  // namespace kick
