// The result scene "EndGame": the verdict across the top, the computer's team on the left and
// the human's on the right with the score between them, and the next steps along the bottom:
// the exhibition panel (Rövanş, Hazırlık Maçı, Ana Menü) or the season panel (Devam, Ana Menü).
//
// Layout on the reference canvas. The front end scales it by the smaller of width / 800 and
// height / 480 and anchors to the window's edges, so a layout within 800 x 480 is always whole
// on screen: the canvas reads 800 x 600 at 4:3, 853 x 480 at 16:9 and 1067 x 480 at 20:9.
// Backdrops are 1000 x 600 pictures scaled evenly to cover the window at any aspect
// (BackdropFit), never stretched. The centre block
// is a full-canvas object anchored to the centre; its children anchor to its centre.
#include "coins/MatchCoinsLabel.h"
#include "match/EndGame.h"
#include "match/MatchInputs.h"
#include "match/OnlineMatch.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"
#include "state/names.h"

namespace kick {

namespace {
using namespace kit;

constexpr const char* kBackdrop = "stadiums[0]";

constexpr Vec2 kBoardPos{0, 73};
constexpr Vec2 kBoardSize{720, 270};
constexpr Vec2 kResultPos{0, 168};
constexpr Vec2 kResultSize{700, 50};
constexpr float kResultFont = 30;
constexpr float kTeamX = 220;
constexpr float kFlagY = 78;
constexpr Vec2 kFlagSize{180, 120};
constexpr float kNameY = -2;
constexpr Vec2 kNameSize{260, 40};
constexpr float kNameFont = 28;
constexpr float kSideY = -32;  // clear of the board's rim below
constexpr float kSideFont = 18;
constexpr Vec2 kGoalsPos{0, 66};
constexpr Vec2 kGoalsSize{220, 96};
constexpr float kGoalsFont = 64;

// Between the board and the buttons: what a season match paid, the coin and "+100".
constexpr Vec2 kCoinsRowPos{0, -93};
constexpr Vec2 kCoinsRowSize{170, 48};
constexpr Vec2 kCoinsIconPos{-44, 0};
constexpr Vec2 kCoinsIconSize{36, 36};
constexpr Vec2 kCoinsAmountPos{30, 0};
constexpr Vec2 kCoinsAmountSize{100, 40};
constexpr float kCoinsFont = 28;

constexpr float kButtonsY = -166;
constexpr Vec2 kButtonSize{230, 84};
constexpr float kButtonFont = 28;
constexpr float kExhibitionSpacing = 250;  // three buttons
constexpr float kSeasonSpacing = 280;      // two buttons

// The score board: the verdict, both teams' flags and names with whose side each is, the goals.
void scoreBoard(Engine& e, EndGame& eg, GameObject& block) {
  uiImage(e, {.name = "scoreBoard", .parent = &block, .pos = kBoardPos, .size = kBoardSize, .sprite = "ui_panel"});
  Text& verdict = uiText(e, {.name = "result",
                             .parent = &block,
                             .pos = kResultPos,
                             .size = kResultSize,
                             .fontSize = kResultFont,
                             .color = kGold});
  verdict.bold = true;
  verdict.outline = true;
  eg.result = &verdict;
  eg.flagLeft = &uiImage(
      e, {.name = "flagLeft", .parent = &block, .pos = {-kTeamX, kFlagY}, .size = kFlagSize, .sprite = "FlagTeam[0]"});
  eg.flagRight = &uiImage(
      e, {.name = "flagRight", .parent = &block, .pos = {kTeamX, kFlagY}, .size = kFlagSize, .sprite = "FlagTeam[0]"});
  eg.nameLeft = &uiText(
      e, {.name = "nameLeft", .parent = &block, .pos = {-kTeamX, kNameY}, .size = kNameSize, .fontSize = kNameFont});
  eg.nameRight = &uiText(
      e, {.name = "nameRight", .parent = &block, .pos = {kTeamX, kNameY}, .size = kNameSize, .fontSize = kNameFont});
  eg.nameLeft->bold = eg.nameRight->bold = true;
  const bool twoPlayers = secondPersonPlays(e);  // each side named by its player's tag
  // Online each device names its own side "Sen", whichever it played.
  const char* leftSide = OnlineMatch::on ? (OnlineMatch::localLeft ? "Sen" : "Rakip") : (twoPlayers ? "2P" : "Rakip");
  const char* rightSide = OnlineMatch::on ? (OnlineMatch::localLeft ? "Rakip" : "Sen") : (twoPlayers ? "1P" : "Sen");
  uiText(e, {.name = "sideLeft",
             .parent = &block,
             .pos = {-kTeamX, kSideY},
             .size = kNameSize,
             .text = leftSide,
             .fontSize = kSideFont,
             .color = kPale});
  uiText(e, {.name = "sideRight",
             .parent = &block,
             .pos = {kTeamX, kSideY},
             .size = kNameSize,
             .text = rightSide,
             .fontSize = kSideFont,
             .color = kPale});
  Text& score = uiText(e, {.name = "goals",
                           .parent = &block,
                           .pos = kGoalsPos,
                           .size = kGoalsSize,
                           .text = "0 - 0",
                           .fontSize = kGoalsFont});
  score.bold = true;
  score.outline = true;
  eg.goals = &score;
}

// What the match paid, beside a coin (shown by MatchCoinsLabel when it paid anything).
void matchCoinsRow(Engine& e, GameObject& block) {
  auto& coins = e.createObject("MatchCoinsLabel").add<MatchCoinsLabel>();
  // A plate under the coin and the figures keeps them readable over the boards behind.
  GameObject& row =
      uiImage(
          e, {.name = "matchCoins", .parent = &block, .pos = kCoinsRowPos, .size = kCoinsRowSize, .sprite = "ui_panel"})
          .gameObject();
  uiImage(
      e,
      {.name = "matchCoinsIcon", .parent = &row, .pos = kCoinsIconPos, .size = kCoinsIconSize, .sprite = "icon_coin"});
  Text& amount = uiText(e, {.name = "matchCoinsAmount",
                            .parent = &row,
                            .pos = kCoinsAmountPos,
                            .size = kCoinsAmountSize,
                            .text = "+0",
                            .fontSize = kCoinsFont,
                            .color = kGold});
  amount.bold = true;
  amount.outline = true;
  amount.align = TextAlign::Left;
  row.setActive(false);
  coins.row = &row;
  coins.amount = &amount;
}

// A rematch starts a match without the season screen's matchday set-up, so it stays with the
// exhibition panel; the season panel only goes on to the season screen or home.
void exhibitionButtons(Engine& e, EndGame& eg, GameObject& block) {
  GameObject& exhibition = uiObject(e, {.name = "pn_exhibition", .parent = &block, .size = kCanvas});
  uiButton(e, {.name = buttons::kRematch,
               .parent = &exhibition,
               .pos = {-kExhibitionSpacing, kButtonsY},
               .size = kButtonSize,
               .sprite = "ui_button_green",
               .caption = "Rövanş",
               .fontSize = kButtonFont})
      .onClick = [&eg] { eg.ButtonRematch(); };
  uiButton(e, {.name = buttons::kExhibition,
               .parent = &exhibition,
               .pos = {0, kButtonsY},
               .size = kButtonSize,
               .sprite = "ui_button",
               .caption = "Hazırlık Maçı",
               .fontSize = kButtonFont})
      .onClick = [&eg] { eg.ButtonExhibition(); };
  uiButton(e, {.name = buttons::kHome,
               .parent = &exhibition,
               .pos = {kExhibitionSpacing, kButtonsY},
               .size = kButtonSize,
               .sprite = "ui_button_red",
               .caption = "Ana Menü",
               .fontSize = kButtonFont})
      .onClick = [&eg] { eg.ButtonHome(); };
  eg.pn_exhibition = &exhibition;
}

void seasonButtons(Engine& e, EndGame& eg, GameObject& block) {
  GameObject& season = uiObject(e, {.name = "pn_wc", .parent = &block, .size = kCanvas});
  uiButton(e, {.name = buttons::kContinue,
               .parent = &season,
               .pos = {-kSeasonSpacing / 2, kButtonsY},
               .size = kButtonSize,
               .sprite = "ui_button_green",
               .caption = "Devam",
               .fontSize = kButtonFont})
      .onClick = [&eg] { eg.ButtonContinue(); };
  uiButton(e, {.name = buttons::kHome,
               .parent = &season,
               .pos = {kSeasonSpacing / 2, kButtonsY},
               .size = kButtonSize,
               .sprite = "ui_button_red",
               .caption = "Ana Menü",
               .fontSize = kButtonFont})
      .onClick = [&eg] { eg.ButtonHome(); };
  eg.pn_wc = &season;
}

}  // namespace

void buildEndGameScene(Engine& e) {
  addTeamCatalogue(e);
  addBackdrop(e, {.sprite = kBackdrop, .shade = kPitchShade});

  auto& eg = e.createObject("EndGame").add<EndGame>();

  GameObject& block = uiObject(e, {.name = "resultPanel", .size = kCanvas});
  scoreBoard(e, eg, block);
  matchCoinsRow(e, block);
  exhibitionButtons(e, eg, block);
  seasonButtons(e, eg, block);
}

}  // namespace kick
