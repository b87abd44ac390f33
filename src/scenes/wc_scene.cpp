// The season screen "WC": the team chooser, the points table beside the next fixture, the
// champion and lost panels, and the loading screen that leads to the match.
//
// Layout on the 800 x 480 canvas, as the other screens do it: the backdrop stretches to the
// screen's width (MultiResolution); everything else sits in one centre block laid out 800 wide
// that shrinks evenly on screens narrower than 5:3 (Resolution 800 x 480). Children anchor to
// the centre. The table takes the left side as one 18-row list with 18 px text; the next
// fixture stands beside it on the right. Buttons are 80 high, so they stay at least 64 high
// when the block shrinks to 4:3.
#include <functional>
#include <string>

#include "coins/DoubleCoinReward.h"
#include "menus/LoadingScreen.h"
#include "menus/MultiResolution.h"
#include "menus/Resolution.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"
#include "season/UIGroupStage.h"
#include "season/WCController.h"
#include "season/WCSeasonLabels.h"
#include "state/names.h"

namespace kick {

namespace {
using namespace kit;

constexpr const char* kBackdrop = "stadiums[0]";

// --- colours -----------------------------------------------------------------------------------
constexpr Color kShade{0.02f, 0.05f, 0.1f, 0.5f};
constexpr Color kRowStripe{1, 1, 1, 0.07f};
constexpr Color kHeaderColor{1.0f, 0.84f, 0.3f, 1};
constexpr Color kDimText{0.85f, 0.88f, 0.95f, 1};
constexpr Color kLostTitle{1.0f, 0.45f, 0.4f, 1};

// --- the points table: 18 rows on the left half, readable at phone size --------------------
constexpr Vec2 kTablePos{-158, 2};
constexpr Vec2 kTableSize{468, 460};
constexpr float kTableHeaderY = 210;
constexpr float kTableFirstRowY = 185;
constexpr float kTableRowHeight = 23;
constexpr float kTableFont = 18;
constexpr float kRankX = -212, kRankWidth = 32;
constexpr float kFlagX = -178;
constexpr Vec2 kFlagSize{30, 20};
constexpr float kNameX = -12, kNameWidth = 280;  // left-aligned from x = -152, clear of the flag
constexpr float kPointsX = 196, kPointsWidth = 60;
constexpr float kStripeWidth = 448;

// --- the next fixture: the right column -----------------------------------------------------
constexpr Vec2 kNextPos{248, 2};
constexpr Vec2 kNextSize{292, 460};
constexpr float kNextTitleY = 200;
constexpr float kSeasonLineY = 168;
constexpr float kFixtureFlagY = 70;
constexpr float kFixtureSideX = 72;
constexpr Vec2 kFixtureFlagSize{108, 72};
constexpr float kSideLabelY = 124;
constexpr float kFixtureNameY = 16;
constexpr Vec2 kFixtureNameSize{136, 30};
constexpr Vec2 kStartButtonPos{0, -50};
constexpr Vec2 kStartButtonSize{240, 80};
// Under it the balance, then a row of three square buttons: home, the doubling, free coins.
constexpr float kBalanceY = -112;
constexpr Vec2 kBalanceCoinPos{-44, kBalanceY};
constexpr Vec2 kBalanceCoinSize{32, 32};
constexpr Vec2 kBalancePos{28, kBalanceY};
constexpr Vec2 kBalanceSize{100, 32};
constexpr float kSquareRowY = -178;
constexpr float kSquareSpacing = 96;
constexpr Vec2 kSquareSize{80, 80};

// --- the reward offers: modal cards over the screen --------------------------------------------
constexpr Color kModalShade{0, 0, 0, 0.6f};
constexpr Vec2 kOfferCardSize{520, 300};
constexpr Vec2 kOfferTitlePos{0, 104};
constexpr Vec2 kOfferIconPos{0, 34};
constexpr Vec2 kOfferIconSize{86, 86};
constexpr Vec2 kOfferLinePos{0, -36};
constexpr float kOfferButtonX = 112;
constexpr float kOfferButtonY = -100;
constexpr Vec2 kOfferButtonSize{200, 76};

// --- the team chooser ------------------------------------------------------------------------
constexpr Vec2 kChooserSize{540, 410};
constexpr float kChooserStarY = 168;
constexpr Vec2 kChooserStarSize{190, 38};
constexpr float kChooserTitleY = 126;
constexpr float kChooserFlagY = 34;
constexpr Vec2 kChooserFlagSize{186, 124};
constexpr float kChooserArrowX = 186;
constexpr Vec2 kChooserArrowSize{80, 80};
constexpr float kChooserNameY = -56;
constexpr float kChooserIdY = -90;
constexpr Vec2 kChooserBackPos{-212, 148};
constexpr Vec2 kChooserBackSize{80, 80};
constexpr Vec2 kChooserNextPos{0, -148};
constexpr Vec2 kChooserNextSize{260, 80};

// --- champion and lost panels ----------------------------------------------------------------
constexpr Vec2 kEndPanelSize{540, 410};
constexpr float kEndTitleY = 170;
constexpr float kEndLineY = 124;
constexpr float kEndFlagY = 62;
constexpr Vec2 kEndFlagSize{132, 88};
constexpr float kEndNameY = -2;
constexpr Vec2 kNewGamePos{0, -70};
constexpr Vec2 kNewGameSize{260, 80};
constexpr Vec2 kQuitPos{-125, -160};
constexpr Vec2 kDestekPos{125, -160};
constexpr Vec2 kSmallButtonSize{210, 80};

// --- the loading screen ----------------------------------------------------------------------
constexpr const char* kMatchScene = scene::kMatch;

// Shrinks a centre block on screens narrower than the canvas's 5:3.
void fitBlock(GameObject& o) {
  auto& r = o.add<Resolution>();
  r.BASE_WIDTH = kCanvas.x;
  r.BASE_HEIGHT = kCanvas.y;
}

void buildTable(Engine& e, GameObject& screen, WCController& wc) {
  GameObject& panel = uiObject(e, "panelGroupStage", &screen, kCenter, kTablePos, kTableSize);
  uiImage(e, "panelGroupStageBox", &panel, kCenter, {0, 0}, kTableSize, "ui_panel");
  wc.panelGroupStage = &panel;

  GameObject& table = uiObject(e, tags::kGroupStage, &panel, kCenter, {0, 0}, kTableSize);
  table.tag = tags::kGroupStage;
  auto& widget = table.add<UIGroupStage>();

  auto header = [&](const std::string& name, float x, float width, const std::string& caption, TextAlign align) {
    Text& t = uiText(e, name, &table, kCenter, {x, kTableHeaderY}, {width, kTableRowHeight}, caption, kTableFont,
                     kHeaderColor);
    t.bold = true;
    t.align = align;
  };
  header("tableHeaderRank", kRankX, kRankWidth, "#", TextAlign::Center);
  header("tableHeaderTeam", kNameX, kNameWidth, "Takım", TextAlign::Left);
  header("tableHeaderPoints", kPointsX, kPointsWidth, "Puan", TextAlign::Center);

  for (int r = 0; r < 18; ++r) {
    const float y = kTableFirstRowY - r * kTableRowHeight;
    if (r % 2 == 0)
      uiImage(e, listSprite("tableRow", r), &table, kCenter, {0, y}, {kStripeWidth, kTableRowHeight}, "", kRowStripe);
    uiText(e, listSprite("txt_Rank", r), &table, kCenter, {kRankX, y}, {kRankWidth, kTableRowHeight},
           std::to_string(r + 1), kTableFont, kDimText);
    widget.flagTeam.push_back(
        &uiImage(e, listSprite("flagTeam", r), &table, kCenter, {kFlagX, y}, kFlagSize, "FlagTeam[0]"));
    Text& name = uiText(e, listSprite("txt_NameTeam", r), &table, kCenter, {kNameX, y},
                        {kNameWidth, kTableRowHeight}, "", kTableFont);
    name.align = TextAlign::Left;
    widget.txt_NameTeam.push_back(&name);
    Text& points = uiText(e, listSprite("txt_Point", r), &table, kCenter, {kPointsX, y},
                          {kPointsWidth, kTableRowHeight}, "0", kTableFont);
    points.bold = true;
    widget.txt_Point.push_back(&points);
  }
}

void buildNextFixture(Engine& e, GameObject& screen, WCController& wc, WCSeasonLabels& labels,
                      DoubleCoinReward& offers) {
  GameObject& panel = uiObject(e, "nextMatchPanel", &screen, kCenter, kNextPos, kNextSize);
  uiImage(e, "nextMatchPanelBox", &panel, kCenter, {0, 0}, kNextSize, "ui_panel");
  wc.nextMatchPanel = &panel;
  uiText(e, "nextMatchTitle", &panel, kCenter, {0, kNextTitleY}, {260, 36}, "Sıradaki Maç", 28, kHeaderColor).bold =
      true;
  labels.seasonLine = &uiText(e, "seasonLine", &panel, kCenter, {0, kSeasonLineY}, {270, 28}, "", 20, kDimText);

  // The opponent on the left, the human's team on the right, as on the pitch.
  uiText(e, "sideLabelLeft", &panel, kCenter, {-kFixtureSideX, kSideLabelY}, kFixtureNameSize, "Rakip", 18, kDimText);
  uiText(e, "sideLabelRight", &panel, kCenter, {kFixtureSideX, kSideLabelY}, kFixtureNameSize, "Takımın", 18, kDimText);
  wc.flagLeft = &uiImage(e, "flagLeft", &panel, kCenter, {-kFixtureSideX, kFixtureFlagY}, kFixtureFlagSize, "FlagTeam[0]");
  wc.flagRight = &uiImage(e, "flagRight", &panel, kCenter, {kFixtureSideX, kFixtureFlagY}, kFixtureFlagSize, "FlagTeam[0]");
  uiText(e, "fixtureVersus", &panel, kCenter, {0, kFixtureFlagY}, {40, 40}, "-", 32).bold = true;
  wc.nameLeft = &uiText(e, "nameLeft", &panel, kCenter, {-kFixtureSideX, kFixtureNameY}, kFixtureNameSize, "", 20);
  wc.nameRight = &uiText(e, "nameRight", &panel, kCenter, {kFixtureSideX, kFixtureNameY}, kFixtureNameSize, "", 20);

  Button& next = uiButton(e, "ButtonNextGroupStage", &panel, kCenter, kStartButtonPos, kStartButtonSize,
                          "ui_button_green", WCSeasonLabels::kPlayCaption, 28);
  next.onClick = [&wc] { wc.ButtonNextGroupStage(); };
  labels.nextCaption = e.findAnyNamed("ButtonNextGroupStageLabel")->get<Text>();

  uiImage(e, "moneyCoin", &panel, kCenter, kBalanceCoinPos, kBalanceCoinSize, "icon_coin");
  Text& money = uiText(e, "moneyText", &panel, kCenter, kBalancePos, kBalanceSize, "0", 24, kHeaderColor);
  money.bold = true;
  money.align = TextAlign::Left;
  offers.moneyText = &money;

  // Back to the main menu mid-season; it writes nothing, like the chooser's back button.
  Button& menu = uiButton(e, "ButtonBackGroupStage", &panel, kCenter, {-kSquareSpacing, kSquareRowY}, kSquareSize,
                          "icon_home");
  menu.onClick = [&wc] { wc.ButtonBackPanelSelectTeam(); };
  uiButton(e, "DoubleCoinPanelOpen", &panel, kCenter, {0, kSquareRowY}, kSquareSize, "ui_button_green", "x2", 30)
      .onClick = [&offers] { offers.DoubleCoinPanelOpen(); };
  uiButton(e, "OpenVideoPanel", &panel, kCenter, {kSquareSpacing, kSquareRowY}, kSquareSize, "icon_video").onClick =
      [&offers] { offers.OpenVideoPanel(); };
}

// One offer card: a title, a picture, a line, and its watch and close buttons.
GameObject& offerCard(Engine& e, const std::string& name, const std::string& title, const Sprite& icon,
                      const std::string& line, const std::string& watchName, std::function<void()> watch,
                      const std::string& closeName, std::function<void()> close) {
  GameObject& panel = canvasBlock(e, name);
  uiImage(e, name + "Shade", &panel, kCenter, {0, 0}, kBleed, "", kModalShade);
  uiImage(e, name + "Box", &panel, kCenter, {0, 0}, kOfferCardSize, "ui_panel");
  uiText(e, name + "Title", &panel, kCenter, kOfferTitlePos, {480, 50}, title, 34, kHeaderColor).bold = true;
  uiImage(e, name + "Icon", &panel, kCenter, kOfferIconPos, kOfferIconSize, icon);
  uiText(e, name + "Line", &panel, kCenter, kOfferLinePos, {500, 36}, line, 22, kDimText);
  uiButton(e, watchName, &panel, kCenter, {-kOfferButtonX, kOfferButtonY}, kOfferButtonSize, "ui_button_green", "İzle",
           28)
      .onClick = std::move(watch);
  uiButton(e, closeName, &panel, kCenter, {kOfferButtonX, kOfferButtonY}, kOfferButtonSize, "ui_button", "Kapat", 28)
      .onClick = std::move(close);
  return panel;
}

void buildOffers(Engine& e, DoubleCoinReward& offers) {
  offers.doubleCoinPanel =
      &offerCard(e, "doubleCoinPanel", "Altınları İkiye Katla", "icon_video",
                 "Bir reklam izle, sıradaki lig maçında altınlar iki katı!", "DoubleReward",
                 [&offers] { offers.DoubleReward(); }, "CloseDoubleCoinPanel", [&offers] { offers.CloseDoubleCoinPanel(); });
  offers.freeCoinPanel = &offerCard(e, "freeCoinPanel", "Bedava Altın", "icon_coin", "Bir reklam izle, 100 altın kazan!",
                                    "ShowCoinAds", [&offers] { offers.ShowCoinAds(); }, "CloseVideoPanel",
                                    [&offers] { offers.CloseVideoPanel(); });
}

void buildChooser(Engine& e, GameObject& screen, WCController& wc) {
  GameObject& panel = uiObject(e, "panelSelectTeam", &screen, kCenter, {0, 0}, kChooserSize);
  uiImage(e, "panelSelectTeamBox", &panel, kCenter, {0, 0}, kChooserSize, "ui_panel");
  wc.panelSelectTeam = &panel;
  wc.StarWC = &uiImage(e, "StarWC", &panel, kCenter, {0, kChooserStarY}, kChooserStarSize, "Star[0]");
  uiText(e, "chooserTitle", &panel, kCenter, {0, kChooserTitleY}, {300, 44}, "Takımını Seç", 34, kHeaderColor).bold =
      true;
  wc.flagTeamWC = &uiImage(e, "flagTeamWC", &panel, kCenter, {0, kChooserFlagY}, kChooserFlagSize, "FlagTeam[0]");
  wc.txt_NameTeamWC = &uiText(e, "txt_NameTeamWC", &panel, kCenter, {0, kChooserNameY}, {400, 40}, "", 30);
  wc.txt_NameTeamWC->bold = true;
  wc.txt_idTeamWC = &uiText(e, "txt_idTeamWC", &panel, kCenter, {0, kChooserIdY}, {200, 30}, "1/18", 22, kDimText);

  Button& left = uiButton(e, "ButtonLeftSelectTeamWC", &panel, kCenter, {-kChooserArrowX, kChooserFlagY},
                          kChooserArrowSize, "icon_left");
  left.onClick = [&wc] { wc.ButtonLeftSelectTeamWC(); };
  Button& right = uiButton(e, "ButtonRightSelectTeamWC", &panel, kCenter, {kChooserArrowX, kChooserFlagY},
                           kChooserArrowSize, "icon_right");
  right.onClick = [&wc] { wc.ButtonRightSelectTeamWC(); };
  Button& back = uiButton(e, "ButtonBackPanelSelectTeam", &panel, kCenter, kChooserBackPos, kChooserBackSize,
                          "icon_back");
  back.onClick = [&wc] { wc.ButtonBackPanelSelectTeam(); };
  Button& confirm = uiButton(e, "ButtonNextPanelSelectTeam", &panel, kCenter, kChooserNextPos, kChooserNextSize,
                             "ui_button_green", "Sezona Başla", 28);
  confirm.onClick = [&wc] { wc.ButtonNextPanelSelectTeam(); };
}

// The champion and lost panels share a layout: a title, a line, the leader, and the way on.
GameObject& buildEndPanel(Engine& e, GameObject& screen, WCController& wc, WCSeasonLabels& labels,
                          const std::string& name, const std::string& title, Color titleColor, const std::string& line) {
  GameObject& panel = uiObject(e, name, &screen, kCenter, {0, 0}, kEndPanelSize);
  uiImage(e, name + "Box", &panel, kCenter, {0, 0}, kEndPanelSize, "ui_panel");
  uiText(e, name + "Title", &panel, kCenter, {0, kEndTitleY}, {480, 56}, title, 44, titleColor).bold = true;
  uiText(e, name + "Line", &panel, kCenter, {0, kEndLineY}, {480, 30}, line, 22, kDimText);
  labels.championFlags.push_back(
      &uiImage(e, name + "Flag", &panel, kCenter, {0, kEndFlagY}, kEndFlagSize, "FlagTeam[0]"));
  Text& leader = uiText(e, name + "Name", &panel, kCenter, {0, kEndNameY}, {400, 36}, "", 28);
  leader.bold = true;
  labels.championNames.push_back(&leader);

  Button& again = uiButton(e, "NewGame", &panel, kCenter, kNewGamePos, kNewGameSize, "ui_button_green", "Yeni Sezon", 28);
  again.onClick = [&wc] { wc.NewGame(); };
  Button& quit = uiButton(e, "Quit", &panel, kCenter, kQuitPos, kSmallButtonSize, "ui_button_red", "Çıkış", 22);
  quit.onClick = [&wc] { wc.Quit(); };
  Button& support = uiButton(e, "DestekOl", &panel, kCenter, kDestekPos, kSmallButtonSize, "ui_button", "Destek Ol", 22);
  support.onClick = [&wc] { wc.DestekOl(); };
  return panel;
}


}  // namespace

void buildWCScene(Engine& e) {
  addTeamCatalogue(e);
  uiImage(e, "background", nullptr, kCenter, {0, 0}, kCanvas, kBackdrop).gameObject().add<MultiResolution>();
  uiImage(e, "backgroundShade", nullptr, kCenter, {0, 0}, kBleed, "", kShade);

  auto& wc = e.createObject("WCController").add<WCController>();
  auto& labels = e.createObject("WCSeasonLabels").add<WCSeasonLabels>();
  auto& offers = e.createObject("DoubleCoinReward").add<DoubleCoinReward>();
  GameObject& screen = canvasBlock(e, "seasonScreen");
  fitBlock(screen);
  buildTable(e, screen, wc);
  buildNextFixture(e, screen, wc, labels, offers);
  buildChooser(e, screen, wc);
  labels.chooserStars = wc.StarWC;
  wc.sampiyon = &buildEndPanel(e, screen, wc, labels, "sampiyon", "ŞAMPİYON!", kHeaderColor,
                               "Tebrikler, ligi zirvede bitirdin!");
  wc.kaybettin = &buildEndPanel(e, screen, wc, labels, "kaybettin", "Şampiyon Olamadın", kLostTitle,
                                "Bu sezonun şampiyonu:");
  buildOffers(e, offers);
  wc.loadingBar = &addLoadingScreen(e, "Maç Yükleniyor...", kMatchScene);
}

}  // namespace kick
