// The match clock, the goal pause and restart, pause, give-up and the season counter.
#include "game_fixture.h"
#include "match/AI.h"
#include "platform/physics/physics.h"
#include "state/keys.h"

namespace kick {
namespace {

class MatchClock : public GameFixture {
 protected:
  void start() {
    engine.loadSceneNow("Game");  // started at once: the kickoff whistle
    kickoff = engine.time().realtime();
  }
  GameController& gc() { return *GameController::instance.get(); }
  std::string clock() { return h.text("txt_MatchTime"); }
  double kickoff = 0;
};

TEST_F(MatchClock, WithoutSavedKeysBothSidesWearTeamOne) {
  start();
  EXPECT_EQ(h.object("flagLeft")->get<Image>()->sprite, "FlagTeam[0]");
  EXPECT_EQ(h.object("flagRight")->get<Image>()->sprite, "FlagTeam[0]");
  EXPECT_EQ(h.text("nameLeft"), "Türkiye");
  EXPECT_EQ(h.text("nameRight"), "Türkiye");
  EXPECT_EQ(h.object("bodyPlayer")->get<SpriteRenderer>()->sprite, "body[0]");
  EXPECT_EQ(h.object("headAI")->get<SpriteRenderer>()->sprite, "head[0]");
  EXPECT_EQ(whistles(), 1);
}

TEST_F(MatchClock, NinetySecondsThenTheFinalWhistleThenTheResultScene) {
  store().setInt(keys::valueAI, 5);
  store().setInt(keys::valuePlayer, 12);
  start();
  EXPECT_EQ(h.text("nameLeft"), "Fransa");
  EXPECT_EQ(h.object("flagRight")->get<Image>()->sprite, "FlagTeam[11]");
  h.frames(60);
  EXPECT_EQ(clock(), "90");  // the first whole second shows 90
  h.frames(1);
  EXPECT_EQ(clock(), "89");
  h.seconds(89);
  EXPECT_EQ(clock(), "0");
  EXPECT_FALSE(gc().EndMatch);
  h.frames(58);
  EXPECT_EQ(clock(), "0");  // 0 stands for a whole second before the final whistle
  EXPECT_FALSE(gc().EndMatch);
  h.frames(2);
  EXPECT_TRUE(gc().EndMatch);
  // Kickoff and final whistle, plus one for each goal the two sides scored meanwhile.
  EXPECT_EQ(whistles(), 2 + GameController::number_GoalsLeft + GameController::number_GoalsRight);
  ASSERT_TRUE(h.untilScene("EndGame", 5));
  EXPECT_NEAR(engine.time().realtime() - kickoff, 92.0, 1.5 / 60);
  EXPECT_EQ(h.text("goals"), std::to_string(GameController::number_GoalsLeft) + " - " +
                                 std::to_string(GameController::number_GoalsRight));
}

TEST_F(MatchClock, APauseOfAnyLengthKeepsClockRestartAndSceneChange) {
  start();
  h.seconds(30.5);
  const std::string before = clock();
  // A goal: the restart is due 2 s later.
  gc().isScore = true;
  gc().ContinueMatch(true);
  h.seconds(1);
  h.press("ButtonPause");
  EXPECT_TRUE(h.shown("panelPause"));
  EXPECT_EQ(engine.time().timeScale(), 0);
  h.seconds(600);
  EXPECT_TRUE(gc().isScore);  // the restart waits with the clock
  h.press("ButtonResume");
  EXPECT_FALSE(h.shown("panelPause"));
  h.seconds(1.1);
  EXPECT_FALSE(gc().isScore);
  EXPECT_EQ(std::stoi(before) - std::stoi(clock()), 2);
  // Near the end: pause while the scene change is pending.
  while (!gc().EndMatch) h.frames(1);
  h.seconds(0.5);
  h.press("ButtonPause");
  h.seconds(300);
  EXPECT_EQ(engine.sceneName(), "Game");
  h.press("ButtonResume");
  EXPECT_TRUE(h.untilScene("EndGame", 0.52));
}

TEST_F(MatchClock, RestartPutsEveryoneBackAndPushesTheBallTowardTheConcedingSide) {
  start();
  for (bool winPlayer : {true, false}) {
    h.object("Ball")->setPosition({6, -2, 0});
    gc().isScore = true;
    gc().ContinueMatch(winPlayer);
    h.seconds(2);
    ASSERT_FALSE(gc().isScore);
    h.frames(2);  // the push acts in the next physics step
    EXPECT_NEAR(h.object("AI")->position().x, -5, 0.2);
    EXPECT_NEAR(h.object("Player")->position().x, 5, 0.2);
    GameObject* ball = h.object("Ball");
    EXPECT_NEAR(ball->position().x, 0, 0.2);
    EXPECT_EQ(ball->body()->velocity().x > 0, winPlayer);
    // The push, less the air's drag over the step that pushed and, maybe, the one after.
    const float push = 100 * 0.02f / ball->body()->mass;
    const float drag = 1 / (1 + 0.02f * ball->body()->linearDamping);
    EXPECT_GE(std::abs(ball->body()->velocity().x), push * drag * drag - 0.01f);
    EXPECT_LE(std::abs(ball->body()->velocity().x), push + 0.01f);
  }
}

TEST_F(MatchClock, AGoalAtTheEndRestartsNothing) {
  start();
  h.object("AI")->get<AI>()->speed = 0;  // benched: no real goal may fall before the staged one
  h.seconds(89.5);                       // the label shows 1
  ASSERT_EQ(clock(), "1");
  h.object("Ball")->setPosition({6, -2, 0});
  gc().isScore = true;
  gc().ContinueMatch(false);
  h.seconds(1.6);
  EXPECT_TRUE(gc().EndMatch);  // the final whistle blew during the goal pause
  EXPECT_TRUE(gc().isScore);
  h.seconds(0.5);
  EXPECT_FALSE(gc().isScore);
  EXPECT_EQ(engine.sceneName(), "Game");
  EXPECT_GT(h.object("Ball")->position().x, 3);  // nothing was moved
}

TEST_F(MatchClock, GivingUpEndsThreeNilForTheComputer) {
  start();
  GameController::number_GoalsRight = 2;
  h.seconds(10);
  h.press("ButtonPause");
  // "Pes Et" asks first; "Hayır" leaves the match paused as it was.
  h.press("ButtonLose");
  EXPECT_TRUE(h.shown("LosePanel"));
  EXPECT_FALSE(gc().EndMatch);
  h.press("ButtonLoseCancel");
  EXPECT_FALSE(h.shown("LosePanel"));
  EXPECT_TRUE(h.shown("panelPause"));
  EXPECT_EQ(engine.time().timeScale(), 0);
  h.press("ButtonLose");
  h.press("ButtonLoseConfirm");
  EXPECT_FALSE(h.shown("LosePanel"));
  EXPECT_TRUE(gc().EndMatch);  // no goal counts between giving up and the result screen
  EXPECT_EQ(engine.time().timeScale(), 1);
  EXPECT_FALSE(h.shown("panelPause"));
  ASSERT_TRUE(h.untilScene("EndGame", 1.1));
  EXPECT_EQ(h.text("goals"), "3 - 0");
  EXPECT_GE(whistles(), 2);
}

// Two players: either gives up from the pause panel, and the other side wins 3 - 0.
TEST_F(MatchClock, EitherOfTwoPlayersGivesUpAndTheOtherWinsThreeNil) {
  store().setInt(keys::rakip, 1);
  struct Case {
    const char* button;
    const char* question;
    const char* yes;
    const char* goals;
  };
  for (const Case& c : {Case{"ButtonLose", "LosePanel", "ButtonLoseConfirm", "3 - 0"},
                        Case{"ButtonLoseLeft", "LoseLeftPanel", "ButtonLoseLeftConfirm", "0 - 3"}}) {
    SCOPED_TRACE(c.button);
    start();
    h.seconds(5);
    ASSERT_TRUE(h.press("ButtonPause"));
    ASSERT_TRUE(h.press(c.button));
    EXPECT_TRUE(h.shown(c.question));  // each person's own question
    EXPECT_FALSE(gc().EndMatch);
    ASSERT_TRUE(h.press(c.yes));
    EXPECT_TRUE(gc().EndMatch);
    const char* goals = c.goals;
    ASSERT_TRUE(h.untilScene("EndGame", 1.1));
    EXPECT_EQ(h.text("goals"), goals);
  }
}

TEST_F(MatchClock, StartingResetsTheTimeScaleAndTheScore) {
  start();
  h.press("ButtonPause");
  GameController::number_GoalsLeft = 4;
  engine.loadScene("EndGame");
  h.frames(1);
  engine.loadScene("Game");
  h.frames(2);
  EXPECT_EQ(engine.time().timeScale(), 1);
  EXPECT_EQ(h.text("txt_GoalsLeft"), "0");
}

TEST_F(MatchClock, SeasonCounterSettlesTheMatchdayOnlyUpToThirtyFour) {
  Menu::mode = Menu::WORLDCUP;
  WCController::listGroup1 = {1, 2, 3, 4, 5, 6, 7, 8};
  WCController::listGroup2 = {9, 10, 11, 12, 13, 14, 15, 16};
  for (int t = 0; t < 18; ++t) store().setInt(keys::scoreTeam(t), 0);
  auto total = [&] {
    int sum = 0;
    for (int t = 0; t < 18; ++t) sum += store().getInt(keys::scoreTeam(t));
    return sum;
  };
  store().setInt(keys::matchStageWC, 33);
  start();
  EXPECT_EQ(store().getInt(keys::matchStageWC), 34);
  const int after = total();
  // Eight pairings of 2 or 3 points, and the human's match counted as given up (3) until it ends.
  EXPECT_GE(after, 16 + 3);
  EXPECT_LE(after, 24 + 3);
  engine.loadScene("Game");
  h.frames(2);
  EXPECT_EQ(store().getInt(keys::matchStageWC), 35);
  EXPECT_EQ(total(), after);
  // Exhibition matches leave the counter alone.
  Menu::mode = Menu::EXHIBITION;
  engine.loadScene("Game");
  h.frames(2);
  EXPECT_EQ(store().getInt(keys::matchStageWC), 35);
}

// Minimising the window, hiding it, switching to another one (or the page going out of sight)
// pauses the match under the pause panel, with the sound held quiet; coming back keeps it paused
// until the player presses resume.
TEST_F(MatchClock, LookingAwayPausesTheMatchUntilThePlayerResumes) {
  struct Away {
    const char* leave;
    const char* back;
  };
  for (const Away& a : {Away{"background", "foreground"}, Away{"unfocus", "focus"}}) {
    engine.loadScene("Game");
    h.frames(2);
    const double clockAt = engine.time().gameTime();
    auto out = script(std::string(a.leave) + "\nwait 10\nget txt_MatchTime\nget panelPause\n");
    ASSERT_EQ(out.size(), 2u) << a.leave;
    EXPECT_EQ(out[0]["text"], "90") << a.leave;
    EXPECT_EQ(out[1]["active"], true) << a.leave;
    EXPECT_TRUE(engine.services().sound->silenced()) << a.leave;
    out = script(std::string(a.back) + "\nwait 3\nget txt_MatchTime\nget panelPause\n");
    EXPECT_EQ(out[0]["text"], "90") << a.back;
    EXPECT_EQ(out[1]["active"], true) << a.back << ": only the player resumes";
    EXPECT_FALSE(engine.services().sound->silenced()) << a.back;
    EXPECT_NEAR(engine.time().gameTime(), clockAt, 1e-9) << "no game time passed while away";
    out = script("press ButtonResume\nwait 1.5\nget txt_MatchTime\n");
    EXPECT_EQ(out[0]["text"], "89") << a.back;
    EXPECT_EQ(scriptErrors, 0);
  }
}

// Looking away once the final whistle has blown changes nothing: the result screen comes.
TEST_F(MatchClock, LookingAwayAfterTheFinalWhistleLeavesTheWayToTheResult) {
  start();
  gc().timeMatch = 0;
  h.seconds(1.05);
  ASSERT_TRUE(gc().EndMatch);
  script("unfocus\n");
  EXPECT_FALSE(h.shown("panelPause"));
  EXPECT_TRUE(h.untilScene("EndGame", 2));
}

}  // namespace
}  // namespace kick
