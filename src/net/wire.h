#pragma once
// The envelope of every message between two players of a room:
//   'K' | version | kind | sender's side | room code (6) | sequence (u32) | body | HMAC-SHA256 (32)
// The tag covers everything before it under the room's secret. A receiver drops, and counts,
// what another room sent (foreign), what fails the tag (forged) and what it has already seen or
// is too old to tell (replayed).
#include <cstdint>
#include <optional>
#include <string>

#include "net/bytes.h"
#include "net/room.h"

namespace kick::net {

// The two ends of a room: the host plays the right side, the guest the left.
enum class Side : std::uint8_t { Left = 0, Right = 1 };
inline Side other(Side s) { return s == Side::Left ? Side::Right : Side::Left; }

enum class Kind : std::uint8_t {
  Join = 1,      // guest -> host: I hold the invite, here is my set-up
  Start = 2,     // host -> guest: the match's set-up and the countdown's frame
  Inputs = 3,    // both: input records, acknowledgement, clocks
  Digest = 4,    // both: the digest of a confirmed frame
  Snapshot = 5,  // host -> guest: a piece of the host's confirmed world, after a desync
  Bye = 6,       // both: leaving (the match is over, or given up)
  Knock = 7,     // guest -> host, unsigned: let me in by the code alone (a public key)
  Welcome = 8,   // host -> guest, unsigned: the room's secret sealed for that key
  Decline = 9,   // host -> guest, unsigned: the host turned that key's knock away
};

inline constexpr std::uint8_t kWireVersion = 2;
inline constexpr std::size_t kHeaderSize = 14;
inline constexpr std::size_t kTagSize = 32;

struct Message {
  Kind kind{};
  Side from{};
  std::uint32_t seq = 0;
  Bytes body;
  double at = 0;  // when it arrived, on the transport's clock (seconds); 0: not known
};

// The subject a side reads: kick.r.CODE.L or kick.r.CODE.R. No secret is ever part of one.
std::string inboxOf(std::string_view code, Side side);

// Why a message was refused.
enum class Verdict { Ok, Malformed, Foreign, Forged, Replayed };

struct DropCounts {
  int malformed = 0, foreign = 0, forged = 0, replayed = 0;
  int total() const { return malformed + foreign + forged + replayed; }
};

// Signs what one side sends and checks what the other side sends, for one room.
class Envelope {
 public:
  // Without a secret (a guest who knocks with the code alone) every signed message is refused.
  Envelope(std::string code, std::optional<Secret> secret, Side local);

  // The next message of ours: a fresh sequence number, signed.
  Bytes seal(Kind kind, ByteView body);
  // A message for us: Ok fills out; anything else is counted in drops().
  Verdict open(ByteView wire, Message& out);
  // Messages that travel before the guest holds the secret (Knock, Welcome, Decline): no tag,
  // but the room and side are checked. A welcome carries its own proof; a decline names the
  // knocker's key (the friend with the code alone holds nothing yet to check the host by).
  Bytes plain(Kind kind, ByteView body);

  // The guest who joined by the code alone learns the secret from the host's welcome.
  void setSecret(const Secret& s) {
    secret_ = s;
    hasSecret_ = true;
  }
  // Once the match is set up, an unsigned message is refused like a forged one.
  void closeLobby() { lobbyOpen_ = false; }

  const DropCounts& drops() const { return drops_; }
  const std::string& code() const { return code_; }
  Side local() const { return local_; }

 private:
  Verdict count(Verdict v);
  bool fresh(std::uint32_t seq);  // the replay window

  std::string code_;
  Secret secret_;
  Side local_;
  bool hasSecret_;
  bool lobbyOpen_ = true;
  std::uint32_t nextSeq_ = 1;
  std::uint32_t highest_ = 0;  // the highest sequence number accepted from the peer
  std::uint64_t window_ = 0;   // bit i: highest_ - i was accepted
  DropCounts drops_;
};

}  // namespace kick::net
