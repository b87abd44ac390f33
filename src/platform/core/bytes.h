#pragma once
// Little-endian reading and writing of bytes that cross machines (online play's messages and
// the world a desync's repair sends): the desktop and the page lay out every number the same
// way, a float by its bits.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kick {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

class Writer {
 public:
  explicit Writer(Bytes& out) : out_(out) {}
  void u8(std::uint8_t v) { out_.push_back(v); }
  void u16(std::uint16_t v) { put(v, 2); }
  void u32(std::uint32_t v) { put(v, 4); }
  void u64(std::uint64_t v) { put(v, 8); }
  void i32(std::int32_t v) { put(static_cast<std::uint32_t>(v), 4); }
  void i64(std::int64_t v) { put(static_cast<std::uint64_t>(v), 8); }
  void f32(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    put(bits, 4);
  }
  void f64(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    put(bits, 8);
  }
  void bytes(ByteView b) { out_.insert(out_.end(), b.begin(), b.end()); }
  void text(std::string_view s) { out_.insert(out_.end(), s.begin(), s.end()); }

 private:
  void put(std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  Bytes& out_;
};

// Reads what a Writer wrote. Reading past the end yields zeros and marks the reader bad, so a
// short or hostile body is refused by one check at the end instead of one per field.
class Reader {
 public:
  explicit Reader(ByteView in) : in_(in) {}
  std::uint8_t u8() { return static_cast<std::uint8_t>(get(1)); }
  std::uint16_t u16() { return static_cast<std::uint16_t>(get(2)); }
  std::uint32_t u32() { return static_cast<std::uint32_t>(get(4)); }
  std::uint64_t u64() { return get(8); }
  std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
  std::int64_t i64() { return static_cast<std::int64_t>(u64()); }
  float f32() {
    const std::uint32_t bits = u32();
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
  }
  double f64() {
    const std::uint64_t bits = u64();
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
  }
  // A count of items of `each` bytes that what is left could hold; a larger (hostile) count
  // marks the reader bad and reads as 0, so nothing is allocated for it.
  std::size_t count(std::size_t each) {
    const std::uint32_t c = u32();
    if (each == 0 || c > left() / each) {
      bad_ = true;
      return 0;
    }
    return c;
  }
  ByteView bytes(std::size_t n) {
    if (n > left()) {
      bad_ = true;
      pos_ = in_.size();
      return {};
    }
    ByteView b = in_.subspan(pos_, n);
    pos_ += n;
    return b;
  }
  std::size_t left() const { return in_.size() - pos_; }
  ByteView rest() { return bytes(left()); }
  bool ok() const { return !bad_; }
  // Read whole and nothing left over.
  bool done() const { return !bad_ && pos_ == in_.size(); }

 private:
  std::uint64_t get(int n) {
    if (static_cast<std::size_t>(n) > left()) {
      bad_ = true;
      pos_ = in_.size();
      return 0;
    }
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(in_[pos_ + i]) << (8 * i);
    pos_ += n;
    return v;
  }
  ByteView in_;
  std::size_t pos_ = 0;
  bool bad_ = false;
};

}  // namespace kick
