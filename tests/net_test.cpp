// Rooms, invites, the signed envelope and the lobby: what a friend types, what a stranger on
// the relay can and cannot do.
#include <gtest/gtest.h>

#include <set>

#include "net/lobby.h"
#include "net/memory_relay.h"
#include "net/room.h"
#include "net/wire.h"

namespace kick {
namespace {

using namespace net;

TEST(Rooms, CodesAreSixLettersWithoutLookAlikes) {
  std::set<std::string> seen;
  for (int i = 0; i < 2000; ++i) {
    auto room = newRoom();
    ASSERT_TRUE(room);
    ASSERT_EQ(room->code.size(), 6u);
    for (char c : room->code) ASSERT_NE(kCodeAlphabet.find(c), std::string_view::npos) << room->code;
    seen.insert(room->code);
  }
  // 30^6 codes: two thousand draws from a real random source all but never meet.
  EXPECT_GE(seen.size(), 1998u);
  for (char c : std::string("0O1IL")) EXPECT_EQ(kCodeAlphabet.find(c), std::string_view::npos) << c;
}

TEST(Rooms, TypedCodesAndInvites) {
  Room room{"K7M2QX", {}};
  for (int i = 0; i < kSecretBytes; ++i) room.secret[i] = static_cast<std::uint8_t>(i * 37 + 1);
  const std::string secret = encodeSecret(room.secret);
  ASSERT_EQ(secret.size(), 22u);
  EXPECT_EQ(decodeSecret(secret), room.secret);

  struct Case {
    std::string text;
    bool ok;
    bool withSecret;
  };
  const Case cases[] = {
      {"K7M2QX", true, false},
      {"k7m 2qx", true, false},  // case and spaces as a friend types them
      {"K7M-2QX", true, false},
      {"K7M2Q", false, false},    // too short
      {"K7M2QXA", false, false},  // too long
      {"K7M2Q0", false, false},   // 0 is no letter of a code
      {"K7M2QX#" + secret, true, true},
      {"K7M2QX#" + secret.substr(1), false, false},  // a cut secret
      {"https://oyun.example/?oda=K7M2QX#" + secret, true, true},
      {"https://oyun.example/index.html?lang=tr&oda=k7m2qx&x=1#" + secret, true, true},
      {"https://oyun.example/?koda=K7M2QX#" + secret, false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    auto invite = parseInvite(c.text);
    EXPECT_EQ(invite.has_value(), c.ok) << c.text;
    if (!invite) continue;
    EXPECT_EQ(invite->code, "K7M2QX") << c.text;
    EXPECT_EQ(invite->secret.has_value(), c.withSecret) << c.text;
    if (invite->secret) {
      EXPECT_EQ(*invite->secret, room.secret) << c.text;
    }
  }
  // The link keeps the secret in the fragment, after the page's own address.
  EXPECT_EQ(linkOf("https://oyun.example/index.html?eski=1#x", room),
            "https://oyun.example/index.html?oda=K7M2QX#" + secret);
}

// What the relay delivers to the host's inbox, and what the host makes of it.
TEST(Envelope, ForgedReplayedAndForeignMessagesAreDroppedAndCounted) {
  Room room = *newRoom();
  Room other = *newRoom();
  Envelope guest(room.code, room.secret, Side::Left);
  Envelope host(room.code, room.secret, Side::Right);
  Envelope stranger(other.code, other.secret, Side::Left);
  Envelope wrongKey(room.code, other.secret, Side::Left);
  Envelope hostTwin(room.code, room.secret, Side::Right);  // our own messages, sent back

  const Bytes body = {1, 2, 3};
  const Bytes first = guest.seal(Kind::Inputs, body);
  const Bytes second = guest.seal(Kind::Inputs, body);
  Bytes flipped = guest.seal(Kind::Inputs, body);
  flipped[kHeaderSize] ^= 1;
  Bytes badTag = guest.seal(Kind::Inputs, body);
  badTag.back() ^= 0x80;
  Bytes renumbered = guest.seal(Kind::Inputs, body);
  renumbered[10] += 9;  // a later sequence number, without the secret to sign it

  struct Case {
    const char* what;
    Bytes wire;
    Verdict verdict;
  };
  const Case cases[] = {
      {"the guest's second message first", second, Verdict::Ok},
      {"its first, late but new", first, Verdict::Ok},
      {"the first again", first, Verdict::Replayed},
      {"the second again", second, Verdict::Replayed},
      {"a flipped body", flipped, Verdict::Forged},
      {"a flipped tag", badTag, Verdict::Forged},
      {"a sequence number changed", renumbered, Verdict::Forged},
      {"signed with another secret", wrongKey.seal(Kind::Inputs, body), Verdict::Forged},
      {"another room's message", stranger.seal(Kind::Inputs, body), Verdict::Foreign},
      {"the host's own message sent back", hostTwin.seal(Kind::Inputs, body), Verdict::Foreign},
      {"a scrap", Bytes{'K', 1, 3}, Verdict::Malformed},
  };
  for (const Case& c : cases) {
    Message m;
    EXPECT_EQ(host.open(c.wire, m), c.verdict) << c.what;
    if (c.verdict == Verdict::Ok) {
      EXPECT_EQ(m.body, body) << c.what;
    }
  }
  EXPECT_EQ(host.drops().replayed, 2);
  EXPECT_EQ(host.drops().forged, 4);
  EXPECT_EQ(host.drops().foreign, 2);
  EXPECT_EQ(host.drops().malformed, 1);
}

TEST(Envelope, ReplayWindowAcceptsLateMessagesOnceAndRefusesVeryOldOnes) {
  Room room = *newRoom();
  Envelope guest(room.code, room.secret, Side::Left);
  Envelope host(room.code, room.secret, Side::Right);
  std::vector<Bytes> sent;
  for (int i = 0; i < 100; ++i) sent.push_back(guest.seal(Kind::Inputs, Bytes{static_cast<std::uint8_t>(i)}));
  Message m;
  ASSERT_EQ(host.open(sent[99], m), Verdict::Ok);
  EXPECT_EQ(host.open(sent[50], m), Verdict::Ok);        // 49 behind: still in the window
  EXPECT_EQ(host.open(sent[50], m), Verdict::Replayed);  // but once only
  EXPECT_EQ(host.open(sent[10], m), Verdict::Replayed);  // too old to tell: refused
}

// The seal of a room's secret opens only for the key it was made for.
TEST(Lobby, TheSealedSecretOpensOnlyForTheKnockersKey) {
  Room room = *newRoom();
  KeyPair host = *newKeyPair(), guest = *newKeyPair(), eve = *newKeyPair();
  auto sealed = sealSecret(room.secret, host, guest.pub, room.code, host.pub, guest.pub);
  ASSERT_TRUE(sealed);
  EXPECT_EQ(unsealSecret(*sealed, guest, host.pub, room.code, host.pub, guest.pub), room.secret);
  EXPECT_FALSE(unsealSecret(*sealed, eve, host.pub, room.code, host.pub, eve.pub));
  EXPECT_FALSE(unsealSecret(*sealed, guest, host.pub, "ZZZZZZ", host.pub, guest.pub));
  // The sealed bytes are not the secret.
  EXPECT_FALSE(std::equal(room.secret.begin(), room.secret.end(), sealed->secret.begin()));
}

struct LobbyRun {
  MemoryRelay relay;
  std::unique_ptr<Transport> hostLink = relay.connect(), guestLink = relay.connect();
  Room room = *newRoom();
  double now = 0;
  void run(double seconds, HostLobby* host, GuestLobby* guest, bool accept = false) {
    for (const double end = now + seconds; now < end; now += 1.0 / 60) {
      if (host) {
        host->tick(now);
        if (accept && host->state() == HostLobby::State::Knocked) host->accept();
      }
      if (guest) guest->tick(now);
    }
  }
};

// With the invite the guest is in at once; with the code alone the host is asked, and only
// then does the guest hold the secret; a wrong secret finds no room.
TEST(Lobby, JoiningByInviteByCodeAndWithAWrongSecret) {
  {
    LobbyRun r;
    HostLobby host(*r.hostLink, r.room, {}, 0);
    GuestLobby guest(*r.guestLink, *parseInvite(inviteOf(r.room)), Bytes{4, 2}, {}, 0);
    r.run(1, &host, &guest);
    EXPECT_EQ(host.state(), HostLobby::State::Joined);
    EXPECT_EQ(host.guestSetup(), (Bytes{4, 2}));
  }
  {
    LobbyRun r;
    HostLobby host(*r.hostLink, r.room, {}, 0);
    GuestLobby guest(*r.guestLink, *parseInvite(r.room.code), Bytes{9}, {}, 0);
    r.run(2, &host, &guest);
    EXPECT_EQ(host.state(), HostLobby::State::Knocked);  // waits for the host's yes
    EXPECT_EQ(guest.state(), GuestLobby::State::Knocking);
    // A stranger who saw the code knocks too, later: the yes is still the friend's.
    auto strangerLink = r.relay.connect();
    GuestLobby stranger(*strangerLink, *parseInvite(r.room.code), Bytes{6}, {}, 0);
    r.run(1, &host, &stranger);
    r.run(1, &host, &guest, true);
    EXPECT_EQ(host.state(), HostLobby::State::Joined);
    EXPECT_EQ(host.guestSetup(), Bytes{9});
    EXPECT_EQ(stranger.state(), GuestLobby::State::Knocking);
  }
  {
    LobbyRun r;
    HostLobby host(*r.hostLink, r.room, {}, 0);
    Invite wrong = *parseInvite(inviteOf(r.room));
    wrong.secret->at(0) ^= 1;
    GuestLobby guest(*r.guestLink, wrong, Bytes{}, {}, 0);
    r.run(12, &host, &guest);
    EXPECT_EQ(guest.state(), GuestLobby::State::NotFound);
    EXPECT_EQ(host.state(), HostLobby::State::Waiting);
    EXPECT_GT(host.envelope().drops().forged, 10);
  }
}

TEST(Lobby, NoRelaySaysSoAndARelayThatComesUpIsUsed) {
  LobbyRun r;
  r.relay.up = false;
  HostLobby host(*r.hostLink, r.room, {}, 0);
  r.run(5, &host, nullptr);
  EXPECT_EQ(host.state(), HostLobby::State::NoServer);
  r.relay.up = true;
  r.run(0.1, &host, nullptr);
  EXPECT_EQ(host.state(), HostLobby::State::Waiting);
}

}  // namespace
}  // namespace kick
