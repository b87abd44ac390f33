// The main menu's opening, coins, mode buttons, reset, quit and store page; the exhibition
// set-up; the screen-fit scalers; the scene flow driven through the buttons by name.
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ads/house_cards.h"
#include "coins/ShopManager.h"
#include "game_fixture.h"
#include "menus/BackdropFit.h"
#include "menus/Exhibition.h"
#include "menus/LoadingScreen.h"
#include "menus/settings.h"
#include "scenes/scene_kit.h"
#include "state/keys.h"
#include "state/team_data.h"

#if defined(KICKABOUT_HAS_SDL)
#include "desktop/layout.h"
#include "desktop/overlay_layout.h"
#include "platform/services/house_ad_service.h"
#include "platform/services/review_dialog.h"
#endif

namespace kick {
namespace {

// Drives the menu, the exhibition set-up and the flow between scenes by pressing buttons by name,
// then checks what is shown, what is stored and which scene is loaded. The saved keys, Menu::mode
// and Menu::isLoading outlive a scene, so many tests set or clear them before loading. The
// screen-fit tests, built only with SDL, turn the object tree or the advert overlay into
// rectangles and check that these cover, stay inside or keep clear of one another at several
// window shapes. Size and state have to be set before the scene loads, and labels are read after a
// frame.
bool logHas(Engine& e, const std::string& line) {
  const auto& lines = e.log().pending();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class MenuScreen : public GameFixture {
 protected:
  void open() { engine.loadSceneNow("Menu"); }
  Image& bar() { return *h.object("loadingImg")->get<Image>(); }
  // Leaves the menu for the exhibition set-up and comes back through its back button.
  void leaveAndReturn() {
    // A failed ASSERT leaves only this helper and not the test that called it, so the checks after
    // a call still run and may report follow-on failures.
    ASSERT_TRUE(h.press("ButtonExhibition"));
    ASSERT_TRUE(h.untilScene("Exhibition", 1));
    ASSERT_TRUE(h.press("ButtonBack"));
    ASSERT_TRUE(h.untilScene("Menu", 1));
  }
};

TEST_F(MenuScreen, OpeningTimelineFrameByFrame) {
  open();
  EXPECT_TRUE(h.shown("panelLoading"));
  EXPECT_FALSE(h.shown("panelTransition"));
  EXPECT_FALSE(h.shown("loadingBar"));
  EXPECT_EQ(bar().fillAmount(), 0);
  // 60 frames a second: 3 s is frame 180, 4.5 s frame 270, 6 s frame 360.
  for (int n = 1; n <= 400; ++n) {
    h.frames(1);
    SCOPED_TRACE("frame " + std::to_string(n));
    // The bar gains one hundredth per frame and stops at full, so after 40 frames it reads 40% and
    // from frame 100 on it stays at 100%. The panels follow elapsed time instead, which is why the
    // bar is full long before they change.
    const int percent = std::min(n, 100);
    ASSERT_EQ(h.text("loadingText"), std::to_string(percent) + "%");
    ASSERT_NEAR(bar().fillAmount(), percent / 100.0, 1e-6);
    ASSERT_EQ(Menu::isLoading, n >= 100);
    // The transition panel is up from frame 180 to 359, and the loading panel goes at 270, halfway
    // through. The change underneath therefore happens while the transition is showing.
    ASSERT_EQ(h.shown("panelTransition"), n >= 180 && n < 360);
    ASSERT_EQ(h.shown("panelLoading"), n < 270);
  }
}

TEST_F(MenuScreen, OpeningRunsOnTheGameClockWhateverTheFrameRate) {
  h.setRawFrameSeconds(1.0 / 30);
  open();
  h.frames(50);  // the bar steps per frame, so half full at 30 fps after 50 frames
  EXPECT_EQ(h.text("loadingText"), "50%");
  // 50 + 39 = 89 frames at 30 a second, just short of the 90 that make 3 s. Together with the next
  // frame this pins the change to a single frame.
  h.frames(39);  // 2.97 s
  EXPECT_FALSE(h.shown("panelTransition"));
  h.frames(1);  // 3 s
  EXPECT_TRUE(h.shown("panelTransition"));
}

TEST_F(MenuScreen, PercentageIsTruncatedNeverRaised) {
  struct Case {
    float fillBefore;
    const char* shows;
    bool full;
  };
  // The one frame that follows adds 0.01 and the sum is cut off, not rounded: 0.985 becomes 0.995
  // and shows 99%. 0.52 + 0.01 has no exact binary form and must still read 53%, not 52%. 0.995
  // goes past full and is held at 100%.
  const Case cases[] = {{0.985f, "99%", false}, {0.5649f, "57%", false}, {0.52f, "53%", false}, {0.995f, "100%", true}};
  for (const Case& c : cases) {
    // The last case sets this flag, and with it set the menu would skip the opening. Clearing it
    // before each load keeps the cases independent of their order.
    Menu::isLoading = false;
    open();
    bar().setFillAmount(c.fillBefore);
    h.frames(1);
    EXPECT_EQ(h.text("loadingText"), c.shows) << c.fillBefore;
    EXPECT_EQ(Menu::isLoading, c.full) << c.fillBefore;
  }
}

TEST_F(MenuScreen, SecondVisitInARunSkipsTheOpeningButKeepsThePercentageFresh) {
  open();
  h.frames(100);
  ASSERT_TRUE(Menu::isLoading);
  // The flag is static, so it outlives the menu scene. Coming back builds a new menu that has to
  // read it before its first frame, or the loading panel would flash up.
  leaveAndReturn();
  EXPECT_FALSE(h.shown("panelLoading"));  // hidden before the first frame
  EXPECT_TRUE(h.shown("ButtonExhibition"));
  // 400 frames run past the 6 s at which the opening's last change would come, so a timeline
  // started by mistake would show itself within the loop.
  for (int n = 0; n < 400; ++n) {
    h.frames(1);
    ASSERT_FALSE(h.shown("panelTransition")) << "frame " << n;
    ASSERT_FALSE(h.shown("panelLoading")) << "frame " << n;
  }
  EXPECT_EQ(h.text("loadingText"), "100%");  // refreshed while hidden, from a fresh bar
}

TEST_F(MenuScreen, MenuLeftBeforeTheBarWasFullPlaysTheOpeningAgain) {
  open();
  // 50 frames leave the bar at half, so the flag that marks the opening as done is not yet set.
  // Only a full bar sets it; leaving early starts the whole opening over, from an empty bar.
  h.frames(50);
  leaveAndReturn();
  EXPECT_FALSE(Menu::isLoading);
  EXPECT_TRUE(h.shown("panelLoading"));
  EXPECT_EQ(bar().fillAmount(), 0);
  h.seconds(3);
  EXPECT_TRUE(h.shown("panelTransition"));
}

// A tap or a click on the opening, early or late in it, finishes it at once: the bar is full,
// both panels go, the menu is on show, and the opening is not played again in this run.
TEST_F(MenuScreen, ATapDuringTheOpeningFinishesItOncePerRun) {
  for (const int frames : {10, 200}) {  // on the loading panel; on the transition panel
    // The previous pass finished the opening and set the flag, so without this the second pass
    // would find no opening to skip.
    Menu::isLoading = false;
    open();
    h.frames(frames);
    ASSERT_TRUE(h.shown("ButtonSkipOpening")) << frames;
    ASSERT_TRUE(h.press("ButtonSkipOpening"));
    EXPECT_EQ(engine.sceneName(), "Menu") << frames;
    EXPECT_FALSE(h.shown("panelLoading")) << frames;
    EXPECT_FALSE(h.shown("panelTransition")) << frames;
    EXPECT_FALSE(h.shown("ButtonSkipOpening")) << frames;
    EXPECT_EQ(bar().fillAmount(), 1) << frames;
    EXPECT_EQ(h.text("loadingText"), "100%") << frames;
    EXPECT_TRUE(Menu::isLoading) << frames;
    // Longer than the 6 s timeline, so a panel change still pending after the tap would come
    // within this wait.
    h.seconds(7);
    EXPECT_FALSE(h.shown("panelTransition")) << frames << ": the opening's timeline ended with it";
    leaveAndReturn();
    EXPECT_FALSE(h.shown("panelLoading")) << frames;
    EXPECT_FALSE(h.shown("ButtonSkipOpening")) << frames;
  }
}

TEST_F(MenuScreen, LogsTheStoredAdvertChoiceAsABareNumber) {
  open();
  EXPECT_TRUE(logHas(engine, "0"));
  // Empties the pending lines, so the second check can only be met by what the second load writes.
  engine.log().take();
  store().setInt(keys::hangireklam, 42);
  open();
  EXPECT_TRUE(logHas(engine, "42"));
}

// The coin label shows the balance as the screen opens, and counts visibly to each new balance
// with the change ("+100") rising beside it.
TEST_F(MenuScreen, CoinLabelCountsUpToEachNewBalance) {
  store().setInt(keys::money, 250);
  open();
  h.frames(1);
  EXPECT_EQ(h.text("txtMoney"), "250");
  EXPECT_FALSE(h.shown("txtMoneyGain"));
  EXPECT_EQ(h.object("icon_coin")->get<Image>()->sprite, "icon_coin");
  // Written straight to the store while the menu is open: the label notices the change by itself
  // and needs no call from whoever pays the coins.
  store().setInt(keys::money, 350);
  h.seconds(0.2);
  // Read 0.2 s into the count, when the number has to lie strictly between the old and the new
  // balance. At 0.9 s it has arrived, and by 1.9 s the "+100" is gone as well.
  const int midway = std::stoi(h.text("txtMoney"));
  EXPECT_GT(midway, 250);
  EXPECT_LT(midway, 350);
  EXPECT_TRUE(h.shown("txtMoneyGain"));
  EXPECT_EQ(h.text("txtMoneyGain"), "+100");
  h.seconds(0.7);
  EXPECT_EQ(h.text("txtMoney"), "350");
  h.seconds(1);
  EXPECT_FALSE(h.shown("txtMoneyGain"));
}

TEST_F(MenuScreen, SeasonLabel) {
  struct Case {
    bool stored;
    int sezon;
    const char* shows;
  };
  // The unsaved case has to come first: later cases write the key and nothing removes it again. A
  // missing season number reads as season 1.
  for (const Case& c : {Case{false, 0, "Sezon : 1"}, Case{true, 3, "Sezon : 3"}, Case{true, 12, "Sezon : 12"}}) {
    if (c.stored) store().setInt(keys::sezon, c.sezon);
    open();
    EXPECT_EQ(h.text("sezonText"), c.shows);
    EXPECT_EQ(h.text("sampiyonText"), "Şampiyonluk seni bekliyor!");  // the scene's fixed text
  }
}

TEST_F(MenuScreen, ModeButtonsSetTheModeAndLeaveThroughTheSharedLoadingScreen) {
  struct Case {
    const char* button;
    int modeBefore;
    int modeAfter;
    const char* scene;
  };
  for (const Case& c : {Case{"ButtonExhibition", Menu::WORLDCUP, Menu::EXHIBITION, "Exhibition"},
                        Case{"ButtonWC", Menu::EXHIBITION, Menu::WORLDCUP, "WC"}}) {
    SCOPED_TRACE(c.button);
    // Starts from the opposite mode, so the check after the press fails if the button does not
    // write the mode itself.
    Menu::mode = c.modeBefore;
    open();
    const float barBefore = h.object("loadingBarFill")->get<Image>()->fillAmount();
    ASSERT_TRUE(h.press(c.button));
    EXPECT_EQ(Menu::mode, c.modeAfter);
    EXPECT_TRUE(h.shown("loadingBar"));
    EXPECT_EQ(h.object("loadingBar")->get<LoadingScreen>()->loadLevel, c.scene);
    // The press takes one frame, and in it the shared bar grows by 0.1 times the frame time, 0.1 /
    // 60 or about 0.0017. The fill before the press is read from the scene, so its starting value
    // may change freely.
    EXPECT_NEAR(h.object("loadingBarFill")->get<Image>()->fillAmount(), barBefore + 0.1 / 60, 1e-6);
    EXPECT_EQ(engine.sceneName(), "Menu");  // the load runs in the background
    EXPECT_TRUE(h.untilScene(c.scene, 0.1));
  }
}

TEST_F(MenuScreen, ASecondModePressDuringTheLoadChangesNothing) {
  open();
  ASSERT_TRUE(h.press("ButtonExhibition"));
  ASSERT_EQ(engine.sceneName(), "Menu");
  // The harness still finds and presses the button, so the press itself succeeds. What must hold
  // is that the first choice stays: neither the mode nor the scene being loaded changes.
  ASSERT_TRUE(h.press("ButtonWC"));
  EXPECT_EQ(Menu::mode, Menu::EXHIBITION);
  EXPECT_TRUE(h.untilScene("Exhibition", 0.1));
}

TEST_F(MenuScreen, ResetEndsTheSeasonAndKeepsCoinsSeasonNumberAndHeads) {
  for (const bool seasonRunning : {true, false}) {
    SCOPED_TRACE(seasonRunning ? "season running" : "no season");
    // Each pass gets an empty store; otherwise the season keys or other leftovers of the first
    // pass would blur what the second one proves.
    engine.setStore(std::make_unique<MemoryStore>());
    store().setInt(keys::money, 4200);
    store().setInt(keys::sezon, 3);
    store().setInt(keys::player(7), 1);
    store().setInt(keys::oyuncukafasi, 7);
    store().setInt(keys::valuePlayer, 9);
    store().setInt(keys::scoreTeam(8), 21);
    if (seasonRunning) {
      store().setInt(keys::selectTeamWC, 1);
      store().setInt(keys::matchStageWC, 12);
    }
    // A copy of the whole store less the two season keys is the expected result. Comparing
    // complete maps also catches a reset that writes a new key or deletes one it should keep, and
    // with no season running the two erase calls simply do nothing.
    auto kept = store().values();
    kept.erase(keys::selectTeamWC);
    kept.erase(keys::matchStageWC);
    open();
    // "Sıfırla" asks first ("Sezon silinsin mi?"); "Evet" resets and says so.
    ASSERT_TRUE(h.press("ButtonReset"));
    EXPECT_TRUE(h.shown("ResetPanel"));
    EXPECT_EQ(h.text("ResetPanelTitle"), "Sezon silinsin mi?");
    // Asking alone must not delete anything: the season key is still there, or still absent, while
    // the question is open.
    EXPECT_EQ(store().hasKey(keys::selectTeamWC), seasonRunning);
    ASSERT_TRUE(h.press("ButtonResetConfirm"));
    EXPECT_FALSE(h.shown("ResetPanel"));
    EXPECT_FALSE(store().hasKey(keys::selectTeamWC));
    EXPECT_FALSE(store().hasKey(keys::matchStageWC));
    EXPECT_EQ(store().values(), kept);
    EXPECT_EQ(engine.sceneName(), "Menu");
    EXPECT_TRUE(h.shown("resetToast"));
    EXPECT_EQ(h.text("resetToastText"), "Sezon sıfırlandı");
    h.seconds(2.5);
    EXPECT_FALSE(h.shown("resetToast"));
  }
}

// The questions before a step that cannot be undone: "Hayır" changes nothing, "Evet" goes on.
TEST_F(MenuScreen, ResetAndQuitAskFirstAndNoChangesNothing) {
  struct Case {
    const char* button;
    const char* panel;
    const char* no;
  };
  // A running season gives the reset something to delete, so a "Hayır" that reset after all would
  // show up in the comparison of the stores.
  store().setInt(keys::selectTeamWC, 1);
  open();
  for (const Case& c :
       {Case{"ButtonReset", "ResetPanel", "ButtonResetCancel"}, Case{"Quit", "QuitPanel", "QuitCancel"}}) {
    const auto before = store().values();
    ASSERT_TRUE(h.press(c.button));
    EXPECT_TRUE(h.shown(c.panel)) << c.button;
    ASSERT_TRUE(h.press(c.no));
    EXPECT_FALSE(h.shown(c.panel)) << c.button;
    EXPECT_EQ(store().values(), before) << c.button;
    EXPECT_FALSE(engine.quitRequested()) << c.button;
  }
}

TEST_F(MenuScreen, QuitEndsTheAppOnceConfirmed) {
  open();
  ASSERT_TRUE(h.press("Quit"));
  EXPECT_FALSE(engine.quitRequested());
  ASSERT_TRUE(h.press("QuitConfirm"));
  EXPECT_TRUE(engine.quitRequested());
}

TEST_F(MenuScreen, SupportOpensTheStorePageOverHttpsAndStays) {
  open();
  ASSERT_TRUE(isOpenableLink(settings::kStorePageLink));
  // rfind with position 0 can only match at the start of the string, so this is a test for the
  // prefix.
  ASSERT_EQ(std::string(settings::kStorePageLink).rfind("https://", 0), 0u);
  ASSERT_TRUE(h.press("DestekOl"));
  h.frames(2);
  // The fixture's opener keeps a list of the links it is handed. Comparing the whole list shows
  // that one press opens the page exactly once, even after two more frames.
  auto& opener = dynamic_cast<RecordingLinkOpener&>(*engine.services().linkOpener);
  EXPECT_EQ(opener.opened, std::vector<std::string>{settings::kStorePageLink});
  EXPECT_EQ(engine.sceneName(), "Menu");
}

TEST_F(MenuScreen, MarketLoadsTheShop) {
  open();
  ASSERT_TRUE(h.press("MarketeGit"));
  h.frames(1);
  EXPECT_EQ(engine.sceneName(), "Shop");
  EXPECT_NE(engine.findObjectOfType<ShopManager>(), nullptr);
}

// --- exhibition set-up ------------------------------------------------------------------------

class ExhibitionScreen : public GameFixture {
 protected:
  void open() {
    engine.loadSceneNow("Exhibition");
    // The labels, flags and stars are refreshed in the frame, so one has to run before they show
    // the stored teams.
    h.frames(1);
  }
  std::string sprite(const char* name) { return h.object(name)->get<Image>()->sprite; }
};

TEST_F(ExhibitionScreen, FirstRunShowsTeamOneOnBothSides) {
  open();
  for (const char* side : {"Player", "AI"}) {
    SCOPED_TRACE(side);
    const std::string s = side;
    EXPECT_EQ(sprite(("flag" + s).c_str()), "FlagTeam[0]");
    EXPECT_EQ(h.text("name" + s), kTeams[0].name);
    EXPECT_EQ(h.text("txtValue" + s), "1");
    EXPECT_EQ(sprite(("star" + s).c_str()), "Star[0]");
  }
  EXPECT_FALSE(h.shown("loadingBar"));
}

TEST_F(ExhibitionScreen, ArrowsWrapEachSideOnItsOwn) {
  struct Case {
    const char* button;
    const char* key;
    const char* other;
    int before;  // 0: no key stored
    int after;
  };
  // Teams run from 1 to 18 and wrap at both ends. A missing key counts as team 1, so from 0 the
  // left arrow gives 18 and the right arrow gives 2.
  const Case cases[] = {
      {"ButtonLeftPlayer", keys::valuePlayer, keys::valueAI, 0, 18},
      {"ButtonLeftPlayer", keys::valuePlayer, keys::valueAI, 1, 18},
      {"ButtonLeftPlayer", keys::valuePlayer, keys::valueAI, 10, 9},
      {"ButtonRightPlayer", keys::valuePlayer, keys::valueAI, 18, 1},
      {"ButtonRightPlayer", keys::valuePlayer, keys::valueAI, 0, 2},
      {"ButtonRightPlayer", keys::valuePlayer, keys::valueAI, 17, 18},
      {"ButtonLeftAI", keys::valueAI, keys::valuePlayer, 1, 18},
      {"ButtonLeftAI", keys::valueAI, keys::valuePlayer, 2, 1},
      {"ButtonRightAI", keys::valueAI, keys::valuePlayer, 18, 1},
      {"ButtonRightAI", keys::valueAI, keys::valuePlayer, 5, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " from " + std::to_string(c.before));
    engine.setStore(std::make_unique<MemoryStore>());
    if (c.before) store().setInt(c.key, c.before);
    // The other side holds 11, which is no case's result, so an arrow that wrote to the wrong key
    // would be noticed.
    store().setInt(c.other, 11);
    open();
    ASSERT_TRUE(h.press(c.button));
    EXPECT_EQ(store().getInt(c.key), c.after);
    EXPECT_EQ(store().getInt(c.other), 11);
    const std::string side = std::string(c.key) == keys::valuePlayer ? "Player" : "AI";
    EXPECT_EQ(h.text("txtValue" + side), std::to_string(c.after));
    // Team numbers start at 1 while the pictures and kTeams start at 0: team 18 shows
    // FlagTeam[17].
    EXPECT_EQ(sprite(("flag" + side).c_str()), "FlagTeam[" + std::to_string(c.after - 1) + "]");
    EXPECT_EQ(h.text("name" + side), kTeams[static_cast<std::size_t>(c.after - 1)].name);
  }
}

TEST_F(ExhibitionScreen, StarsShowEachSidesOwnBand) {
  struct Case {
    int player, ai;
    const char* playerStar;
    const char* aiStar;
  };
  // The cases sit on the edges of the bands: 8 still has the first star and 9 the second, 17 still
  // has the second and 18 alone reaches the third. Different teams on the two sides show that each
  // star follows its own key.
  const Case cases[] = {{18, 8, "Star[2]", "Star[0]"},
                        {17, 9, "Star[1]", "Star[1]"},
                        {1, 18, "Star[0]", "Star[2]"},
                        {6, 6, "Star[0]", "Star[0]"}};  // the same team on both sides is fine
  for (const Case& c : cases) {
    store().setInt(keys::valuePlayer, c.player);
    store().setInt(keys::valueAI, c.ai);
    open();
    EXPECT_EQ(sprite("starPlayer"), c.playerStar) << c.player;
    EXPECT_EQ(sprite("starAI"), c.aiStar) << c.ai;
  }
}

TEST_F(ExhibitionScreen, DisplayReadsTheKeysEveryFrame) {
  open();
  store().setInt(keys::valuePlayer, 7);  // as the season chooser would leave it
  h.frames(1);
  EXPECT_EQ(h.text("txtValuePlayer"), "7");
  EXPECT_EQ(sprite("flagPlayer"), "FlagTeam[6]");
}

TEST_F(ExhibitionScreen, NextLoadsTheMatchWithoutWritingOrChangingTheMode) {
  store().setInt(keys::valuePlayer, 3);
  store().setInt(keys::valueAI, 14);
  store().setInt(keys::shotHint, 1);  // he has played before: the match writes nothing either
  open();
  // A copy taken after the screen has opened, so the comparison covers just the press, the load
  // and the start of the match.
  const auto before = store().values();
  ASSERT_TRUE(h.press("ButtonNext"));
  EXPECT_TRUE(h.shown("loadingBar"));
  EXPECT_EQ(h.object("loadingBar")->get<LoadingScreen>()->loadLevel, "Game");
  ASSERT_TRUE(h.untilScene("Game", 0.1));
  EXPECT_EQ(Menu::mode, Menu::EXHIBITION);
  EXPECT_EQ(store().values(), before);
  // The human's team is the right-hand flag and the computer's the left-hand one, each one lower
  // than its stored number: 3 gives FlagTeam[2] and 14 gives FlagTeam[13].
  EXPECT_EQ(h.object("flagRight")->get<Image>()->sprite, "FlagTeam[2]");
  EXPECT_EQ(h.object("flagLeft")->get<Image>()->sprite, "FlagTeam[13]");
}

// --- the keys' buttons ---------------------------------------------------------------------

class KeyNames : public GameFixture {};

// Enter, Esc and the held keys reach buttons by name: every name they know is a button some
// screen builds, so a button renamed without its key fails here rather than losing the key.
TEST_F(KeyNames, EveryButtonTheKeysReachIsBuiltUnderThatName) {
  std::set<std::string> built;
  auto visit = [&](const char* scene) {
    engine.loadSceneNow(scene);
    h.frames(1);
    for (GameObject* o : h.seam().sceneToDraw())
      if (o->get<Button>()) built.insert(o->name);
  };
  // The order matters: this round visits "WC" with no season stored and so gathers the chooser's
  // buttons. Once the season keys below are written, the same scene builds a different face.
  for (const char* scene : {"Menu", "Exhibition", "WC", "Game", "EndGame", "Shop", "Online"}) visit(scene);
  // The season under way shows its table and offers rather than the chooser.
  store().setInt(keys::selectTeamWC, 1);
  store().setInt(keys::matchStageWC, 5);
  visit("WC");
  // Two people on one device: the second's buttons and his own way to give up.
  store().setInt(keys::rakip, 1);
  visit("Game");
  // Checked one way only: a key's name must exist on some screen, while a button that no key
  // reaches is fine.
  for (std::string_view name : kit::keyShortcutButtons()) EXPECT_TRUE(built.count(std::string(name))) << name;
}

// --- screen fit -----------------------------------------------------------------------------

class ScreenFit : public GameFixture {};

#if defined(KICKABOUT_HAS_SDL)
// Every screen from 1:1 to 32:9, laid out by the desktop front end's rules: backdrops cover
// the window, nothing else leaves it, buttons are big enough to touch and do not overlap.
struct Placed {
  GameObject* object;
  desktop::CanvasRect rect;
};

// Walks down the tree depth first, multiplying scales on the way and adding one entry per object
// with a UiRect, parents before children. An object without a UiRect passes its parent's rectangle
// on unchanged, though its scale still counts. Inactive children are added too, so callers have to
// check activeInHierarchy.
void place(GameObject& o, const desktop::CanvasRect& parent, Vec3 parentScale, std::vector<Placed>& out) {
  Engine& e = o.engine();
  const Vec3 scale{parentScale.x * o.localScale.x, parentScale.y * o.localScale.y, parentScale.z * o.localScale.z};
  desktop::CanvasRect r = parent;
  if (const auto* ui = o.get<UiRect>()) {
    r = desktop::uiRect(parent, *ui, o.localPosition, parentScale, scale);
    out.push_back({&o, r});
  }
  for (ObjectId c : o.children())
    if (GameObject* child = e.get(c)) place(*child, r, scale, out);
}

// These three comparisons allow half a unit for rounding. Rectangles that share an edge, or
// overlap by less than that, do not count as overlapping: 0 to 100 and 99.6 to 200 are still
// apart.
bool covers(const desktop::CanvasRect& r, const desktop::CanvasRect& s) {
  return r.x <= s.x + 0.5f && r.y <= s.y + 0.5f && r.x + r.w >= s.x + s.w - 0.5f && r.y + r.h >= s.y + s.h - 0.5f;
}
bool inside(const desktop::CanvasRect& r, const desktop::CanvasRect& s) {
  return r.x >= s.x - 0.5f && r.y >= s.y - 0.5f && r.x + r.w <= s.x + s.w + 0.5f && r.y + r.h <= s.y + s.h + 0.5f;
}
bool overlap(const desktop::CanvasRect& a, const desktop::CanvasRect& b) {
  return a.x < b.x + b.w - 0.5f && b.x < a.x + a.w - 0.5f && a.y < b.y + b.h - 0.5f && b.y < a.y + a.h - 0.5f;
}

// The search starts at the object itself, so an object holds itself. It ends at the root, or at
// once for a null object, with false.
bool holds(const GameObject* ancestor, const GameObject* o) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

TEST_F(ScreenFit, EveryScreenFitsFromSquareToUltraWide) {
  // How a screen is brought to the face under test once it has loaded and run its frames.
  using Prepare = std::function<void(Harness&, SaveStore&)>;
  struct Screen {
    const char* what;
    const char* scene;
    int mode;
    // Copied into Menu::isLoading before the load: true goes straight to the menu, false plays the
    // opening.
    bool openingPlayed;
    int frames;
    Prepare prepare = nullptr;
    // A panel over the screen: only its own buttons must keep apart, the shade under it
    // holds the pointer off the rest.
    const char* modal = nullptr;
  };
  struct Window {
    const char* aspect;
    int w, h;
  };
  auto press = [](std::vector<const char*> names) {
    // The names are captured by copy, because the returned function is kept in the table of
    // screens and runs long after this call has ended. An ASSERT in it ends only that function;
    // the loop below checks for fatal failures itself.
    return [names](Harness& h, SaveStore&) {
      for (const char* n : names) ASSERT_TRUE(h.press(n)) << n;
    };
  };
  // A season under way: a team chosen and some matchdays played, the table on show.
  auto seasonUnderWay = [](Harness& h, SaveStore& store) {
    store.setInt(keys::valuePlayer, 5);
    ASSERT_TRUE(h.press("ButtonNextPanelSelectTeam"));
    // Gives the teams differing points for a realistic table: 7 and 31 share no factor, so t * 7 %
    // 31 does not repeat for the first 31 teams. It starts 0, 7, 14, 21, 28, 4.
    for (int t = 0; t < kTeamCount; ++t) store.setInt(keys::scoreTeam(t), (t * 7) % 31);
    store.setInt(keys::matchStageWC, 12);
    store.setInt(keys::money, 123456);
    // The stage was written after the screen was built, so the scene has to be loaded again before
    // it shows the table.
    h.engine().loadSceneNow("WC");
    h.frames(2);
    ASSERT_TRUE(h.shown("panelGroupStage"));
    store.setInt(keys::doubleFlag, 1);  // the doubling earned: its badge stands beside the balance
    h.frames(1);
    ASSERT_TRUE(h.shown("doubleBadge"));
  };
  // The loading screen over the screen, as a mode or start button shows it.
  auto showLoading = [](Harness& h, SaveStore&) { h.object("loadingBar")->setActive(true); };
  auto then = [](Prepare a, Prepare b) {
    // Both steps are captured by copy and run left to right. The order counts, since the second
    // step usually needs the face that the first has opened.
    return [a, b](Harness& h, SaveStore& s) {
      a(h, s);
      b(h, s);
    };
  };
  auto seasonOver = [](Harness& h, SaveStore& store) {
    // Puts the season at its last stage. Which of the two endings appears depends on the points in
    // the table, so either one is accepted.
    store.setInt(keys::matchStageWC, 34);
    ASSERT_TRUE(h.press("ButtonNextGroupStage"));
    ASSERT_TRUE(h.shown("sampiyon") || h.shown("kaybettin"));
  };
  auto freshSeason = [](Harness& h, SaveStore& store) {
    // Both season keys have to be gone, or the scene shows the table instead of the chooser. It
    // was already loaded when this runs, hence the second load.
    store.deleteKey(keys::selectTeamWC);
    store.deleteKey(keys::matchStageWC);
    h.engine().loadSceneNow("WC");
    h.frames(2);
    ASSERT_TRUE(h.shown("panelSelectTeam"));
  };
  // A head not owned, with the buy button and its price on show.
  auto headNotOwned = [](Harness& h, SaveStore& store) {
    store.setInt(keys::money, 99999);
    store.deleteKey(keys::player(2));
    ASSERT_TRUE(h.press("PrevPlayer"));
    h.frames(1);
    ASSERT_TRUE(h.shown("buyButton"));
  };
  auto tooFewCoins = [](Harness& h, SaveStore& store) {
    // Lowered only once the buy button is on show, so the press meets a price that 10 coins cannot
    // pay and the video offer opens.
    store.setInt(keys::money, 10);
    ASSERT_TRUE(h.press("buyButton"));
    h.frames(1);
    ASSERT_TRUE(h.shown("videoPanel"));
  };
  // The opponent choice on "2. Oyuncu": the difficulty row gives way.
  auto twoPlayers = [](Harness& h, SaveStore&) {
    ASSERT_TRUE(h.press("ButtonOpponentPlayer"));
    h.frames(1);
    ASSERT_FALSE(h.shown("DifficultyChooser"));
  };
  const Screen screens[] = {
      {"menu", "Menu", 0, true, 1},
      {"menu opening, both panels", "Menu", 0, false, 200, nullptr, "ButtonSkipOpening"},
      {"menu reset question", "Menu", 0, true, 1, press({"ButtonReset"}), "ResetPanel"},
      {"menu reset done", "Menu", 0, true, 1, press({"ButtonReset", "ButtonResetConfirm"})},
      {"menu quit question", "Menu", 0, true, 1, press({"Quit"}), "QuitPanel"},
      {"match paused", "Game", 0, false, 1, press({"ButtonPause"}), "panelPause"},
      {"match give-up question", "Game", 0, false, 1, press({"ButtonPause", "ButtonLose"}), "LosePanel"},
      {"menu loading screen", "Menu", 0, true, 1, showLoading},
      {"menu video offer", "Menu", 0, true, 1, press({"OpenVideoPanel"}), "videoPanel"},
      {"menu gift panel", "Menu", 0, true, 1, press({"dailyGift"}), "RewardPanel"},
      {"exhibition", "Exhibition", 0, false, 1},
      {"exhibition loading screen", "Exhibition", 0, false, 1, showLoading},
      {"exhibition, two players", "Exhibition", 0, false, 1, twoPlayers},
      {"result, exhibition", "EndGame", Menu::EXHIBITION, false, 1},
      {"result, season", "EndGame", Menu::WORLDCUP, false, 1},
      {"shop, first visit", "Shop", 0, false, 1},
      {"shop, a head not owned", "Shop", 0, false, 1, headNotOwned},
      {"shop, too few coins", "Shop", 0, false, 1, then(headNotOwned, tooFewCoins), "videoPanel"},
      {"season chooser", "WC", Menu::WORLDCUP, false, 1, freshSeason},
      {"season table", "WC", Menu::WORLDCUP, false, 1, seasonUnderWay},
      {"season doubling offer", "WC", Menu::WORLDCUP, false, 1, then(seasonUnderWay, press({"DoubleCoinPanelOpen"})),
       "doubleCoinPanel"},
      {"season free coins", "WC", Menu::WORLDCUP, false, 1, then(seasonUnderWay, press({"OpenVideoPanel"})),
       "freeCoinPanel"},
      {"season over", "WC", Menu::WORLDCUP, false, 1, then(seasonUnderWay, seasonOver)},
      {"season over, quit question", "WC", Menu::WORLDCUP, false, 1,
       then(then(seasonUnderWay, seasonOver), press({"Quit"})), "QuitPanel"},
      {"season loading screen", "WC", Menu::WORLDCUP, false, 1, then(seasonUnderWay, showLoading)},
  };
  // From a square window to a 21:9 one (and a wider one still, as a browser's may be).
  const Window windows[] = {{"1:1", 1080, 1080},  {"4:3", 1024, 768},   {"16:9", 1920, 1080},
                            {"20:9", 2400, 1080}, {"21:9", 2520, 1080}, {"32:9", 1920, 540}};
  for (const Screen& s : screens)
    for (const Window& w : windows) {
      SCOPED_TRACE(std::string(s.what) + " at " + w.aspect);
      // Mode, opening flag and window size are all set before the load, because the scene takes
      // its first face from them. Setting them afterwards would test the face left by the previous
      // pass.
      Menu::mode = s.mode;
      Menu::isLoading = s.openingPlayed;
      engine.setScreenSize(w.w, w.h);
      engine.loadSceneNow(s.scene);
      h.frames(s.frames);
      if (s.prepare) s.prepare(h, store());
      // The preparation steps report fatal failures but cannot stop this test. Without this check
      // the loops would go on measuring a screen that was never reached.
      if (::testing::Test::HasFatalFailure()) return;
      const GameObject* modal = s.modal ? h.object(s.modal) : nullptr;
      if (s.modal) {
        ASSERT_TRUE(modal && modal->activeInHierarchy()) << s.modal;
      }
      const desktop::CanvasRect screen = desktop::CanvasFit::forWindow(w.w, w.h).screen();
      std::vector<Placed> placed;
      // Starts from the root objects only; place reaches the rest through their parents. Including
      // children here would lay them out twice, and against the wrong rectangle.
      for (GameObject* o : engine.liveObjects())
        if (!o->parent() && o->activeInHierarchy()) place(*o, screen, {1, 1, 1}, placed);
      std::vector<Placed> buttons;
      for (const Placed& p : placed) {
        if (!p.object->activeInHierarchy()) continue;
        // Three cases: a backdrop has to cover the screen, anything else that happens to cover it
        // is accepted, and the remainder must lie fully inside. A backdrop that is too small
        // therefore fails even though it is on screen.
        if (p.object->get<BackdropFit>()) {
          EXPECT_TRUE(covers(p.rect, screen)) << p.object->name;
        } else if (!covers(p.rect, screen)) {
          EXPECT_TRUE(inside(p.rect, screen)) << p.object->name;
        }
        if (p.object->get<Button>()) {
          EXPECT_GE(p.rect.h, 64) << p.object->name;
          EXPECT_GE(p.rect.w, 64) << p.object->name;
          // The size is checked for each active button, but with a panel open only the panel's own
          // buttons are compared for overlap.
          if (!modal || holds(modal, p.object)) buttons.push_back(p);
        }
      }
      for (std::size_t i = 0; i < buttons.size(); ++i)
        for (std::size_t j = i + 1; j < buttons.size(); ++j)
          EXPECT_FALSE(overlap(buttons[i].rect, buttons[j].rect))
              << buttons[i].object->name << " and " << buttons[j].object->name;
      // A panel drawn as a box ("<panel>Box", the panel's own size) keeps what it holds clear of
      // the box's rim; the shade under a modal panel is larger than the box and exempt.
      for (const Placed& box : placed) {
        const GameObject* panel = box.object->parent();
        if (!panel || box.object->name != panel->name + "Box" || !box.object->activeInHierarchy()) continue;
        constexpr float kRim = 12;
        // The box shrunk by 12 on each side: a box of 600 by 400 leaves 576 by 376 for its
        // contents.
        const desktop::CanvasRect within{box.rect.x + kRim, box.rect.y + kRim, box.rect.w - 2 * kRim,
                                         box.rect.h - 2 * kRim};
        for (const Placed& p : placed) {
          if (p.object == box.object || !p.object->activeInHierarchy() || !holds(panel, p.object)) continue;
          // Leaves out whatever covers the whole box, such as a shade, since it cannot lie within
          // the rim by design.
          if (covers(p.rect, box.rect)) continue;
          EXPECT_TRUE(inside(p.rect, within)) << p.object->name << " on the rim of " << box.object->name;
        }
      }
    }
}
// The match's top bar from a square window to the widest: each name's box lies on its plate, the
// three plates keep apart, and the bar stays on screen. (A name wider than its box is drawn
// shrunk to fit it, docs/desktop.md.)
TEST_F(ScreenFit, TheMatchTopBarFitsAtEveryAspect) {
  store().setInt(keys::valueAI, 18);
  store().setInt(keys::valuePlayer, 17);
  for (const auto& [w, hgt] : {std::pair{1080, 1080}, std::pair{1024, 768}, std::pair{1920, 1080},
                               std::pair{2520, 1080}, std::pair{1280, 480}, std::pair{1280, 360}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(hgt));
    engine.setScreenSize(w, hgt);
    engine.loadSceneNow("Game");
    h.frames(1);
    const desktop::CanvasRect screen = desktop::CanvasFit::forWindow(w, hgt).screen();
    std::vector<Placed> placed;
    for (GameObject* o : engine.liveObjects())
      if (!o->parent() && o->activeInHierarchy()) place(*o, screen, {1, 1, 1}, placed);
    auto rect = [&](const char* name) {
      for (const Placed& p : placed)
        if (p.object->name == name) return p.rect;
      // A missing name is reported and an empty rectangle returned, so the remaining checks still
      // run instead of reading an object that is not there.
      ADD_FAILURE() << name;
      return desktop::CanvasRect{};
    };
    const auto left = rect("hudPlateLeft"), right = rect("hudPlateRight"), score = rect("hudPlateScore");
    for (const char* n : {"flagLeft", "nameLeft"}) EXPECT_TRUE(inside(rect(n), left)) << n;
    for (const char* n : {"flagRight", "nameRight"}) EXPECT_TRUE(inside(rect(n), right)) << n;
    for (const char* n : {"txt_GoalsLeft", "txt_MatchTime", "txt_GoalsRight"}) EXPECT_TRUE(inside(rect(n), score)) << n;
    EXPECT_FALSE(overlap(left, score));
    EXPECT_FALSE(overlap(score, right));
    for (const auto& plate : {left, right, score}) EXPECT_TRUE(inside(plate, screen));
  }
}

// The house cards and the rating dialog, each face of them, laid over the window at the three
// aspects: everything on screen, buttons big enough to touch and apart from each other and
// from the card's picture.
TEST_F(ScreenFit, AdvertCardsAndTheRatingDialogFitAtThreeAspects) {
  using desktop::OverlayItem;
  struct Face {
    const char* what;
    std::function<void(HouseAdService&, ReviewDialogService&)> show;
  };
  double now = 0;
  // Moves both services on by one second of a clock that belongs to this test. They progress only
  // through update, so the number of ticks decides which face is reached.
  auto tick = [&now](HouseAdService& ads, ReviewDialogService& review) {
    now += 1;
    ads.update(now);
    review.update(now);
  };
  // Declared outside askRating, so the client lives on after that function returns and the dialog
  // it launched is still there to be measured.
  std::unique_ptr<ReviewClient> client;
  auto askRating = [&](HouseAdService& ads, ReviewDialogService& review) {
    client = review.createClient();
    auto request = client->requestReviewFlow();
    tick(ads, review);
    ASSERT_TRUE(request->info);
    client->launchReviewFlow(*request->info);
    tick(ads, review);
    ASSERT_TRUE(review.dialog());
  };
  const Face faces[] = {
      {"full-screen card, close button waiting",
       [&](HouseAdService& ads, ReviewDialogService& review) {
         const InterstitialHandle card = ads.createInterstitial("x");
         ads.loadInterstitial(card, {});
         // One tick of 1 s exceeds the load delay of 0.5 s set below, so the card is ready to be
         // shown. The close button needs 2 s on show: this face gives it none, the next one two
         // ticks.
         tick(ads, review);
         ads.showInterstitial(card);
       }},
      {"full-screen card, close button working",
       [&](HouseAdService& ads, ReviewDialogService& review) {
         const InterstitialHandle card = ads.createInterstitial("x");
         ads.loadInterstitial(card, {});
         tick(ads, review);
         ads.showInterstitial(card);
         tick(ads, review);
         tick(ads, review);
       }},
      {"rewarded card",
       [&](HouseAdService& ads, ReviewDialogService& review) {
         RewardedHandle advert{};
         // The handle arrives through the callback and is written to the local by reference. The
         // tick has to come before showRewarded, or an empty handle would be shown.
         ads.loadRewarded("x", {}, [&advert](RewardedHandle h, const std::optional<AdError>&) { advert = h; });
         tick(ads, review);
         ads.showRewarded(advert, [](const AdReward&) {});
       }},
      {"app-open card",
       [&](HouseAdService& ads, ReviewDialogService& review) {
         AppOpenHandle advert{};
         ads.loadAppOpen("x", 2, {}, [&advert](AppOpenHandle h, const std::optional<AdError>&) { advert = h; });
         tick(ads, review);
         ads.showAppOpen(advert);
       }},
      {"rating dialog, asking", askRating},
      {"rating dialog, four stars picked",
       [&](HouseAdService& ads, ReviewDialogService& review) {
         askRating(ads, review);
         review.choose(4);
       }},
      {"rating dialog, thanks for two stars",
       [&](HouseAdService& ads, ReviewDialogService& review) {
         askRating(ads, review);
         review.choose(2);
         review.submit();
       }},
      {"rating dialog, five stars and the store page",
       [&](HouseAdService& ads, ReviewDialogService& review) {
         askRating(ads, review);
         review.choose(5);
         review.submit();
       }},
  };
  struct Window {
    const char* aspect;
    int w, h;
  };
  const Window windows[] = {{"4:3", 1024, 768}, {"16:9", 1920, 1080}, {"20:9", 2400, 1080}};
  for (const Face& f : faces)
    for (const Window& w : windows) {
      SCOPED_TRACE(std::string(f.what) + " at " + w.aspect);
      auto ads = std::make_unique<HouseAdService>(HouseAdService::Timing{
          .loadDelay = 0.5, .fullScreenGap = 0, .closeAfter = 2, .rewardSeconds = 5, .screenSettle = 0});
      ads->setWords(houseCardWords());
      auto review =
          std::make_unique<ReviewDialogService>("https://store.example/k", [](const std::string&) { return true; });
      // The face is set up while the services are still held here, and only then are they handed
      // to the engine, which owns them from there on. overlayItems reads them from the engine, so
      // both moves have to come before it.
      f.show(*ads, *review);
      if (::testing::Test::HasFatalFailure()) return;
      engine.services().ads = std::move(ads);
      engine.services().review = std::move(review);
      const desktop::CanvasRect screen = desktop::CanvasFit::forWindow(w.w, w.h).screen();
      const std::vector<OverlayItem> items = desktop::overlayItems(engine.services(), screen);
      ASSERT_FALSE(items.empty());
      std::vector<const OverlayItem*> buttons, pictures;
      for (const OverlayItem& it : items) {
        EXPECT_TRUE(inside(it.rect, screen)) << (it.text.empty() ? it.sprite : it.text);
        // Having an action is what makes an item a button; items without one are only measured
        // against the screen, and those whose sprite starts with "card[" are also kept as
        // pictures.
        if (it.action != desktop::OverlayAction::None) {
          EXPECT_GE(it.rect.h, 64) << it.sprite;
          EXPECT_GE(it.rect.w, 64) << it.sprite;
          buttons.push_back(&it);
        } else if (it.sprite.rfind("card[", 0) == 0) {
          pictures.push_back(&it);
        }
      }
      // Without a button the loops below would have nothing to compare and would pass, so an empty
      // list has to fail here.
      EXPECT_FALSE(buttons.empty());
      for (std::size_t i = 0; i < buttons.size(); ++i) {
        for (std::size_t j = i + 1; j < buttons.size(); ++j)
          EXPECT_FALSE(overlap(buttons[i]->rect, buttons[j]->rect))
              << buttons[i]->sprite << " and " << buttons[j]->sprite;
        for (const OverlayItem* p : pictures)
          EXPECT_FALSE(overlap(buttons[i]->rect, p->rect)) << buttons[i]->sprite << " on the picture";
      }
    }
}
#endif

// --- the scene flow, driven by pressing buttons by name ---------------------------------------

class SceneFlow : public GameFixture {
 protected:
  // Gives the match up from its pause panel; the result screen follows a second later.
  void giveUp() {
    ASSERT_TRUE(h.press("ButtonPause"));
    ASSERT_TRUE(h.press("ButtonLose"));
    ASSERT_TRUE(h.press("ButtonLoseConfirm"));
    // The limit of 1.1 s leaves a tenth of a second beyond the one second the result screen takes
    // to come.
    ASSERT_TRUE(h.untilScene("EndGame", 1.1));
  }
  void go(const char* button, const char* scene) {
    SCOPED_TRACE(std::string(button) + " -> " + scene);
    ASSERT_TRUE(h.press(button)) << "no button " << button << " on " << engine.sceneName();
    ASSERT_TRUE(h.untilScene(scene, 0.5));
  }
  std::string flag(const char* name) { return h.object(name)->get<Image>()->sprite; }
};

TEST_F(SceneFlow, ExhibitionRowsAndTheModeStaysAsSet) {
  engine.loadSceneNow(engine.sceneList().front());
  ASSERT_EQ(engine.sceneName(), "Menu");  // position 0: where the app starts
  // Starts from the other mode, so the exhibition button has to change it. From then on nothing on
  // the way round may set it back, which the last lines check.
  Menu::mode = Menu::WORLDCUP;
  go("ButtonExhibition", "Exhibition");
  go("ButtonBack", "Menu");
  go("ButtonExhibition", "Exhibition");
  // Nothing is stored yet, so both sides start at team 1. Two steps right make the human's team 3,
  // FlagTeam[2]; one step left wraps the computer's to 18, FlagTeam[17].
  ASSERT_TRUE(h.press("ButtonRightPlayer"));
  ASSERT_TRUE(h.press("ButtonRightPlayer"));
  ASSERT_TRUE(h.press("ButtonLeftAI"));
  go("ButtonNext", "Game");
  EXPECT_EQ(flag("flagRight"), "FlagTeam[2]");
  EXPECT_EQ(flag("flagLeft"), "FlagTeam[17]");
  giveUp();
  // A match given up is shown as 3 - 0 whatever the score was; here it was given up right after
  // loading.
  EXPECT_EQ(h.text("goals"), "3 - 0");
  EXPECT_TRUE(h.shown("pn_exhibition"));
  EXPECT_FALSE(h.shown("pn_wc"));
  go("ButtonRematch", "Game");
  EXPECT_EQ(flag("flagRight"), "FlagTeam[2]");  // the rematch keeps both teams
  EXPECT_EQ(flag("flagLeft"), "FlagTeam[17]");
  giveUp();
  go("ButtonExhibition", "Exhibition");
  go("ButtonNext", "Game");
  giveUp();
  go("ButtonHome", "Menu");
  EXPECT_EQ(Menu::mode, Menu::EXHIBITION);
  // The stage key was never written, although three matches ended in this test: matches in
  // exhibition mode do not move a season on.
  EXPECT_FALSE(store().hasKey(keys::matchStageWC));  // no matchday was counted
}

TEST_F(SceneFlow, SeasonRowsAndTheModeStaysAsSet) {
  engine.loadSceneNow("Menu");
  go("ButtonWC", "WC");
  EXPECT_EQ(Menu::mode, Menu::WORLDCUP);
  // The season screen's own buttons are its business; a match is loaded as a screen would.
  engine.loadScene("Game");
  ASSERT_TRUE(h.untilScene("Game", 0.1));
  giveUp();
  // The result screen picks its panel by the mode that ButtonWC set, even though the match itself
  // was loaded directly here and not from the season screen.
  EXPECT_TRUE(h.shown("pn_wc"));
  EXPECT_FALSE(h.shown("pn_exhibition"));
  go("ButtonContinue", "WC");
  engine.loadScene("Game");
  ASSERT_TRUE(h.untilScene("Game", 0.1));
  giveUp();
  go("ButtonHome", "Menu");
  EXPECT_EQ(Menu::mode, Menu::WORLDCUP);
  ASSERT_TRUE(h.press("MarketeGit"));
  h.frames(1);
  EXPECT_EQ(Menu::mode, Menu::WORLDCUP);
}

}  // namespace
}  // namespace kick
