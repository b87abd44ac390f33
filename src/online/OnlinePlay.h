#pragma once
// Playing a friend online, from the room to the result: the relay connection, the room's lobby,
// then the match stepped by the rollback session. While it lives it is the engine's turn
// driver: every turn of 1/60 s it reads the relay, and in the match it takes this device's
// input record and lets the session step the match (none, one or several frames).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "net/lobby.h"
#include "net/session.h"
#include "net/transport.h"
#include "platform/core/engine.h"
#include "state/rules.h"

namespace kick {

class OnlineGame;

class OnlinePlay {
 public:
  struct Options {
    std::string relay;  // nats://HOST:PORT (desktop); empty in the page: its config.json
    net::Shaping shaping;
    float matchSeconds = kMatchSeconds;  // the host's clock length (tests shorten it)
    std::uint64_t seed = 1;              // the host's match seed
    net::LobbyTimes times;
    net::SessionConfig session;  // its side is set by the role
    // The relay connection and the clock (seconds): the relay at `relay` and the monotonic
    // clock unless a test puts its own relay in memory and its virtual clock.
    std::function<std::unique_ptr<net::Transport>()> connect;
    std::function<double()> clock;
  };
  enum class Stage {
    Connecting,  // the relay is not reached yet
    NoServer,    // ... and has not been for a while: "Sunucuya bağlanılamadı"
    Waiting,     // host: the room is open, no friend yet
    Knocked,     // host: a friend typed the code and waits for a yes
    Knocking,    // guest, with the code alone: waiting for the host's yes
    Joining,     // guest: asking the room
    NotFound,    // guest: no room answered
    Declined,    // guest: the host turned him away
    Countdown,
    Playing,
    PeerSilent,  // "Rakip bağlantısı koptu": waiting for the peer
    Finished,    // the final whistle, confirmed on both sides
    Abandoned,
    PeerLeft,
    Left,
  };

  // Opens a room (host) or joins one; the new play becomes current() and drives the engine.
  static OnlinePlay& host(Engine& engine, Options options, int myTeam);
  static OnlinePlay& join(Engine& engine, Options options, net::Invite invite, int myTeam);
  static OnlinePlay* current() { return current_.get(); }
  // Ends the current play (leaving the match if it is on) and gives the engine back its turns.
  static void close();

  ~OnlinePlay();
  void accept();   // host: lets the friend who knocked in
  void decline();  // host: turns the friend who knocked away (he is told)
  void leave();    // gives the match up: the peer is told

  Stage stage() const { return stage_; }
  bool isHost() const { return side_ == net::Side::Right; }
  net::Side side() const { return side_; }
  const net::Room* room() const { return hostLobby_ ? &hostLobby_->room() : nullptr; }
  std::string invite() const;
  // Seconds of countdown left (3, 2, 1), 0 when none.
  int countdown() const;
  const net::RollbackSession* session() const { return session_.get(); }
  int dropped() const;
  // A match is on (or over) in the match scene.
  bool inMatch() const { return session_ != nullptr; }

  // One turn of the engine (the turn driver).
  void turn(double frameSeconds);

 private:
  OnlinePlay(Engine& engine, Options options, net::Side side, int myTeam);
  void startMatch(const net::Bytes& hostSetup, int startFrame, const net::Bytes& announce);
  void matchTurn(double frameSeconds, double now);
  double now() const { return options_.clock(); }
  void showConfirmedGoals();
  void showOverlay();
  void endMatch(Stage how);
  void restoreKeys();

  static inline std::unique_ptr<OnlinePlay> current_;
  Engine& engine_;
  Options options_;
  net::Side side_;
  int myTeam_;
  Stage stage_ = Stage::Connecting;
  std::unique_ptr<net::Transport> transport_;
  std::optional<net::HostLobby> hostLobby_;
  std::optional<net::GuestLobby> guestLobby_;
  std::unique_ptr<OnlineGame> game_;
  std::unique_ptr<net::RollbackSession> session_;
  std::pair<int, int> shownGoals_{0, 0};
  double finishedAt_ = -1;
  bool closing_ = false;  // the match and its result are behind: close after this turn
  // The stored choices the match's set-up borrowed, put back when the play ends.
  std::vector<std::pair<std::string, std::optional<int>>> borrowed_;
};

}  // namespace kick
