// Season mode: the chooser, the draw, the fixture table and each matchday's pairings, the points,
// the payouts, the re-sort, the table on screen, the end of the season and new seasons.
#include <array>
#include <climits>
#include <numeric>
#include <set>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "automation/bots.h"
#include "game_fixture.h"
#include "match/EndGame.h"
#include "scenes/scene_kit.h"
#include "season/SetupScoreWC.h"
#include "season/fixture_table.h"
#include "state/UITeam.h"

#if defined(KICKABOUT_HAS_SDL)
#include "desktop/layout.h"
#include "menus/BackdropFit.h"
#endif
#include "state/keys.h"

namespace kick {
namespace {

// --- the fixture table as data ----------------------------------------------------------------

TEST(FixtureTable, EveryRowUsesEachOfTheEighteenSlotsOnce) {
  // A row holds nine pairings, so its slots fill a multiset of 18. The size check alone would pass
  // if one slot played twice and another not at all; the count of 1 per slot rules that out, and
  // with it a slot paired against itself.
  for (const FixtureRow& row : kFixtureTable) {
    std::multiset<int> slots;
    for (const FixturePairing& p : row) slots.insert({p.first, p.second});
    ASSERT_EQ(slots.size(), 18u);
    for (int s = 0; s < 18; ++s) EXPECT_EQ(slots.count(s), 1u) << "slot " << s;
  }
}

TEST(FixtureTable, TheSeventeenRowsHoldEachOfTheHundredFiftyThreePairsOnce) {
  // The matrix is kept symmetric: a pairing is counted under both orders, so it doesn't matter
  // which slot the table names first. The check below then needs only the half above the diagonal.
  std::array<std::array<int, 18>, 18> met{};
  for (const FixtureRow& row : kFixtureTable)
    for (const FixturePairing& p : row) {
      ++met[static_cast<std::size_t>(p.first)][static_cast<std::size_t>(p.second)];
      ++met[static_cast<std::size_t>(p.second)][static_cast<std::size_t>(p.first)];
    }
  int pairs = 0;
  for (int a = 0; a < 18; ++a)
    for (int b = a + 1; b < 18; ++b) {
      EXPECT_EQ(met[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)], 1) << a << "-" << b;
      ++pairs;
    }
  // 18 * 17 / 2 = 153 unordered pairs, which is also 17 rows of 9 pairings. With a full count of 1
  // throughout, no pair can be missing or repeated.
  EXPECT_EQ(pairs, 153);
}

// The two tests above would still pass if rows were swapped or sides exchanged. This one pins the
// exact sequence of the first, middle and last rows, because the season screen's lists follow the
// table's order and sides.
TEST(FixtureTable, KeepsTheOrderAndSidesOfItsRows) {
  auto flat = [](const FixtureRow& row) {
    std::vector<int> v;
    for (const FixturePairing& p : row) v.insert(v.end(), {p.first, p.second});
    return v;
  };
  EXPECT_EQ(flat(kFixtureTable[0]), (std::vector<int>{17, 6, 8, 4, 9, 1, 14, 3, 0, 2, 16, 12, 11, 13, 10, 15, 5, 7}));
  EXPECT_EQ(flat(kFixtureTable[8]), (std::vector<int>{4, 13, 5, 11, 7, 1, 14, 2, 16, 9, 0, 10, 8, 17, 3, 6, 12, 15}));
  EXPECT_EQ(flat(kFixtureTable[16]), (std::vector<int>{3, 8, 12, 10, 15, 9, 6, 2, 13, 17, 4, 5, 14, 0, 1, 11, 7, 16}));
}

// --- fixtures on the season screen --------------------------------------------------------------

class Season : public GameFixture {
 protected:
  // The mode is set before a test body loads a scene, so the matches and result screens reached
  // from here run as season play. Tests that need the mode to be set by a button change it first.
  Season() { Menu::mode = Menu::WORLDCUP; }

  // Slot s holds team s + 1: slot numbers read straight off the table.
  void identityDraw() {
    // Two orders are stored: list(s) says which team sits in fixture slot s, valueTeamWC(p) which
    // team stands at table position p. Points are keyed by team number minus one, whatever the
    // slot or position.
    for (int s = 0; s < 18; ++s) store().setInt(keys::list(s), s + 1);
    for (int p = 0; p < 18; ++p) store().setInt(keys::valueTeamWC(p), p + 1);
    for (int t = 0; t < 18; ++t) store().setInt(keys::scoreTeam(t), 0);
    // This flag marks the season as drawn, so the screen opens on the table instead of the
    // chooser. The matchday counter and the human's team are left alone; tests set those
    // themselves.
    store().setInt(keys::selectTeamWC, 1);
  }
  void openWC() { engine.loadSceneNow("WC"); }
  WCController& wc() { return *WCController::instance.get(); }
  // Teams are numbered from 1, their point keys from 0. The default of -100 makes an absent key
  // stand out, where a default of 0 would look like a team without points.
  int points(int team) { return store().getInt(keys::scoreTeam(team - 1), -100); }
  int totalPoints() {
    int sum = 0;
    for (int t = 1; t <= 18; ++t) sum += points(t);
    return sum;
  }
  std::vector<int> table() {
    std::vector<int> order;
    for (int p = 0; p < 18; ++p) order.push_back(store().getInt(keys::valueTeamWC(p), 0));
    return order;
  }
  // Chooses the team on the chooser as a player would and confirms: the season is drawn.
  void startSeason(int team) {
    // The right arrow wraps from 18 to 1, so the loop ends for a team from 1 to 18 and would never
    // end for another number. The default of 1 matches what the chooser shows when nothing is
    // stored.
    openWC();
    while (store().getInt(keys::valuePlayer, 1) != team) h.press("ButtonRightSelectTeamWC");
    h.press("ButtonNextPanelSelectTeam");
    // A fatal assertion in a helper leaves the helper, not the test that called it. The
    // confirmation also asks for the scene to be loaded again, so callers wait for "WC" before
    // they read the new fixture.
    ASSERT_TRUE(h.shown("panelGroupStage"));
    ASSERT_FALSE(h.shown("panelSelectTeam"));
  }
  // Starts a season with the team and kicks off its first match through the screens; the
  // opponent's team number, 0 when a screen did not come.
  int kickOffFirstMatchday(int team) {
    startSeason(team);
    // The first "WC" is the one reopened by the draw. The opponent is read from that fresh screen
    // before the button starts the match, and 0 can stand for failure because teams are numbered
    // from 1.
    if (!h.untilScene("WC", 1)) return 0;
    h.frames(1);
    const int opponent = store().getInt(keys::valueAI, 0);
    h.press("ButtonNextGroupStage");
    return h.untilScene("Game", 5) ? opponent : 0;
  }
  // Plays the next matchday through the screens; the match ends at once with the given score.
  void playMatchday(int aiGoals, int humanGoals) {
    ASSERT_EQ(engine.sceneName(), "WC");
    h.press("ButtonNextGroupStage");
    ASSERT_TRUE(h.shown("loadingBar"));
    ASSERT_TRUE(h.untilScene("Game", 5));
    // The score is written once the match scene is running. The left goals belong to the opponent
    // and the right goals to the human, the same sides as on the season screen.
    GameController& gc = *GameController::instance.get();
    GameController::number_GoalsLeft = aiGoals;
    GameController::number_GoalsRight = humanGoals;
    gc.timeMatch = 0;  // the next clock tick blows the final whistle
    ASSERT_TRUE(h.untilScene("EndGame", 5));
  }
};

struct CounterCase {
  int counter;
  int row;
};

// The cases sit on the edges of both halves. Counters 0 and 16 use the first and last row; 17 and
// 33 must come back to those same rows, which is the counter modulo 17.
class MatchdayCounter : public Season, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(MatchdayCounter, PicksTheRowOfTheMatchdayAndTheHumansPairing) {
  const auto [counter, row] = GetParam();
  identityDraw();
  store().setInt(keys::matchStageWC, counter);
  // With the identity draw these teams sit in slots 0, 6 and 17: the two ends and one between. The
  // human is therefore found on either side of a pairing.
  for (const int human : {1, 7, 18}) {
    store().setInt(keys::valuePlayer, human);
    store().setInt(keys::valuePlayerWC, human);  // the season's own team
    openWC();
    std::vector<int> first, second;
    int opponent = 0;
    // The expected lists come from walking the row: the human's pairing gives the opponent, the
    // other eight keep their order and sides. For row 0 and human 7, pairing {17, 6} gives
    // opponent 18, and the next pairing {8, 4} puts 9 first in one list and 5 first in the other.
    for (const FixturePairing& p : kFixtureTable[static_cast<std::size_t>(row)]) {
      if (p.first + 1 == human)
        opponent = p.second + 1;
      else if (p.second + 1 == human)
        opponent = p.first + 1;
      else {
        first.push_back(p.first + 1);
        second.push_back(p.second + 1);
      }
    }
    EXPECT_EQ(store().getInt(keys::valueAI, 0), opponent);
    EXPECT_EQ(WCController::listGroup1, first);
    EXPECT_EQ(WCController::listGroup2, second);
    EXPECT_TRUE(h.shown("nextMatchPanel"));
  }
}

INSTANTIATE_TEST_SUITE_P(Counters, MatchdayCounter,
                         ::testing::Values(CounterCase{0, 0}, CounterCase{16, 16}, CounterCase{17, 0},
                                           CounterCase{33, 16}));

TEST_F(Season, SlotSixMeetsSlotSeventeenThenSlotElevenInBothHalves) {
  identityDraw();
  store().setInt(keys::valuePlayer, 7);  // slot 6
  // The counters come in pairs 17 apart: 0 with 17 and 1 with 18. Row 0 holds {17, 6}, so team 7
  // meets team 18 on both of its matchdays.
  for (const auto& [counter, opponentSlot] : {std::pair{0, 17}, {17, 17}, {1, 11}, {18, 11}}) {
    store().setInt(keys::matchStageWC, counter);
    openWC();
    EXPECT_EQ(store().getInt(keys::valueAI, 0), opponentSlot + 1) << "counter " << counter;
  }
}

TEST_F(Season, AfterTheLastMatchdayNothingButThePanelChanges) {
  identityDraw();
  // 34 is twice the 17 rows, so no fixture remains. The opponent and both lists are filled with
  // recognisable values first; finding them unchanged shows that the screen computed no new
  // pairing.
  store().setInt(keys::matchStageWC, 34);
  store().setInt(keys::valueAI, 5);
  WCController::listGroup1 = {1, 2};
  WCController::listGroup2 = {3, 4};
  openWC();
  EXPECT_TRUE(h.shown("nextMatchPanel"));
  EXPECT_EQ(store().getInt(keys::valueAI, 0), 5);
  EXPECT_EQ(WCController::listGroup1, (std::vector<int>{1, 2}));
  EXPECT_EQ(WCController::listGroup2, (std::vector<int>{3, 4}));
}

TEST_F(Season, EveryMatchdayPairsTheOtherSixteenTeamsAndTheSecondHalfRepeatsTheFirst) {
  // A real draw is used here, so slots and team numbers no longer coincide and the lookup has to
  // go through the stored slots.
  startSeason(11);
  const int human = 11;
  std::set<int> opponents;
  for (int k = 0; k < 17; ++k) {
    store().setInt(keys::matchStageWC, k);
    openWC();
    const int opponent = store().getInt(keys::valueAI, 0);
    // These are copies, not references. Opening the screen again for the second half refills the
    // static lists, and a reference would then compare a list with itself.
    const auto first = WCController::listGroup1, second = WCController::listGroup2;
    ASSERT_EQ(first.size(), 8u);
    ASSERT_EQ(second.size(), 8u);
    std::set<int> teams(first.begin(), first.end());
    teams.insert(second.begin(), second.end());
    // Sixteen different teams, none of them the human or the opponent, can only be all the others.
    // A set smaller than 16 would mean that a team plays twice on one matchday.
    EXPECT_EQ(teams.size(), 16u);
    EXPECT_FALSE(teams.count(human) || teams.count(opponent));
    EXPECT_NE(opponent, human);
    opponents.insert(opponent);

    store().setInt(keys::matchStageWC, k + 17);
    openWC();
    EXPECT_EQ(store().getInt(keys::valueAI, 0), opponent) << "matchday " << k + 1 << " and " << k + 18;
    EXPECT_EQ(WCController::listGroup1, first);
    EXPECT_EQ(WCController::listGroup2, second);
  }
  EXPECT_EQ(opponents.size(), 17u);  // each other team once per half
}

// --- the draw --------------------------------------------------------------------------------

TEST_F(Season, TheDrawStoresOnePermutationTwiceAndReopensTheScreen) {
  startSeason(3);
  EXPECT_EQ(store().getInt(keys::selectTeamWC, 0), 1);
  ASSERT_TRUE(h.untilScene("WC", 1));  // the reopened screen
  h.frames(1);
  // One load comes from the test opening the screen and one from the confirmed draw. A higher
  // number would mean that the reopened screen had started another load.
  EXPECT_EQ(engine.scenesLoaded(), 2);
  std::vector<int> slots;
  for (int s = 0; s < 18; ++s) slots.push_back(store().getInt(keys::list(s), 0));
  // The same permutation starts out as both fixture slots and table. They part ways later: the
  // table is sorted again after results while the slots have to stay put, or the remaining
  // fixtures would change.
  EXPECT_EQ(slots, table());
  std::vector<int> sorted = slots;
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> all(18);
  std::iota(all.begin(), all.end(), 1);
  EXPECT_EQ(sorted, all);
  EXPECT_FALSE(h.shown("panelSelectTeam"));
  EXPECT_TRUE(h.shown("panelGroupStage"));
  EXPECT_TRUE(h.shown("nextMatchPanel"));
}

TEST_F(Season, TheDrawIsAUniformOrderOfTheTeams) {
  identityDraw();
  openWC();
  // 7200 draws give 7200 / 18 = 400 expected hits per team and position, and about 7200 / 306 =
  // 23.5 per ordered pair of leading teams. Both are large enough for a chi-square statistic to
  // mean something.
  constexpr int kDraws = 7200;
  std::array<std::array<int, 18>, 18> atPosition{};  // [position][team - 1]
  // Counting positions alone is not enough. A draw that merely rotated one fixed order would put
  // each team equally often at each position, yet the same team would always follow another; the
  // table of the first two teams exposes that.
  std::array<std::array<int, 18>, 18> firstTwo{};    // [team at 0 - 1][team at 1 - 1]
  for (int i = 0; i < kDraws; ++i) {
    wc().SetupGroupStage();
    for (int p = 0; p < 18; ++p)
      ++atPosition[static_cast<std::size_t>(p)][static_cast<std::size_t>(store().getInt(keys::valueTeamWC(p), 1) - 1)];
    ++firstTwo[static_cast<std::size_t>(store().getInt(keys::valueTeamWC(0), 1) - 1)]
              [static_cast<std::size_t>(store().getInt(keys::valueTeamWC(1), 1) - 1)];
  }
  // Chi-square statistics against the uniform expectation; the bounds sit near the 0.1% tail.
  double chiPositions = 0;
  const double perCell = kDraws / 18.0;
  for (auto& row : atPosition)
    for (int n : row) chiPositions += (n - perCell) * (n - perCell) / perCell;
  // Row and column totals are fixed at 7200, which leaves 17 * 17 = 289 free cells. That number is
  // also the mean of the statistic for a fair draw, so the two bounds lie on either side of it.
  EXPECT_LT(chiPositions, 370.0);  // 289 degrees of freedom
  EXPECT_GT(chiPositions, 215.0);  // and not suspiciously even
  double chiPairs = 0;
  const double perPair = kDraws / (18.0 * 17.0);
  for (int a = 0; a < 18; ++a)
    for (int b = 0; b < 18; ++b) {
      const int n = firstTwo[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
      // One team cannot hold both leading positions, so the diagonal must be empty and stays out
      // of the sum. That leaves 18 * 17 = 306 cells and 305 degrees of freedom.
      if (a == b) {
        EXPECT_EQ(n, 0);
        continue;
      }
      chiPairs += (n - perPair) * (n - perPair) / perPair;
    }
  EXPECT_LT(chiPairs, 390.0);  // 305 degrees of freedom
}

// --- the chooser -------------------------------------------------------------------------------

TEST_F(Season, TheChooserWrapsAroundAndFoldsStrayValues) {
  struct Case {
    int stored;  // 0: no stored team
    const char* button;
    int expected;
  };
  // A missing choice counts as team 1, so left gives 18 and right gives 2. The stray values must
  // be folded to 1 before the step is taken: stepping first would overflow a signed int for
  // INT_MIN with left or INT_MAX with right.
  for (const Case& c : {Case{0, "ButtonLeftSelectTeamWC", 18}, Case{1, "ButtonLeftSelectTeamWC", 18},
                        Case{18, "ButtonRightSelectTeamWC", 1}, Case{0, "ButtonRightSelectTeamWC", 2},
                        Case{5, "ButtonLeftSelectTeamWC", 4}, Case{17, "ButtonRightSelectTeamWC", 18},
                        // a stray stored number shows team 1, and the arrows step on from there
                        Case{-3, "ButtonLeftSelectTeamWC", 18}, Case{40, "ButtonRightSelectTeamWC", 2},
                        Case{INT_MIN, "ButtonLeftSelectTeamWC", 18}, Case{INT_MAX, "ButtonRightSelectTeamWC", 2}}) {
    if (c.stored == 0)
      store().deleteKey(keys::valuePlayer);
    else
      store().setInt(keys::valuePlayer, c.stored);
    openWC();
    h.press(c.button);
    EXPECT_EQ(store().getInt(keys::valuePlayer, 0), c.expected) << c.stored << " " << c.button;
    // The label counts teams from 1 while the flag sprites count from 0, so both are checked
    // against the same stored choice.
    EXPECT_EQ(h.text("txt_idTeamWC"), std::to_string(c.expected) + "/18");
    EXPECT_EQ(h.object("flagTeamWC")->get<Image>()->sprite, kit::listSprite("FlagTeam", c.expected - 1));
  }
}

TEST_F(Season, TheFirstOpeningShowsTeamOneAndClearsThePoints) {
  // Points left over from before, here for team 5, must not leak into a new season. Opening the
  // screen with no season drawn resets all 18 entries.
  store().setInt(keys::scoreTeam(4), 12);
  openWC();
  h.frames(1);
  EXPECT_EQ(store().getInt(keys::sezon, 0), 1);
  EXPECT_TRUE(h.shown("panelSelectTeam"));
  EXPECT_FALSE(h.shown("panelGroupStage"));
  EXPECT_FALSE(h.shown("nextMatchPanel"));
  EXPECT_FALSE(h.shown("sampiyon") || h.shown("kaybettin") || h.shown("loadingBar"));
  EXPECT_EQ(h.text("txt_idTeamWC"), "1/18");
  EXPECT_EQ(h.text("txt_NameTeamWC"), "Türkiye");
  for (int t = 0; t < 18; ++t) EXPECT_EQ(store().getInt(keys::scoreTeam(t), -1), 0);
}

TEST_F(Season, BackFromTheChooserKeepsTheTeamAndStartsNoSeason) {
  openWC();
  h.press("ButtonRightSelectTeamWC");
  h.press("ButtonBackPanelSelectTeam");
  ASSERT_TRUE(h.untilScene("Menu", 1));
  EXPECT_EQ(store().getInt(keys::valuePlayer, 0), 2);
  // The choice survives the way back, but the drawn flag stays unset. The next opening therefore
  // shows the chooser again and clears the 9 points planted below.
  EXPECT_EQ(store().getInt(keys::selectTeamWC, 0), 0);
  store().setInt(keys::scoreTeam(0), 9);
  openWC();
  EXPECT_TRUE(h.shown("panelSelectTeam"));
  EXPECT_EQ(store().getInt(keys::scoreTeam(0), -1), 0);
}

// --- the points table on screen -------------------------------------------------------------

TEST_F(Season, TheTableShowsEveryPositionWithTheHumansRowInGreen) {
  identityDraw();
  // This order is deliberately not sorted by points: team 4 with 0 stands above team 17 with 4.
  // The screen has to show the stored positions as they are, since sorting belongs to the result
  // handling.
  const std::vector<int> order{9, 4, 17, 1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 18};
  for (int p = 0; p < 18; ++p) store().setInt(keys::valueTeamWC(p), order[static_cast<std::size_t>(p)]);
  store().setInt(keys::scoreTeam(8), 7);   // team 9
  store().setInt(keys::scoreTeam(16), 4);  // team 17
  store().setInt(keys::valuePlayer, 17);
  openWC();
  h.frames(1);
  for (int r = 0; r < 18; ++r) {
    const int team = order[static_cast<std::size_t>(r)];
    // One helper builds the indexed names for the row's objects and for the flag sprites. Objects
    // are indexed by table row, sprites by team number minus one.
    auto at = [r](const char* list) { return kit::listSprite(list, r); };
    EXPECT_EQ(h.text(at("txt_Rank")), std::to_string(r + 1));
    EXPECT_EQ(h.object(at("flagTeam"))->get<Image>()->sprite, kit::listSprite("FlagTeam", team - 1));
    EXPECT_EQ(h.text(at("txt_NameTeam")), UITeam::instance->nameOf(team));
    EXPECT_EQ(h.text(at("txt_Point")), std::to_string(points(team)));
    // Green goes to the name and the points only. The flag image stays white because its colour
    // would tint the picture.
    const Color want = team == 17 ? kGreen : kWhite;
    EXPECT_EQ(h.object(at("txt_NameTeam"))->get<Text>()->color, want) << "row " << r;
    EXPECT_EQ(h.object(at("txt_Point"))->get<Text>()->color, want) << "row " << r;
    EXPECT_EQ(h.object(at("flagTeam"))->get<Image>()->color, kWhite);
  }
  EXPECT_EQ(h.text("txt_Point[0]"), "7");
  // The next fixture: the opponent of slot-16 team 17 on matchday 1 is slot 12, team 13.
  EXPECT_EQ(h.text("nameLeft"), UITeam::instance->nameOf(13));
  // The human is shown on the right although row 0 lists the pairing as {16, 12}, with the human's
  // slot first. Only the table position was shuffled, so team 17 still sits in slot 16.
  EXPECT_EQ(h.text("nameRight"), UITeam::instance->nameOf(17));
  // The label shows the stored counter plus one. No counter was stored here, which reads as
  // matchday 1.
  EXPECT_EQ(h.text("seasonLine"), "Sezon 1 | Hafta 1/34");
  EXPECT_EQ(engine.findAllWithTag("GroupStage").size(), 1u);
}

// --- results and standings ---------------------------------------------------------------------

class Standings : public Season {
 protected:
  // The result component is created on first use, on a bare object, so its methods can be called
  // without playing a match. The engine owns it and the pointer only borrows it. One instance
  // serves all cases of a test, which is why the loops clear its scores between cases.
  EndGame& screen() {
    if (!endGame) endGame = &engine.createObject("EndGameProbe").add<EndGame>();
    return *endGame;
  }
  // Listed teams take the top positions in the given order, and the remaining ones follow by
  // number with 0 points. The order goes into the component's array and the points into the store,
  // because the sort reads them from those two places.
  void setTable(const std::vector<std::pair<int, int>>& teamsAndPoints) {
    std::set<int> used;
    int p = 0;
    for (const auto& [team, pts] : teamsAndPoints) {
      screen().valueTeamWC[static_cast<std::size_t>(p++)][0] = team;
      store().setInt(keys::scoreTeam(team - 1), pts);
      used.insert(team);
    }
    for (int t = 1; t <= 18; ++t)
      if (!used.count(t)) {
        screen().valueTeamWC[static_cast<std::size_t>(p++)][0] = t;
        store().setInt(keys::scoreTeam(t - 1), 0);
      }
  }
  std::vector<int> head(std::size_t n) { return {screen().scores.begin(), screen().scores.begin() + n}; }
  EndGame* endGame = nullptr;
};

TEST_F(Standings, TheExchangeSortReordersLevelTeamsAsItGoes) {
  struct Case {
    std::vector<std::pair<int, int>> before;  // team, points, in table order
    std::vector<int> after;
  };
  const int A = 5, B = 9, C = 2, D = 14;
  // The sort swaps whenever a later team has strictly more points. For 5, 9, 2, 14 with 1, 2, 2, 3
  // points, the first pass gives 14, 5, 2, 9, and the next two give 14, 2, 5, 9 and 14, 2, 9, 5:
  // the level teams 9 and 2 have changed places. A stable sort would end in 14, 9, 2, 5 and fail
  // here. In the second case no such exchange happens.
  for (const Case& c :
       {Case{{{A, 1}, {B, 2}, {C, 2}, {D, 3}}, {D, C, B, A}}, Case{{{A, 1}, {B, 3}, {C, 3}}, {B, C, A}}}) {
    // Earlier log lines are taken out first, so that the leader line found below was written by
    // this case.
    engine.log().take();
    setTable(c.before);
    screen().scores.clear();
    screen().ListShortScore();
    ASSERT_EQ(screen().scores.size(), 18u);
    EXPECT_EQ(head(c.after.size()), c.after);
    // The sorted order has to reach the store too, since the season screen builds its table from
    // there.
    EXPECT_EQ(table(), screen().scores);
    const auto lines = engine.log().take();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "season: lider " + std::to_string(c.after[0])), lines.end());
  }
}

// With equal points throughout, a strict comparison never swaps. A comparison that also swapped on
// equality would scramble this order.
TEST_F(Standings, AllTeamsLevelKeepTheirOrder) {
  std::vector<std::pair<int, int>> level;
  for (int t : {12, 3, 18, 7, 1, 2, 4, 5, 6, 8, 9, 10, 11, 13, 14, 15, 16, 17}) level.emplace_back(t, 1);
  setTable(level);
  screen().ListShortScore();
  std::vector<int> expected;
  for (const auto& [team, pts] : level) expected.push_back(team);
  EXPECT_EQ(screen().scores, expected);
}

TEST_F(Standings, TheHumansResultPaysPointsAndCoins) {
  struct Case {
    int aiGoals, humanGoals;
    bool doubled;
    int humanPoints, opponentPoints;
    int money;  // -1: the key stays absent
  };
  // The teams start on 4 and 6 points. A win adds 3 and 100 coins, giving 7, 6 and 100; a draw
  // adds 1 to both sides and 50 coins, giving 5, 7 and 50; a loss leaves 4 and 9 and writes no
  // coins. The doubling affects coins, never points.
  for (const Case& c : {Case{0, 2, false, 7, 6, 100}, Case{0, 2, true, 7, 6, 200}, Case{1, 1, false, 5, 7, 50},
                        Case{1, 1, true, 5, 7, 100}, Case{3, 1, false, 4, 9, -1}, Case{3, 1, true, 4, 9, -1}}) {
    identityDraw();
    store().setInt(keys::valuePlayer, 4);
    store().setInt(keys::valueAI, 11);
    store().setInt(keys::scoreTeam(3), 4);
    store().setInt(keys::scoreTeam(10), 6);
    store().setInt(keys::matchStageWC, 3);
    // The key is removed, not set to 0, so that a loss can be told apart from a payout of nothing:
    // after a loss the key must still be absent.
    store().deleteKey(keys::money);
    if (c.doubled)
      store().setInt(keys::doubleFlag, 1);
    else
      store().deleteKey(keys::doubleFlag);
    GameController::number_GoalsLeft = c.aiGoals;
    GameController::number_GoalsRight = c.humanGoals;
    for (int p = 0; p < 18; ++p) screen().valueTeamWC[static_cast<std::size_t>(p)][0] = p + 1;
    screen().scores.clear();
    screen().SetupScorePlayerGroupStage();
    EXPECT_EQ(points(4), c.humanPoints);
    EXPECT_EQ(points(11), c.opponentPoints);
    EXPECT_EQ(store().hasKey(keys::money), c.money >= 0);
    if (c.money >= 0) {
      EXPECT_EQ(store().getInt(keys::money, 0), c.money);
    }
    // A doubling is used up by the match it paid; a loss leaves it.
    EXPECT_EQ(store().getInt(keys::doubleFlag, 0), c.doubled && c.money < 0 ? 1 : 0);
    ASSERT_EQ(screen().scores.size(), 18u);
    // The other sixteen teams have no points, so the leader is one of these two. After a draw the
    // opponent leads with 7 to 5 despite the human's extra point.
    EXPECT_EQ(screen().scores[0], c.opponentPoints > c.humanPoints ? 11 : 4);
  }
}

TEST_F(Standings, BeyondTheLastMatchdayPointsCountButTheTableStays) {
  identityDraw();
  store().setInt(keys::valuePlayer, 4);
  store().setInt(keys::valueAI, 11);
  // The counter is past 34, so the result still pays 3 points and 10 + 100 = 110 coins, but no
  // sort runs. Team 4 now has the most points, yet team 1 keeps the top position and the list of
  // scores stays empty.
  store().setInt(keys::matchStageWC, 35);
  store().setInt(keys::money, 10);
  GameController::number_GoalsLeft = 0;
  GameController::number_GoalsRight = 1;
  for (int p = 0; p < 18; ++p) screen().valueTeamWC[static_cast<std::size_t>(p)][0] = p + 1;
  screen().SetupScorePlayerGroupStage();
  EXPECT_EQ(points(4), 3);
  EXPECT_EQ(store().getInt(keys::money, 0), 110);
  EXPECT_TRUE(screen().scores.empty());
  EXPECT_EQ(table()[0], 1);
}

// From the kick-off the human's own pairing counts as given up, and the table stands sorted on it.
TEST_F(Season, AtKickOffTheMatchdayIsSettledWithTheHumansMatchGivenUp) {
  const int opponent = kickOffFirstMatchday(6);
  ASSERT_NE(opponent, 0);
  // The counter moves at the kick-off and not at the final whistle. That is what keeps an
  // abandoned match from being offered again.
  EXPECT_EQ(store().getInt(keys::matchStageWC, 0), 1);
  EXPECT_EQ(points(6), 0);
  EXPECT_EQ(points(opponent), 3);
  // The other eight pairings are already decided at this moment, by a win for either side or a
  // draw. The lists still hold the matchday being played, so equal indexes are opponents.
  for (std::size_t i = 0; i < WCController::listGroup1.size(); ++i) {
    const int a = points(WCController::listGroup1[i]), b = points(WCController::listGroup2[i]);
    EXPECT_TRUE((a == 3 && b == 0) || (a == 1 && b == 1) || (a == 0 && b == 3)) << a << "-" << b;
  }
  const auto order = table();
  for (int p = 1; p < 18; ++p) EXPECT_GE(points(order[p - 1]), points(order[p])) << "position " << p;
  EXPECT_EQ(store().getInt(keys::lider, 0), order[0]);
}

// Closing the game during a season match (the result screen never comes): after a restart the
// season screen offers the next matchday, the closed match counted as given up, the table in order.
TEST_F(Season, AMatchLeftByClosingTheGameCountsAsGivenUp) {
  const int opponent = kickOffFirstMatchday(6);
  ASSERT_NE(opponent, 0);
  h.seconds(12);
  // The total is taken while the match is running. If the restart settled the same matchday a
  // second time, the sum would grow by at least 18.
  const int total = totalPoints();

  // A fresh run of the app on the same save: the statics start over.
  resetGameStatics();
  engine.loadSceneNow("Menu");
  h.press("ButtonWC");
  ASSERT_TRUE(h.untilScene("WC", 5));
  h.frames(1);
  EXPECT_EQ(store().getInt(keys::matchStageWC, 0), 1) << "one matchday begun, none skipped";
  EXPECT_EQ(totalPoints(), total);
  EXPECT_EQ(points(6), 0);
  EXPECT_EQ(points(opponent), 3);
  const auto order = table();
  for (int p = 1; p < 18; ++p) EXPECT_GE(points(order[p - 1]), points(order[p])) << "position " << p;
  EXPECT_NE(store().getInt(keys::valueAI, 0), opponent) << "the next fixture is matchday 2's";
}

// The result screen puts the real result where the given-up one stood: each result counts once.
TEST_F(Season, TheRealResultReplacesTheGivenUpOne) {
  struct Case {
    int aiGoals, humanGoals, human, opponent;
  };
  // At the kick-off the human has 0 points and the opponent 3. A win must therefore take those 3
  // away again (3 and 0), a draw turns them into 1 and 1, and a loss leaves 0 and 3. Simply adding
  // the real result would give the opponent 4 after a draw.
  for (const Case& c : {Case{0, 2, 3, 0}, Case{1, 1, 1, 1}, Case{2, 0, 0, 3}}) {
    // Without these two keys the next pass starts at the chooser on matchday 1, and opening the
    // chooser also clears the points of the previous pass.
    store().deleteKey(keys::selectTeamWC);
    store().deleteKey(keys::matchStageWC);
    startSeason(6);
    ASSERT_TRUE(h.untilScene("WC", 1));
    h.frames(1);
    const int opponent = store().getInt(keys::valueAI, 0);
    playMatchday(c.aiGoals, c.humanGoals);
    EXPECT_EQ(points(6), c.human) << c.aiGoals << "-" << c.humanGoals;
    EXPECT_EQ(points(opponent), c.opponent) << c.aiGoals << "-" << c.humanGoals;
    // The marker exists between the kick-off and the real result. Once the result has been entered
    // it must be gone, so that the correction cannot be applied again.
    EXPECT_FALSE(store().hasKey(keys::givenUpMatchday));
    EXPECT_EQ(store().getInt(keys::lider, 0), table()[0]);
    h.press("ButtonHome");
    ASSERT_TRUE(h.untilScene("Menu", 1));
  }
}

TEST_F(Season, AForfeitGivesTheOpponentThreePoints) {
  const int opponent = kickOffFirstMatchday(2);
  ASSERT_NE(opponent, 0);
  h.seconds(3);
  h.press("ButtonPause");
  h.press("ButtonLose");
  h.press("ButtonLoseConfirm");
  ASSERT_TRUE(h.untilScene("EndGame", 3));
  // The opponent ends on 3, not 6: the points already given at the kick-off and those for the
  // forfeit are the same three.
  EXPECT_EQ(points(opponent), 3);
  EXPECT_EQ(points(2), 0);
  EXPECT_FALSE(store().hasKey(keys::money));
  EXPECT_EQ(store().getInt(keys::lider, 0), table()[0]);
}

// --- a whole season, the end and a new one ------------------------------------------------------

TEST_F(Season, AFullSeasonAddsBetweenTwoAndThreePointsPerPairing) {
  startSeason(9);
  ASSERT_TRUE(h.untilScene("WC", 1));
  h.frames(1);
  constexpr std::array<std::pair<int, int>, 3> kScores{{{0, 2}, {1, 1}, {2, 0}}};  // win, draw, loss
  int before = totalPoints();
  for (int m = 0; m < 34; ++m) {
    const auto [ai, human] = kScores[static_cast<std::size_t>(m % 3)];
    playMatchday(ai, human);
    // Nine pairings yield 2 points for a draw and 3 otherwise, so a matchday adds between 18 and
    // 27. Counting both the given-up and the real result could push the sum beyond 27.
    const int added = totalPoints() - before;
    EXPECT_GE(added, 18) << "matchday " << m + 1;
    EXPECT_LE(added, 27) << "matchday " << m + 1;
    before = totalPoints();
    EXPECT_EQ(store().getInt(keys::lider, 0), table()[0]);
    h.press("ButtonContinue");
    ASSERT_TRUE(h.untilScene("WC", 1));
  }
  EXPECT_EQ(store().getInt(keys::matchStageWC, 0), 34);
  // Over 34 matchdays the same limits become 34 * 18 = 612 and 34 * 27 = 918.
  EXPECT_GE(totalPoints(), 612);
  EXPECT_LE(totalPoints(), 918);
  const auto order = table();
  for (int p = 1; p < 18; ++p) EXPECT_GE(points(order[p - 1]), points(order[p]));
  EXPECT_EQ(store().getInt(keys::money, 0), 12 * 100 + 11 * 50);  // 12 wins and 11 draws

  h.press("ButtonNextGroupStage");
  h.frames(5);
  EXPECT_EQ(engine.sceneName(), "WC");
  // The other results vary, so the test cannot know who wins. It accepts either ending as long as
  // the panel agrees with the top of the table.
  const bool champion = order[0] == 9;
  EXPECT_EQ(h.shown("sampiyon"), champion);
  EXPECT_EQ(h.shown("kaybettin"), !champion);
}

TEST_F(Season, TheLastButtonShowsTheChampionOrTheLostPanel) {
  // The panel follows the stored leader key, not the table: the identity draw has team 1 on top,
  // and neither 6 nor 13 would come from there. Team 6 is the human's, so that leader means the
  // champion panel.
  for (const auto& [leader, champion] : {std::pair{6, true}, {13, false}}) {
    identityDraw();
    store().setInt(keys::valuePlayer, 6);
    store().setInt(keys::matchStageWC, 34);
    store().setInt(keys::lider, leader);
    openWC();
    const int loadsBefore = engine.scenesLoaded();
    h.press("ButtonNextGroupStage");
    h.frames(3);
    EXPECT_EQ(engine.scenesLoaded(), loadsBefore);
    EXPECT_EQ(h.shown("sampiyon"), champion);
    EXPECT_EQ(h.shown("kaybettin"), !champion);
    EXPECT_FALSE(h.shown("panelGroupStage") || h.shown("nextMatchPanel") || h.shown("panelSelectTeam"));
    EXPECT_FALSE(h.shown("loadingBar"));
    EXPECT_EQ(h.text(champion ? "sampiyonName" : "kaybettinName"), UITeam::instance->nameOf(leader));
  }
}

TEST_F(Season, WithThirtyThreePlayedTheButtonStartsTheLastMatch) {
  identityDraw();
  // A counter of 33 means that the 34th match is still to come. This is the last value for which
  // the button starts a match; at 34 it shows an end panel instead.
  store().setInt(keys::matchStageWC, 33);
  openWC();
  EXPECT_EQ(h.text("ButtonNextGroupStageLabel"), "Maça Başla");
  h.press("ButtonNextGroupStage");
  ASSERT_TRUE(h.untilScene("Game", 5));
  EXPECT_EQ(store().getInt(keys::matchStageWC, 0), 34);
}

TEST_F(Season, ANewSeasonRaisesTheCounterAndReopensTheChooserWithNoPoints) {
  identityDraw();
  store().setInt(keys::sezon, 1);
  store().setInt(keys::valuePlayer, 7);
  store().setInt(keys::matchStageWC, 34);
  store().setInt(keys::lider, 7);
  for (int t = 0; t < 18; ++t) store().setInt(keys::scoreTeam(t), 40 - t);
  openWC();
  h.press("ButtonNextGroupStage");
  ASSERT_TRUE(h.shown("sampiyon"));
  // The mode is changed on purpose, so that the check after the press proves the button itself
  // switches back to season play.
  Menu::mode = Menu::EXHIBITION;
  h.press("NewGame");
  EXPECT_EQ(Menu::mode, Menu::WORLDCUP);
  EXPECT_EQ(store().getInt(keys::sezon, 0), 2);
  EXPECT_FALSE(store().hasKey(keys::matchStageWC));
  EXPECT_FALSE(store().hasKey(keys::selectTeamWC));
  EXPECT_EQ(store().getInt(keys::valueAI, 0), 18);  // matchday 1 of the old draw: slot 6 meets 17
  ASSERT_TRUE(h.untilScene("WC", 1));
  h.frames(1);
  EXPECT_TRUE(h.shown("panelSelectTeam"));
  EXPECT_FALSE(h.shown("panelGroupStage") || h.shown("sampiyon") || h.shown("nextMatchPanel"));
  // The old season's 40 down to 23 points are gone as soon as the chooser opens, before a new draw
  // has been confirmed.
  for (int t = 0; t < 18; ++t) EXPECT_EQ(store().getInt(keys::scoreTeam(t), -1), 0);
  h.press("ButtonNextPanelSelectTeam");
  ASSERT_TRUE(h.untilScene("WC", 1));
  h.frames(1);
  EXPECT_EQ(h.text("seasonLine"), "Sezon 2 | Hafta 1/34");
}

TEST_F(Season, TheEndPanelsOfferTheStorePageAndQuitting) {
  identityDraw();
  store().setInt(keys::matchStageWC, 34);
  store().setInt(keys::lider, 2);
  openWC();
  h.press("ButtonNextGroupStage");
  ASSERT_TRUE(h.shown("kaybettin"));
  h.press("DestekOl");
  // The cast to a reference throws if the engine uses another kind of link opener, so the test
  // fails here rather than reading a wrong object. The recorded list shows what would have been
  // opened.
  auto& opened = dynamic_cast<RecordingLinkOpener&>(*engine.services().linkOpener).opened;
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].rfind("https://", 0), 0u);
  // The first press merely opens the question; the engine is asked to quit by the confirmation
  // alone.
  h.press("Quit");
  EXPECT_TRUE(h.shown("QuitPanel"));
  EXPECT_FALSE(engine.quitRequested());
  h.press("QuitConfirm");
  EXPECT_TRUE(engine.quitRequested());
}

#if defined(KICKABOUT_HAS_SDL)
// Each face of the season screen at 4:3, 16:9 and 20:9 by the desktop front end's layout rules:
// nothing but full-screen shades leaves the window, buttons stay big enough to touch and do not
// overlap, and the table's text stays readable. (How far the backdrop's scaler stretches is the
// scaler's own business.)
TEST_F(Season, EveryFaceFitsThePhoneScreens) {
  struct Face {
    const char* what;
    bool season;
    int counter;
    bool pressNext;
    bool loading;
  };
  const Face faces[] = {{"chooser", false, 0, false, false},
                        {"table and next fixture", true, 5, false, false},
                        {"loading screen", true, 5, false, true},
                        {"end of season", true, 34, true, false}};
  const std::pair<int, int> windows[] = {{1024, 768}, {1920, 1080}, {2400, 1080}};
  for (const Face& f : faces)
    for (const auto& [w, hgt] : windows) {
      SCOPED_TRACE(std::string(f.what) + " at " + std::to_string(w) + "x" + std::to_string(hgt));
      // The drawn flag is removed first and put back by the identity draw for the season faces. In
      // the reverse order the table and end faces would all show the chooser.
      store().deleteKey(keys::selectTeamWC);
      if (f.season) identityDraw();
      store().setInt(keys::matchStageWC, f.counter);
      engine.setScreenSize(w, hgt);
      openWC();
      h.frames(1);
      if (f.pressNext) h.press("ButtonNextGroupStage");
      // The loading bar is switched on by hand. Pressing the button would also kick off the match
      // and leave the screen being measured.
      if (f.loading) h.object("loadingBar")->setActive(true);
      struct Placed {
        GameObject* object;
        desktop::CanvasRect rect;
      };
      std::vector<Placed> placed;
      // The lambda receives itself as an argument because it cannot name itself while being
      // defined. Scales multiply on the way down, and a child is placed against its parent's
      // rectangle; an object without one passes on the rectangle it was given.
      auto place = [&](auto&& self, GameObject& o, const desktop::CanvasRect& parent, Vec3 parentScale) -> void {
        const Vec3 scale{parentScale.x * o.localScale.x, parentScale.y * o.localScale.y, 1};
        desktop::CanvasRect r = parent;
        if (const auto* ui = o.get<UiRect>()) {
          r = desktop::uiRect(parent, *ui, o.localPosition, parentScale, scale);
          if (o.activeInHierarchy()) placed.push_back({&o, r});
        }
        for (ObjectId c : o.children())
          if (GameObject* child = engine.get(c)) self(self, *child, r, scale);
      };
      const desktop::CanvasRect screen = desktop::CanvasFit::forWindow(w, hgt).screen();
      for (GameObject* o : engine.liveObjects())
        if (!o->parent() && o->activeInHierarchy()) place(place, *o, screen, {1, 1, 1});
      // Edges may be off by half a unit in both tests, which absorbs rounding in the layout. A
      // shade that covers the window may reach past it, whereas other objects have to lie fully
      // inside.
      auto covers = [&](const desktop::CanvasRect& r) {  // a shade over the whole window
        return r.x <= screen.x + 0.5f && r.y <= screen.y + 0.5f && r.x + r.w >= screen.x + screen.w - 0.5f &&
               r.y + r.h >= screen.y + screen.h - 0.5f;
      };
      auto inside = [&](const desktop::CanvasRect& r) {
        return r.x >= screen.x - 0.5f && r.y >= screen.y - 0.5f && r.x + r.w <= screen.x + screen.w + 0.5f &&
               r.y + r.h <= screen.y + screen.h + 0.5f;
      };
      std::vector<Placed> buttons;
      for (const Placed& p : placed) {
        if (!p.object->get<BackdropFit>() && !covers(p.rect)) {
          EXPECT_TRUE(inside(p.rect)) << p.object->name;
        }
        if (p.object->get<Button>()) {
          EXPECT_GE(p.rect.h, 64) << p.object->name;
          buttons.push_back(p);
        }
        if (p.object->name.rfind("txt_NameTeam[", 0) == 0) {
          // The font shrinks with its box: its size is multiplied by placed height over designed
          // height. At 18 px the factor may drop to about 0.78 before the text falls below 14.
          EXPECT_GE(p.rect.h * p.object->get<Text>()->fontSize / p.object->get<UiRect>()->size.y, 14)
              << p.object->name;  // 18 px text, no smaller than 14 px on a 4:3 screen
        }
      }
      for (std::size_t i = 0; i < buttons.size(); ++i)
        for (std::size_t j = i + 1; j < buttons.size(); ++j) {
          const auto &a = buttons[i].rect, &b = buttons[j].rect;
          // Two rectangles overlap only if they do so on both axes. The half unit taken off each
          // edge lets neighbouring buttons touch, and j starts after i so that a pair is tested
          // once.
          EXPECT_FALSE(a.x < b.x + b.w - 0.5f && b.x < a.x + a.w - 0.5f && a.y < b.y + b.h - 0.5f &&
                       b.y < a.y + a.h - 0.5f)
              << buttons[i].object->name << " and " << buttons[j].object->name;
        }
    }
}
#endif

// --- the season bot ----------------------------------------------------------------------------

TEST_F(Season, TheBotPlaysAWholeSeasonFromTheMainMenu) {
  Menu::mode = Menu::EXHIBITION;  // the menu's season button must set it
  BotOptions options;
  options.seed = 7;
  std::ostringstream out;
  ASSERT_EQ(runSeasonBot(h, options, out), 0) << out.str();
  std::vector<nlohmann::json> lines;
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  // The bot writes one JSON object per line: an opening line at index 0, the matchdays at 1 to 34,
  // the final table at 35 and the summary at 36.
  ASSERT_EQ(lines.size(), 1u + 34u + 2u);
  EXPECT_EQ(lines[0]["team"], 8);
  for (int m = 1; m <= 34; ++m) EXPECT_EQ(lines[static_cast<std::size_t>(m)]["matchday"], m);
  const auto& rows = lines[35]["table"];
  ASSERT_EQ(rows.size(), 18u);
  std::set<int> teams;
  int total = 0;
  for (std::size_t r = 0; r < 18; ++r) {
    teams.insert(rows[r]["team"].get<int>());
    total += rows[r]["points"].get<int>();
    // The printed table is compared with the stored points, so a bot that kept a count of its own
    // and drifted from the game would be caught.
    EXPECT_EQ(rows[r]["points"], points(rows[r]["team"].get<int>()));
    if (r > 0) {
      EXPECT_GE(rows[r - 1]["points"], rows[r]["points"]);
    }
  }
  EXPECT_EQ(teams.size(), 18u);
  const auto& end = lines[36];
  EXPECT_EQ(end["pointsTotal"], total);
  EXPECT_GE(total, 612);
  EXPECT_LE(total, 918);
  EXPECT_EQ(end["champion"]["team"], end["lider"]);
  // The bot plays team 8, the team named on its first line, so the champion panel is due exactly
  // when that team is the leader.
  EXPECT_EQ(end["panel"], end["lider"] == 8 ? "sampiyon" : "kaybettin");
  EXPECT_TRUE(h.shown(end["panel"].get<std::string>()));
}

}  // namespace
}  // namespace kick

namespace kick {
namespace {

class ChooserStars : public GameFixture {};

TEST_F(ChooserStars, FollowTheChosenTeamsBand) {
  Menu::mode = Menu::WORLDCUP;
  engine.loadSceneNow("WC");
  // The cases lie on both sides of the two places where the star changes, between 8 and 9 and
  // between 17 and 18.
  const std::pair<int, const char*> cases[] = {{8, "Star[0]"}, {9, "Star[1]"}, {17, "Star[1]"}, {18, "Star[2]"}};
  for (auto [team, star] : cases) {
    // The choice is written straight to the store without pressing an arrow. One frame later the
    // star must match, so the screen has to read the stored team as frames pass, not just when a
    // button is pressed.
    store().setInt(keys::valuePlayer, team);
    h.frames(1);
    EXPECT_EQ(h.object("StarWC")->get<Image>()->sprite, star) << team;
  }
}

}  // namespace
}  // namespace kick
