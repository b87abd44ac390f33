#pragma once
// Setting a room up: the host opens it and waits; the guest joins with the invite (code and
// secret) or knocks with the code alone, and the host, once he accepts, sends the secret sealed
// for the guest's key. Then the host's set-up and countdown start the match.
#include <optional>
#include <vector>

#include "net/crypto.h"
#include "net/link.h"

namespace kick::net {

struct LobbyTimes {
  double noServer = 4;    // seconds of trying before the screen says the relay is out of reach
  double joinWait = 10;   // a guest with the invite: no answer from the room in this long
  double knockWait = 60;  // a guest with the code alone: the host has this long to accept
};

class HostLobby {
 public:
  enum class State { Connecting, NoServer, Waiting, Knocked, Joined };
  HostLobby(Transport& transport, Room room, LobbyTimes times, double now);
  void tick(double now);
  // Lets in the guest who knocked with the code: he gets the secret, sealed for his key.
  void accept();
  // Turns him away: he is told, and the room waits for another knock (his own again is
  // answered the same).
  void decline();
  State state() const { return state_; }
  const Room& room() const { return room_; }
  // The guest's set-up, from his join.
  const Bytes& guestSetup() const { return guestSetup_; }
  Link& link() { return link_; }
  Envelope& envelope() { return envelope_; }
  const Envelope& envelope() const { return envelope_; }

 private:
  void welcome();
  void sendDecline(const std::array<std::uint8_t, 32>& key);
  Transport& transport_;
  Room room_;
  LobbyTimes times_;
  Envelope envelope_;
  Link link_;
  State state_ = State::Connecting;
  double opened_;
  std::optional<std::array<std::uint8_t, 32>> knocker_;
  std::vector<std::array<std::uint8_t, 32>> declined_;
  bool accepted_ = false;
  Bytes guestSetup_;
};

class GuestLobby {
 public:
  enum class State { Connecting, NoServer, Knocking, Joining, Started, NotFound, Declined };
  GuestLobby(Transport& transport, Invite invite, Bytes setup, LobbyTimes times, double now);
  void tick(double now);
  State state() const { return state_; }
  // From the host's start: the countdown frame he was at and his set-up.
  int startFrame() const { return startFrame_; }
  const Bytes& hostSetup() const { return hostSetup_; }
  Link& link() { return link_; }
  Envelope& envelope() { return envelope_; }
  const Envelope& envelope() const { return envelope_; }

 private:
  Transport& transport_;
  Invite invite_;
  Bytes setup_;
  LobbyTimes times_;
  Envelope envelope_;
  Link link_;
  State state_ = State::Connecting;
  double opened_, lastSent_ = -1, asked_ = -1;
  std::optional<KeyPair> keys_;
  int startFrame_ = 0;
  Bytes hostSetup_;
};

// The seal of a room's secret for a guest's key (both ends derive the same keys).
struct Sealed {
  std::array<std::uint8_t, kSecretBytes> secret{};
  Tag mac{};
};
std::optional<Sealed> sealSecret(const Secret& secret, const KeyPair& mine, ByteView peerPublic, std::string_view code,
                                 ByteView hostPublic, ByteView guestPublic);
std::optional<Secret> unsealSecret(const Sealed& sealed, const KeyPair& mine, ByteView peerPublic,
                                   std::string_view code, ByteView hostPublic, ByteView guestPublic);

}  // namespace kick::net
