// Coins: the head shop, the timed gift on its local clock, and the clock's script commands.
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "ads/AdManager.h"
#include "automation/game_commands.h"
#include "automation/script.h"
#include "coins/DoubleCoinReward.h"
#include "coins/ShopManager.h"
#include "coins/TimeGift.h"
#include "coins/VideoOffer.h"
#include "game_fixture.h"
#include "platform/services/fake_ad_service.h"
#include "platform/ui/widgets.h"
#include "state/keys.h"

namespace kick {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

// Plays through the ways coins are spent and earned, and checks the saved balance and flags
// together with what the screen shows. Most tests write store keys and set the clock, load a
// scene, press buttons through the harness and run frames before they read labels. Time comes from
// the engine's settable clock and adverts from a fake service, so the tests decide when a wait
// ends or an advert loads. Two tests use a save file and a second engine to show what outlasts a
// restart. The at helper dereferences its parse result unchecked, so it must be given well-formed
// text.
LocalTime at(const char* text) { return *parseLocalTime(text); }

// Takes the engine as an argument because some tests run two, each with its own clock. The cast
// throws std::bad_cast if the engine was given a clock that cannot be set.
SettableLocalClock& clockOf(Engine& e) { return dynamic_cast<SettableLocalClock&>(*e.services().clock); }

// --- the head shop ------------------------------------------------------------------------------

class Shop : public GameFixture {
 protected:
  // Loads the scene anew on each call, so a loop over cases can change the store and call this
  // again to have the new values shown.
  void open() {
    engine.loadSceneNow("Shop");
    h.frames(1);
  }
  // Dereferences the search result, so the shop scene has to be loaded first.
  ShopManager& shop() { return *engine.findObjectOfType<ShopManager>(); }
  // The sprite name carries an index from zero: head 1 is "heads[0]" and head 36 is "heads[35]".
  std::string preview() { return h.object("head")->get<Image>()->sprite; }
  bool offerOpen() { return h.shown("videoPanel"); }
  // NextPlayer counts down through the heads and PrevPlayer counts up. A failed ASSERT leaves just
  // this helper, so the calling test carries on after it.
  void step(const char* arrow, int times = 1) {
    for (int i = 0; i < times; ++i) ASSERT_TRUE(h.press(arrow));
  }
};

// Before it is pressed the buy button says whether the coins reach the price: dimmed with the
// price in red when they do not (it still opens the video offer); the head's number of the 36
// stands under it.
TEST_F(Shop, TheBuyButtonShowsWhenTheCoinsFallShortAndTheHeadItsNumber) {
  struct Case {
    int money;
    bool short_;
  };
  // 999 and 1000 stand on either side of the price: exactly 1000 is enough.
  for (const Case c : {Case{200, true}, Case{999, true}, Case{1000, false}, Case{5000, false}}) {
    SCOPED_TRACE("money " + std::to_string(c.money));
    store().setInt(keys::money, c.money);
    store().setInt(keys::playerhead, 7);
    // The 1000 case buys head 7, so without this deletion the 5000 case would find it owned and
    // have no buy button to press.
    store().deleteKey(keys::player(7));
    open();
    EXPECT_EQ(h.text("headNumber"), "7/36");
    ASSERT_TRUE(h.shown("buyButton"));
    const Button& buy = *h.object("buyButton")->get<Button>();
    EXPECT_EQ(buy.dimmed, c.short_);
    // Dimming is for the eye only: the button still takes presses, which is how a player short of
    // coins reaches the offer.
    EXPECT_TRUE(buy.usable);
    const Color price = h.object("amountText")->get<Text>()->color;
    // Both sides are yes or no, so this checks that the price is red when short and also that it
    // is not red otherwise.
    EXPECT_EQ(price.r > 0.9f && price.g < 0.5f, c.short_) << "red while short";
    ASSERT_TRUE(h.press("buyButton"));
    h.frames(1);
    EXPECT_EQ(offerOpen(), c.short_);
  }
  ASSERT_TRUE(h.press("CloseVideoPanel"));
  // Seven steps down from head 7 pass 6, 5, 4, 3, 2 and 1, and the last one wraps to 36.
  step("NextPlayer", 7);
  h.frames(1);
  EXPECT_EQ(h.text("headNumber"), "36/36");
}

// With no playerhead key the shop previews head 1 but writes nothing: the key stays absent and
// head 5 stays worn. Choosing begins with the first arrow.
TEST_F(Shop, FirstVisitShowsHeadOneAndChangesNothingUntilAnArrow) {
  // Someone who somehow wears head 5 already: the first visit must not undo it.
  store().setInt(keys::oyuncukafasi, 5);
  store().setInt(keys::player(5), 1);
  store().setInt(keys::money, 5000);
  open();
  h.frames(3);
  EXPECT_EQ(preview(), "heads[0]");
  EXPECT_FALSE(store().hasKey(keys::playerhead));
  EXPECT_EQ(store().getInt(keys::oyuncukafasi), 5);
  EXPECT_TRUE(h.shown("selectButton"));
  EXPECT_FALSE(h.shown("buyButton"));
  EXPECT_EQ(h.text("moneyText"), "5000");

  // A purchase with no head chosen takes nothing; below 1000 coins it opens the offer instead.
  shop().BuyPlayer();
  h.frames(1);
  EXPECT_EQ(store().getInt(keys::money), 5000);
  EXPECT_FALSE(offerOpen());
  store().setInt(keys::money, 999);
  shop().BuyPlayer();
  h.frames(1);
  EXPECT_TRUE(offerOpen());
  EXPECT_FALSE(h.shown("head"));  // the offer covers the head picture
  EXPECT_EQ(store().getInt(keys::money), 999);
  EXPECT_EQ(store().getInt(keys::oyuncukafasi), 5);
  ASSERT_TRUE(h.press("CloseVideoPanel"));
  EXPECT_FALSE(offerOpen());
  EXPECT_TRUE(h.shown("head"));
}

TEST_F(Shop, ArrowsStepAndWrapAtBothEnds) {
  struct Case {
    const char* what;
    int before;  // 0: no key yet
    const char* arrow;
    int after;
  };
  const Case cases[] = {
      {"left from head 1 wraps to 36", 1, "NextPlayer", 36},
      {"right from head 36 wraps to 1", 36, "PrevPlayer", 1},
      {"left counts down", 2, "NextPlayer", 1},
      {"right counts up", 35, "PrevPlayer", 36},
      {"left on a first visit reads head 1", 0, "NextPlayer", 36},
      {"right on a first visit reads head 1", 0, "PrevPlayer", 2},
  };
  // The scene is opened once for all the cases. Each arrow press reads the stored head again, so
  // rewriting the key is enough to set up the next case.
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.before)
      store().setInt(keys::playerhead, c.before);
    else
      store().deleteKey(keys::playerhead);
    step(c.arrow);
    EXPECT_EQ(store().getInt(keys::playerhead), c.after);
    // Heads are stored from 1 but pictured from 0, so a stored 36 shows "heads[35]".
    EXPECT_EQ(preview(), "heads[" + std::to_string(c.after - 1) + "]");
  }
}

// Two keys are followed here: playerhead is the head being looked at, and oyuncukafasi is the one
// worn. Stepping always moves the first, and moves the second just when the head reached is owned.
TEST_F(Shop, SteppingWearsOwnedHeadsOnlyAndShowsWhichIsWhich) {
  store().setInt(keys::player(3), 1);
  open();
  step("PrevPlayer");  // head 2, not owned
  EXPECT_TRUE(h.shown("buyButton"));
  EXPECT_FALSE(h.shown("selectButton"));
  EXPECT_EQ(h.text("amountText"), "1000");
  EXPECT_FALSE(store().hasKey(keys::oyuncukafasi));
  step("PrevPlayer");  // head 3, owned: worn at once
  EXPECT_TRUE(h.shown("selectButton"));
  EXPECT_FALSE(h.shown("buyButton"));
  EXPECT_EQ(store().getInt(keys::oyuncukafasi), 3);
  step("PrevPlayer", 5);  // on over heads not owned: head 3 stays worn
  EXPECT_EQ(store().getInt(keys::playerhead), 8);
  EXPECT_EQ(store().getInt(keys::oyuncukafasi), 3);
  // From head 8, seven steps down end on head 1. They pass head 3, which is already worn, so the
  // change to 1 comes from the last step. No ownership key was stored for head 1.
  step("NextPlayer", 7);  // back onto head 1, always owned
  EXPECT_EQ(store().getInt(keys::playerhead), 1);
  EXPECT_TRUE(h.shown("selectButton"));
  EXPECT_EQ(store().getInt(keys::oyuncukafasi), 1);
}

TEST_F(Shop, BuyingWithExactlyTheResultsOrTooFew) {
  struct Case {
    int money;
    bool bought;
  };
  // Each case writes every key it depends on before opening the shop, so the order of the cases
  // does not matter.
  for (const Case c : {Case{1000, true}, Case{999, false}, Case{0, false}, Case{2500, true}}) {
    SCOPED_TRACE("money " + std::to_string(c.money));
    store().setInt(keys::money, c.money);
    store().setInt(keys::playerhead, 7);
    store().deleteKey(keys::player(7));
    // Wearing head 1 beforehand makes the purchase visible: the worn head must become 7 if it was
    // bought and stay 1 if not.
    store().setInt(keys::oyuncukafasi, 1);
    open();
    ASSERT_TRUE(h.shown("buyButton"));
    ASSERT_TRUE(h.press("buyButton"));
    h.frames(1);
    EXPECT_EQ(store().getInt(keys::money), c.bought ? c.money - 1000 : c.money);
    EXPECT_EQ(store().getInt(keys::player(7)), c.bought ? 1 : 0);
    EXPECT_EQ(store().getInt(keys::oyuncukafasi), c.bought ? 7 : 1);
    EXPECT_EQ(h.shown("selectButton"), c.bought);
    EXPECT_EQ(offerOpen(), !c.bought);
    if (c.bought) {
      EXPECT_EQ(h.text("moneyTextGain"), "-1000");  // the price leaves the balance visibly
    }
    // The stored balance changes at once, but the label takes time to follow, so it is read after
    // a second.
    h.seconds(1);  // the balance has counted down
    EXPECT_EQ(h.text("moneyText"), std::to_string(store().getInt(keys::money)));
    EXPECT_GE(store().getInt(keys::money), 0);
  }
}

TEST_F(Shop, TheHeadBoughtIsWornInTheNextMatch) {
  store().setInt(keys::money, 1000);
  open();
  // With no head stored, the first step wraps from 1 to 36 and the second reaches 35, which is
  // "heads[34]" in the match.
  step("NextPlayer", 2);  // head 35
  ASSERT_TRUE(h.press("buyButton"));
  ASSERT_TRUE(h.press("MenuyeGit"));
  ASSERT_TRUE(h.untilScene("Menu", 1));
  engine.loadSceneNow("Game");
  h.frames(1);
  EXPECT_EQ(h.object("head")->get<SpriteRenderer>()->sprite, "heads[34]");
}

// --- the timed gift -----------------------------------------------------------------------------

class Gift : public GameFixture {
 protected:
  // Runs no frame itself, so tests that need the label or the lock brought up to date run one
  // afterwards.
  void open() {
    Menu::isLoading = true;  // the opening was seen: the gift is in plain view
    engine.loadSceneNow("Menu");
  }
  TimeGift& gift() { return *engine.findObjectOfType<TimeGift>(); }
  // Picture, label and button must all agree. locked() asks for the opposite of all three, so a
  // half-changed screen satisfies neither.
  bool available() { return h.shown("imgGetNow") && !h.shown("txtTime") && gift().dailyGift->usable; }
  bool locked() { return !h.shown("imgGetNow") && h.shown("txtTime") && !gift().dailyGift->usable; }
  // Stores the state of a player who has already collected once and is waiting since the given
  // time. The text is saved as it is, so a test can also pass one that cannot be parsed.
  void waiting(const std::string& since) {
    store().setInt(keys::start1, 1);
    store().setInt(keys::hasGetTimeGift, 1);
    store().setString(keys::timeGiftStart, since);
  }
  // The gift button opens the panel, and the coins come with the second button. As in any helper,
  // a failed ASSERT ends this function and not the test.
  void collect() {
    ASSERT_TRUE(h.press("dailyGift"));
    ASSERT_TRUE(h.shown("RewardPanel"));
    ASSERT_TRUE(h.press("GetReward"));
  }
};

// No start is stored, so the gift is there on the first run. Collecting adds 5000 to 120 and
// writes the clock's time as the new start, and the button locks by the next frame.
TEST_F(Gift, FirstRunPaysAtOnceThenCountsDownSixHours) {
  clockOf(engine).set(at("2026-03-01 10:00:00"));
  store().setInt(keys::money, 120);
  open();
  EXPECT_FALSE(h.shown("RewardPanel"));
  EXPECT_TRUE(available());
  collect();
  EXPECT_EQ(store().getInt(keys::money), 5120);
  EXPECT_FALSE(h.shown("RewardPanel"));
  h.frames(1);
  EXPECT_EQ(h.text("txtMoneyGain"), "+5000");
  EXPECT_EQ(store().getString(keys::timeGiftStart), "2026-03-01 10:00:00");
  EXPECT_EQ(h.text("txtTime"), "05:59:59");
  EXPECT_TRUE(locked());
}

TEST_F(Gift, CountdownAndLockFollowTheLocalClock) {
  struct Case {
    const char* what;
    const char* now;
    const char* label;  // nullptr: available, the label not drawn
  };
  // Each label is one second below the wait left at the time set: 1:02:03 into six hours leaves
  // 4:57:57, shown as 04:57:56. With the clock set back, the wait grows past six hours, and hours
  // run beyond 24 instead of turning into days: 48:30 plus 6:00 gives 54:29:59.
  const Case cases[] = {
      {"at the start", "2026-03-01 10:00:00", "05:59:59"},
      {"1 h 2 min 3 s in", "2026-03-01 11:02:03", "04:57:56"},
      {"one second before 6 h", "2026-03-01 15:59:59", "00:00:00"},
      {"6 h to the second", "2026-03-01 16:00:00", nullptr},
      {"several days later", "2026-03-04 10:30:00", nullptr},
      {"the clock set one second back", "2026-03-01 09:59:59", "06:00:00"},
      {"the clock set two days and half an hour back", "2026-02-27 09:30:00", "54:29:59"},
  };
  // The start is stored and the menu opened once, and the cases move just the clock. The last two
  // follow ones where the gift was available, so they also show that it locks again when the clock
  // goes back.
  waiting("2026-03-01 10:00:00");
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clockOf(engine).set(at(c.now));
    h.frames(1);
    if (c.label) {
      EXPECT_TRUE(locked());
      EXPECT_EQ(h.text("txtTime"), c.label);
    } else {
      EXPECT_TRUE(available());
    }
  }
}

// The money key is removed rather than set to 0, to show that a missing balance is added to as
// zero. The new wait starts from the moment of collecting, not from when the gift became due.
TEST_F(Gift, EachCollectionAddsExactly5000AndAnAbsentBalanceCountsAsNothing) {
  waiting("2026-03-01 10:00:00");
  clockOf(engine).set(at("2026-03-01 16:00:00"));
  store().deleteKey(keys::money);
  open();
  h.frames(1);
  collect();
  EXPECT_EQ(store().getInt(keys::money), 5000);
  h.frames(1);
  EXPECT_EQ(store().getString(keys::timeGiftStart), "2026-03-01 16:00:00");
  EXPECT_TRUE(locked());
}

TEST_F(Gift, AWaitRunsOnWhileTheAppIsClosed) {
  // The process id keeps test processes running side by side from sharing a file, and a leftover
  // with the same name is removed before use.
  const auto path = std::filesystem::temp_directory_path() / ("kickabout-gift-" + std::to_string(::getpid()) + ".db");
  std::filesystem::remove(path);
  {
    // This engine lives in its own block so that it is gone before the second one opens the same
    // file. What passes between them is the save file, as in a real restart.
    Engine first{EngineConfig{.seed = 7, .quietLog = true}};
    first.setStore(openSaveFile(path.string(), first.log().sink()));
    registerGame(first);
    Harness fh{first};
    clockOf(first).set(at("2026-03-01 10:00:00"));
    Menu::isLoading = true;
    first.loadSceneNow("Menu");
    ASSERT_TRUE(fh.press("dailyGift"));
    ASSERT_TRUE(fh.press("GetReward"));
    fh.frames(1);
  }
  Engine later{EngineConfig{.seed = 7, .quietLog = true}};
  later.setStore(openSaveFile(path.string(), later.log().sink()));
  registerGame(later);
  Harness lh{later};
  // Seven hours after the collection, so the six-hour wait has ended although no engine was
  // running.
  clockOf(later).set(at("2026-03-01 17:00:00"));
  later.loadSceneNow("Menu");
  lh.frames(1);
  EXPECT_TRUE(lh.shown("imgGetNow"));
  EXPECT_TRUE(later.findObjectOfType<TimeGift>()->dailyGift->usable);
  EXPECT_EQ(later.store().getInt(keys::money), 5000);
  std::filesystem::remove(path);
  // SQLite can leave these two side files next to a database, so they are removed along with it.
  std::filesystem::remove(path.string() + "-wal");
  std::filesystem::remove(path.string() + "-shm");
}

TEST_F(Gift, AStartThatCannotBeReadMakesTheGiftAvailableWithOneLogLine) {
  waiting("1 Mart 2026 10:00");
  clockOf(engine).set(at("2026-03-01 11:00:00"));
  open();
  // Five frames pass and one line is expected, so the complaint must not be repeated on every
  // frame.
  h.frames(5);
  EXPECT_TRUE(available());
  int lines = 0;
  for (const auto& l : engine.log().pending()) lines += l.find("timegift:") == 0;
  EXPECT_EQ(lines, 1);
  // Collecting replaces the unreadable start with a proper one, after which the countdown works
  // normally again.
  collect();
  h.frames(1);
  EXPECT_EQ(store().getString(keys::timeGiftStart), "2026-03-01 11:00:00");
  EXPECT_EQ(h.text("txtTime"), "05:59:59");
  EXPECT_TRUE(locked());
}

// A stored start far longer than any the game writes (10 MB) is unreadable like any other: the
// gift is there, and the one line quotes only its beginning.
TEST_F(Gift, AHugeStoredStartIsUnreadableAndTheLogQuotesOnlyItsBeginning) {
  // 10 << 20 is 10485760 characters, the size the log line has to name while staying under 200
  // characters itself.
  waiting(std::string(10 << 20, '7'));
  clockOf(engine).set(at("2026-03-01 11:00:00"));
  open();
  h.frames(5);
  EXPECT_TRUE(available());
  std::vector<std::string> lines;
  for (const auto& l : engine.log().pending())
    if (l.find("timegift:") == 0) lines.push_back(l);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_LT(lines[0].size(), 200u);
  EXPECT_NE(lines[0].find("(10485760 bytes)"), std::string::npos) << lines[0];
}

// --- the local clock ----------------------------------------------------------------------------

TEST(LocalClock, TextReadsBackToTheSecondAndRefusesAnythingElse) {
  // 2024 is a leap year, so 29 February must be accepted.
  for (const char* t : {"2026-03-01 10:00:00", "2024-02-29 23:59:59", "1999-12-31 00:00:01"})
    EXPECT_EQ(formatLocalTime(at(t)), t);
  // The refusals cover an empty text, a day the month does not have, hour 24, minute 60, a month
  // of one digit, a T in place of the space, a trailing space and another order of fields.
  for (const char* bad : {"", "2026-02-30 10:00:00", "2026-03-01 24:00:00", "2026-03-01 10:60:00", "2026-3-01 10:00:00",
                          "2026-03-01T10:00:00", "2026-03-01 10:00:00 ", "01.03.2026 10:00"})
    EXPECT_FALSE(parseLocalTime(bad).has_value()) << bad;
}

class ClockCommands : public GameFixture {};

TEST_F(ClockCommands, SetAddAndPrint) {
  std::istringstream in(
      "clock set 2026-03-01 10:00:00\nclock\nclock add -90\nclock\nwait 2\nclock\nclock add 1.5\nclock set tomorrow\n");
  std::ostringstream out;
  ScriptRunner runner(h, out);
  addGameCommands(runner);
  // The two failures are the last lines, 7 and 8: add refuses 1.5, and set refuses a word that is
  // not a time. Setting, adding and waiting print nothing, so three clock lines and two errors
  // make five.
  EXPECT_EQ(runner.run(in), 2);
  std::istringstream lines(out.str());
  std::vector<nlohmann::json> got;
  for (std::string l; std::getline(lines, l);) got.push_back(nlohmann::json::parse(l));
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0]["clock"], "2026-03-01 10:00:00");
  // Ninety seconds before 10:00:00; a negative number moves the clock back.
  EXPECT_EQ(got[1]["clock"], "2026-03-01 09:58:30");
  EXPECT_EQ(got[2]["clock"], "2026-03-01 09:58:32");  // it runs on with the virtual clock
  EXPECT_EQ(got[3]["line"], 7);
  EXPECT_EQ(got[4]["line"], 8);
}

// --- reward offers and the reward handler ----------------------------------------------------

class Rewards : public GameFixture {
 protected:
  // The fixture is built anew for every test, so the flag is set before any scene loads. It is
  // static and therefore also holds for the extra engines a test creates.
  Rewards() { Menu::isLoading = true; }
  FakeAdService& fake() { return dynamic_cast<FakeAdService&>(*engine.services().ads); }
  // The menu holds the advert manager, which survives every later scene.
  void start(const char* scene = "Menu") {
    // The menu comes first whatever scene is asked for, and is not loaded a second time when it is
    // itself the target.
    engine.loadSceneNow("Menu");
    if (std::string(scene) != "Menu") engine.loadSceneNow(scene);
    h.frames(1);
  }
  // Finishes the rewarded request that is waiting, so a scene must have been started before. The
  // frame lets the game take in the result.
  void advertLoads() {
    ASSERT_TRUE(fake().complete(AdKind::Rewarded, true));
    h.frames(1);
  }
  // The player watches the advert on screen to the end; the service reports it next frame.
  void earn() {
    ASSERT_TRUE(fake().reward());
    h.frames(1);
    fake().close();
    h.frames(1);
  }
  int money() { return store().getInt(keys::money); }
  // A season under way, so the season screen shows its table and offers rather than the chooser.
  void seasonUnderWay() {
    store().setInt(keys::selectTeamWC, 1);
    store().setInt(keys::matchStageWC, 5);
    store().setInt(keys::valuePlayer, 3);
    store().setInt(keys::valueAI, 8);
    for (int p = 0; p < 18; ++p) store().setInt(keys::valueTeamWC(p), p + 1);
  }
  // A running total, so tests note it beforehand and compare the difference.
  int rewardedRequests() { return fake().requests(AdKind::Rewarded); }
};

TEST_F(Rewards, TheMenuOfferPaysExactly100ClosesAndAsksForTheNextAdvert) {
  store().setInt(keys::money, 250);
  start();
  advertLoads();
  ASSERT_TRUE(h.press("OpenVideoPanel"));
  ASSERT_TRUE(h.shown("videoPanel"));
  ASSERT_TRUE(h.press("ShowCoinAds"));
  EXPECT_EQ(fake().showing(), AdKind::Rewarded);
  EXPECT_EQ(store().getInt(keys::maincoin), 1);
  // Counted while the advert is already on screen, so the one extra request at the end must be the
  // one that follows the reward.
  const int requests = rewardedRequests();
  earn();
  EXPECT_EQ(money(), 350);
  h.seconds(1);
  EXPECT_EQ(h.text("txtMoney"), "350");
  EXPECT_FALSE(h.shown("videoPanel"));
  EXPECT_EQ(store().getInt(keys::maincoin), 0);
  EXPECT_EQ(rewardedRequests(), requests + 1);
}

// Two flags are due when the advert ends: coin2, stored here, and coin, set by the shop's own
// button. Each is worth 100, so 40 becomes 240 and both flags are cleared.
TEST_F(Rewards, OneAdvertPaysEveryPendingFlag) {
  store().setInt(keys::money, 40);
  store().setInt(keys::coin2, 1);  // earned on the season screen with no advert loaded
  start("Shop");
  advertLoads();
  engine.findObjectOfType<RewardedAd>()->OpenVideoPanel();
  ASSERT_TRUE(h.press("ShowCoinAds"));
  earn();
  EXPECT_EQ(money(), 240);
  h.frames(1);
  EXPECT_EQ(h.text("moneyTextGain"), "+200");  // both offers' coins, in one change
  h.seconds(1);
  EXPECT_EQ(h.text("moneyText"), "240");
  EXPECT_EQ(store().getInt(keys::coin), 0);
  EXPECT_EQ(store().getInt(keys::coin2), 0);
  EXPECT_FALSE(h.shown("videoPanel"));
  EXPECT_TRUE(h.shown("head"));
}

TEST_F(Rewards, APressWithNoAdvertKeepsTheOfferDueAndALaterRewardPaysItOnce) {
  store().setInt(keys::money, 0);
  start("Shop");
  engine.findObjectOfType<RewardedAd>()->OpenVideoPanel();
  ASSERT_TRUE(h.press("ShowCoinAds"));
  // The second press leaves the flag at 1 instead of counting up, which is why three presses in
  // all still pay 100 once.
  ASSERT_TRUE(h.press("ShowCoinAds"));
  EXPECT_EQ(fake().shown(AdKind::Rewarded), 0);
  EXPECT_EQ(store().getInt(keys::coin), 1);
  EXPECT_EQ(money(), 0);
  advertLoads();
  ASSERT_TRUE(h.press("ShowCoinAds"));
  earn();
  EXPECT_EQ(money(), 100);
  EXPECT_EQ(store().getInt(keys::coin), 0);
}

TEST_F(Rewards, ARewardWithNothingDuePaysNothingAndOnlyAsksForTheNextAdvert) {
  store().setInt(keys::money, 70);
  store().setInt(keys::maincoin, 2);  // only exactly 1 counts as due
  start();
  advertLoads();
  // A copy of the whole store, so a change to any key would be noticed, not just one to the
  // balance.
  const auto before = store().values();
  const int requests = rewardedRequests();
  // Shown through the manager instead of an offer's button, because the button would mark an offer
  // as due.
  AdManager::instance->ShowRewardedInterstitialAd();
  earn();
  EXPECT_EQ(store().values(), before);
  EXPECT_EQ(rewardedRequests(), requests + 1);
}

TEST_F(Rewards, ACoinOfferDueOnAnotherScreenIsPaidAtOnce) {
  struct Case {
    const char* what;
    const char* scene;
    const char* flag;
    const char* label;  // the coin label on show
  };
  const Case cases[] = {
      {"free coins of the season screen, paid on it", "WC", keys::coin2, "moneyText"},
      {"the shop's offer, paid on the menu", "Menu", keys::coin, "txtMoney"},
      {"the menu's offer, paid in the shop", "Shop", keys::maincoin, "moneyText"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store().setInt(keys::money, 500);
    // The flag is written by hand and the advert started through the manager, so the screen's own
    // offer adds nothing and the balance grows by exactly 100.
    store().setInt(c.flag, 1);
    start(c.scene);
    advertLoads();
    AdManager::instance->ShowRewardedInterstitialAd();
    earn();
    EXPECT_EQ(money(), 600);
    h.frames(1);
    EXPECT_TRUE(h.object(std::string(c.label) + "Gain")->activeSelf());  // the "+100" beside it
    h.seconds(1);
    EXPECT_EQ(h.text(c.label), "600");
    EXPECT_EQ(store().getInt(c.flag), 0);
  }
}

// The panel closes once it has paid, so the balance under it shows the coins arrive.
TEST_F(Rewards, TheSeasonScreensFreeCoinsArePaidThereAndTheirPanelCloses) {
  store().setInt(keys::money, 10);
  seasonUnderWay();
  start("WC");
  advertLoads();
  ASSERT_TRUE(h.press("OpenVideoPanel"));
  ASSERT_TRUE(h.press("ShowCoinAds"));
  earn();
  EXPECT_EQ(money(), 110);
  EXPECT_EQ(store().getInt(keys::coin2), 0);
  EXPECT_FALSE(h.shown("freeCoinPanel"));
}

// A doubling watched for is kept, across the menu and back and through a lost match, until one
// season match has been paid with it.
TEST_F(Rewards, AWatchedDoublingLastsUntilASeasonMatchHasBeenPaidWithIt) {
  store().setInt(keys::money, 0);
  seasonUnderWay();
  start("WC");
  advertLoads();
  // Belongs to this load of the season screen, so it is used only before the test goes to the
  // menu.
  auto& offers = *engine.findObjectOfType<DoubleCoinReward>();
  offers.DoubleCoinPanelOpen();
  offers.DoubleReward();
  EXPECT_EQ(store().getInt(keys::ikikati), 1);
  // Empties the log so that the check after the reward sees just the line the reward writes.
  engine.log().take();
  earn();
  // ikikati says that a doubling has been asked for, and doubleFlag that it has been earned. The
  // reward turns the first into the second.
  EXPECT_EQ(store().getInt(keys::doubleFlag), 1);
  EXPECT_EQ(store().getInt(keys::ikikati), 0);
  EXPECT_FALSE(h.shown("doubleCoinPanel"));
  EXPECT_EQ(engine.log().take(), std::vector<std::string>{"1"});
  EXPECT_TRUE(h.shown("doubleBadge"));  // the player sees that the next match pays double

  // To the menu and back: the doubling is still there.
  start("Menu");
  start("WC");
  EXPECT_EQ(store().getInt(keys::doubleFlag), 1);
  EXPECT_TRUE(h.shown("doubleBadge"));

  // Stages a finished match without playing it. The scores are static and must be set before
  // EndGame loads; the player is on the right, so (0, 2) is a win.
  auto result = [&](int left, int right) {
    GameController::number_GoalsLeft = left;
    GameController::number_GoalsRight = right;
    engine.loadSceneNow("EndGame");
    h.frames(1);
  };
  // Makes the results below count as season matches, the kind that the doubling applies to.
  Menu::mode = Menu::WORLDCUP;
  result(2, 0);  // a loss pays nothing: the doubling stays
  EXPECT_EQ(money(), 0);
  EXPECT_EQ(store().getInt(keys::doubleFlag), 1);
  result(0, 2);  // a win, doubled, uses it up
  EXPECT_EQ(money(), 200);
  EXPECT_FALSE(store().hasKey(keys::doubleFlag));
  start("WC");
  EXPECT_FALSE(h.shown("doubleBadge"));
  // With the doubling used up, a draw pays the plain 50, taking 200 to 250.
  result(1, 1);
  EXPECT_EQ(money(), 250);
}

// Watched away from the season screen (a flag left due there), the doubling is granted at once.
TEST_F(Rewards, ADoublingDueAwayFromTheSeasonScreenIsGrantedWithTheNextReward) {
  store().setInt(keys::ikikati, 1);  // asked for on the season screen with no advert loaded
  store().setInt(keys::money, 0);
  start();
  advertLoads();
  ASSERT_TRUE(h.press("OpenVideoPanel"));
  ASSERT_TRUE(h.press("ShowCoinAds"));
  earn();
  // Only the menu's own offer adds coins; the doubling granted by the same advert is a flag for a
  // later match.
  EXPECT_EQ(money(), 100);
  EXPECT_EQ(store().getInt(keys::ikikati), 0);
  EXPECT_EQ(store().getInt(keys::doubleFlag), 1);
}

TEST_F(Rewards, AnOfferDueWhenTheAppClosesIsStillDueAndPaidAfterTheNextStart) {
  const auto path = std::filesystem::temp_directory_path() / ("kickabout-flag-" + std::to_string(::getpid()) + ".db");
  std::filesystem::remove(path);
  {
    Engine first{EngineConfig{.seed = 7, .quietLog = true}};
    first.setStore(openSaveFile(path.string(), first.log().sink()));
    registerGame(first);
    Harness fh{first};
    first.loadSceneNow("Menu");
    // The menu is loaded first because the advert manager comes from it; the shop then leaves its
    // own flag in the save file.
    first.loadSceneNow("Shop");
    first.findObjectOfType<RewardedAd>()->OpenVideoPanel();
    ASSERT_TRUE(fh.press("ShowCoinAds"));  // no advert has loaded yet
  }
  Engine later{EngineConfig{.seed = 7, .quietLog = true}};
  later.setStore(openSaveFile(path.string(), later.log().sink()));
  registerGame(later);
  Harness lh{later};
  later.loadSceneNow("Menu");
  EXPECT_EQ(later.store().getInt(keys::coin), 1);
  auto& service = dynamic_cast<FakeAdService&>(*later.services().ads);
  ASSERT_TRUE(service.complete(AdKind::Rewarded, true));
  lh.frames(1);
  ASSERT_TRUE(lh.press("OpenVideoPanel"));
  ASSERT_TRUE(lh.press("ShowCoinAds"));
  ASSERT_TRUE(service.reward());
  lh.frames(1);
  // Checked before the advert closes: the coins are stored as soon as the reward is reported, and
  // just the label waits for the close.
  EXPECT_EQ(later.store().getInt(keys::money), 200);  // the menu's 100 and the shop's
  EXPECT_EQ(later.store().getInt(keys::coin), 0);
  service.close();
  lh.frames(60);  // the balance label counts up to it once the card is gone
  EXPECT_EQ(lh.text("txtMoney"), "200");
  std::filesystem::remove(path);
  std::filesystem::remove(path.string() + "-wal");
  std::filesystem::remove(path.string() + "-shm");
}

}  // namespace
}  // namespace kick
