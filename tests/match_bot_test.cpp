// Whole matches: the bot that plays the human's side through the buttons, and a human who
// never touches them.
#include <sstream>

#include <nlohmann/json.hpp>

#include "automation/bots.h"
#include "game_fixture.h"

namespace kick {
namespace {

class WholeMatches : public GameFixture {
 protected:
  std::vector<nlohmann::json> bot(std::uint64_t seed, int matches) {
    BotOptions options;
    options.seed = seed;
    options.matches = matches;
    std::ostringstream out;
    EXPECT_EQ(runMatchBot(h, options, out), 0);
    std::vector<nlohmann::json> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }
};

TEST_F(WholeMatches, TheBotReportsEveryMatchAndASummaryAndPlaysTheSameTwice) {
  const auto first = bot(40, 6);
  ASSERT_EQ(first.size(), 7u);
  int humanWins = 0, goals = 0;
  for (int i = 0; i < 6; ++i) {
    const auto& m = first[static_cast<std::size_t>(i)];
    EXPECT_EQ(m["match"], i);
    EXPECT_EQ(m["seed"], 40 + i);
    EXPECT_LT(m["idleMax"].get<double>(), 10);
    goals += m["left"].get<int>() + m["right"].get<int>();
    if (m["right"].get<int>() > m["left"].get<int>()) ++humanWins;
  }
  const auto& s = first.back()["summary"];
  EXPECT_EQ(s["matches"], 6);
  EXPECT_EQ(s["humanWins"], humanWins);
  EXPECT_EQ(s["humanWins"].get<int>() + s["draws"].get<int>() + s["aiWins"].get<int>(), 6);
  EXPECT_NEAR(s["avgTotal"].get<double>(), goals / 6.0, 0.01);
  EXPECT_GE(humanWins, 1) << "running at the ball and shooting beats the computer";
  EXPECT_EQ(engine.sceneName(), "EndGame");

  EXPECT_EQ(bot(40, 6), first);
  // Each match replays alone from the seed it reports.
  auto alone = bot(43, 1).front();
  alone["match"] = 3;
  EXPECT_EQ(alone, first[3]);
}

TEST_F(WholeMatches, TheComputerScoresAgainstAHumanWhoStandsStill) {
  engine.loadSceneNow("Game");
  ASSERT_TRUE(h.untilScene("EndGame", 95));
  EXPECT_GE(GameController::number_GoalsLeft, 1);
  EXPECT_EQ(GameController::number_GoalsRight, 0);
}

// A line the store wrote while the save opened reached standard error then; the season bot's
// report does not print it a second time.
TEST_F(WholeMatches, TheSeasonBotPrintsEachLineOfTheLogOnce) {
  engine.log().setQuiet(false);
  testing::internal::CaptureStderr();
  engine.log().line("save: a line from the opening of the save");
  BotOptions options;
  options.scene = "Shop";  // no way to the season from here: the bot stops at once and reports
  std::ostringstream out;
  EXPECT_EQ(runSeasonBot(h, options, out), 2);
  const std::string said = testing::internal::GetCapturedStderr();
  std::size_t count = 0;
  for (std::size_t at = said.find("save: "); at != std::string::npos; at = said.find("save: ", at + 1)) ++count;
  EXPECT_EQ(count, 1u) << said;
}

}  // namespace
}  // namespace kick
