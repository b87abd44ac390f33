/*
 * Sends a ball that strikes a person's head upward and the way he faces, provided his Player
 * component says canHead.
 */
#include "match/netHeadPlayer.h"

#include "match/Player.h"
#include "platform/physics/physics.h"
#include "platform/services/services.h"
#include "state/names.h"

namespace kick {

namespace {
constexpr Vec2 kHeaderPush{-400, 400};  // a one-step force
}  // namespace

void netHeadPlayer::onStart() {
  _ball = engine().findWithTag(tags::kBall);
  if (!_player) _player = engine().findWithTag(tags::kPlayer);
}

void netHeadPlayer::onCollisionBegin(Collider2D& other) {
  if (other.gameObject().tag != tags::kBall) return;
  Player* p = _player ? _player->get<Player>() : nullptr;
  if (!p || !p->canHead) return;
  if (p->_aniPlayer) p->_aniPlayer->setBool(p->hashJump, true);
  if (Rigidbody2D* rb = _ball ? _ball->body() : nullptr) {
    // Cleared first, so the push alone sets the ball's new course.
    rb->setVelocity({0, 0});
    // Facing -1 gives x = 1 x -400; facing 1 turns it into 400.
    rb->addForce({-p->facing * kHeaderPush.x, kHeaderPush.y}, ForceMode::Force);
  }
  engine().services().sound->play("kick");
}

}  // namespace kick
