#include "match/MatchState.h"

#include <cstdio>

#include "match/GameController.h"
#include "platform/physics/physics.h"

namespace kick {

std::uint64_t matchDigest(Engine& engine) {
  std::uint64_t h = kFnvOffset;
  if (engine.hasPhysics()) h = engine.physics().digest(h);
  const GameController* gc = GameController::instance.get();
  h = fnv1a(h, gc ? gc->timeMatch : 0.0f);
  h = fnv1a(h, static_cast<std::uint64_t>(static_cast<std::uint32_t>(GameController::number_GoalsLeft)), 4);
  h = fnv1a(h, static_cast<std::uint64_t>(static_cast<std::uint32_t>(GameController::number_GoalsRight)), 4);
  return h;
}

std::string digestHex(std::uint64_t digest) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(digest));
  return buf;
}

}  // namespace kick
