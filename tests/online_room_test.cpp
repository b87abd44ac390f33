// The room screen "Online": reached from the exhibition set-up, a code typed on its keys, a room
// opened (its code and invite shown), a relay out of reach said so, and the way back.
#include <chrono>
#include <thread>

#include "game_fixture.h"
#include "match/OnlineMatch.h"
#include "net/lobby.h"
#include "net/memory_relay.h"
#include "net/room.h"
#include "online/OnlinePlay.h"
#include "online/OnlineRoom.h"
#include "state/names.h"

namespace kick {
namespace {

class Room : public GameFixture {
 protected:
  Room() {
    OnlineRoom::relay = "nats://127.0.0.1:1";  // nothing listens there
    OnlineRoom::noServerSeconds = 0.2;
    engine.loadSceneNow(scene::kExhibition);
    h.frames(2);
    EXPECT_TRUE(h.press("ButtonOnline"));
    h.frames(2);
  }
  ~Room() override {
    OnlinePlay::close();
    OnlineRoom::connect = nullptr;
    OnlineRoom::clock = nullptr;
    OnlineRoom::relay.clear();
    OnlineRoom::noServerSeconds = 4;
  }
  std::string text(const std::string& name) { return h.text(name); }
  // The room on a relay in memory, on a clock that moves with the screen's frames; a lobby of
  // the other side runs beside it.
  void onMemoryRelay() {
    OnlineRoom::connect = [this]() -> std::unique_ptr<net::Transport> { return relay.connect(); };
    OnlineRoom::clock = [this] { return now; };
  }
  template <class Lobby>
  void run(double seconds, Lobby* other) {
    for (const double end = now + seconds; now < end; now += 1.0 / 60) {
      h.frames(1);
      if (other) other->tick(now);
    }
  }
  net::MemoryRelay relay;
  double now = 0;
};

TEST_F(Room, TheCodeIsTypedOnTheScreensKeys) {
  ASSERT_EQ(engine.sceneName(), scene::kOnline);
  EXPECT_EQ(text("txt_TypedCode"), "______");
  for (const char* key : {"key_K", "key_7", "key_M", "key_2", "key_Q", "key_X", "key_Z"}) h.press(key);
  h.frames(1);
  EXPECT_EQ(text("txt_TypedCode"), "K7M2QX") << "a seventh letter is not taken";
  h.press("ButtonDelete");
  h.frames(1);
  EXPECT_EQ(text("txt_TypedCode"), "K7M2Q_");
  // Five letters are no code: said on the screen, and no room is asked for.
  h.press("ButtonJoin");
  h.frames(1);
  EXPECT_EQ(text("txt_RoomStatus"), "Kod 6 harf ve rakamdan oluşur");
  EXPECT_EQ(OnlinePlay::current(), nullptr);
}

TEST_F(Room, AnOpenedRoomShowsItsCodeAndInviteAndSaysWhenTheRelayIsOutOfReach) {
  h.press("ButtonHost");
  h.frames(1);
  ASSERT_NE(OnlinePlay::current(), nullptr);
  const std::string code = text("txt_RoomCode");
  ASSERT_EQ(code.size(), 6u);
  for (char c : code) EXPECT_NE(OnlineRoom::codeLetters().find(c), std::string_view::npos);
  // The desktop shows the invite to send: the code and the secret.
  EXPECT_EQ(text("txt_RoomLink").rfind(code + "#", 0), 0u);
  EXPECT_TRUE(h.shown("hostPanel"));
  EXPECT_FALSE(h.shown("joinPanel"));
  EXPECT_FALSE(h.shown("ButtonShare")) << "the desktop has no share sheet";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the relay's grace is real time
  h.frames(2);
  EXPECT_EQ(text("txt_RoomStatus"), "Sunucuya bağlanılamadı");
  h.press("ButtonBack");
  h.frames(2);
  EXPECT_EQ(engine.sceneName(), scene::kExhibition);
  EXPECT_EQ(OnlinePlay::current(), nullptr);
}

// A friend who typed only the code knocks: the host's screen offers "Kabul et" and "Reddet".
// Turned away, the friend is told and the room waits for the next knock, which the host may
// let in. "Kopyala" puts the invite on the clipboard and says so for a moment.
TEST_F(Room, TheHostCopiesTheInviteAndLetsInOrTurnsAwayAKnock) {
  onMemoryRelay();
  h.press("ButtonHost");
  run<net::GuestLobby>(0.2, nullptr);
  EXPECT_FALSE(h.shown("ButtonAccept"));
  EXPECT_FALSE(h.shown("ButtonDecline"));

  EXPECT_EQ(text("ButtonCopyLabel"), "Kopyala");
  h.press("ButtonCopy");
  h.frames(1);
  const auto& clipboard = static_cast<const RecordingClipboard&>(*engine.services().clipboard);
  ASSERT_EQ(clipboard.copied.size(), 1u);
  EXPECT_EQ(clipboard.copied[0], text("txt_RoomLink"));
  EXPECT_EQ(clipboard.copied[0].rfind(text("txt_RoomCode") + "#", 0), 0u);
  EXPECT_EQ(text("ButtonCopyLabel"), "Kopyalandı");
  run<net::GuestLobby>(2.5, nullptr);
  EXPECT_EQ(text("ButtonCopyLabel"), "Kopyala");

  const net::Invite byCode = *net::parseInvite(text("txt_RoomCode"));
  auto strangerLink = relay.connect();
  net::GuestLobby stranger(*strangerLink, byCode, {}, {}, now);
  run(1, &stranger);
  EXPECT_EQ(text("txt_RoomStatus"), "Arkadaşın odaya girmek istiyor");
  EXPECT_TRUE(h.shown("ButtonAccept"));
  EXPECT_TRUE(h.shown("ButtonDecline"));
  h.press("ButtonDecline");
  run(1, &stranger);
  EXPECT_EQ(stranger.state(), net::GuestLobby::State::Declined);
  EXPECT_FALSE(h.shown("ButtonAccept"));
  EXPECT_EQ(text("txt_RoomStatus"), "Arkadaşın bekleniyor: kodu ya da bağlantıyı gönder");

  auto friendLink = relay.connect();
  net::GuestLobby friendLobby(*friendLink, byCode, {}, {}, now);
  run(1, &friendLobby);
  ASSERT_TRUE(h.shown("ButtonAccept"));
  h.press("ButtonAccept");
  for (int i = 0; i < 30 && friendLobby.state() == net::GuestLobby::State::Knocking; ++i) run(1.0 / 60, &friendLobby);
  EXPECT_NE(friendLobby.state(), net::GuestLobby::State::Knocking) << "the yes let him in";
  EXPECT_EQ(stranger.state(), net::GuestLobby::State::Declined);
}

// The friend's screen, turned away by the host, says so.
TEST_F(Room, AFriendTurnedAwayIsToldSo) {
  onMemoryRelay();
  const net::Room room = *net::newRoom();
  auto hostLink = relay.connect();
  net::HostLobby host(*hostLink, room, {}, now);
  for (char c : room.code) h.press("key_" + std::string(1, c));
  h.press("ButtonJoin");
  run(1, &host);
  ASSERT_EQ(host.state(), net::HostLobby::State::Knocked);
  EXPECT_EQ(text("txt_RoomStatus"), "Ev sahibinin onayı bekleniyor...");
  host.decline();
  run(1, &host);
  EXPECT_EQ(text("txt_RoomStatus"), "Ev sahibi katılma isteğini reddetti");
}

// Going to the background pauses a match on this device, but an online match plays on: one
// clock stopping alone would part the two devices' matches (a silent peer is waited for).
TEST_F(GameFixture, AnOnlineMatchIsNotPausedWhenTheAppGoesAway) {
  for (bool online : {false, true}) {
    OnlineMatch::on = online;
    engine.loadSceneNow(scene::kMatch);
    h.frames(5);
    engine.setAppPaused(true);
    h.frames(1);
    EXPECT_EQ(engine.time().timeScale(), online ? 1.0f : 0.0f) << online;
    engine.setAppPaused(false);
  }
  OnlineMatch::on = false;
}

}  // namespace
}  // namespace kick
