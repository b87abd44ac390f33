// The team catalogue: one copy for the whole run, star bands, and safe lookups.
#include "game_fixture.h"
#include "state/UITeam.h"
#include "state/keys.h"

namespace kick {
namespace {

class Catalogue : public GameFixture {};

TEST_F(Catalogue, TheFirstCopySurvivesEveryLoadAndLaterCopiesRemoveThemselves) {
  engine.loadSceneNow("Game");
  UITeam* first = UITeam::instance.get();
  ASSERT_NE(first, nullptr);
  for (const char* scene : {"EndGame", "Menu", "Game"}) {
    engine.loadScene(scene);
    h.frames(1);
    EXPECT_EQ(UITeam::instance.get(), first) << scene;
    EXPECT_EQ(engine.findAllNamedOrTagged("UITeam").size(), 1u) << scene;
  }
  EXPECT_EQ(first->NameTeam.size(), 18u);
  EXPECT_EQ(first->nameOf(18), "Nijerya");
}

TEST_F(Catalogue, StarBandsByTeamNumber) {
  const std::pair<int, int> cases[] = {{1, 0}, {8, 0}, {9, 1}, {17, 1}, {18, 2}, {25, 2}, {26, 3}, {0, 3}, {-4, 3}};
  for (auto [team, band] : cases) EXPECT_EQ(UITeam::starBand(team), band) << team;
}

TEST_F(Catalogue, ATeamNumberOutsideTheListsShowsTeamOneAndLogsOnce) {
  engine.loadSceneNow("Game");
  engine.log().take();
  UITeam& t = *UITeam::instance.get();
  for (int bad : {0, 19, 1000, -1}) {
    EXPECT_EQ(t.flagOf(bad), "FlagTeam[0]") << bad;
    EXPECT_EQ(t.nameOf(bad), "Türkiye") << bad;
  }
  EXPECT_EQ(t.flagOf(19), "FlagTeam[0]");     // asked again: no second line
  EXPECT_EQ(engine.log().take().size(), 8u);  // flag and name, once per bad number
  // A match with a broken stored team plays on with team 1's colours.
  store().setInt(keys::valueAI, 99);
  engine.loadScene("Game");
  h.frames(1);
  EXPECT_EQ(h.object("flagLeft")->get<Image>()->sprite, "FlagTeam[0]");
  EXPECT_EQ(h.text("nameLeft"), "Türkiye");
}

}  // namespace
}  // namespace kick
