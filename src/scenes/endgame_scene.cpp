// The result scene "EndGame": the verdict across the top, the computer's team on the left and
// the human's on the right with the score between them, and the next steps along the bottom:
// the exhibition panel (Rövanş, Hazırlık Maçı, Ana Menü) or the season panel (Devam, Ana Menü).
//
// Layout on the reference canvas. The front end scales it by the smaller of width / 800 and
// height / 480 and anchors to the window's edges, so a layout within 800 x 480 is always whole
// on screen: the canvas reads 800 x 600 at 4:3, 853 x 480 at 16:9 and 1067 x 480 at 20:9.
// Backdrops are 1000 x 600 pictures stretched to the screen's aspect (MultiResolution): 600 x
// the aspect wide and 600 high covers the canvas at every aspect from 4:3 up. The centre block
// is a full-canvas object anchored to the centre; its children anchor to its centre.
#include "match/EndGame.h"
#include "menus/MultiResolution.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"

namespace kick {

namespace {
using namespace kit;

constexpr Vec2 kBackdropSize{1000, 600};
constexpr Color kShade{0.02f, 0.08f, 0.04f, 0.5f};
constexpr Color kGold{1.0f, 0.84f, 0.25f, 1};
constexpr const char* kBackdrop = "stadiums[0]";

constexpr Vec2 kBoardPos{0, 73};
constexpr Vec2 kBoardSize{720, 270};
constexpr Vec2 kResultPos{0, 168};
constexpr Vec2 kResultSize{700, 50};
constexpr float kResultFont = 30;
constexpr float kTeamX = 220;
constexpr float kFlagY = 78;
constexpr Vec2 kFlagSize{180, 120};
constexpr float kNameY = -6;
constexpr Vec2 kNameSize{260, 40};
constexpr float kNameFont = 28;
constexpr float kSideY = -40;
constexpr float kSideFont = 18;
constexpr Vec2 kGoalsPos{0, 66};
constexpr Vec2 kGoalsSize{220, 96};
constexpr float kGoalsFont = 64;

constexpr float kButtonsY = -166;
constexpr Vec2 kButtonSize{230, 84};
constexpr float kButtonFont = 28;
constexpr float kExhibitionSpacing = 250;  // three buttons
constexpr float kSeasonSpacing = 280;      // two buttons

}  // namespace

void buildEndGameScene(Engine& e) {
  addTeamCatalogue(e);
  uiImage(e, "background", nullptr, kCenter, {0, 0}, kBackdropSize, kBackdrop).gameObject().add<MultiResolution>();
  uiImage(e, "backgroundShade", nullptr, kCenter, {0, 0}, kBleed, "", kShade);

  auto& eg = e.createObject("EndGame").add<EndGame>();

  GameObject& block = uiObject(e, "resultPanel", nullptr, kCenter, {0, 0}, kCanvas);
  uiImage(e, "scoreBoard", &block, kCenter, kBoardPos, kBoardSize, "ui_panel");
  Text& verdict = uiText(e, "result", &block, kCenter, kResultPos, kResultSize, "", kResultFont, kGold);
  verdict.bold = true;
  verdict.outline = true;
  eg.result = &verdict;
  eg.flagLeft = &uiImage(e, "flagLeft", &block, kCenter, {-kTeamX, kFlagY}, kFlagSize, "FlagTeam[0]");
  eg.flagRight = &uiImage(e, "flagRight", &block, kCenter, {kTeamX, kFlagY}, kFlagSize, "FlagTeam[0]");
  eg.nameLeft = &uiText(e, "nameLeft", &block, kCenter, {-kTeamX, kNameY}, kNameSize, "", kNameFont);
  eg.nameRight = &uiText(e, "nameRight", &block, kCenter, {kTeamX, kNameY}, kNameSize, "", kNameFont);
  eg.nameLeft->bold = eg.nameRight->bold = true;
  uiText(e, "sideLeft", &block, kCenter, {-kTeamX, kSideY}, kNameSize, "Rakip", kSideFont, kPale);
  uiText(e, "sideRight", &block, kCenter, {kTeamX, kSideY}, kNameSize, "Sen", kSideFont, kPale);
  Text& score = uiText(e, "goals", &block, kCenter, kGoalsPos, kGoalsSize, "0 - 0", kGoalsFont);
  score.bold = true;
  score.outline = true;
  eg.goals = &score;

  // A rematch starts a match without the season screen's matchday set-up, so it stays with the
  // exhibition panel; the season panel only goes on to the season screen or home.
  GameObject& exhibition = uiObject(e, "pn_exhibition", &block, kCenter, {0, 0}, kCanvas);
  uiButton(e, "ButtonRematch", &exhibition, kCenter, {-kExhibitionSpacing, kButtonsY}, kButtonSize, "ui_button_green",
           "Rövanş", kButtonFont)
      .onClick = [&eg] { eg.ButtonRematch(); };
  uiButton(e, "ButtonExhibition", &exhibition, kCenter, {0, kButtonsY}, kButtonSize, "ui_button", "Hazırlık Maçı",
           kButtonFont)
      .onClick = [&eg] { eg.ButtonExhibition(); };
  uiButton(e, "ButtonHome", &exhibition, kCenter, {kExhibitionSpacing, kButtonsY}, kButtonSize, "ui_button_red",
           "Ana Menü", kButtonFont)
      .onClick = [&eg] { eg.ButtonHome(); };
  eg.pn_exhibition = &exhibition;

  GameObject& season = uiObject(e, "pn_wc", &block, kCenter, {0, 0}, kCanvas);
  uiButton(e, "ButtonContinue", &season, kCenter, {-kSeasonSpacing / 2, kButtonsY}, kButtonSize, "ui_button_green",
           "Devam", kButtonFont)
      .onClick = [&eg] { eg.ButtonContinue(); };
  uiButton(e, "ButtonHome", &season, kCenter, {kSeasonSpacing / 2, kButtonsY}, kButtonSize, "ui_button_red",
           "Ana Menü", kButtonFont)
      .onClick = [&eg] { eg.ButtonHome(); };
  eg.pn_wc = &season;
}

}  // namespace kick
