// A fair match: stubborn humans concede and never jam the ball, the chosen difficulty reaches
// the scene, and an exhibition played mid-season leaves the season's team and table alone.
#include <string>

#include "automation/bots.h"
#include "game_fixture.h"
#include "match/AI.h"
#include "match/Player.h"
#include "platform/physics/physics.h"
#include "state/UITeam.h"
#include "state/difficulty.h"
#include "state/keys.h"

namespace kick {
namespace {

class Balance : public GameFixture {
 protected:
  MatchResult play(BotPolicy policy, std::uint64_t seed) {
    engine.random().seed(seed);
    engine.loadSceneNow("Game");
    return playHumanSide(h, policy);
  }
};

// Each stubborn way of playing, on the easiest level: the computer still scores, and the ball
// never stays wedged against a footballer or a goal.
TEST_F(Balance, StubbornHumansConcedeAndNothingJams) {
  storeDifficulty(store(), Difficulty::Kolay);
  for (BotPolicy policy : {BotPolicy::Park, BotPolicy::Still, BotPolicy::HoldLeft, BotPolicy::HoldRight,
                           BotPolicy::Jump, BotPolicy::Shoot}) {
    for (std::uint64_t seed : {3u, 11u}) {
      const MatchResult r = play(policy, seed);
      const std::string what = std::string(botPolicyName(policy)) + " seed " + std::to_string(seed);
      EXPECT_TRUE(r.finished) << what;
      EXPECT_GE(r.left, 1) << what;
      EXPECT_LT(r.jamMax, 3.0) << what;
    }
  }
}

// A player who presses nothing meets a computer that plays: against every team, on every level,
// it takes the kick-off ball and scores, whatever the opponent's stars do to its reach.
TEST_F(Balance, TheComputerScoresAgainstAStillHumanAgainstEveryTeamOnEveryLevel) {
  std::string text;
  for (int level = 0; level <= 2; ++level)
    for (int team = 1; team <= 18; ++team)
      text += "setint zorluk " + std::to_string(level) + "\nsetint valueAI " + std::to_string(team) +
              "\nload Game\nplay still\n";
  const auto out = script(text);
  EXPECT_EQ(scriptErrors, 0);
  ASSERT_EQ(out.size(), 54u);
  for (std::size_t i = 0; i < out.size(); ++i)
    EXPECT_GE(out[i]["left"].get<int>(), 1) << "level " << i / 18 << ", team " << i % 18 + 1;
}

// The human-like player wins some and loses some, with goals at both ends and no jam.
TEST_F(Balance, AHumanLikePlayerHasAMatchOnEveryLevel) {
  for (Difficulty level : {Difficulty::Kolay, Difficulty::Zor}) {
    storeDifficulty(store(), level);
    int goals = 0, humanGoals = 0, aiGoals = 0;
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
      const MatchResult r = play(BotPolicy::Human, seed);
      ASSERT_TRUE(r.finished);
      EXPECT_LT(r.jamMax, 3.0) << difficultyName(level) << " seed " << seed;
      goals += r.left + r.right;
      humanGoals += r.right;
      aiGoals += r.left;
    }
    EXPECT_GE(goals, 2 * 4) << difficultyName(level);
    EXPECT_LE(goals, 8 * 4) << difficultyName(level);
    EXPECT_GE(humanGoals, 1) << difficultyName(level);
    EXPECT_GE(aiGoals, 1) << difficultyName(level);
  }
}

TEST(Difficulty, NamesStoreAndWrap) {
  EXPECT_EQ(difficultyNamed("Kolay"), Difficulty::Kolay);
  EXPECT_EQ(difficultyNamed("Zor"), Difficulty::Zor);
  EXPECT_EQ(difficultyNamed("zor"), std::nullopt);
  EXPECT_EQ(nextDifficulty(Difficulty::Zor, 1), Difficulty::Kolay);
  EXPECT_EQ(nextDifficulty(Difficulty::Kolay, -1), Difficulty::Zor);
  MemoryStore s;
  EXPECT_EQ(storedDifficulty(s), Difficulty::Normal);
  for (int bad : {-1, 3, 99}) {
    s.setInt(keys::zorluk, bad);
    EXPECT_EQ(storedDifficulty(s), Difficulty::Normal) << bad;
  }
}

// What the level sets in the scene, against a five-star opponent (team 1), and a weaker one
// (team 18, three stars) a little below it.
// Two human-like players on one device: the pitch is symmetric, so over 200 matches neither side
// takes more than 60 % of the decided ones.
TEST_F(Balance, TwoHumanLikePlayersShareTheWinsOfASymmetricPitch) {
  store().setInt(keys::rakip, 1);
  int left = 0, right = 0;
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    engine.random().seed(seed);
    engine.loadSceneNow("Game");
    ASSERT_NE(engine.find("Player2"), nullptr);
    const MatchResult r = playHumanSide(h, BotPolicy::Human, nullptr, BotPolicy::Human);
    ASSERT_TRUE(r.finished) << "seed " << seed;
    EXPECT_LT(r.jamMax, 3.0) << "seed " << seed;
    left += r.left > r.right;
    right += r.right > r.left;
  }
  const int decided = left + right;
  ASSERT_GT(decided, 100);
  EXPECT_LE(left, decided * 6 / 10) << left << " of " << decided;
  EXPECT_LE(right, decided * 6 / 10) << right << " of " << decided;
}

TEST_F(Balance, TheStoredLevelReachesTheScene) {
  struct Values {
    float aiSpeed, range, denfenceX, shootZone, playerSpeed;
  };
  struct Case {
    Difficulty level;
    Values values;
  };
  auto read = [this] {
    const AI& ai = *h.object("AI")->get<AI>();
    return Values{ai.speed, ai.RangeDenfence, ai.Denfence->position().x,
                  h.object("canShootAI")->get<BoxCollider2D>()->size.x, h.object("Player")->get<Player>()->speed};
  };
  for (const Case& c :
       {Case{Difficulty::Kolay, {115, 6, -2.5f, 0.16f, 300}}, Case{Difficulty::Normal, {140, 11, -3, 0.3f, 300}},
        Case{Difficulty::Zor, {175, 11, -4, 0.5f, 300}}}) {
    const std::string name(difficultyName(c.level));
    storeDifficulty(store(), c.level);
    store().setInt(keys::valueAI, 1);
    engine.loadSceneNow("Game");
    const Values v = read();
    EXPECT_FLOAT_EQ(v.aiSpeed, c.values.aiSpeed) << name;
    EXPECT_FLOAT_EQ(v.range, c.values.range) << name;
    EXPECT_FLOAT_EQ(v.denfenceX, c.values.denfenceX) << name;
    EXPECT_FLOAT_EQ(v.shootZone, c.values.shootZone) << name;
    EXPECT_FLOAT_EQ(v.playerSpeed, c.values.playerSpeed) << name;

    store().setInt(keys::valueAI, 18);
    ASSERT_EQ(UITeam::starBand(18), 2);
    engine.loadSceneNow("Game");
    const Values weaker = read();
    EXPECT_LT(weaker.aiSpeed, v.aiSpeed) << name << ": a three-star opponent runs slower";
    EXPECT_GT(weaker.aiSpeed, 0) << name;
  }
  // The band moves less than a whole level: three stars on "Zor" is still harder than "Normal".
  EXPECT_GT(read().aiSpeed, 140);
}

TEST_F(Balance, TheChoosersShowAndStepTheLevel) {
  for (const char* scene : {"Exhibition", "WC"}) {
    store().deleteKey(keys::zorluk);
    engine.loadSceneNow(scene);
    h.frames(1);
    EXPECT_EQ(h.text("txtDifficulty"), "Normal") << scene;
    h.press("ButtonRightDifficulty");
    h.frames(1);
    EXPECT_EQ(h.text("txtDifficulty"), "Zor") << scene;
    EXPECT_EQ(store().getInt(keys::zorluk, -1), 2) << scene;
    h.press("ButtonRightDifficulty");
    h.press("ButtonLeftDifficulty");
    h.press("ButtonLeftDifficulty");
    h.frames(1);
    EXPECT_EQ(h.text("txtDifficulty"), "Normal") << scene;
  }
}

// The hint on shooting and dribbling comes before a player's first kick-off ever, for a few
// seconds, and never again: the save remembers it.
TEST_F(Balance, TheShotHintShowsAtTheFirstKickOffOnly) {
  auto out = script(
      "load Game\nget hintShot\nget hintShotText\nwait 6.5\nget hintShot\nint ipucuSut\nload Game\nget hintShot\n");
  ASSERT_EQ(out.size(), 5u);
  EXPECT_EQ(out[0]["active"], true);
  EXPECT_NE(out[1]["text"].get<std::string>().find("top önünde"), std::string::npos);
  EXPECT_EQ(out[2]["active"], false);
  EXPECT_EQ(out[3]["int"], 1);
  EXPECT_EQ(out[4]["active"], false);
}

// Which footballer is his: the arrow over his head for the first 3 s of the kick-off and of
// each restart; the computer in a darker shade when both teams are one.
TEST_F(Balance, TheHumanIsMarkedAtEveryKickOffAndAtSameKitsTheComputerIsDarker) {
  engine.loadSceneNow("Game");
  h.frames(1);
  EXPECT_TRUE(h.shown("playerMarker"));
  {
    // A picture of its own (not the aim arrow the ball carries), over his hair and behind the ball.
    const SpriteRenderer& tag = *h.object("playerMarker")->get<SpriteRenderer>();
    const SpriteRenderer& head = *h.object("head")->get<SpriteRenderer>();
    EXPECT_EQ(tag.sprite, "player_marker");
    EXPECT_GT(h.object("playerMarker")->position().y - tag.size.y / 2,
              h.object("head")->position().y + head.size.y / 2);
    EXPECT_LT(tag.sortingOrder, h.object("ballSprite")->get<SpriteRenderer>()->sortingOrder);
  }
  h.seconds(2.9);
  EXPECT_TRUE(h.shown("playerMarker"));
  h.seconds(0.2);
  EXPECT_FALSE(h.shown("playerMarker"));
  GameObject& ball = *h.object("Ball");
  ball.setPosition({-7.5f, -2.5f, 0});
  ball.body()->setVelocity({-5, 0});
  h.frames(3);
  ASSERT_TRUE(GameController::instance.get()->isScore);
  h.seconds(1.9);
  EXPECT_FALSE(h.shown("playerMarker")) << "not during the goal pause";
  h.seconds(0.2);
  ASSERT_FALSE(GameController::instance.get()->isScore);
  EXPECT_TRUE(h.shown("playerMarker")) << "again at the restart";
  h.seconds(3.1);
  EXPECT_FALSE(h.shown("playerMarker"));

  for (const int ai : {1, 5}) {
    store().setInt(keys::valuePlayer, 1);
    store().setInt(keys::valueAI, ai);
    engine.loadSceneNow("Game");
    const Color shirt = h.object("bodyAI")->get<SpriteRenderer>()->color;
    if (ai == 1) {
      EXPECT_EQ(h.object("bodyAI")->get<SpriteRenderer>()->sprite,
                h.object("bodyPlayer")->get<SpriteRenderer>()->sprite);
      EXPECT_LT(shirt.r, 0.7f);
    } else {
      EXPECT_FLOAT_EQ(shirt.r, 1.0f);
    }
    EXPECT_FLOAT_EQ(h.object("bodyPlayer")->get<SpriteRenderer>()->color.r, 1.0f);
  }
}

// The season plays on with the team chosen for it, whatever an exhibition in between picked.
TEST_F(Balance, AnExhibitionMidSeasonLeavesTheSeasonAlone) {
  Menu::mode = Menu::WORLDCUP;
  engine.loadSceneNow("WC");
  while (store().getInt(keys::valuePlayer, 1) != 6) h.press("ButtonRightSelectTeamWC");
  h.press("ButtonNextPanelSelectTeam");
  ASSERT_TRUE(h.untilScene("WC", 1));
  h.frames(1);
  EXPECT_EQ(store().getInt(keys::valuePlayerWC, 0), 6);
  std::vector<int> points;
  for (int t = 0; t < 18; ++t) points.push_back(store().getInt(keys::scoreTeam(t), -1));
  const int stage = store().getInt(keys::matchStageWC, 0);

  // An exhibition with another team, given up.
  Menu::mode = Menu::EXHIBITION;
  engine.loadSceneNow("Exhibition");
  h.press("ButtonRightPlayer");
  h.press("ButtonRightPlayer");
  ASSERT_EQ(store().getInt(keys::valuePlayer, 0), 8);
  h.press("ButtonNext");
  ASSERT_TRUE(h.untilScene("Game", 5));
  h.press("ButtonPause");
  h.press("ButtonLose");
  h.press("ButtonLoseConfirm");
  ASSERT_TRUE(h.untilScene("EndGame", 3));
  h.frames(2);

  std::vector<int> after;
  for (int t = 0; t < 18; ++t) after.push_back(store().getInt(keys::scoreTeam(t), -1));
  EXPECT_EQ(after, points);
  EXPECT_EQ(store().getInt(keys::matchStageWC, 0), stage);
  EXPECT_EQ(store().getInt(keys::valuePlayerWC, 0), 6);

  // Back to the season: the screen and the next match are the season's team's again.
  Menu::mode = Menu::WORLDCUP;
  engine.loadSceneNow("WC");
  h.frames(1);
  EXPECT_EQ(store().getInt(keys::valuePlayer, 0), 6);
  const std::string team6 = UITeam::instance.get()->nameOf(6);
  EXPECT_EQ(h.text("nameRight"), team6);
  h.press("ButtonNextGroupStage");
  ASSERT_TRUE(h.untilScene("Game", 5));
  h.frames(1);
  EXPECT_EQ(h.text("nameRight"), team6);
}

}  // namespace
}  // namespace kick
