// Stored values a hand edit or another program could leave: every screen that reads them shows
// the fallback the lookups use (team 1 for a number that names no team), counts stay in range,
// and no sum overflows (the sanitizer build aborts on signed overflow).
#include <algorithm>
#include <climits>
#include <string>

#include "game_fixture.h"
#include "match/EndGame.h"
#include "scenes/scene_kit.h"
#include "season/fixture_table.h"
#include "state/UITeam.h"
#include "state/keys.h"
#include "state/stored.h"

namespace kick {
namespace {

// The numbers no chooser or draw ever stores, next to the edges of the real range.
constexpr int kHostile[] = {INT_MIN, INT_MIN + 1, -1, 0, 19, 1000, INT_MAX - 1, INT_MAX};

// Shared helpers for the screen tests: each one writes hostile numbers into the store, loads a
// scene by name and reads back what its objects show.
class StoredValues : public GameFixture {
 protected:
  // There is no null check, so the named object must exist in the loaded scene and carry an Image.
  std::string sprite(const char* name) { return h.object(name)->get<Image>()->sprite; }
  // Puts one number into every team slot and every points slot alike. All 18 table rows then hold
  // equal data, so a test can expect the same flag and points in each row whatever order the sort
  // leaves them in.
  void everyTeamKey(int v) {
    for (const char* k : {keys::valuePlayer, keys::valueAI, keys::lider}) store().setInt(k, v);
    for (int i = 0; i < 18; ++i) {
      store().setInt(keys::valueTeamWC(i), v);
      store().setInt(keys::list(i), v);
      store().setInt(keys::scoreTeam(i), v);
    }
  }
};

TEST(StoredArithmetic, SumsSaturateAndRangesHold) {
  EXPECT_EQ(stored::saturatingAdd(INT_MAX, 100), INT_MAX);
  EXPECT_EQ(stored::saturatingAdd(INT_MIN, -1), INT_MIN);
  // Opposite extremes add up without overflow, so the exact sum must come back and not a clamped
  // one.
  EXPECT_EQ(stored::saturatingAdd(INT_MAX, INT_MIN), -1);
  for (int v : kHostile) {
    EXPECT_TRUE(stored::isTeam(stored::team(v))) << v;
    EXPECT_TRUE(stored::isHead(stored::head(v))) << v;
    EXPECT_GE(stored::points(v), 0) << v;
    EXPECT_LE(stored::points(v), stored::kMaxPoints) << v;
    EXPECT_GE(matchesBegunOf(v), 0) << v;
    // The count may go one past the last matchday but no further, so code that indexes by it has
    // to allow for that extra value.
    EXPECT_LE(matchesBegunOf(v), kSeasonMatchdays + 1) << v;
  }
  MemoryStore s;
  // Each pair is the balance before and after adding 100. INT_MAX - 50 has room for only 50 and
  // sticks at the ceiling; -5 counts as zero first, so it gives 100 and not 95.
  const std::pair<int, int> balances[] = {
      {INT_MAX, INT_MAX}, {INT_MAX - 50, INT_MAX}, {INT_MIN, 100}, {-5, 100}, {0, 100}};
  for (auto [before, after] : balances) {
    s.setInt(keys::money, before);
    EXPECT_EQ(stored::addMoney(s, 100), after) << before;
    EXPECT_EQ(s.getInt(keys::money), after) << before;
  }
  s.setInt(keys::money, 400);
  EXPECT_EQ(stored::addMoney(s, -1000), 0) << "a price never leaves a debt";
}

TEST_F(StoredValues, ExhibitionShowsOneTeamForNumberFlagNameAndStars) {
  for (int v : kHostile) {
    store().setInt(keys::valuePlayer, v);
    store().setInt(keys::valueAI, v);
    engine.loadSceneNow("Exhibition");
    h.frames(1);
    const bool real = stored::isTeam(v);
    // Neighbours such as 0 and 19 fall just outside 1..18, so they must show team 1.
    const int shown = real ? v : 1;
    for (const char* side : {"Player", "AI"}) {
      const std::string s(side);
      EXPECT_EQ(h.text(("txtValue" + s).c_str()), std::to_string(shown)) << v;
      // Team numbers start at 1 and sprite lists at 0, so team 1 uses index 0.
      EXPECT_EQ(sprite(("flag" + s).c_str()), kit::listSprite("FlagTeam", shown - 1)) << v;
      if (!real) {
        EXPECT_EQ(h.text(("name" + s).c_str()), "Türkiye") << v;
      }
      EXPECT_EQ(sprite(("star" + s).c_str()), kit::listSprite("Star", UITeam::starBand(shown))) << v;
    }
    h.press("ButtonRightPlayer");  // on from the team on show
    // The step starts from the team shown, not the number stored: 1000 shows team 1, and one press
    // stores 2. Team 18 wraps round to 1.
    EXPECT_EQ(store().getInt(keys::valuePlayer), shown == 18 ? 1 : shown + 1) << v;
  }
}

TEST_F(StoredValues, SeasonScreenTableCounterSeasonAndChampion) {
  Menu::mode = Menu::WORLDCUP;
  for (int v : kHostile) {
    everyTeamKey(v);
    store().setInt(keys::selectTeamWC, 1);
    store().setInt(keys::matchStageWC, v);
    store().setInt(keys::sezon, v);
    engine.loadSceneNow("WC");
    h.frames(1);
    const bool real = stored::isTeam(v);
    const int team = real ? v : 1;
    EXPECT_EQ(h.text("txt_idTeamWC"), std::to_string(team) + "/18") << v;
    EXPECT_EQ(sprite("flagTeamWC"), kit::listSprite("FlagTeam", team - 1)) << v;
    EXPECT_EQ(sprite("flagRight"), kit::listSprite("FlagTeam", team - 1)) << v;
    for (int r = 0; r < 18; ++r) {
      EXPECT_EQ(sprite(kit::listSprite("flagTeam", r).c_str()), kit::listSprite("FlagTeam", team - 1)) << v;
      EXPECT_EQ(h.text(kit::listSprite("txt_Point", r)), std::to_string(stored::points(v))) << v;
    }
    const int begun = matchesBegunOf(v);
    // The week is the match to come, capped at the last matchday because a finished season has no
    // next one.
    const std::string week = std::to_string(std::min(begun + 1, kSeasonMatchdays));
    EXPECT_EQ(h.text("seasonLine"), "Sezon " + std::to_string(std::max(1, v)) + " | Hafta " + week + "/34") << v;

    h.press("ButtonNextGroupStage");
    // With matchdays left the button starts loading the next match, so the champion checks below
    // apply only to a finished season.
    if (begun < kSeasonMatchdays) {
      EXPECT_TRUE(h.shown("loadingBar")) << v;
      continue;
    }
    // The leader and the human's team fall back alike: team 1 is the champion, named and flagged.
    EXPECT_EQ(h.shown("sampiyon"), true) << v;
    EXPECT_EQ(sprite("sampiyonFlag"), kit::listSprite("FlagTeam", team - 1)) << v;
    EXPECT_EQ(h.text("sampiyonName"), h.text("txt_NameTeamWC")) << v;
    h.press("NewGame");
    // The conditional protects the expectation too: INT_MAX + 1 computed here would itself
    // overflow and abort the sanitizer build.
    EXPECT_EQ(store().getInt(keys::sezon), v == INT_MAX ? INT_MAX : std::max(0, v) + 1) << "never wraps: " << v;
  }
}

TEST_F(StoredValues, SeasonMatchAndResultKeepCountsPointsAndCoinsInRange) {
  Menu::mode = Menu::WORLDCUP;
  for (int v : kHostile) {
    everyTeamKey(v);
    store().setInt(keys::matchStageWC, v);
    store().setInt(keys::money, v);
    // Taken from v before the load, since the Game scene overwrites the stored count. The next
    // check then shows that the bounded count was raised by one, not the raw number.
    const int begun = matchesBegunOf(v);
    // The match scene counts the match begun and settles the matchday's other pairings.
    engine.loadSceneNow("Game");
    EXPECT_EQ(store().getInt(keys::matchStageWC), begun + 1) << v;
    EXPECT_EQ(sprite("flagLeft"), sprite("flagRight")) << "both sides read the same hostile number: " << v;
    // A win on the result screen pays and re-sorts without wrapping anything.
    GameController::number_GoalsLeft = 0;
    GameController::number_GoalsRight = 1;
    engine.loadSceneNow("EndGame");
    const int balance = store().getInt(keys::money);
    // A negative balance counts as zero before the 100 coins are added, so -1 ends at 100 and not
    // 99.
    EXPECT_EQ(balance, v >= INT_MAX - 100 ? INT_MAX : std::max(0, v) + 100) << "a win never takes coins: " << v;
    // Every side of every pairing fell back to team 1, so its points are the ones written.
    EXPECT_GE(store().getInt(keys::scoreTeam(0)), 0) << v;
    EXPECT_LE(store().getInt(keys::scoreTeam(0)), stored::kMaxPoints) << v;
    if (begun + 1 <= kSeasonMatchdays) {
      // everyTeamKey wrote v here, so reading 1 proves the leader was stored afresh as a real
      // team.
      EXPECT_EQ(store().getInt(keys::lider), 1) << v;
    }
    engine.loadSceneNow("Menu");
    h.frames(1);
    EXPECT_EQ(h.text("txtMoney"), std::to_string(balance)) << v;
  }
}

TEST_F(StoredValues, MenuShowsNoNegativeBalanceOrSeason) {
  for (int v : kHostile) {
    store().setInt(keys::money, v);
    store().setInt(keys::sezon, v);
    engine.loadSceneNow("Menu");
    h.frames(1);
    EXPECT_EQ(h.text("txtMoney"), std::to_string(std::max(0, v))) << v;
    // The floors differ: an empty balance shows 0, while the lowest season shown is 1.
    EXPECT_EQ(h.text("sezonText"), "Sezon : " + std::to_string(std::max(1, v))) << v;
  }
}

TEST_F(StoredValues, ShopShowsNoNegativeBalanceAndSellsNothingOnIt) {
  for (int v : kHostile) {
    store().setInt(keys::money, v);
    store().setInt(keys::playerhead, v);
    // A pass that can pay leaves head 2 owned, so ownership is cleared to let every pass start
    // unsold.
    store().deleteKey(keys::player(2));
    engine.loadSceneNow("Shop");
    h.frames(1);
    EXPECT_EQ(h.text("moneyText"), std::to_string(std::max(0, v))) << v;
    // The shop has already loaded and drawn with the hostile head; now head 2 is chosen, and the
    // frame that follows lets the screen take it up before the press.
    store().setInt(keys::playerhead, 2);
    h.frames(1);
    h.press("buyButton");
    const bool affordable = v >= 1000;
    EXPECT_EQ(store().getInt(keys::player(2)), affordable ? 1 : 0) << v;
    // A refused sale leaves the stored number untouched: -1 stays -1 although the screen shows 0.
    // Exactly 1000 is enough and leaves 0.
    EXPECT_EQ(store().getInt(keys::money), affordable ? v - 1000 : v) << v;
  }
}

TEST_F(StoredValues, ABadTeamNumberIsLoggedOncePerKeyAndValue) {
  store().setInt(keys::valuePlayer, 1000);
  // Empties the log so that the count covers only what the Exhibition scene writes.
  engine.log().take();
  engine.loadSceneNow("Exhibition");
  // Many frames are run so that a warning repeated on each redraw would push the count above one.
  h.frames(30);
  const auto lines = engine.log().take();
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "save: valuePlayer holds 1000, which is no team number (1..18); team 1 stands in"),
            1);
}

}  // namespace
}  // namespace kick
