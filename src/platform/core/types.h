#pragma once
// Small value types shared by the engine and the game.
#include <cmath>
#include <cstdint>
#include <cstring>

namespace kick {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
};

// Colour with components 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
};

// Degrees to radians and back (rotations are degrees in the engine, radians in Box2D and maths).
inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;

// FNV-1a, 64 bits: the digests of the match fold numbers into it byte by byte (a float by its
// bit pattern, so -0 and 0 differ, as a diverging simulation would).
inline constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
inline constexpr std::uint64_t fnv1a(std::uint64_t hash, std::uint64_t value, int bytes = 8) {
  for (int i = 0; i < bytes; ++i) {
    hash ^= (value >> (8 * i)) & 0xffu;
    hash *= 1099511628211ull;
  }
  return hash;
}
inline std::uint64_t fnv1a(std::uint64_t hash, float value) {
  std::uint32_t bits;  // the browser build's standard library has no std::bit_cast
  std::memcpy(&bits, &value, sizeof bits);
  return fnv1a(hash, bits, 4);
}

inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kGreen{0, 1, 0, 1};

}  // namespace kick
