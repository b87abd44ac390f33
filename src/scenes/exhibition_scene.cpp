// The exhibition set-up "Exhibition": the computer's team on the left, the human's on the right
// (the sides every screen keeps), each on a card with its flag between two arrows, its name,
// its stars and its number; a back button in the top-left corner and a big start button.
//
// Layout on the reference canvas. The front end scales it by the smaller of width / 800 and
// height / 480 and anchors to the window's edges, so a layout within 800 x 480 is always whole
// on screen: the canvas reads 800 x 600 at 4:3, 853 x 480 at 16:9 and 1067 x 480 at 20:9.
// Backdrops are 1000 x 600 pictures stretched to the screen's aspect (MultiResolution): 600 x
// the aspect wide and 600 high covers the canvas at every aspect from 4:3 up. The centre block
// is a full-canvas object anchored to the centre; its children anchor to its centre.
#include "menus/Exhibition.h"
#include "menus/LoadingScreen.h"
#include "menus/MultiResolution.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"
#include "state/names.h"

namespace kick {

namespace {
using namespace kit;

constexpr Vec2 kBackdropSize{1000, 600};
constexpr Color kShade{0.02f, 0.08f, 0.04f, 0.5f};
constexpr Color kGold{1.0f, 0.84f, 0.25f, 1};
constexpr const char* kBackdrop = "stadiums[2]";
constexpr const char* kNextScene = scene::kMatch;

constexpr Vec2 kTitlePos{0, -40};
constexpr Vec2 kTitleSize{400, 50};
constexpr float kTitleFont = 36;
constexpr Vec2 kBackPos{50, -46};
constexpr Vec2 kBackSize{76, 76};

// A team card, centred at x = +-kCardX; everything on it is placed from the card's centre.
constexpr float kCardX = 205;
constexpr float kCardY = 10;
constexpr Vec2 kCardSize{320, 290};
constexpr float kSideLabelY = 122;
constexpr float kSideLabelFont = 24;
constexpr float kFlagY = 48;
constexpr Vec2 kFlagSize{168, 112};
constexpr float kArrowDX = 122;
constexpr Vec2 kArrowSize{64, 100};
constexpr float kNameY = -34;
constexpr Vec2 kNameSize{300, 40};
constexpr float kNameFont = 30;
constexpr float kStarY = -78;
constexpr Vec2 kStarSize{190, 38};
constexpr float kNumberY = -116;
constexpr Vec2 kNumberSize{80, 30};
constexpr float kNumberFont = 22;

constexpr Vec2 kVersusPos{0, 48};
constexpr float kVersusFont = 44;
constexpr Vec2 kNextPos{0, -188};
constexpr Vec2 kNextSize{300, 84};
constexpr float kNextFont = 32;


struct Card {
  Image* flag;
  Image* star;
  Text* number;
  Text* name;
  Button* left;
  Button* right;
};

// One side's card; `side` is "AI" or "Player", the suffix of every object on it.
Card buildCard(Engine& e, GameObject& block, const std::string& side, float x, const std::string& label) {
  uiImage(e, "card" + side, &block, kCenter, {x, kCardY}, kCardSize, "ui_panel");
  uiText(e, "side" + side, &block, kCenter, {x, kCardY + kSideLabelY}, {kCardSize.x, 34}, label, kSideLabelFont, kGold)
      .bold = true;
  Card c{};
  c.flag = &uiImage(e, "flag" + side, &block, kCenter, {x, kCardY + kFlagY}, kFlagSize, "FlagTeam[0]");
  c.left = &uiButton(e, "ButtonLeft" + side, &block, kCenter, {x - kArrowDX, kCardY + kFlagY}, kArrowSize, "icon_left");
  c.right =
      &uiButton(e, "ButtonRight" + side, &block, kCenter, {x + kArrowDX, kCardY + kFlagY}, kArrowSize, "icon_right");
  c.name = &uiText(e, "name" + side, &block, kCenter, {x, kCardY + kNameY}, kNameSize, "", kNameFont);
  c.name->bold = true;
  c.star = &uiImage(e, "star" + side, &block, kCenter, {x, kCardY + kStarY}, kStarSize, "Star[0]");
  c.star->preserveAspect = true;
  c.number =
      &uiText(e, "txtValue" + side, &block, kCenter, {x, kCardY + kNumberY}, kNumberSize, "1", kNumberFont, kPale);
  return c;
}

}  // namespace

void buildExhibitionScene(Engine& e) {
  addTeamCatalogue(e);
  uiImage(e, "background", nullptr, kCenter, {0, 0}, kBackdropSize, kBackdrop).gameObject().add<MultiResolution>();
  uiImage(e, "backgroundShade", nullptr, kCenter, {0, 0}, kBleed, "", kShade);

  auto& ex = e.createObject("Exhibition").add<Exhibition>();

  uiText(e, "title", nullptr, kTop, kTitlePos, kTitleSize, "Hazırlık Maçı", kTitleFont).bold = true;
  uiButton(e, "ButtonBack", nullptr, kTopLeft, kBackPos, kBackSize, "icon_back").onClick = [&ex] { ex.ButtonBack(); };

  GameObject& block = uiObject(e, "teamsPanel", nullptr, kCenter, {0, 0}, kCanvas);
  const Card ai = buildCard(e, block, "AI", -kCardX, "Rakip");
  const Card player = buildCard(e, block, "Player", kCardX, "Sen");
  ex.flagAI = ai.flag;
  ex.starAI = ai.star;
  ex.txtValueAI = ai.number;
  ex.nameAI = ai.name;
  ai.left->onClick = [&ex] { ex.ButtonLeftAI(); };
  ai.right->onClick = [&ex] { ex.ButtonRightAI(); };
  ex.flagPlayer = player.flag;
  ex.starPlayer = player.star;
  ex.txtValuePlayer = player.number;
  ex.namePlayer = player.name;
  player.left->onClick = [&ex] { ex.ButtonLeftPlayer(); };
  player.right->onClick = [&ex] { ex.ButtonRightPlayer(); };

  Text& versus = uiText(e, "versus", &block, kCenter, kVersusPos, {80, 60}, "VS", kVersusFont, kGold);
  versus.bold = true;
  versus.outline = true;
  uiButton(e, "ButtonNext", &block, kCenter, kNextPos, kNextSize, "ui_button_green", "Maça Başla", kNextFont).onClick =
      [&ex] { ex.ButtonNext(); };

  GameObject& loading = addLoadingScreen(e, "Maç Yükleniyor...", kNextScene);
  ex.loadingBar = &loading;
}

}  // namespace kick
