#include "match/AudioManager.h"

#include <cmath>

#include "platform/services/services.h"
#include "platform/store/save_store.h"
#include "state/keys.h"
#include "state/rules.h"
#include "state/stored.h"

namespace kick {

namespace {
constexpr float kTwoPi = 6.2831853f;
}  // namespace

void AudioManager::onStart() {
  // The supporters of the team whose flag is shown, team 1's for a bad stored number.
  playerTeam = stored::team(store(), keys::valuePlayer, log());
  if (playerTeam > static_cast<int>(taraftarlar.size())) return;
  engine().instantiate(taraftarlar[static_cast<std::size_t>(playerTeam - 1)], {0, 0, 0});
}

void Taraftar::onEnable() { engine().services().sound->loop("chant"); }

void Taraftar::onStart() {
  if (crowd) baseY_ = crowd->localPosition.y;
}

void Taraftar::onFrame() {
  age_ += time().deltaTime();
  // A crowd bobs on its feet: only upward from where it stands.
  const float at = movesPerSecond > 0 ? std::floor(age_ * movesPerSecond) / movesPerSecond : age_;
  if (!crowd) return;
  // The sine only when the height moves on (a third of the frames).
  if (at != movedAt_) {
    movedAt_ = at;
    movedY_ = baseY_ + bobMetres * std::fabs(std::sin(kTwoPi * 0.5f * bobPerSecond * at));
  }
  crowd->localPosition.y = movedY_;
}

void Taraftar::onDisable() { engine().services().sound->stopLoop("chant"); }

}  // namespace kick
