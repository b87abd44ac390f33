#pragma once
// Physics layers of the match (0..15) and their masks.
#include <cstdint>

namespace kick::layers {

inline constexpr int kDefault = 0;
inline constexpr int kGround = 8;  // the pitch, walls, ceiling, crossbars: what counts as ground
inline constexpr int kBall = 9;
inline constexpr int kFootballer = 10;
inline constexpr int kZone = 11;  // goal mouths, kick and heading zones
inline constexpr int kLegs = 12;  // the footballers' legs: they stand on the ground, the ball passes them

inline constexpr std::uint32_t mask(int layer) { return 1u << layer; }

}  // namespace kick::layers
