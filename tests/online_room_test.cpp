// The room screen "Online": reached from the exhibition set-up, a code typed on its keys, a room
// opened (its code and invite shown), a relay out of reach said so, and the way back.
#include <chrono>
#include <thread>

#include "game_fixture.h"
#include "match/OnlineMatch.h"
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
    OnlineRoom::relay.clear();
    OnlineRoom::noServerSeconds = 4;
  }
  std::string text(const std::string& name) { return h.text(name); }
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
