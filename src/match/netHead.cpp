/*
 * Handles a ball striking a footballer's head. The shared collision handler asks the subclass's
 * header() for an animator, a flag to stop the ball and a push, then applies them and plays the
 * kick. Each subclass's onStart calls the base one as well, because the ball is looked up there.
 */
#include "match/netHead.h"

#include "match/AI.h"
#include "match/Player.h"
#include "platform/physics/physics.h"
#include "platform/services/services.h"
#include "state/names.h"
#include "state/rules.h"

namespace kick {

namespace {
constexpr Vec2 kAIHeaderPush{100, 1};
constexpr Vec2 kPlayerHeaderPush{-400, 400};  // for a person facing -x
}  // namespace

void NetHead::onStart() { _ball = engine().findWithTag(tags::kBall); }

void NetHead::onCollisionBegin(Collider2D& other) {
  if (other.gameObject().tag != tags::kBall) return;
  const std::optional<Header> h = header();
  // Without a header there is no push, no animation and no sound.
  if (!h) return;
  if (h->animator) h->animator->setBool(h->hashJump, true);
  if (Rigidbody2D* rb = _ball ? _ball->body() : nullptr) {
    if (h->stopBall) rb->setVelocity({0, 0});
    rb->addForce(h->push, ForceMode::Force);
  }
  engine().services().sound->play("kick");
}

void netHeadAI::onStart() {
  NetHead::onStart();
  _AI = engine().findWithTag(tags::kAI);
}

std::optional<NetHead::Header> netHeadAI::header() const {
  const AI* ai = _AI ? _AI->get<AI>() : nullptr;
  // Never empty: with no AI found the push still applies and just the animation is dropped.
  return Header{ai ? ai->_aniAI : nullptr, ai ? ai->hashJump : 0, false, kAIHeaderPush};
}

void netHeadPlayer::onStart() {
  NetHead::onStart();
  // A footballer assigned beforehand is kept; the tag is the fallback.
  if (!_player) _player = engine().findWithTag(tags::kPlayer);
}

std::optional<NetHead::Header> netHeadPlayer::header() const {
  const Player* p = _player ? _player->get<Player>() : nullptr;
  if (!p || !p->canHead) return std::nullopt;
  // Facing -1 leaves x at -400; facing 1 gives -1 x -400 = 400.
  return Header{p->_aniPlayer, p->hashJump, true, {-p->facing * kPlayerHeaderPush.x, kPlayerHeaderPush.y}};
}

bool onGround(const Behaviour& footballer, const GameObject* feet, std::uint32_t groundLayers) {
  const GameObject& at = feet ? *feet : footballer.gameObject();
  return PhysicsWorld::of(footballer.engine()).overlapCircle(at.position().xy(), kGroundProbe, groundLayers);
}

}  // namespace kick
