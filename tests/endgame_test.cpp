// The result screen: both teams, the score, the verdict, the two mode panels, the season
// bookkeeping's leader and, in exhibition mode, a store left exactly as it was.
#include <string>

#include "game_fixture.h"
#include "match/EndGame.h"
#include "state/keys.h"
#include "state/team_data.h"

namespace kick {
namespace {

// The verdicts speak to the human, who plays the right side: 1 - 3 is his win, 2 - 1 his loss.
constexpr const char* kLoss = "Kaybettin Daha Çok Çalışmalısın:(";
constexpr const char* kDraw = "Berabere Bitti Kıl Payı Kaçırdın";
constexpr const char* kWin = "Kazandın!! Harikasın Dostum!!";

// Each test fills the store and sets Menu::mode first and calls open last, because the screen
// takes up both while its scene loads. A value stored after open would come too late for the
// checks.
class ResultScreen : public GameFixture {
 protected:
  // The goal counts are statics of GameController, so they are in place before the scene is built.
  // loadSceneNow returns with the scene standing, and the texts can be read straight away.
  void open(int left, int right) {
    GameController::number_GoalsLeft = left;
    GameController::number_GoalsRight = right;
    engine.loadSceneNow("EndGame");
  }
  // Valid only once open has run, since the lookup is dereferenced unchecked. Ask again after each
  // open rather than holding the reference, because the next load replaces the screen.
  EndGame& screen() { return *engine.findObjectOfType<EndGame>(); }
  // A season under way: teams 1..18 in table order, team t on 2 x t points (team 18 leads).
  void seasonUnderWay(int matchday) {
    store().setInt(keys::selectTeamWC, 1);
    store().setInt(keys::matchStageWC, matchday);
    // Places count from 0 and teams from 1: place 0 holds team 1 on 2 points, place 17 holds team
    // 18 on 36. The leader thus starts in the last place, and a re-sort has to move him to place 0
    // to be seen.
    for (int p = 0; p < 18; ++p) {
      store().setInt(keys::valueTeamWC(p), p + 1);
      store().setInt(keys::scoreTeam(p), 2 * (p + 1));
    }
  }
};

TEST_F(ResultScreen, ScoreAndVerdictInBothModes) {
  struct Case {
    int left, right;
    const char* goals;
    const char* verdict;
  };
  // The two-digit scores make sure that neither the text nor the comparison works on single digits
  // alone.
  const Case cases[] = {{0, 0, "0 - 0", kDraw}, {2, 1, "2 - 1", kLoss},     {1, 3, "1 - 3", kWin},
                        {3, 0, "3 - 0", kLoss}, {10, 10, "10 - 10", kDraw}, {0, 12, "0 - 12", kWin}};
  for (const int mode : {Menu::EXHIBITION, Menu::WORLDCUP})
    for (const Case& c : cases) {
      SCOPED_TRACE("mode " + std::to_string(mode) + ", " + c.goals);
      // keys::rakip is not set here, so both modes give the verdicts addressed to the human; with
      // it set to 1 the screen names the winning side instead.
      Menu::mode = mode;
      open(c.left, c.right);
      EXPECT_EQ(h.text("goals"), c.goals);
      EXPECT_EQ(h.text("result"), c.verdict);
    }
}

TEST_F(ResultScreen, GivingUpAMatchShowsThreeNilAndTheLoss) {
  engine.loadSceneNow("Game");
  // Each press needs the button that the one before it brought up, so a failed press ends the test
  // here instead of failing further down for another reason.
  ASSERT_TRUE(h.press("ButtonPause"));
  ASSERT_TRUE(h.press("ButtonLose"));
  ASSERT_TRUE(h.press("ButtonLoseConfirm"));
  ASSERT_TRUE(h.untilScene("EndGame", 1.1));
  // Giving up counts as three goals for the left side, the computer's, whatever had been played;
  // no goals were set beforehand.
  EXPECT_EQ(h.text("goals"), "3 - 0");
  EXPECT_EQ(h.text("result"), kLoss);
}

TEST_F(ResultScreen, DressesTheComputerLeftAndTheHumanRight) {
  struct Case {
    int ai, player;  // 0: no key stored
  };
  for (const Case& c : {Case{0, 0}, Case{5, 12}, Case{18, 1}}) {
    // A fresh store for each case, so that 0 really means an absent key and no team is left over
    // from the case before.
    engine.setStore(std::make_unique<MemoryStore>());
    if (c.ai) store().setInt(keys::valueAI, c.ai);
    if (c.player) store().setInt(keys::valuePlayer, c.player);
    open(0, 0);
    // An absent key is expected to show team 1. Team numbers start at 1 but the sprites and kTeams
    // at 0, so team 5 is FlagTeam[4] and kTeams[4].
    const int ai = c.ai ? c.ai : 1, player = c.player ? c.player : 1;
    EXPECT_EQ(h.object("flagLeft")->get<Image>()->sprite, "FlagTeam[" + std::to_string(ai - 1) + "]");
    EXPECT_EQ(h.text("nameLeft"), kTeams[static_cast<std::size_t>(ai - 1)].name);
    EXPECT_EQ(h.object("flagRight")->get<Image>()->sprite, "FlagTeam[" + std::to_string(player - 1) + "]");
    EXPECT_EQ(h.text("nameRight"), kTeams[static_cast<std::size_t>(player - 1)].name);
  }
}

TEST_F(ResultScreen, ExhibitionShowsItsPanelAndWritesNoKeyWhateverTheScore) {
  // The store holds a full season, coins and the doubling flag, so season bookkeeping or a payment
  // run by mistake would have something to change.
  seasonUnderWay(7);
  store().setInt(keys::money, 900);
  store().setInt(keys::lider, 4);
  store().setInt(keys::valuePlayer, 3);
  store().setInt(keys::valueAI, 8);
  store().setInt(keys::doubleFlag, 1);
  const auto before = store().values();
  // The values alone would not show a key rewritten with the value it already had; the write count
  // does.
  const auto writes = store().writesIssued();
  // A draw, a win for the human and a loss, so that each verdict is tried against the untouched
  // store.
  for (const auto& [left, right] : {std::pair{0, 0}, std::pair{1, 4}, std::pair{3, 0}}) {
    SCOPED_TRACE(std::to_string(left) + " - " + std::to_string(right));
    Menu::mode = Menu::EXHIBITION;
    open(left, right);
    // Thirty frames leave time for a write that comes after the load, from a sequence or a frame
    // hook.
    h.frames(30);
    EXPECT_TRUE(h.shown("pn_exhibition"));
    EXPECT_FALSE(h.shown("pn_wc"));
    EXPECT_TRUE(h.shown("ButtonRematch"));
    EXPECT_FALSE(h.shown("ButtonContinue"));
    EXPECT_FALSE(h.shown("matchCoins"));  // nothing paid, nothing to show
    EXPECT_EQ(store().values(), before);
    EXPECT_EQ(store().writesIssued(), writes);
  }
}

// Two people on one device: the winner named by his tag and team, no coins, nothing written,
// the sides labelled 2P and 1P.
TEST_F(ResultScreen, TwoPlayersSeeTheWinnerByTagAndTeamAndNothingIsWritten) {
  // This key alone turns the exhibition screen into the two-player one; the mode stays EXHIBITION.
  store().setInt(keys::rakip, 1);
  store().setInt(keys::valuePlayer, 3);
  store().setInt(keys::valueAI, 8);
  store().setInt(keys::money, 900);
  // The left name comes from valueAI and the right one from valuePlayer, even with two people:
  // teams 8 and 3 are kTeams[7] and kTeams[2].
  const std::string left = kTeams[7].name, right = kTeams[2].name;
  const auto before = store().values();
  const auto writes = store().writesIssued();
  struct Case {
    int left, right;
    std::string verdict;
  } cases[] = {{2, 1, "2P " + left + " kazandı!"}, {0, 3, "1P " + right + " kazandı!"}, {1, 1, "Berabere!"}};
  for (const Case& c : cases) {
    Menu::mode = Menu::EXHIBITION;
    open(c.left, c.right);
    h.frames(30);
    EXPECT_EQ(h.text("result"), c.verdict);
    EXPECT_EQ(h.text("sideLeft"), "2P");
    EXPECT_EQ(h.text("sideRight"), "1P");
    EXPECT_TRUE(h.shown("ButtonRematch"));
    EXPECT_FALSE(h.shown("matchCoins"));
    EXPECT_EQ(store().values(), before);
    EXPECT_EQ(store().writesIssued(), writes);
  }
}

// The coins a season match paid stand between the score board and the buttons; a loss pays
// nothing and shows nothing.
TEST_F(ResultScreen, SeasonShowsTheCoinsTheMatchPaid) {
  struct Case {
    int left, right;
    bool doubled;
    const char* shown;  // nullptr: the row stays hidden
  };
  // A win pays 100 and a draw 50, and the flag doubles either, so a doubled draw shows +100 like a
  // plain win. A loss pays nothing even with the flag set.
  const Case cases[] = {{0, 2, false, "+100"}, {0, 2, true, "+200"},   {1, 1, false, "+50"},
                        {1, 1, true, "+100"},  {3, 0, false, nullptr}, {2, 1, true, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.left) + " - " + std::to_string(c.right) + (c.doubled ? ", doubled" : ""));
    // Set up again for each case, because the screen before it has rewritten the stored table.
    seasonUnderWay(7);
    store().setInt(keys::money, 640);
    // One store serves all cases here, so the flag has to be deleted as well as set; left over, it
    // would turn a +50 into +100.
    if (c.doubled)
      store().setInt(keys::doubleFlag, 1);
    else
      store().deleteKey(keys::doubleFlag);
    Menu::mode = Menu::WORLDCUP;
    open(c.left, c.right);
    h.frames(1);
    EXPECT_EQ(h.shown("matchCoins"), c.shown != nullptr);
    if (c.shown) {
      EXPECT_EQ(h.text("matchCoinsAmount"), c.shown);
    }
  }
}

TEST_F(ResultScreen, LoadsTheStoredTableInBothModes) {
  // The table is stored in reverse, team 18 in place 0 and team 1 in place 17, so a screen that
  // merely counted 1 to 18 would fail.
  for (int p = 0; p < 18; ++p) store().setInt(keys::valueTeamWC(p), 18 - p);
  for (const int mode : {Menu::EXHIBITION, Menu::WORLDCUP}) {
    Menu::mode = mode;
    store().setInt(keys::matchStageWC, 40);  // past the season: no re-sort disturbs the copy
    open(0, 0);
    // Column 0 of each row holds the team number; the place is printed on a failure.
    for (int p = 0; p < 18; ++p) EXPECT_EQ(screen().valueTeamWC[static_cast<std::size_t>(p)][0], 18 - p) << p;
  }
}

TEST_F(ResultScreen, SeasonShowsItsPanelAndRecordsTheNewLeader) {
  struct Case {
    const char* what;
    int left, right;
    int leader;
  };
  // Team 18 leads on 36 points, team 17 has 34. The human plays team 17 against team 2.
  const Case cases[] = {{"a win lifts the human to the top", 0, 1, 17},
                        {"a draw leaves him second", 1, 1, 18},
                        {"a loss leaves him second", 2, 0, 18}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The screen stores a new table and leader, so the next case must not start from them.
    engine.setStore(std::make_unique<MemoryStore>());
    seasonUnderWay(12);
    store().setInt(keys::valuePlayer, 17);
    store().setInt(keys::valueAI, 2);
    store().setInt(keys::lider, 5);  // stale: rewritten after every match
    Menu::mode = Menu::WORLDCUP;
    open(c.left, c.right);
    EXPECT_TRUE(h.shown("pn_wc"));
    EXPECT_FALSE(h.shown("pn_exhibition"));
    EXPECT_TRUE(h.shown("ButtonContinue"));
    EXPECT_FALSE(h.shown("ButtonRematch"));
    // Stops here if the list is empty, since the next line reads its first entry.
    ASSERT_FALSE(screen().scores.empty());
    // The leader must agree in three places: the screen's sorted list, the lider key and place 0
    // of the stored table.
    EXPECT_EQ(store().getInt(keys::lider), screen().scores[0]);
    EXPECT_EQ(store().getInt(keys::lider), c.leader);
    EXPECT_EQ(store().getInt(keys::valueTeamWC(0)), c.leader);
  }
}

TEST_F(ResultScreen, PastTheLastMatchdayTheLeaderStaysAsItWas) {
  // Matchday 35 lies past the season's end, where the bookkeeping must not run; the same win on
  // matchday 12 does change the leader.
  seasonUnderWay(35);
  store().setInt(keys::valuePlayer, 17);
  store().setInt(keys::valueAI, 2);
  store().setInt(keys::lider, 18);
  Menu::mode = Menu::WORLDCUP;
  open(0, 5);  // a win that would have put team 17 on top
  // An empty list shows that no table was sorted at all, not just that the leader happened to stay
  // the same.
  EXPECT_TRUE(screen().scores.empty());
  EXPECT_EQ(store().getInt(keys::lider), 18);
  EXPECT_TRUE(h.shown("pn_wc"));
}

}  // namespace
}  // namespace kick
