// The exhibition set-up "Exhibition": the computer's team on the left, the human's on the right
// (the sides every screen keeps), each on a card with its flag between two arrows, its name,
// its stars and its number; a back button in the top-left corner and a big start button.
//
// Layout on the reference canvas. The front end scales it by the smaller of width / 800 and
// height / 480 and anchors to the window's edges, so a layout within 800 x 480 is always whole
// on screen: the canvas reads 800 x 600 at 4:3, 853 x 480 at 16:9 and 1067 x 480 at 20:9.
// Backdrops are 1000 x 600 pictures scaled evenly to cover the window at any aspect
// (BackdropFit), never stretched. The centre block
// is a full-canvas object anchored to the centre; its children anchor to its centre.
#include "menus/Exhibition.h"
#include "menus/LoadingScreen.h"
#include "scenes/difficulty_row.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"
#include "state/names.h"

namespace kick {

namespace {
using namespace kit;

constexpr const char* kBackdrop = kExhibitionBackdrop;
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
constexpr Vec2 kNextSize{260, 84};
constexpr Vec2 kDifficultyPos{-268, -192};  // left of the start button
constexpr float kDifficultyArrow = 64;
constexpr float kNextFont = 32;
// The opponent choice, right of the start button (the difficulty row sits on its left).
constexpr float kOpponentX = 268, kOpponentY = -200;
constexpr Vec2 kOpponentButton{124, 64};
constexpr float kOpponentGap = 6;
constexpr float kOpponentFont = 19;
constexpr float kOpponentCaptionDY = 42;
constexpr float kOpponentCaptionFont = 18;
// The third choice of opponent, a friend on another device, leads to the room screen: a button
// in the top-right corner (the row under the cards holds the level and the two on this device).
constexpr Vec2 kOnlinePos{-140, -46};
constexpr Vec2 kOnlineSize{240, 64};
constexpr float kOnlineFont = 20;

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
  uiImage(e, {.name = "card" + side, .parent = &block, .pos = {x, kCardY}, .size = kCardSize, .sprite = "ui_panel"});
  uiText(e, {.name = "side" + side,
             .parent = &block,
             .pos = {x, kCardY + kSideLabelY},
             .size = {kCardSize.x, 34},
             .text = label,
             .fontSize = kSideLabelFont,
             .color = kGold})
      .bold = true;
  Card c{};
  c.flag = &uiImage(e, {.name = "flag" + side,
                        .parent = &block,
                        .pos = {x, kCardY + kFlagY},
                        .size = kFlagSize,
                        .sprite = "FlagTeam[0]"});
  c.left = &uiButton(e, {.name = "ButtonLeft" + side,
                         .parent = &block,
                         .pos = {x - kArrowDX, kCardY + kFlagY},
                         .size = kArrowSize,
                         .sprite = "icon_left"});
  c.right = &uiButton(e, {.name = "ButtonRight" + side,
                          .parent = &block,
                          .pos = {x + kArrowDX, kCardY + kFlagY},
                          .size = kArrowSize,
                          .sprite = "icon_right"});
  c.name = &uiText(
      e,
      {.name = "name" + side, .parent = &block, .pos = {x, kCardY + kNameY}, .size = kNameSize, .fontSize = kNameFont});
  c.name->bold = true;
  c.star = &uiImage(
      e,
      {.name = "star" + side, .parent = &block, .pos = {x, kCardY + kStarY}, .size = kStarSize, .sprite = "Star[0]"});
  c.star->preserveAspect = true;
  c.number = &uiText(e, {.name = "txtValue" + side,
                         .parent = &block,
                         .pos = {x, kCardY + kNumberY},
                         .size = kNumberSize,
                         .text = "1",
                         .fontSize = kNumberFont,
                         .color = kPale});
  return c;
}

}  // namespace

void buildExhibitionScene(Engine& e) {
  addTeamCatalogue(e);
  addBackdrop(e, {.sprite = kBackdrop, .shade = kPitchShade});

  auto& ex = e.createObject("Exhibition").add<Exhibition>();

  uiText(e, {.name = "title",
             .anchor = kTop,
             .pos = kTitlePos,
             .size = kTitleSize,
             .text = "Hazırlık Maçı",
             .fontSize = kTitleFont})
      .bold = true;
  uiButton(e, {.name = buttons::kBack, .anchor = kTopLeft, .pos = kBackPos, .size = kBackSize, .sprite = "icon_back"})
      .onClick = [&ex] { ex.ButtonBack(); };

  GameObject& block = uiObject(e, {.name = "teamsPanel", .size = kCanvas});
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

  Text& versus = uiText(e, {.name = "versus",
                            .parent = &block,
                            .pos = kVersusPos,
                            .size = {80, 60},
                            .text = "VS",
                            .fontSize = kVersusFont,
                            .color = kGold});
  versus.bold = true;
  versus.outline = true;
  uiButton(e, {.name = buttons::kNext,
               .parent = &block,
               .pos = kNextPos,
               .size = kNextSize,
               .sprite = "ui_button_green",
               .caption = "Maça Başla",
               .fontSize = kNextFont})
      .onClick = [&ex] { ex.ButtonNext(); };

  ex.difficultyRow = &addDifficultyRow(e, &block, kCenter, kDifficultyPos, kDifficultyArrow).gameObject();

  // Whom he plays: the computer or a second person on this device.
  uiText(e, {.name = "txtOpponentCaption",
             .parent = &block,
             .pos = {kOpponentX, kOpponentY + kOpponentCaptionDY},
             .size = {2 * kOpponentButton.x, 30},
             .text = "Rakip",
             .fontSize = kOpponentCaptionFont,
             .color = kPale});
  Button& computer = uiButton(e, {.name = "ButtonOpponentComputer",
                                  .parent = &block,
                                  .pos = {kOpponentX - kOpponentButton.x / 2 - kOpponentGap / 2, kOpponentY},
                                  .size = kOpponentButton,
                                  .sprite = "ui_button_green",
                                  .caption = "Bilgisayar",
                                  .fontSize = kOpponentFont});
  computer.onClick = [&ex] { ex.ButtonOpponentComputer(); };
  Button& person = uiButton(e, {.name = "ButtonOpponentPlayer",
                                .parent = &block,
                                .pos = {kOpponentX + kOpponentButton.x / 2 + kOpponentGap / 2, kOpponentY},
                                .size = kOpponentButton,
                                .sprite = "ui_button",
                                .caption = "2. Oyuncu",
                                .fontSize = kOpponentFont});
  person.onClick = [&ex] { ex.ButtonOpponentPlayer(); };
  ex.opponentComputer = computer.gameObject().get<Image>();
  ex.opponentPlayer = person.gameObject().get<Image>();
  ex.sideAI = e.find("sideAI", {Engine::Lookup::Name, true})->get<Text>();
  ex.sidePlayer = e.find("sidePlayer", {Engine::Lookup::Name, true})->get<Text>();
  uiButton(e, {.name = "ButtonOnline",
               .anchor = kTopRight,
               .pos = kOnlinePos,
               .size = kOnlineSize,
               .sprite = "ui_button",
               .caption = "Arkadaş (İnternet)",
               .fontSize = kOnlineFont})
      .onClick = [&ex] { ex.ButtonOnline(); };

  GameObject& loading = addLoadingScreen(e, "Maç Yükleniyor...", kNextScene);
  ex.loadingBar = &loading;
}

}  // namespace kick
