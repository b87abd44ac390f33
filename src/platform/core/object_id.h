#pragma once
// Generational ids: a stale id finds "no live object" instead of freed memory.
#include <cstdint>
#include <functional>

namespace kick {

struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 never names a live object
  constexpr bool valid() const { return generation != 0; }
  constexpr bool operator==(const ObjectId&) const = default;
};

struct SequenceId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  constexpr bool valid() const { return generation != 0; }
  constexpr bool operator==(const SequenceId&) const = default;
};

}  // namespace kick
