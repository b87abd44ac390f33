/*
 * Runs both ends of a room's set-up as state machines driven by tick(), with times passed in by
 * the caller. A guest without the secret sends his public key until the host's accept() answers
 * with the secret sealed for it; then, like a guest who had the secret from the start, he sends
 * his set-up as a Join. The Join ends the host's part, and a Start ends the guest's. Requests are
 * repeated on a timer and answers are repeated when asked again, so a lost packet only costs time.
 */
#include "net/lobby.h"

#include <algorithm>

namespace kick::net {

namespace {
constexpr double kJoinResend = 0.25;
constexpr double kKnockResend = 0.5;

// Both keys are bound to the room and to both public keys: a welcome meant for one knocker
// opens for no other.
struct SealKeys {
  Tag enc, mac;
};
// Each end passes its own pair as mine and the other's key as peerPublic, but hostPublic and
// guestPublic keep the same order at both ends. Swapped, they would give different keys and the
// seal would not open.
std::optional<SealKeys> sealKeys(const KeyPair& mine, ByteView peerPublic, std::string_view code, ByteView hostPublic,
                                 ByteView guestPublic) {
  auto shared = sharedKey(mine, peerPublic);
  if (!shared) return std::nullopt;
  Bytes context;
  Writer w(context);
  w.text("kickabout room seal ");
  w.text(code);
  w.bytes(hostPublic);
  w.bytes(guestPublic);
  // One last letter separates the two keys, so the key that hides the secret is never the one that
  // authenticates it.
  Bytes forEnc = context, forMac = context;
  forEnc.push_back('e');
  forMac.push_back('m');
  return SealKeys{hmacSha256(*shared, forEnc), hmacSha256(*shared, forMac)};
}

// The limit counts from opened, not from the last loss of connection: with opened 10 and limit 4,
// an unconnected tick at 14 still waits and one at 14.5 sets noServer.
bool connectedOrWaiting(Transport& t, double opened, double now, double limit, bool& noServer) {
  if (t.state() == Transport::State::Connected) {
    noServer = false;
    return true;
  }
  noServer = now - opened > limit;
  return false;
}
}  // namespace

std::optional<Sealed> sealSecret(const Secret& secret, const KeyPair& mine, ByteView peerPublic, std::string_view code,
                                 ByteView hostPublic, ByteView guestPublic) {
  auto keys = sealKeys(mine, peerPublic, code, hostPublic, guestPublic);
  if (!keys) return std::nullopt;
  Sealed s;
  // The secret is XORed with the 32-byte key, so kSecretBytes must not exceed 32.
  for (std::size_t i = 0; i < s.secret.size(); ++i) s.secret[i] = secret[i] ^ keys->enc[i];
  s.mac = hmacSha256(keys->mac, s.secret);
  return s;
}

std::optional<Secret> unsealSecret(const Sealed& sealed, const KeyPair& mine, ByteView peerPublic,
                                   std::string_view code, ByteView hostPublic, ByteView guestPublic) {
  auto keys = sealKeys(mine, peerPublic, code, hostPublic, guestPublic);
  // The tag is checked before anything is decrypted: a changed seal, or one made for another key
  // or room, gives nothing.
  if (!keys || !sameInConstantTime(hmacSha256(keys->mac, sealed.secret), sealed.mac)) return std::nullopt;
  Secret s{};
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = sealed.secret[i] ^ keys->enc[i];
  return s;
}

// --- host ---------------------------------------------------------------------------------

HostLobby::HostLobby(Transport& transport, Room room, LobbyTimes times, double now)
    : transport_(transport),
      room_(std::move(room)),
      times_(times),
      envelope_(room_.code, room_.secret, Side::Right),
      link_(transport_, envelope_),
      opened_(now) {}

void HostLobby::tick(double now) {
  transport_.update(now);
  bool noServer = false;
  const bool up = connectedOrWaiting(transport_, opened_, now, times_.noServer, noServer);
  if (state_ == State::Connecting || state_ == State::NoServer) {
    if (up)
      state_ = State::Waiting;
    else if (noServer)
      state_ = State::NoServer;
  }
  for (Message& m : link_.receive()) {
    // The first Join wins; whatever follows it in the same batch is dropped.
    if (state_ == State::Joined) break;
    if (m.kind == Kind::Join) {
      guestSetup_ = m.body;
      state_ = State::Joined;
      envelope_.closeLobby();
    } else if (m.kind == Kind::Knock && m.body.size() == 32) {
      std::array<std::uint8_t, 32> key{};
      std::copy(m.body.begin(), m.body.end(), key.begin());
      // The guest repeats his knock until he hears an answer, so a knock after accept() means the
      // welcome has not reached him yet. While the host is still deciding, the same knock matches
      // no branch and changes nothing.
      if (accepted_ && knocker_ && *knocker_ == key) {
        welcome();  // our welcome was lost: say it again
      } else if (std::find(declined_.begin(), declined_.end(), key) != declined_.end()) {
        sendDecline(key);  // he did not hear it: say it again
      } else if (!accepted_ && !knocker_) {
        // The first to knock is the one the host's yes lets in: a later knock cannot take his place.
        knocker_ = key;
        state_ = State::Knocked;
      }
    }
  }
}

void HostLobby::accept() {
  // A late press of the button, with no knock pending, does nothing.
  if (state_ != State::Knocked || !knocker_) return;
  // knocker_ stays set, so that tick() can answer his repeated knocks and nobody else can take the
  // place. The state is Waiting again until his Join arrives.
  accepted_ = true;
  state_ = State::Waiting;
  welcome();
}

void HostLobby::decline() {
  if (state_ != State::Knocked || !knocker_ || accepted_) return;
  // A small bound: a stranger knocking with fresh keys must not fill the memory.
  if (declined_.size() >= 64) declined_.erase(declined_.begin());
  // Remembered so that his next knock is refused without asking the host again. Past 64 the oldest
  // key is forgotten and would count as a new knocker.
  declined_.push_back(*knocker_);
  sendDecline(*knocker_);
  knocker_.reset();
  state_ = State::Waiting;
}

void HostLobby::sendDecline(const std::array<std::uint8_t, 32>& key) { link_.sendPlain(Kind::Decline, key); }

// Needs knocker_ set. Every call makes a fresh key pair, so a repeated welcome differs from the
// first but opens with the same guest key. On failure nothing is sent, and the guest's next knock
// tries again.
void HostLobby::welcome() {
  auto mine = newKeyPair();
  if (!mine) return;
  auto sealed = sealSecret(room_.secret, *mine, *knocker_, room_.code, mine->pub, *knocker_);
  if (!sealed) return;
  Bytes body;
  Writer w(body);
  w.bytes(mine->pub);
  w.bytes(sealed->secret);
  w.bytes(sealed->mac);
  link_.sendPlain(Kind::Welcome, body);
}

// --- guest --------------------------------------------------------------------------------

GuestLobby::GuestLobby(Transport& transport, Invite invite, Bytes setup, LobbyTimes times, double now)
    : transport_(transport),
      invite_(std::move(invite)),
      setup_(std::move(setup)),
      times_(times),
      envelope_(invite_.code, invite_.secret, Side::Left),
      link_(transport_, envelope_),
      opened_(now) {
  // Without a key pair no knock goes out, and the guest ends in NotFound after knockWait.
  if (!invite_.secret) keys_ = newKeyPair();
}

void GuestLobby::tick(double now) {
  transport_.update(now);
  // Returning before receive() leaves later packets in the transport for the link's next reader.
  if (state_ == State::Started || state_ == State::NotFound || state_ == State::Declined) return;
  bool noServer = false;
  const bool up = connectedOrWaiting(transport_, opened_, now, times_.noServer, noServer);
  if (!up) {
    if (noServer) state_ = State::NoServer;
    return;
  }
  if (state_ == State::Connecting || state_ == State::NoServer) {
    // Also reached when the relay comes back after NoServer: the wait starts afresh, and a guest
    // who has unsealed the secret goes on to join instead of knocking again.
    state_ = invite_.secret ? State::Joining : State::Knocking;
    asked_ = now;
  }
  for (Message& m : link_.receive()) {
    if (m.kind == Kind::Welcome && state_ == State::Knocking && keys_ && m.body.size() == 32 + kSecretBytes + 32) {
      const ByteView body(m.body);
      const ByteView hostPub = body.first(32);
      Sealed sealed;
      std::copy_n(body.begin() + 32, kSecretBytes, sealed.secret.begin());
      std::copy_n(body.begin() + 32 + kSecretBytes, 32, sealed.mac.begin());
      // Guests with the same code share one inbox, so this may be another's welcome; it fails to
      // open and is passed over.
      if (auto secret = unsealSecret(sealed, *keys_, hostPub, invite_.code, hostPub, keys_->pub)) {
        invite_.secret = *secret;
        envelope_.setSecret(*secret);
        state_ = State::Joining;
        asked_ = now;
        // Makes the first Join go out in this same tick instead of waiting for the resend
        // interval.
        lastSent_ = -1;
      }
    } else if (m.kind == Kind::Decline && state_ == State::Knocking && keys_ &&
               std::equal(m.body.begin(), m.body.end(), keys_->pub.begin(), keys_->pub.end())) {
      // The decline names the key it refuses, so one meant for another guest does not end this
      // one's knocking.
      state_ = State::Declined;
      return;
    } else if (m.kind == Kind::Start && state_ == State::Joining) {
      Reader r(m.body);
      startFrame_ = r.i32();
      const ByteView rest = r.rest();
      // A body too short for the frame number is skipped and the guest goes on joining.
      if (!r.ok()) continue;
      hostSetup_.assign(rest.begin(), rest.end());
      state_ = State::Started;
      envelope_.closeLobby();
      return;
    }
  }
  const double wait = state_ == State::Knocking ? times_.knockWait : times_.joinWait;
  // Checked after the messages, so an answer that arrives in the last tick still counts.
  if (now - asked_ > wait) {
    state_ = State::NotFound;
    return;
  }
  const double every = state_ == State::Knocking ? kKnockResend : kJoinResend;
  if (lastSent_ < 0 || now - lastSent_ >= every) {
    lastSent_ = now;
    if (state_ == State::Knocking && keys_)
      link_.sendPlain(Kind::Knock, keys_->pub);
    else if (state_ == State::Joining)
      link_.send(Kind::Join, setup_);
  }
}

}  // namespace kick::net
