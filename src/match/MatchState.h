#pragma once
// The match as a value: its digest, and an exact snapshot of everything its future depends on
// (the physics world, the clock and its timers, the score, the footballers' and the ball's own
// state, the input records), kept here where no front end reaches.
#include <cstdint>
#include <string>

#include "platform/core/engine.h"

namespace kick {

// FNV-1a over every body's position, angle, velocity and spin, the match clock and the score.
std::uint64_t matchDigest(Engine& engine);
// 16 hex digits, as the automation interface prints it.
std::string digestHex(std::uint64_t digest);

}  // namespace kick
