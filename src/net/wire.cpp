/*
 * Builds and checks the envelopes two players of a room exchange. seal numbers and signs a
 * message, plain does neither, and both start with the same header. open reads them back, testing
 * shape, then room and side, then either the lobby flag or the tag and the replay window. Every
 * refusal goes through count, which tallies it and hands the verdict back.
 */
#include "net/wire.h"

#include "net/crypto.h"

namespace kick::net {

namespace {
bool unsignedKind(Kind k) { return k == Kind::Knock || k == Kind::Welcome || k == Kind::Decline; }

// Four single bytes, a six-character code and a u32 make kHeaderSize, 14; a code of another length
// would shift what open reads at fixed places.
void header(Bytes& out, Kind kind, Side from, std::string_view code, std::uint32_t seq) {
  Writer w(out);
  w.u8('K');
  w.u8(kWireVersion);
  w.u8(static_cast<std::uint8_t>(kind));
  w.u8(static_cast<std::uint8_t>(from));
  w.text(code);
  w.u32(seq);
}
}  // namespace

std::string inboxOf(std::string_view code, Side side) {
  std::string s = "kick.r.";
  s += code;
  s += side == Side::Left ? ".L" : ".R";
  return s;
}

Envelope::Envelope(std::string code, std::optional<Secret> secret, Side local)
    : code_(std::move(code)), secret_(secret.value_or(Secret{})), local_(local), hasSecret_(secret.has_value()) {}

Bytes Envelope::seal(Kind kind, ByteView body) {
  Bytes out;
  out.reserve(kHeaderSize + body.size() + kTagSize);
  // Numbers start at 1, since fresh refuses 0.
  header(out, kind, local_, code_, nextSeq_++);
  out.insert(out.end(), body.begin(), body.end());
  const Tag tag = hmacSha256(secret_, out);
  out.insert(out.end(), tag.begin(), tag.end());
  return out;
}

Bytes Envelope::plain(Kind kind, ByteView body) {
  Bytes out;
  header(out, kind, local_, code_, 0);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

Verdict Envelope::count(Verdict v) {
  switch (v) {
    case Verdict::Malformed: ++drops_.malformed; break;
    case Verdict::Foreign: ++drops_.foreign; break;
    case Verdict::Forged: ++drops_.forged; break;
    case Verdict::Replayed: ++drops_.replayed; break;
    case Verdict::Ok: break;
  }
  return v;
}

// With highest_ at 10, a 13 shifts the window by 3 and sets bit 0 for itself; 11 then has age 2
// and passes once.
bool Envelope::fresh(std::uint32_t seq) {
  if (seq == 0) return false;
  if (seq > highest_) {
    const std::uint32_t shift = seq - highest_;
    // Shifting a 64-bit value by 64 or more is undefined, and no remembered number would still
    // fit.
    window_ = shift >= 64 ? 0 : window_ << shift;
    window_ |= 1;
    highest_ = seq;
    return true;
  }
  const std::uint32_t age = highest_ - seq;
  if (age >= 64) return false;  // too old to tell: treated as seen
  const std::uint64_t bit = std::uint64_t{1} << age;
  if (window_ & bit) return false;
  window_ |= bit;
  return true;
}

Verdict Envelope::open(ByteView wire, Message& out) {
  Reader r(wire);
  // The size test runs first, so the header reads stay inside wire.
  if (wire.size() < kHeaderSize || r.u8() != 'K' || r.u8() != kWireVersion) return count(Verdict::Malformed);
  const auto kind = static_cast<Kind>(r.u8());
  const auto from = r.u8();
  const ByteView code = r.bytes(kCodeLength);
  const std::uint32_t seq = r.u32();
  if (kind < Kind::Join || kind > Kind::Decline || from > 1) return count(Verdict::Malformed);
  // Another room's message, or one of ours sent back at us.
  if (!sameInConstantTime(code, ByteView(reinterpret_cast<const std::uint8_t*>(code_.data()), code_.size())) ||
      static_cast<Side>(from) == local_)
    return count(Verdict::Foreign);
  if (unsignedKind(kind)) {
    if (!lobbyOpen_) return count(Verdict::Forged);
    out.kind = kind;
    out.from = static_cast<Side>(from);
    out.seq = 0;
    const ByteView body = r.rest();
    out.body.assign(body.begin(), body.end());
    return Verdict::Ok;
  }
  if (wire.size() < kHeaderSize + kTagSize) return count(Verdict::Malformed);
  if (!hasSecret_) return count(Verdict::Forged);
  const ByteView signedPart = wire.first(wire.size() - kTagSize);
  const Tag tag = hmacSha256(secret_, signedPart);
  if (!sameInConstantTime(tag, wire.last(kTagSize))) return count(Verdict::Forged);
  // Only after the tag matches: fresh moves the window, and a forged high number would make
  // genuine messages look too old.
  if (!fresh(seq)) return count(Verdict::Replayed);
  out.kind = kind;
  out.from = static_cast<Side>(from);
  out.seq = seq;
  // A signed message of exactly 46 bytes leaves an empty body.
  const ByteView body = signedPart.subspan(kHeaderSize);
  out.body.assign(body.begin(), body.end());
  return Verdict::Ok;
}

}  // namespace kick::net
