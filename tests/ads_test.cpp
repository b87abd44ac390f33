// The advert manager against the scriptable service; the house service's fill policy and cards;
// the rating prompt; a card covering a match.
#include <algorithm>
#include <string>
#include <vector>

#include "ads/AdManager.h"
#include "ads/Review.h"
#include "game_fixture.h"
#include "platform/services/fake_ad_service.h"
#include "platform/services/house_ad_service.h"
#include "platform/services/review_dialog.h"
#include "platform/services/review_service.h"

namespace kick {
namespace {

constexpr const char* kLoadedLine = "AppOpenAd loaded.Please background the app and return.";

class Adverts : public GameFixture {
 protected:
  Adverts() { AdManager::instance.reset(); }
  FakeAdService& fake() { return dynamic_cast<FakeAdService&>(*engine.services().ads); }
  AdManager& manager() { return *AdManager::instance.get(); }
  // The menu holds the manager; its start makes the first requests.
  void open() { engine.loadSceneNow("Menu"); }
  double now() const { return engine.time().realtime(); }
  // Advances frames until real time reaches t.
  void until(double t) {
    while (now() + 1e-9 < t) h.frames(1);
  }
  std::vector<std::string> log() { return engine.log().take(); }
  int count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
};

TEST_F(Adverts, OneManagerSurvivesSceneLoadsAndLaterCopiesRequestNothing) {
  open();
  AdManager* first = AdManager::instance.get();
  ASSERT_NE(first, nullptr);
  const std::vector<std::string> callsAtStart = fake().calls();
  for (const char* scene : {"Exhibition", "Menu", "WC", "Menu"}) {
    engine.loadScene(scene);
    h.frames(1);
    SCOPED_TRACE(scene);
    EXPECT_EQ(AdManager::instance.get(), first);
    int managers = 0;
    for (GameObject* o : engine.liveObjects()) managers += o->get<AdManager>() ? 1 : 0;
    EXPECT_EQ(managers, 1);
  }
  // The full-screen requests the screens made are the only new calls; the copies asked nothing.
  EXPECT_EQ(fake().requests(AdKind::Banner), 1);
  EXPECT_EQ(fake().requests(AdKind::Rewarded), 1);
  EXPECT_EQ(fake().requests(AdKind::AppOpen), 1);
  EXPECT_EQ(std::vector<std::string>(fake().calls().begin(), fake().calls().begin() + callsAtStart.size()),
            callsAtStart);
}

TEST_F(Adverts, StartOrderAndRequests) {
  open();
  EXPECT_EQ(fake().calls(), (std::vector<std::string>{
                                "createBanner kickabout-banner 320x50 1 -> 1",
                                "loadBanner 1",
                                "hideBanner 1",
                                "createInterstitial kickabout-interstitial -> 2",
                                "subscribeClosed 2",
                                "loadInterstitial 2",
                                "loadRewarded kickabout-rewarded",
                                "loadAppOpen kickabout-app-open 2",
                                "setPauseWhileCovered on",
                            }));
  EXPECT_EQ(fake().appOpenKeywords(), std::vector<std::string>{"game"});
  EXPECT_FALSE(fake().bannerVisible());
  EXPECT_FLOAT_EQ(manager().interstitialIstekTimeoutZamani, 10.0f);
}

TEST_F(Adverts, ShowWhenLoadedIsAtOnceWithoutASequence) {
  open();
  ASSERT_TRUE(fake().complete(AdKind::Interstitial, true));
  h.frames(1);
  EXPECT_TRUE(AdManager::InterstitialHazirMi());
  AdManager::InsterstitialGoster();
  EXPECT_EQ(fake().showing(), AdKind::Interstitial);
  EXPECT_FALSE(manager().interstitialGosterCoroutine.valid());
  EXPECT_EQ(fake().requests(AdKind::Interstitial), 1);
}

// A show request 3 s after the full-screen request: no new request; the sequence checks every
// frame on real time, also while the game clock stands still.
TEST_F(Adverts, ShowSequenceWaitsTwoAndAHalfSecondsOfRealTime) {
  struct Case {
    const char* what;
    float timeScale;
    double loadAfter;  // seconds after the show request; < 0: never
    bool shown;
  };
  const Case cases[] = {
      {"loads in time", 1, 2.4, true},
      {"loads in time, clock stopped", 0, 2.4, true},
      {"loads too late", 1, 2.6, false},
      {"never loads, clock stopped", 0, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.services().ads = std::make_unique<FakeAdService>();
    AdManager::instance.reset();
    open();
    until(3);
    engine.time().setTimeScale(c.timeScale);
    const double asked = now();
    AdManager::InsterstitialGoster();
    EXPECT_EQ(fake().requests(AdKind::Interstitial), 1);
    ASSERT_TRUE(engine.sequenceRunning(manager().interstitialGosterCoroutine));
    if (c.loadAfter >= 0) {
      until(asked + c.loadAfter);
      fake().complete(AdKind::Interstitial, true);
      h.frames(1);  // the load lands in this frame and the sequence sees it in the same one
      EXPECT_EQ(fake().shown(AdKind::Interstitial), c.shown ? 1 : 0);
    }
    until(asked + 3);
    EXPECT_FALSE(engine.sequenceRunning(manager().interstitialGosterCoroutine));
    EXPECT_EQ(fake().shown(AdKind::Interstitial), c.shown ? 1 : 0);
    engine.time().setTimeScale(1);
  }
}

TEST_F(Adverts, StaleRequestIsReplacedWithANewDeadline) {
  open();
  until(12);
  AdManager::InsterstitialGoster();
  EXPECT_EQ(fake().destroyed(AdKind::Interstitial), 1);
  EXPECT_EQ(fake().requests(AdKind::Interstitial), 2);
  EXPECT_NEAR(manager().interstitialIstekTimeoutZamani, now() + 10, 1e-4);
  // The sequence still waits for the new request.
  until(now() + 2);
  ASSERT_TRUE(fake().complete(AdKind::Interstitial, true));
  h.frames(1);
  EXPECT_EQ(fake().shown(AdKind::Interstitial), 1);
}

TEST_F(Adverts, SecondShowRequestStopsTheFirstAndWaitsItsOwnTime) {
  open();
  until(1);
  AdManager::InsterstitialGoster();
  const SequenceHandle first = manager().interstitialGosterCoroutine;
  until(2);
  AdManager::InsterstitialGoster();
  EXPECT_FALSE(engine.sequenceRunning(first));
  EXPECT_TRUE(engine.sequenceRunning(manager().interstitialGosterCoroutine));
  // 3.2 s after the first call the first would have given up; the second has 0.3 s left.
  until(4.2);
  ASSERT_TRUE(fake().complete(AdKind::Interstitial, true));
  h.frames(1);
  EXPECT_EQ(fake().shown(AdKind::Interstitial), 1);
  EXPECT_EQ(fake().requests(AdKind::Interstitial), 1);
}

TEST_F(Adverts, ClosingAFullScreenAdvertRequestsANewOneAtOnce) {
  open();
  fake().complete(AdKind::Interstitial, true);
  h.frames(1);
  AdManager::InsterstitialGoster();
  until(30);
  ASSERT_TRUE(fake().close());
  h.frames(1);
  EXPECT_EQ(fake().destroyed(AdKind::Interstitial), 1);
  EXPECT_EQ(fake().requests(AdKind::Interstitial), 2);
  EXPECT_NEAR(manager().interstitialIstekTimeoutZamani, now() + 10, 1e-4);
  EXPECT_FALSE(AdManager::InterstitialHazirMi());
}

TEST_F(Adverts, EmptyIdentifiersSwitchTheirKindsOff) {
  engine.registerScene("Bare", [](Engine& e) { e.createObject("AdManager").add<AdManager>(); });
  engine.loadSceneNow("Bare");
  for (AdKind k : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded, AdKind::AppOpen})
    EXPECT_EQ(fake().requests(k), 0) << adKindName(k);
  AdManager::InsterstitialGoster();
  AdManager::InterstitialReklamAl();
  AdManager::BannerGoster();
  manager().ShowRewardedInterstitialAd();
  engine.setAppPaused(false);
  h.frames(200);
  EXPECT_FALSE(AdManager::InterstitialHazirMi());
  EXPECT_EQ(fake().calls(), std::vector<std::string>{"setPauseWhileCovered on"});
  EXPECT_FALSE(manager().interstitialGosterCoroutine.valid());
}

TEST_F(Adverts, StaticOperationsDoNothingWithoutAManager) {
  AdManager::InsterstitialGoster();
  AdManager::InterstitialReklamAl();
  AdManager::BannerGoster();
  AdManager::BannerGizle();
  EXPECT_FALSE(AdManager::InterstitialHazirMi());
  EXPECT_TRUE(fake().calls().empty());
}

TEST_F(Adverts, BannerIsShownAndHiddenOnlyByItsOperations) {
  open();
  AdManager::BannerGoster();
  EXPECT_TRUE(fake().bannerVisible());
  AdManager::BannerGizle();
  EXPECT_FALSE(fake().bannerVisible());
  EXPECT_EQ(fake().requests(AdKind::Banner), 1);
}

TEST_F(Adverts, InterstitialReklamAlReplacesAnAdvertStillLoading) {
  open();
  AdManager::InterstitialReklamAl();
  EXPECT_EQ(fake().requests(AdKind::Interstitial), 2);
  EXPECT_EQ(fake().destroyed(AdKind::Interstitial), 1);
  fake().complete(AdKind::Interstitial, true);
  h.frames(1);
  AdManager::InterstitialReklamAl();
  EXPECT_EQ(fake().requests(AdKind::Interstitial), 2);
}

TEST_F(Adverts, RewardedAdvertShownOnlyOnceLoadedWithTheRewardHandler) {
  open();
  manager().ShowRewardedInterstitialAd();
  EXPECT_EQ(fake().shown(AdKind::Rewarded), 0);
  fake().complete(AdKind::Rewarded, false);
  h.frames(1);
  manager().ShowRewardedInterstitialAd();
  EXPECT_EQ(fake().shown(AdKind::Rewarded), 0);
  EXPECT_EQ(fake().requests(AdKind::Rewarded), 1);  // a failed load is not retried
  EXPECT_FALSE(manager().rewardedInterstitialAd);
}

TEST_F(Adverts, EarnedRewardAsksForTheNextRewardedAdvert) {
  open();
  fake().complete(AdKind::Rewarded, true);
  h.frames(1);
  ASSERT_TRUE(manager().rewardedInterstitialAd);
  manager().ShowRewardedInterstitialAd();
  EXPECT_EQ(fake().showing(), AdKind::Rewarded);
  ASSERT_TRUE(fake().reward());
  EXPECT_EQ(fake().requests(AdKind::Rewarded), 1);  // never from inside the command
  h.frames(1);
  EXPECT_EQ(fake().requests(AdKind::Rewarded), 2);
  // Closing without a reward asks for nothing.
  fake().close();
  h.frames(1);
  EXPECT_EQ(fake().requests(AdKind::Rewarded), 2);
}

TEST_F(Adverts, AppOpenShownOnTheFirstReturnAfterItsLoadAndNeverAgain) {
  open();
  log();
  engine.setAppPaused(true);
  engine.setAppPaused(false);  // back before the load: nothing
  h.frames(1);
  EXPECT_EQ(fake().shown(AdKind::AppOpen), 0);
  ASSERT_TRUE(fake().complete(AdKind::AppOpen, true));
  h.frames(1);
  EXPECT_TRUE(manager().appOpenAd);  // stored in the completion itself
  EXPECT_EQ(count(log(), kLoadedLine), 0);
  h.frames(1);
  EXPECT_EQ(log(), std::vector<std::string>{kLoadedLine});  // handed over to the next frame

  engine.setAppPaused(true);  // going away never shows anything
  EXPECT_EQ(fake().shown(AdKind::AppOpen), 0);
  engine.setAppPaused(false);
  EXPECT_EQ(fake().showing(), AdKind::AppOpen);
  EXPECT_FALSE(manager().isShowingAppOpenAd);
  h.frames(1);  // presented: the flag at once, the line a frame later
  EXPECT_TRUE(manager().isShowingAppOpenAd);
  EXPECT_TRUE(log().empty());
  h.frames(1);
  EXPECT_EQ(log(), std::vector<std::string>{"AppOpenAd presented."});

  fake().impression();
  fake().paid("USD", 1234567890123LL);
  h.frames(2);
  EXPECT_EQ(log(), (std::vector<std::string>{"AppOpenAd recorded an impression.",
                                             "AppOpenAd received a paid event. (currency: USD, value: 1234567890123"}));

  fake().close();
  h.frames(1);
  EXPECT_FALSE(manager().isShowingAppOpenAd);
  EXPECT_TRUE(manager().appOpenAd);  // destroyed only in the next frame
  h.frames(1);
  EXPECT_EQ(log(), std::vector<std::string>{"AppOpenAd dismissed."});
  EXPECT_FALSE(manager().appOpenAd);
  EXPECT_EQ(fake().destroyed(AdKind::AppOpen), 1);

  engine.setAppPaused(true);
  engine.setAppPaused(false);
  h.frames(3);
  EXPECT_EQ(fake().shown(AdKind::AppOpen), 1);
  EXPECT_EQ(fake().requests(AdKind::AppOpen), 1);
}

TEST_F(Adverts, AppOpenFailuresAreForgotten) {
  struct Case {
    const char* what;
    bool loads;
    std::vector<std::string> lines;
  };
  const Case cases[] = {{"load fails", false, {"appopen not loading"}}, {"fails to present", true, {kLoadedLine}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.services().ads = std::make_unique<FakeAdService>();
    AdManager::instance.reset();
    open();
    log();
    fake().complete(AdKind::AppOpen, c.loads);
    h.frames(2);
    EXPECT_EQ(log(), c.lines);
    engine.setAppPaused(false);
    if (c.loads) {
      ASSERT_TRUE(fake().presentFail());
      h.frames(2);
      EXPECT_TRUE(log().empty());
      EXPECT_FALSE(manager().appOpenAd);
      EXPECT_FALSE(manager().isShowingAppOpenAd);
      EXPECT_EQ(fake().destroyed(AdKind::AppOpen), 1);
    }
    engine.setAppPaused(false);
    h.frames(2);
    EXPECT_EQ(fake().shown(AdKind::AppOpen), c.loads ? 1 : 0);
    EXPECT_EQ(fake().requests(AdKind::AppOpen), 1);
  }
}

// --- a card covering the game ---------------------------------------------------------------

TEST_F(Adverts, CardCoveringAMatchPausesItAndItGoesOnWhereItWas) {
  open();
  engine.loadScene("Game");
  h.frames(1);
  ASSERT_EQ(engine.sceneName(), "Game");
  h.seconds(10);
  fake().complete(AdKind::Interstitial, true);
  ASSERT_TRUE(h.down("btnMoveRight"));  // the player runs right as the card comes up
  AdManager::InsterstitialGoster();
  ASSERT_TRUE(engine.services().covering());
  GameObject* ball = engine.findWithTag("Ball");
  const Vec3 at = ball->localPosition;
  const double gameTime = engine.time().gameTime();
  const std::string clock = h.text("txt_MatchTime");
  h.seconds(60);
  EXPECT_EQ(engine.sceneName(), "Game");
  EXPECT_EQ(engine.time().gameTime(), gameTime);
  EXPECT_EQ(ball->localPosition.x, at.x);
  EXPECT_EQ(ball->localPosition.y, at.y);
  EXPECT_EQ(h.text("txt_MatchTime"), clock);
  EXPECT_TRUE(engine.services().sound->muted());
  // Under the card: the run button is let go, and a click on the pause button never lands.
  ASSERT_TRUE(h.up("btnMoveRight"));
  ASSERT_TRUE(h.press("ButtonPause"));
  fake().close();
  h.seconds(1);
  EXPECT_FALSE(h.object("btnMoveRight")->get<Button>()->pressed());
  EXPECT_EQ(engine.time().timeScale(), 1);
  EXPECT_FALSE(engine.services().sound->muted());
  EXPECT_NEAR(engine.time().gameTime(), gameTime + 1, 0.05);
  EXPECT_EQ(engine.sceneName(), "Game");
}

// --- the house service ----------------------------------------------------------------------

class HouseService : public ::testing::Test {
 protected:
  // Asks for a full-screen card at t and answers whether it was filled.
  bool fullScreenFilledAt(double t) {
    house.update(t);
    const InterstitialHandle a = house.createInterstitial("x");
    house.loadInterstitial(a, {});
    house.update(t + house.timing().loadDelay);
    last = a;
    return house.isLoaded(a);
  }
  HouseAdService house;
  InterstitialHandle last;
};

TEST_F(HouseService, FullScreenCardsAtMostOnceEveryThreeMinutes) {
  EXPECT_FALSE(fullScreenFilledAt(0));
  EXPECT_FALSE(fullScreenFilledAt(170));
  ASSERT_TRUE(fullScreenFilledAt(180));
  bool closed = false;
  house.subscribeClosed(last, [&] { closed = true; });
  house.showInterstitial(last);
  ASSERT_TRUE(house.covering());
  house.update(201);
  ASSERT_TRUE(house.closeCard());
  EXPECT_FALSE(closed);  // delivered in the next update, never inside the click
  house.update(201.1);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(fullScreenFilledAt(202));
  EXPECT_FALSE(fullScreenFilledAt(380));
  EXPECT_TRUE(fullScreenFilledAt(381));
}

TEST_F(HouseService, CloseButtonWorksAfterTwoSecondsAndCardsTakeTurns) {
  std::vector<HouseAdService::Promo> promos;
  for (double t : {200.0, 400.0, 600.0, 800.0}) {
    ASSERT_TRUE(fullScreenFilledAt(t));
    house.showInterstitial(last);
    promos.push_back(house.card()->promo);
    house.update(t + 2.7);
    EXPECT_FALSE(house.closeCard());
    EXPECT_GT(house.closeWaitLeft(), 0);
    house.update(t + 2.8 + 0.05);
    EXPECT_TRUE(house.closeCard());
  }
  using P = HouseAdService::Promo;
  EXPECT_EQ(promos, (std::vector<P>{P::Season, P::Shop, P::Gift, P::Season}));
}

// A full-screen card comes only once its screen has been on show for 2 s (the result screen's
// score is seen first), is dropped when the screen is left before that, and never promotes the
// screen under it. The welcome-back card says the match waits only over the match.
TEST(HouseCards, WaitForTheirScreenAndNeverPromoteIt) {
  using P = HouseAdService::Promo;
  HouseAdService house(HouseAdService::Timing{.fullScreenGap = 0},
                       {.season = "WC", .shop = "Shop", .gift = "Menu", .match = "Game"});
  double now = 0;
  auto loaded = [&] {
    const InterstitialHandle a = house.createInterstitial("x");
    house.loadInterstitial(a, {});
    now += house.timing().loadDelay;
    house.update(now);
    return a;
  };
  auto closeAt = [&](double t) {
    now = t;
    house.update(now);
    ASSERT_TRUE(house.closeCard());
  };

  const InterstitialHandle first = loaded();
  now += 10;
  house.screenShown("EndGame", now);
  house.update(now + 0.1);
  house.showInterstitial(first);  // asked for as the result screen opens
  house.update(now + 1.9);
  EXPECT_FALSE(house.covering()) << "the score is seen first";
  house.update(now + 2.0);
  EXPECT_TRUE(house.covering());
  closeAt(now + 5);

  // Left before its 2 s: nothing comes, and the advert waits for the next screen that asks.
  now += 10;
  const InterstitialHandle second = loaded();
  house.screenShown("WC", now);
  house.showInterstitial(second);
  house.screenShown("Menu", now + 1);
  house.update(now + 10);
  EXPECT_FALSE(house.covering());
  EXPECT_TRUE(house.isLoaded(second));

  // On every screen, whichever promotion's turn it is, the card leads elsewhere.
  struct Screen {
    const char* name;
    P own;
  };
  for (const Screen& sc : {Screen{"WC", P::Season}, Screen{"Shop", P::Shop}, Screen{"Menu", P::Gift}})
    for (int turn = 0; turn < 3; ++turn) {
      now += 10;
      const InterstitialHandle a = loaded();
      house.screenShown(sc.name, now);
      house.update(now + 2);
      house.showInterstitial(a);
      ASSERT_TRUE(house.card()) << sc.name;
      EXPECT_NE(house.card()->promo, sc.own) << sc.name << ", turn " << turn;
      closeAt(now + 5);
    }

  for (const auto& [screen, overMatch] : {std::pair{"Game", true}, std::pair{"Menu", false}}) {
    AppOpenHandle advert{};
    house.loadAppOpen("x", 2, {}, [&advert](AppOpenHandle h, const std::optional<AdError>&) { advert = h; });
    now += 1;
    house.update(now);
    house.screenShown(screen, now);
    house.showAppOpen(advert);
    ASSERT_TRUE(house.card());
    EXPECT_EQ(house.card()->overMatch, overMatch) << screen;
    closeAt(now + 0.1);
  }
}

TEST_F(HouseService, RewardedCardRewardsWhenItsCountdownRunsOut) {
  RewardedHandle advert;
  house.loadRewarded("x", {}, [&](RewardedHandle a, const std::optional<AdError>& e) {
    ASSERT_FALSE(e);
    advert = a;
  });
  house.update(1);  // always filled, whatever the time
  ASSERT_TRUE(advert);
  int rewards = 0;
  house.showRewarded(advert, [&](const AdReward&) { ++rewards; });
  house.update(5.9);
  EXPECT_NEAR(house.rewardLeft(), 0.1, 1e-9);
  EXPECT_TRUE(house.closeCard());  // early: no reward
  house.update(7);
  EXPECT_EQ(rewards, 0);
  house.showRewarded(advert, [&](const AdReward&) { ++rewards; });  // a second try
  house.update(11.9);
  EXPECT_EQ(rewards, 0);
  house.update(12);
  EXPECT_EQ(rewards, 1);
  EXPECT_FALSE(house.covering());
}

TEST_F(HouseService, AppOpenCardAlwaysFilledAndDismissedByThePlayer) {
  AppOpenHandle advert;
  house.loadAppOpen("x", kOrientationLandscape, {{"game"}}, [&](AppOpenHandle a, const std::optional<AdError>& e) {
    EXPECT_FALSE(e);
    advert = a;
  });
  house.update(1);
  ASSERT_TRUE(advert);
  std::vector<std::string> seen;
  house.subscribe(advert, {.dismissed = [&] { seen.push_back("dismissed"); },
                           .failedToPresent = [&](const AdError&) { seen.push_back("failed"); },
                           .presented = [&] { seen.push_back("presented"); },
                           .impression = [&] { seen.push_back("impression"); },
                           .paid = [&](const AdValue&) { seen.push_back("paid"); }});
  house.showAppOpen(advert);
  EXPECT_TRUE(seen.empty());
  house.update(2);
  EXPECT_TRUE(house.closeCard());
  house.update(3);
  EXPECT_EQ(seen, (std::vector<std::string>{"presented", "impression", "dismissed"}));
}

// --- the rating prompt ----------------------------------------------------------------------

class RatingPrompt : public GameFixture {
 protected:
  FakeReviewService& fake() { return dynamic_cast<FakeReviewService&>(*engine.services().review); }
  void open() {
    engine.loadSceneNow("Menu");
    h.seconds(7);  // past the opening
  }
};

TEST_F(RatingPrompt, FailingRequestLaunchesNothingAndWritesNothing) {
  open();
  const auto writes = store().writesIssued();
  const auto valuesBefore = store().values();
  fake().setRequestsFail(true);
  ASSERT_TRUE(h.press("RateGame"));
  h.frames(5);
  EXPECT_EQ(fake().clients(), 1);
  EXPECT_EQ(fake().requests(), 1);
  EXPECT_EQ(fake().launches(), 0);
  EXPECT_EQ(store().writesIssued(), writes);
  EXPECT_EQ(store().values(), valuesBefore);
  EXPECT_EQ(engine.runningSequences(), 0);
}

TEST_F(RatingPrompt, TwoQuickPressesRunTwoSequencesWithTheirOwnClients) {
  open();
  ASSERT_TRUE(h.press("RateGame"));
  ASSERT_TRUE(h.press("RateGame"));
  h.frames(5);
  EXPECT_EQ(fake().clients(), 2);
  EXPECT_EQ(fake().requests(), 2);
  EXPECT_EQ(fake().launches(), 2);
  EXPECT_EQ(engine.runningSequences(), 0);
}

// The app (here the test's engine) closing while the dialog is still up ends the waiting
// sequence and frees what it waits on exactly once (a sanitizer build checks it).
TEST_F(RatingPrompt, PromptStillWaitingWhenTheAppClosesEndsCleanly) {
  engine.services().review = std::make_unique<ReviewDialogService>("https://store.example/k", nullptr);
  open();
  ASSERT_TRUE(h.press("RateGame"));
  h.frames(3);
  EXPECT_TRUE(engine.services().review->covering());
  EXPECT_EQ(engine.runningSequences(), 1);
}

TEST(ReviewDialog, RatingThanksAndOffersTheStoreForFourOrFiveStars) {
  struct Case {
    int stars;
    bool offered;
  };
  for (const Case c : {Case{1, false}, Case{3, false}, Case{4, true}, Case{5, true}}) {
    SCOPED_TRACE(c.stars);
    std::vector<std::string> opened;
    ReviewDialogService s("https://store.example/k", [&](const std::string& l) {
      opened.push_back(l);
      return true;
    });
    auto client = s.createClient();
    auto request = client->requestReviewFlow();
    s.update(0);
    ASSERT_TRUE(request->done);
    ASSERT_EQ(request->error, 0);
    auto launch = client->launchReviewFlow(*request->info);
    ASSERT_TRUE(s.covering());
    EXPECT_FALSE(s.openStore());  // nothing offered before a rating
    EXPECT_FALSE(s.submit());     // nothing to send before stars are picked
    // Picked stars may be picked again before they are sent.
    ASSERT_TRUE(s.choose(c.stars == 1 ? 5 : 1));
    ASSERT_TRUE(s.choose(c.stars));
    EXPECT_EQ(s.dialog()->picked, c.stars);
    EXPECT_EQ(s.dialog()->rating, 0);
    EXPECT_FALSE(s.offersStore());
    ASSERT_TRUE(s.submit());
    EXPECT_EQ(s.dialog()->rating, c.stars);
    EXPECT_FALSE(s.choose(2)) << "a rating sent stays";
    EXPECT_EQ(s.offersStore(), c.offered);
    EXPECT_EQ(s.openStore(), c.offered);
    s.dismiss();
    EXPECT_FALSE(s.covering());
    EXPECT_FALSE(launch->done);  // completes in the next update, not inside the click
    s.update(1);
    EXPECT_TRUE(launch->done);
    EXPECT_EQ(opened, c.offered ? std::vector<std::string>{"https://store.example/k"} : std::vector<std::string>{});
  }
}

TEST(ReviewDialog, LaterClosesWithoutARating) {
  ReviewDialogService s("https://store.example/k", nullptr);
  auto client = s.createClient();
  auto request = client->requestReviewFlow();
  s.update(0);
  auto launch = client->launchReviewFlow(*request->info);
  EXPECT_TRUE(s.dismiss());
  s.update(1);
  EXPECT_TRUE(launch->done);
  EXPECT_FALSE(s.choose(5));
}

}  // namespace
}  // namespace kick
