// The season screen "WC": the team chooser, the points table beside the next fixture, the
// champion and lost panels, and the loading screen that leads to the match.
//
// Layout on the 800 x 480 canvas, as the other screens do it: the backdrop is a 1000 x 600
// picture scaled evenly to cover the window at any aspect (BackdropFit); everything else sits
// in one centre block laid out within 800 x 480, whole at every aspect (the front end keeps 800
// reference pixels of width and adds height on 4:3). Children anchor
// to the centre. The table takes the left side as one 18-row list with 17 px text, clear of its
// panel's rim; the next fixture stands beside it on the right. Buttons are 80 high.
#include <functional>
#include <string>
#include <vector>

#include "coins/DoubleCoinBadge.h"
#include "coins/DoubleCoinReward.h"
#include "menus/LoadingScreen.h"
#include "scenes/difficulty_row.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"
#include "season/UIGroupStage.h"
#include "season/WCController.h"
#include "season/WCSeasonLabels.h"
#include "state/names.h"
#include "state/rules.h"

namespace kick {

namespace {
using namespace kit;

// An entry of the stadiums sprite list; the kit's shop and exhibition backdrops are entries 1 and
// 2 of the same list.
constexpr const char* kBackdrop = "stadiums[0]";

// --- colours -----------------------------------------------------------------------------------

// --- the points table: 18 rows on the left half, readable at phone size --------------------
constexpr Vec2 kTablePos{-158, 2};
// Positions are box centres, so with kTablePos the panel runs from x = -392 to 76 on a canvas that
// spans -400 to 400. The fixture column begins at 102, which leaves a 26 px gutter; widening
// either panel eats into it.
constexpr Vec2 kTableSize{468, 460};
// The panel's rim is about 14 px wide: the header and the 18 rows stay 20 px inside its edges.
constexpr float kTableHeaderY = 200;
// The header's lower edge is at 200 - 11 = 189 and the first row's upper edge at 177 + 11 = 188,
// so they sit 1 px apart. Moving the header or changing the row height means working this out
// again.
constexpr float kTableFirstRowY = 177;
// Eighteen rows of this height take 396 px of the 460 px panel. One more pixel a row would push
// the last row down by 17 px, on to the 20 px margin at the bottom.
constexpr float kTableRowHeight = 22;
constexpr float kTableFont = 17;
// The rank cell spans -214 to -182, so its left edge is also the stripe's left edge.
constexpr float kRankX = -198, kRankWidth = 32;
constexpr float kFlagX = -164;
// One pixel short of the row at top and bottom, so flags in neighbouring rows never touch. Across,
// it spans -179 to -149, between the rank cell and the name.
constexpr Vec2 kFlagSize{30, 20};
constexpr float kNameX = 2, kNameWidth = 280;  // left-aligned from x = -138, clear of the flag
// Spans 154 to 214: it starts 12 px after the name cell ends at 142 and finishes on the stripe's
// right edge.
constexpr float kPointsX = 184, kPointsWidth = 60;
// The panel's 468 px less 20 px on each side. The outer columns are placed to end exactly at its
// edges, so a new width also moves kRankX and kPointsX.
constexpr float kStripeWidth = 428;

// --- the next fixture: the right column -----------------------------------------------------
constexpr Vec2 kNextPos{248, 2};
// Centred on x = 248, the panel runs from 102 to 394, 6 px short of the canvas edge. It has the
// table's height and y, so the two panels line up at top and bottom.
constexpr Vec2 kNextSize{292, 460};
constexpr float kNextTitleY = 200;
constexpr Vec2 kNextTitleSize{260, 36};
// The line's box is 28 px high and reaches up to 182, exactly where the title's box ends (200 -
// 18). A taller box for either one makes them overlap.
constexpr float kSeasonLineY = 168;
constexpr Vec2 kSeasonLineSize{264, 28};
constexpr float kFixtureFlagY = 70;
constexpr Vec2 kVersusSize{40, 40};  // the "-" between the flags
// Half the distance between the two sides. A flag 108 px wide then covers 18 to 126, which leaves
// 36 px between the flags for the dash and 20 px to the panel's edge at 146.
constexpr float kFixtureSideX = 72;
constexpr Vec2 kFixtureFlagSize{108, 72};
constexpr float kSideLabelY = 124;
constexpr float kFixtureNameY = 16;
constexpr Vec2 kFixtureNameSize{124, 30};
constexpr Vec2 kStartButtonPos{0, -50};
// Spans y = -90 to -10. The names above end at 1 and the balance below starts at -96, so there is
// little height to spare here.
constexpr Vec2 kStartButtonSize{240, 80};
// Under it the balance, then a row of three square buttons: home, the doubling, free coins.
constexpr float kBalanceY = -112;
constexpr Vec2 kBalanceCoinPos{-44, kBalanceY};
constexpr Vec2 kBalanceCoinSize{32, 32};
// The amount's box runs from x = -20 to 72: 8 px after the coin, which ends at -28, and 2 px
// before the badge, which starts at 74.
constexpr Vec2 kBalancePos{26, kBalanceY};
constexpr Vec2 kBalanceSize{92, 32};
constexpr Vec2 kDoubleBadgePos{100, kBalanceY};   // "x2" beside the balance while the doubling is on
constexpr Vec2 kBalanceGainPos{-100, kBalanceY};  // a change of the balance, left of the coin
constexpr Vec2 kDoubleBadgeSize{52, 32};
// The buttons cover y = -212 to -132, 4 px under the balance and 18 px above the panel's lower
// edge.
constexpr float kSquareRowY = -172;
// With buttons 80 px wide this leaves 10 px between neighbours, and the outer ones end at 130, 16
// px inside the panel.
constexpr float kSquareSpacing = 90;
constexpr Vec2 kSquareSize{80, 80};

// --- the reward offers: modal cards over the screen --------------------------------------------
constexpr Vec2 kOfferCardSize{520, 300};
constexpr Vec2 kOfferTitlePos{0, 104};
constexpr Vec2 kOfferTitleSize{480, 50};
constexpr Vec2 kOfferIconPos{0, 34};
constexpr Vec2 kOfferIconSize{86, 86};
constexpr Vec2 kOfferLinePos{0, -34};
constexpr Vec2 kOfferLineSize{460, 56};  // room for two lines inside the card's rim
// Each button is 200 px wide, so the pair leaves 24 px between them (-12 to 12) and ends 48 px
// inside the card's sides at 260.
constexpr float kOfferButtonX = 112;
// The buttons' top edge is at -100 + 38 = -62, the same height at which the line's box ends (-34 -
// 28), so two full lines of text still clear them.
constexpr float kOfferButtonY = -100;
constexpr Vec2 kOfferButtonSize{200, 76};

// --- the team chooser ------------------------------------------------------------------------
// The bottom row holds the difficulty (two arrows and the level) beside the start button, each
// at least 20 px inside the panel's edges and apart from each other.
constexpr Vec2 kChooserSize{560, 440};
constexpr float kChooserStarY = 180;
constexpr Vec2 kChooserStarSize{190, 38};
constexpr float kChooserTitleY = 138;
constexpr Vec2 kChooserTitleSize{300, 44};
constexpr float kChooserFlagY = 48;
constexpr Vec2 kChooserFlagSize{186, 124};
// The arrow covers 150 to 230 on its side, 57 px clear of the flag's edge at 93 and 50 px inside
// the panel's edge at 280.
constexpr float kChooserArrowX = 190;
constexpr Vec2 kChooserArrowSize{80, 80};
constexpr float kChooserNameY = -42;
constexpr float kChooserIdY = -74;
constexpr Vec2 kChooserNameSize{400, 40};
constexpr Vec2 kChooserIdSize{200, 30};
// Covers x = -258 to -178 and y = 120 to 200: left of the title, which starts at -150, and 32 px
// above the left arrow, whose top is at 88.
constexpr Vec2 kChooserBackPos{-218, 160};
constexpr Vec2 kChooserBackSize{80, 80};
// The button spans x = 42 to 258 and y = -198 to -118, so it keeps 22 px to the panel's right and
// bottom edges.
constexpr Vec2 kChooserNextPos{150, -158};
constexpr Vec2 kChooserNextSize{216, 80};
constexpr Vec2 kChooserDifficultyPos{-128, -146};  // beside the start button
constexpr float kChooserDifficultyArrow = 72;

// --- champion and lost panels ----------------------------------------------------------------
constexpr Vec2 kEndPanelSize{540, 440};
constexpr float kEndTitleY = 178;
constexpr Vec2 kEndTitleSize{480, 56};
constexpr float kEndLineY = 134;
constexpr Vec2 kEndLineSize{480, 30};
constexpr float kEndFlagY = 72;
constexpr Vec2 kEndFlagSize{132, 88};
constexpr float kEndNameY = 8;
constexpr Vec2 kEndNameSize{400, 36};
// Spans y = -104 to -24, which leaves 14 px to the leader's name above (it ends at -10) and 14 px
// to the lower pair of buttons, whose tops are at -118.
constexpr Vec2 kNewGamePos{0, -64};
constexpr Vec2 kNewGameSize{260, 80};
constexpr Vec2 kQuitPos{-125, -158};
constexpr Vec2 kDestekPos{125, -158};
// Two of these at x = -125 and 125 leave 40 px between them, enough to keep a thumb aimed at one
// off the other.
constexpr Vec2 kSmallButtonSize{210, 80};

// --- the loading screen ----------------------------------------------------------------------
constexpr const char* kMatchScene = scene::kMatch;

// Builds the whole table once with start values and gives UIGroupStage the addresses of the flags,
// names and points. The rank numbers are fixed text and are not handed over: row r stays place r +
// 1 whichever team is shown in it.
void buildTable(Engine& e, GameObject& screen, WCController& wc) {
  GameObject& panel = uiObject(e, {.name = "panelGroupStage", .parent = &screen, .pos = kTablePos, .size = kTableSize});
  uiImage(e, {.name = "panelGroupStageBox", .parent = &panel, .size = kTableSize, .sprite = "ui_panel"});
  wc.panelGroupStage = &panel;

  // Has the panel's size and centre, so the column and row constants, worked out from the panel's
  // centre, hold unchanged for the table's children.
  GameObject& table = uiObject(e, {.name = tags::kGroupStage, .parent = &panel, .size = kTableSize});
  // UiParams carries a name but no tag, so the tag has to be set separately. Both use the same
  // constant.
  table.tag = tags::kGroupStage;
  auto& widget = table.add<UIGroupStage>();

  // Each caption is given the same x and width as the cells of its column, which is what keeps the
  // two in line. The capture by reference is fine for this helper, since it is only called inside
  // this function.
  auto header = [&](const std::string& name, float x, float width, const std::string& caption, TextAlign align) {
    Text& t = uiText(e, {.name = name,
                         .parent = &table,
                         .pos = {x, kTableHeaderY},
                         .size = {width, kTableRowHeight},
                         .text = caption,
                         .fontSize = kTableFont,
                         .color = kHeaderColor});
    t.bold = true;
    t.align = align;
  };
  header("tableHeaderRank", kRankX, kRankWidth, "#", TextAlign::Center);
  header("tableHeaderTeam", kNameX, kNameWidth, "Takım", TextAlign::Left);
  header("tableHeaderPoints", kPointsX, kPointsWidth, "Puan", TextAlign::Center);

  // Each pass appends one entry to each of the widget's three lists, so index r means the same row
  // in flagTeam, txt_NameTeam and txt_Point. A pass that skipped one of them would shift the rows
  // after it.
  for (int r = 0; r < 18; ++r) {
    // Row 0 is centred at 177 and row 17 at 177 - 17 * 22 = -197. The last row's lower edge is
    // then -208, 22 px above the panel's edge at -230.
    const float y = kTableFirstRowY - r * kTableRowHeight;
    // Stripes rows 0, 2, up to 16, nine in all. The stripe is made before the row's other pieces
    // so that it lies behind them.
    if (r % 2 == 0)
      uiImage(e, {.name = listSprite("tableRow", r),
                  .parent = &table,
                  .pos = {0, y},
                  .size = {kStripeWidth, kTableRowHeight},
                  .color = kRowStripe});
    uiText(e, {.name = listSprite("txt_Rank", r),
               .parent = &table,
               .pos = {kRankX, y},
               .size = {kRankWidth, kTableRowHeight},
               .text = std::to_string(r + 1),
               .fontSize = kTableFont,
               .color = kDimText});
    widget.flagTeam.push_back(&uiImage(e, {.name = listSprite("flagTeam", r),
                                           .parent = &table,
                                           .pos = {kFlagX, y},
                                           .size = kFlagSize,
                                           .sprite = "FlagTeam[0]"}));
    // Made without text, unlike the points, which start at "0": the row has a flag picture but no
    // name until one is written through the widget.
    Text& name = uiText(e, {.name = listSprite("txt_NameTeam", r),
                            .parent = &table,
                            .pos = {kNameX, y},
                            .size = {kNameWidth, kTableRowHeight},
                            .fontSize = kTableFont});
    name.align = TextAlign::Left;
    widget.txt_NameTeam.push_back(&name);
    Text& points = uiText(e, {.name = listSprite("txt_Point", r),
                              .parent = &table,
                              .pos = {kPointsX, y},
                              .size = {kPointsWidth, kTableRowHeight},
                              .text = "0",
                              .fontSize = kTableFont});
    points.bold = true;
    widget.txt_Point.push_back(&points);
  }
}

// Fills the right column and shares its pieces among three components: wc gets the flags and
// names, labels the season line and the start button's caption, offers the balance. The three must
// exist before this runs, because the pointers are stored and the click handlers bound here.
void buildNextFixture(Engine& e, GameObject& screen, WCController& wc, WCSeasonLabels& labels,
                      DoubleCoinReward& offers) {
  GameObject& panel = uiObject(e, {.name = "nextMatchPanel", .parent = &screen, .pos = kNextPos, .size = kNextSize});
  uiImage(e, {.name = "nextMatchPanelBox", .parent = &panel, .size = kNextSize, .sprite = "ui_panel"});
  wc.nextMatchPanel = &panel;
  uiText(e, {.name = "nextMatchTitle",
             .parent = &panel,
             .pos = {0, kNextTitleY},
             .size = kNextTitleSize,
             .text = "Sıradaki Maç",
             .fontSize = 28,
             .color = kHeaderColor})
      .bold = true;
  labels.seasonLine = &uiText(e, {.name = "seasonLine",
                                  .parent = &panel,
                                  .pos = {0, kSeasonLineY},
                                  .size = kSeasonLineSize,
                                  .fontSize = 20,
                                  .color = kDimText});

  // The opponent on the left, the human's team on the right, as on the pitch.
  uiText(e, {.name = "sideLabelLeft",
             .parent = &panel,
             .pos = {-kFixtureSideX, kSideLabelY},
             .size = kFixtureNameSize,
             .text = "Rakip",
             .fontSize = 18,
             .color = kDimText});
  uiText(e, {.name = "sideLabelRight",
             .parent = &panel,
             .pos = {kFixtureSideX, kSideLabelY},
             .size = kFixtureNameSize,
             .text = "Takımın",
             .fontSize = 18,
             .color = kDimText});
  // Left is the opponent and right the human's team. The "Rakip" and "Takımın" labels above are
  // fixed text, so whatever fills flagLeft, flagRight and the two names has to keep to these
  // sides.
  wc.flagLeft = &uiImage(e, {.name = "flagLeft",
                             .parent = &panel,
                             .pos = {-kFixtureSideX, kFixtureFlagY},
                             .size = kFixtureFlagSize,
                             .sprite = "FlagTeam[0]"});
  wc.flagRight = &uiImage(e, {.name = "flagRight",
                              .parent = &panel,
                              .pos = {kFixtureSideX, kFixtureFlagY},
                              .size = kFixtureFlagSize,
                              .sprite = "FlagTeam[0]"});
  uiText(e, {.name = "fixtureVersus",
             .parent = &panel,
             .pos = {0, kFixtureFlagY},
             .size = kVersusSize,
             .text = "-",
             .fontSize = 32})
      .bold = true;
  wc.nameLeft = &uiText(e, {.name = "nameLeft",
                            .parent = &panel,
                            .pos = {-kFixtureSideX, kFixtureNameY},
                            .size = kFixtureNameSize,
                            .fontSize = 20});
  wc.nameRight = &uiText(e, {.name = "nameRight",
                             .parent = &panel,
                             .pos = {kFixtureSideX, kFixtureNameY},
                             .size = kFixtureNameSize,
                             .fontSize = 20});

  Button& next = uiButton(e, {.name = buttons::kNextGroupStage,
                              .parent = &panel,
                              .pos = kStartButtonPos,
                              .size = kStartButtonSize,
                              .sprite = "ui_button_green",
                              .caption = WCSeasonLabels::kPlayCaption,
                              .fontSize = 28});
  // Capturing wc by reference stays valid after this function returns, because it refers to the
  // component itself and not to the parameter. The component has to live as long as the button
  // does; the other handlers here rely on the same rule.
  next.onClick = [&wc] { wc.ButtonNextGroupStage(); };
  // uiButton returns the button and not its caption, so the caption is looked up by the name
  // uiButton gives it: the button's name plus "Label". It exists only because the caption above is
  // not empty. The literal must follow buttons::kNextGroupStage if that changes, since the result
  // is used without a null check.
  labels.nextCaption = e.findAnyNamed("ButtonNextGroupStageLabel")->get<Text>();

  uiImage(
      e,
      {.name = "moneyCoin", .parent = &panel, .pos = kBalanceCoinPos, .size = kBalanceCoinSize, .sprite = "icon_coin"});
  Text& money = uiText(e, {.name = "moneyText",
                           .parent = &panel,
                           .pos = kBalancePos,
                           .size = kBalanceSize,
                           .text = "0",
                           .fontSize = 24,
                           .color = kHeaderColor});
  money.bold = true;
  // The coin stands to the left, so a longer figure grows to the right, away from it. Centred text
  // would move its first digit whenever the number of digits changed.
  money.align = TextAlign::Left;
  offers.moneyText = &money;
  // The counter has to come after the label's other writers. DoubleCoinReward, which holds the
  // same label, was added in buildWCScene before this function was called, so the order is right
  // as long as that line stays above.
  addCoinCounter(e, money, kBalanceGainPos);
  Text& badge = uiText(e, {.name = "doubleBadge",
                           .parent = &panel,
                           .pos = kDoubleBadgePos,
                           .size = kDoubleBadgeSize,
                           .text = "x2",
                           .fontSize = 26,
                           .color = kDoubleBadgeColor});
  badge.bold = true;
  badge.outline = true;
  GameObject& badgeObject = badge.gameObject();
  // Hidden until the doubling is on. DoubleCoinBadge sits on an object of its own and holds the
  // badge from there, so hiding the badge does not deactivate the component's own object.
  badgeObject.setActive(false);
  e.createObject("DoubleCoinBadge").add<DoubleCoinBadge>().badge = &badgeObject;

  // Back to the main menu mid-season; it writes nothing, like the chooser's back button.
  Button& menu = uiButton(e, {.name = buttons::kBackGroupStage,
                              .parent = &panel,
                              .pos = {-kSquareSpacing, kSquareRowY},
                              .size = kSquareSize,
                              .sprite = "icon_home"});
  menu.onClick = [&wc] { wc.ButtonBackPanelSelectTeam(); };
  uiButton(e, {.name = "DoubleCoinPanelOpen",
               .parent = &panel,
               .pos = {0, kSquareRowY},
               .size = kSquareSize,
               .sprite = "ui_button_green",
               .caption = "x2",
               .fontSize = 30})
      .onClick = [&offers] { offers.DoubleCoinPanelOpen(); };
  uiButton(e, {.name = "OpenVideoPanel",
               .parent = &panel,
               .pos = {kSquareSpacing, kSquareRowY},
               .size = kSquareSize,
               .sprite = "icon_video"})
      .onClick = [&offers] { offers.OpenVideoPanel(); };
}

// One offer card: a title, a picture, a line, and its watch and close buttons.
GameObject& offerCard(Engine& e, const std::string& name, const std::string& title, const Sprite& icon,
                      const std::string& line, const std::string& watchName, std::function<void()> watch,
                      const std::string& closeName, std::function<void()> close) {
  // Made without a parent, so the card is a canvas block of its own beside the season screen and
  // not a child of it. It is returned active; the caller stores it in DoubleCoinReward, whose
  // methods the two buttons call.
  GameObject& panel = canvasBlock(e, name);
  // Made first so that it lies behind the card but over the screen built earlier. It reaches far
  // beyond the 800 x 480 block, so the extra height of a 4:3 window is shaded too.
  uiImage(e, {.name = name + "Shade", .parent = &panel, .size = kBleed, .color = kModalShade});
  uiImage(e, {.name = name + "Box", .parent = &panel, .size = kOfferCardSize, .sprite = "ui_panel"});
  uiText(e, {.name = name + "Title",
             .parent = &panel,
             .pos = kOfferTitlePos,
             .size = kOfferTitleSize,
             .text = title,
             .fontSize = 34,
             .color = kHeaderColor})
      .bold = true;
  uiImage(e, {.name = name + "Icon", .parent = &panel, .pos = kOfferIconPos, .size = kOfferIconSize, .sprite = icon});
  uiText(e, {.name = name + "Line",
             .parent = &panel,
             .pos = kOfferLinePos,
             .size = kOfferLineSize,
             .text = line,
             .fontSize = 22,
             .color = kDimText});
  // The handlers arrive by value and are moved into the buttons, so watch and close are spent
  // after these two calls and must not be used further down.
  uiButton(e, {.name = watchName,
               .parent = &panel,
               .pos = {-kOfferButtonX, kOfferButtonY},
               .size = kOfferButtonSize,
               .sprite = "ui_button_green",
               .caption = "İzle",
               .fontSize = 28})
      .onClick = std::move(watch);
  uiButton(e, {.name = closeName,
               .parent = &panel,
               .pos = {kOfferButtonX, kOfferButtonY},
               .size = kOfferButtonSize,
               .sprite = "ui_button",
               .caption = "Kapat",
               .fontSize = 28})
      .onClick = std::move(close);
  return panel;
}

// Both cards come from offerCard and differ only in pictures, words and handlers. The button names
// are passed next to their handlers as name and action, first for watching and then for closing;
// the compiler would not notice two names swapped.
void buildOffers(Engine& e, DoubleCoinReward& offers) {
  offers.doubleCoinPanel = &offerCard(
      e, "doubleCoinPanel", "Altınları İkiye Katla", "icon_video",
      "Bir reklam izle, sıradaki lig maçında iki kat altın kazan!", buttons::kDoubleReward,
      [&offers] { offers.DoubleReward(); }, buttons::kCloseDoubleCoinPanel,
      [&offers] { offers.CloseDoubleCoinPanel(); });
  // The 100 in the sentence is plain text, while the coins are paid elsewhere. Changing the reward
  // means changing this line as well.
  offers.freeCoinPanel = &offerCard(
      e, "freeCoinPanel", "Bedava Altın", "icon_coin", "Bir reklam izle, 100 altın kazan!", buttons::kShowCoinAds,
      [&offers] { offers.ShowCoinAds(); }, buttons::kCloseVideoPanel, [&offers] { offers.CloseVideoPanel(); });
}

// Builds the chooser and gives wc the star, flag, name and number it shows. The panel lies centred
// over the table and the fixture in the same block, and is made after them so that it covers them.
void buildChooser(Engine& e, GameObject& screen, WCController& wc) {
  GameObject& panel = uiObject(e, {.name = "panelSelectTeam", .parent = &screen, .size = kChooserSize});
  uiImage(e, {.name = "panelSelectTeamBox", .parent = &panel, .size = kChooserSize, .sprite = "ui_panel"});
  wc.panelSelectTeam = &panel;
  wc.StarWC = &uiImage(
      e,
      {.name = "StarWC", .parent = &panel, .pos = {0, kChooserStarY}, .size = kChooserStarSize, .sprite = "Star[0]"});
  uiText(e, {.name = "chooserTitle",
             .parent = &panel,
             .pos = {0, kChooserTitleY},
             .size = kChooserTitleSize,
             .text = "Takımını Seç",
             .fontSize = 34,
             .color = kHeaderColor})
      .bold = true;
  wc.flagTeamWC = &uiImage(e, {.name = "flagTeamWC",
                               .parent = &panel,
                               .pos = {0, kChooserFlagY},
                               .size = kChooserFlagSize,
                               .sprite = "FlagTeam[0]"});
  wc.txt_NameTeamWC = &uiText(e, {.name = "txt_NameTeamWC",
                                  .parent = &panel,
                                  .pos = {0, kChooserNameY},
                                  .size = kChooserNameSize,
                                  .fontSize = 30});
  wc.txt_NameTeamWC->bold = true;
  // Starts at 1 to agree with the flag above, which starts as entry 0: the number shown counts
  // from one, the sprite list from zero. The total comes from kTeamCount, so this start text
  // follows a change in the number of teams.
  wc.txt_idTeamWC = &uiText(e, {.name = "txt_idTeamWC",
                                .parent = &panel,
                                .pos = {0, kChooserIdY},
                                .size = kChooserIdSize,
                                .text = "1/" + std::to_string(kTeamCount),
                                .fontSize = 22,
                                .color = kDimText});

  Button& left = uiButton(e, {.name = "ButtonLeftSelectTeamWC",
                              .parent = &panel,
                              .pos = {-kChooserArrowX, kChooserFlagY},
                              .size = kChooserArrowSize,
                              .sprite = "icon_left"});
  left.onClick = [&wc] { wc.ButtonLeftSelectTeamWC(); };
  Button& right = uiButton(e, {.name = "ButtonRightSelectTeamWC",
                               .parent = &panel,
                               .pos = {kChooserArrowX, kChooserFlagY},
                               .size = kChooserArrowSize,
                               .sprite = "icon_right"});
  right.onClick = [&wc] { wc.ButtonRightSelectTeamWC(); };
  Button& back = uiButton(e, {.name = buttons::kBackPanelSelectTeam,
                              .parent = &panel,
                              .pos = kChooserBackPos,
                              .size = kChooserBackSize,
                              .sprite = "icon_back"});
  // The home button beside the fixture calls this same method, so a change to what it does reaches
  // both buttons.
  back.onClick = [&wc] { wc.ButtonBackPanelSelectTeam(); };
  Button& confirm = uiButton(e, {.name = buttons::kNextPanelSelectTeam,
                                 .parent = &panel,
                                 .pos = kChooserNextPos,
                                 .size = kChooserNextSize,
                                 .sprite = "ui_button_green",
                                 .caption = "Sezona Başla",
                                 .fontSize = 25});
  confirm.onClick = [&wc] { wc.ButtonNextPanelSelectTeam(); };
  // Takes the panel as parent and its centre as anchor, so the row is placed in the same
  // coordinates as the chooser's other pieces and is shown and hidden with it.
  addDifficultyRow(e, &panel, kCenter, kChooserDifficultyPos, kChooserDifficultyArrow);
}

// The champion and lost panels share a layout: a title, a line, the leader, and the way on.
// The "Çıkış" button it holds asks first; the question is made later, over everything, and
// wired to the button then.
GameObject& buildEndPanel(Engine& e, GameObject& screen, WCController& wc, WCSeasonLabels& labels,
                          std::vector<Button*>& quits, const std::string& name, const std::string& title,
                          Color titleColor, const std::string& line) {
  // Pieces named from the panel's own name, such as "sampiyonTitle" and "kaybettinTitle", are
  // distinct. The three buttons below use fixed names, so each of those names occurs twice in the
  // scene, once in each panel.
  GameObject& panel = uiObject(e, {.name = name, .parent = &screen, .size = kEndPanelSize});
  uiImage(e, {.name = name + "Box", .parent = &panel, .size = kEndPanelSize, .sprite = "ui_panel"});
  uiText(e, {.name = name + "Title",
             .parent = &panel,
             .pos = {0, kEndTitleY},
             .size = kEndTitleSize,
             .text = title,
             .fontSize = 44,
             .color = titleColor})
      .bold = true;
  uiText(e, {.name = name + "Line",
             .parent = &panel,
             .pos = {0, kEndLineY},
             .size = kEndLineSize,
             .text = line,
             .fontSize = 22,
             .color = kDimText});
  // One flag and one name are appended per panel, so entry 0 of championFlags and championNames
  // belongs to the first panel built and entry 1 to the second. The two lists must grow together
  // to stay matched.
  labels.championFlags.push_back(&uiImage(
      e,
      {.name = name + "Flag", .parent = &panel, .pos = {0, kEndFlagY}, .size = kEndFlagSize, .sprite = "FlagTeam[0]"}));
  Text& leader =
      uiText(e, {.name = name + "Name", .parent = &panel, .pos = {0, kEndNameY}, .size = kEndNameSize, .fontSize = 28});
  leader.bold = true;
  labels.championNames.push_back(&leader);

  Button& again = uiButton(e, {.name = "NewGame",
                               .parent = &panel,
                               .pos = kNewGamePos,
                               .size = kNewGameSize,
                               .sprite = "ui_button_green",
                               .caption = "Yeni Sezon",
                               .fontSize = 28});
  again.onClick = [&wc] { wc.NewGame(); };
  Button& quit = uiButton(e, {.name = buttons::kQuit,
                              .parent = &panel,
                              .pos = kQuitPos,
                              .size = kSmallButtonSize,
                              .sprite = "ui_button_red",
                              .caption = "Çıkış",
                              .fontSize = 22});
  // The button has no handler yet, because the question it opens does not exist at this point. It
  // is collected here and buildWCScene sets its onClick once the question is made.
  quits.push_back(&quit);
  Button& support = uiButton(e, {.name = "DestekOl",
                                 .parent = &panel,
                                 .pos = kDestekPos,
                                 .size = kSmallButtonSize,
                                 .sprite = "ui_button",
                                 .caption = "Destek Ol",
                                 .fontSize = 22});
  support.onClick = [&wc] { wc.DestekOl(); };
  return panel;
}

}  // namespace

// Order matters twice here. The three components come first, since the builders store pointers in
// them and bind handlers to them. After that the pieces go from back to front: the backdrop, the
// screen block with its panels, the offer cards, the quit question and last the loading screen.
void buildWCScene(Engine& e) {
  addTeamCatalogue(e);
  addBackdrop(e, {.sprite = kBackdrop, .shade = kSeasonShade});

  auto& wc = e.createObject("WCController").add<WCController>();
  auto& labels = e.createObject("WCSeasonLabels").add<WCSeasonLabels>();
  auto& offers = e.createObject("DoubleCoinReward").add<DoubleCoinReward>();
  // Parent of the table, the fixture, the chooser and both end panels. The offers, the question
  // and the loading screen are built outside it, so they do not depend on this block being active.
  GameObject& screen = canvasBlock(e, "seasonScreen");
  buildTable(e, screen, wc);
  buildNextFixture(e, screen, wc, labels, offers);
  buildChooser(e, screen, wc);
  // wc.StarWC is set inside buildChooser, so this copy has to come after that call; earlier it
  // would hand on a pointer that had not been filled in.
  labels.chooserStars = wc.StarWC;
  std::vector<Button*> quits;
  // The champion panel is built first and so takes index 0 in the labels' champion lists; the lost
  // panel below takes index 1.
  wc.sampiyon = &buildEndPanel(e, screen, wc, labels, quits, "sampiyon", "ŞAMPİYON!", kHeaderColor,
                               "Tebrikler, ligi zirvede bitirdin!");
  wc.kaybettin = &buildEndPanel(e, screen, wc, labels, quits, "kaybettin", "Şampiyon Olamadın", kLostTitle,
                                "Bu sezonun şampiyonu:");
  buildOffers(e, offers);
  // Over everything it covers: the end panels' "Çıkış" asks first.
  GameObject& askQuit = addQuestion(e, {.name = "QuitPanel",
                                        .question = "Oyundan çıkılsın mı?",
                                        .yesName = "QuitConfirm",
                                        .noName = buttons::kQuitCancel,
                                        .yes = [&wc] { wc.Quit(); }});
  // Both end panels share one question. The vector is local and ends with this function, but the
  // buttons it points to belong to the scene, and the handler refers to the question's object and
  // not to the local name askQuit.
  for (Button* quit : quits) quit->onClick = [&askQuit] { askQuit.setActive(true); };
  // Made last so that it covers every panel built above, open or not. Showing it is also what
  // starts loading the match scene, so it should be activated only when the match is really meant
  // to begin.
  wc.loadingBar = &addLoadingScreen(e, "Maç Yükleniyor...", kMatchScene);
}

}  // namespace kick
