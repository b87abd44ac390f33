// The main menu "Menu": a stadium backdrop, the title, the coin balance, the two ways to play,
// the season label, a row of smaller buttons, the loading screen and the opening's two panels.
//
// Layout on the reference canvas. The front end scales it by the smaller of width / 800 and
// height / 480 and anchors to the window's edges, so a layout within 800 x 480 is always whole
// on screen: the canvas reads 800 x 600 at 4:3, 853 x 480 at 16:9 and 1067 x 480 at 20:9.
// Backdrops are 1000 x 600 pictures scaled evenly to cover the window at any aspect
// (BackdropFit), never stretched. The centre block
// is a full-canvas object anchored to the centre; its children anchor to its centre.
#include "ads/AdManager.h"
#include "ads/Review.h"
#include "ads/settings.h"
#include "coins/TimeGift.h"
#include "coins/VideoOffer.h"
#include "menus/LoadingScreen.h"
#include "menus/Menu.h"
#include "menus/SeasonManager.h"
#include "menus/Toast.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"
#include "state/names.h"
#include "state/rules.h"

namespace kick {

namespace {
using namespace kit;

constexpr const char* kBackdrop = "stadiums[0]";

// The title, hung from the top edge; the speaker and the rating star from the top-left corner.
constexpr Vec2 kTitlePos{0, -66};
constexpr Vec2 kTitleSize{300, 100};
constexpr Vec2 kSoundPos{46, -40};
constexpr Vec2 kSoundSize{64, 64};  // the shared speaker button, enlarged to touch size
constexpr Vec2 kRatePos{120, -40};  // the rating star, beside the speaker
constexpr Vec2 kRateSize{64, 64};

// The centre block: two big mode buttons, captions under them, a row of four smaller buttons.
constexpr float kModeX = 150;
constexpr float kModeY = 30;
constexpr Vec2 kModeSize{280, 104};
constexpr float kModeFont = 34;
constexpr float kCaptionY = -58;
constexpr Vec2 kCaptionSize{270, 60};
constexpr float kSeasonFont = 24;
constexpr float kSmallCaptionFont = 16;
constexpr float kCaptionFont = 18;
constexpr float kRowY = -156;
constexpr Vec2 kRowButtonSize{172, 80};
constexpr float kRowSpacing = 186;
constexpr float kRowFont = 24;

// The timed gift, hung from the top-left corner under the speaker: the gift button, and under it
// either the ready mark or the countdown. Its reward panel is a modal card over the menu.
constexpr Vec2 kGiftPos{64, -128};
constexpr Vec2 kGiftSize{84, 84};
constexpr Vec2 kGiftTagPos{64, -190};
constexpr Vec2 kGiftTagSize{112, 34};
constexpr float kGiftTagFont = 20;
constexpr Vec2 kGiftCardSize{460, 350};
constexpr Vec2 kGiftTitlePos{0, 118};
constexpr Vec2 kGiftIconPos{0, 40};
constexpr Vec2 kGiftIconSize{110, 110};
constexpr Vec2 kGiftAmountPos{22, -42};
constexpr Vec2 kGiftCoinPos{-62, -42};
constexpr float kGiftButtonX = 110;
constexpr float kGiftButtonY = -118;
constexpr Vec2 kGiftButtonSize{190, 80};

// The video offer, under the coin box: its button and a "+100" tag, then a modal card.
constexpr Vec2 kVideoPos{-64, -128};
constexpr Vec2 kVideoTagPos{-64, -190};

// The opening: the loading panel, then the transition panel over it.
constexpr Vec2 kOpeningLogoPos{0, 70};
constexpr Vec2 kOpeningLogoSize{420, 140};
constexpr Vec2 kOpeningBarPos{0, -60};
constexpr Vec2 kOpeningBarSize{460, 46};
constexpr Vec2 kPercentPos{0, -60};
constexpr float kPercentFont = 24;
constexpr Vec2 kOpeningCaptionPos{0, -112};
constexpr const char* kTransitionBackdrop = "stadiums[1]";
constexpr Vec2 kTransitionLogoPos{0, 90};
constexpr Vec2 kTransitionLogoSize{390, 130};
constexpr Vec2 kTransitionTextPos{0, -40};
constexpr float kTransitionFont = 44;

// The advert manager lives in the first scene, so it stands before any screen asks for an
// advert; the copy made when the menu opens again removes itself.
void addAdManager(Engine& e) {
  auto& m = e.createObject("AdManager").add<AdManager>();
  m.bannerID = settings::kBannerID;
  m.interstitialID = settings::kInterstitialID;
  m.rewardedInterstitialID = settings::kRewardedInterstitialID;
  m.appOpenID = settings::kAppOpenID;
  m.bannerPozisyonu = settings::kBannerPozisyonu;
  m.orientation = kOrientationLandscape;  // the game is played sideways
}

TimeGift& timeGift(Engine& e) {
  auto& gift = e.createObject("TimeGift").add<TimeGift>();
  Button& button =
      uiButton(e, {.name = "dailyGift", .anchor = kTopLeft, .pos = kGiftPos, .size = kGiftSize, .sprite = "icon_gift"});
  button.onClick = [&gift] { gift.OpenGiftPanel(); };
  gift.dailyGift = &button;
  Image& ready = uiImage(
      e,
      {.name = "imgGetNow", .anchor = kTopLeft, .pos = kGiftTagPos, .size = kGiftTagSize, .sprite = "ui_button_green"});
  uiText(e, {.name = "imgGetNowLabel",
             .parent = &ready.gameObject(),
             .size = kGiftTagSize,
             .text = "Hazır!",
             .fontSize = kGiftTagFont})
      .bold = true;
  gift.imgGetNow = &ready;
  Text& countdown = uiText(e, {.name = "txtTime",
                               .anchor = kTopLeft,
                               .pos = kGiftTagPos,
                               .size = kGiftTagSize,
                               .text = "05:59:59",
                               .fontSize = kGiftTagFont,
                               .color = kGold});
  countdown.bold = true;
  countdown.outline = true;
  // A plate under the figures keeps them readable over the crowd; it goes with the countdown.
  countdown.gameObject().add<Image>().sprite = "ui_panel";
  gift.txtTime = &countdown;
  return gift;
}

// The gift's reward panel: a modal card over the menu, collected with "Topla" or closed.
void giftPanel(Engine& e, TimeGift& gift) {
  GameObject& panel = canvasBlock(e, "RewardPanel");
  uiImage(e, {.name = "RewardPanelShade", .parent = &panel, .size = kBleed, .color = kModalShade});
  uiImage(e, {.name = "RewardPanelBox", .parent = &panel, .size = kGiftCardSize, .sprite = "ui_panel"});
  Text& title = uiText(e, {.name = "RewardPanelTitle",
                           .parent = &panel,
                           .pos = kGiftTitlePos,
                           .size = {420, 50},
                           .text = "Hediyen hazır!",
                           .fontSize = 34,
                           .color = kGold});
  title.bold = true;
  uiImage(
      e,
      {.name = "RewardPanelIcon", .parent = &panel, .pos = kGiftIconPos, .size = kGiftIconSize, .sprite = "icon_gift"});
  uiImage(e,
          {.name = "RewardPanelCoin", .parent = &panel, .pos = kGiftCoinPos, .size = {44, 44}, .sprite = "icon_coin"});
  Text& amount = uiText(e, {.name = "RewardPanelAmount",
                            .parent = &panel,
                            .pos = kGiftAmountPos,
                            .size = {140, 50},
                            .text = std::to_string(kGiftCoins),
                            .fontSize = 36,
                            .color = kGold});
  amount.bold = true;
  amount.outline = true;
  uiButton(e, {.name = buttons::kGetReward,
               .parent = &panel,
               .pos = {-kGiftButtonX, kGiftButtonY},
               .size = kGiftButtonSize,
               .sprite = "ui_button_green",
               .caption = "Topla",
               .fontSize = 30})
      .onClick = [&gift] { gift.GetReward(); };
  uiButton(e, {.name = buttons::kCloseGiftPanel,
               .parent = &panel,
               .pos = {kGiftButtonX, kGiftButtonY},
               .size = kGiftButtonSize,
               .sprite = "ui_button",
               .caption = "Kapat",
               .fontSize = 30})
      .onClick = [&gift] { gift.CloseGiftPanel(); };
  gift.RewardPanel = &panel;
}

MainRewarded& videoButton(Engine& e) {
  auto& offer = e.createObject("MainRewarded").add<MainRewarded>();
  uiButton(e,
           {.name = "OpenVideoPanel", .anchor = kTopRight, .pos = kVideoPos, .size = kGiftSize, .sprite = "icon_video"})
      .onClick = [&offer] { offer.OpenVideoPanel(); };
  Image& tag = uiImage(
      e, {.name = "videoTag", .anchor = kTopRight, .pos = kVideoTagPos, .size = kGiftTagSize, .sprite = "ui_panel"});
  Text& plus = uiText(e, {.name = "videoTagLabel",
                          .parent = &tag.gameObject(),
                          .size = kGiftTagSize,
                          .text = "+100",
                          .fontSize = kGiftTagFont,
                          .color = kGold});
  plus.bold = true;
  return offer;
}

void videoPanel(Engine& e, MainRewarded& offer) {
  offer.videoPanel = &addVideoOffer(
      e, "Bedava Altın", [&offer] { offer.ShowCoinAds(); }, [&offer] { offer.CloseVideoPanel(); });
}

Button& rowButton(Engine& e, const std::string& name, GameObject* parent, int slot, const Sprite& sprite,
                  const std::string& caption) {
  return uiButton(e, {.name = name,
                      .parent = parent,
                      .pos = {(slot - 1.5f) * kRowSpacing, kRowY},
                      .size = kRowButtonSize,
                      .sprite = sprite,
                      .caption = caption,
                      .fontSize = kRowFont});
}

// The two ways to play, side by side in the centre block, each with its caption on a plate that
// keeps it readable over the crowd (the season's says which season it is).
void modeButtons(Engine& e, Menu& menu, GameObject& centre) {
  Button& exhibition = uiButton(e, {.name = buttons::kExhibition,
                                    .parent = &centre,
                                    .pos = {-kModeX, kModeY},
                                    .size = kModeSize,
                                    .sprite = "ui_button_green",
                                    .caption = "Hazırlık Maçı",
                                    .fontSize = kModeFont});
  exhibition.onClick = [&menu] { menu.ButtonExhibition(); };
  Button& season = uiButton(e, {.name = "ButtonWC",
                                .parent = &centre,
                                .pos = {kModeX, kModeY},
                                .size = kModeSize,
                                .sprite = "ui_button",
                                .caption = "Lig",
                                .fontSize = kModeFont});
  season.onClick = [&menu] { menu.ButtonWC(); };

  uiImage(e, {.name = "exhibitionPlate",
              .parent = &centre,
              .pos = {-kModeX, kCaptionY},
              .size = kCaptionSize,
              .sprite = "ui_panel",
              .color = kPlate});
  uiImage(e, {.name = "seasonPlate",
              .parent = &centre,
              .pos = {kModeX, kCaptionY},
              .size = kCaptionSize,
              .sprite = "ui_panel",
              .color = kPlate});
  uiText(e, {.name = "exhibitionCaption",
             .parent = &centre,
             .pos = {-kModeX, kCaptionY},
             .size = kCaptionSize,
             .text = "İki takım seç, hemen oyna",
             .fontSize = kCaptionFont,
             .color = kPale});
  GameObject& seasonLabel =
      uiObject(e, {.name = "SeasonManager", .parent = &centre, .pos = {kModeX, kCaptionY}, .size = kCaptionSize});
  auto& sm = seasonLabel.add<SeasonManager>();
  Text& sezon = uiText(e, {.name = "sezonText",
                           .parent = &centre,
                           .pos = {kModeX, kCaptionY + 10},
                           .size = {kCaptionSize.x, 30},
                           .text = "Sezon : 1",
                           .fontSize = kSeasonFont,
                           .color = kGold});
  sezon.bold = true;
  sm.sezonText = &sezon;
  sm.sampiyonText = &uiText(e, {.name = "sampiyonText",
                                .parent = &centre,
                                .pos = {kModeX, kCaptionY - 16},
                                .size = {kCaptionSize.x, 24},
                                .text = "Şampiyonluk seni bekliyor!",
                                .fontSize = kSmallCaptionFont,
                                .color = kPale});
}

// Two steps that cannot be undone ask first.
void askBeforeResetAndQuit(Engine& e, Menu& menu, Button& reset, Button& quit) {
  Toast& resetDone = addToast(e, "resetToast", "Sezon sıfırlandı");
  GameObject& askReset = addQuestion(e, {.name = "ResetPanel",
                                         .question = "Sezon silinsin mi?",
                                         .line = "Puan tablosu ve fikstür silinir; altınların ve kafaların kalır.",
                                         .yesName = "ButtonResetConfirm",
                                         .noName = buttons::kResetCancel,
                                         .yes = [&menu, &resetDone] {
                                           menu.ButtonReset();
                                           resetDone.show();
                                         }});
  reset.onClick = [&askReset] { askReset.setActive(true); };
  GameObject& askQuit = addQuestion(e, {.name = "QuitPanel",
                                        .question = "Oyundan çıkılsın mı?",
                                        .yesName = "QuitConfirm",
                                        .noName = buttons::kQuitCancel,
                                        .yes = [&menu] { menu.Quit(); }});
  quit.onClick = [&askQuit] { askQuit.setActive(true); };
}

// The opening, drawn over everything: the loading panel, then the transition panel above it,
// and over the whole of it a tap, a click, Enter or Esc that finishes it at once.
void opening(Engine& e, Menu& menu) {
  GameObject& panelLoading = canvasBlock(e, "panelLoading");
  uiImage(e, {.name = "panelLoadingBack", .parent = &panelLoading, .size = kBleed, .color = kLoadingBack});
  uiImage(e, {.name = "panelLoadingLogo",
              .parent = &panelLoading,
              .pos = kOpeningLogoPos,
              .size = kOpeningLogoSize,
              .sprite = "title_logo"});
  uiImage(e, {.name = "loadingTrack",
              .parent = &panelLoading,
              .pos = kOpeningBarPos,
              .size = kOpeningBarSize,
              .sprite = "ui_bar_back"});
  Image& bar = uiImage(e, {.name = "loadingImg",
                           .parent = &panelLoading,
                           .pos = kOpeningBarPos,
                           .size = kOpeningBarSize,
                           .sprite = "ui_bar_fill"});
  bar.filled = true;
  bar.setFillAmount(0);
  Text& percent = uiText(e, {.name = "loadingText",
                             .parent = &panelLoading,
                             .pos = kPercentPos,
                             .size = {120, 40},
                             .text = "0%",
                             .fontSize = kPercentFont});
  percent.bold = true;
  percent.outline = true;
  uiText(e, {.name = "panelLoadingCaption",
             .parent = &panelLoading,
             .pos = kOpeningCaptionPos,
             .size = {400, 40},
             .text = "Yükleniyor...",
             .fontSize = 26,
             .color = kPale});
  menu.panelLoading = &panelLoading;
  menu.loadingImg = &bar;
  menu.loadingText = &percent;

  GameObject& panelTransition = canvasBlock(e, "panelTransition");
  addBackdrop(e, {.name = "panelTransitionBack",
                  .shadeName = "panelTransitionShade",
                  .parent = &panelTransition,
                  .sprite = kTransitionBackdrop});
  uiImage(e, {.name = "panelTransitionLogo",
              .parent = &panelTransition,
              .pos = kTransitionLogoPos,
              .size = kTransitionLogoSize,
              .sprite = "title_logo"});
  Text& ready = uiText(e, {.name = "panelTransitionText",
                           .parent = &panelTransition,
                           .pos = kTransitionTextPos,
                           .size = {600, 80},
                           .text = "Sahaya Çıkma Zamanı!",
                           .fontSize = kTransitionFont,
                           .color = kGold});
  ready.bold = true;
  ready.outline = true;
  panelTransition.setActive(false);
  menu.panelTransition = &panelTransition;

  Button& skip = uiButton(e, {.name = buttons::kSkipOpening, .size = kBleed, .sprite = ""});
  skip.gameObject().get<Image>()->color = Color{0, 0, 0, 0};
  skip.onClick = [&menu] { menu.SkipOpening(); };
  menu.skipOpening = &skip.gameObject();
}

}  // namespace

void buildMenuScene(Engine& e) {
  addTeamCatalogue(e);
  addAdManager(e);
  addBackdrop(e, {.sprite = kBackdrop, .ahead = {kExhibitionBackdrop, kShopBackdrop}});

  auto& menu = e.createObject("Menu").add<Menu>();

  uiImage(e, {.name = "title_logo", .anchor = kTop, .pos = kTitlePos, .size = kTitleSize, .sprite = "title_logo"})
      .preserveAspect = true;
  menu.txtMoney = &addCoinBox(e, "txtMoney");
  addSoundToggle(e, nullptr, kTopLeft, kSoundPos).get<UiRect>()->size = kSoundSize;
  auto& review = e.createObject("Review").add<Review>();
  uiButton(e, {.name = "RateGame", .anchor = kTopLeft, .pos = kRatePos, .size = kRateSize, .sprite = "icon_star"})
      .onClick = [&review] { review.RateGame(); };

  GameObject& centre = canvasBlock(e, "menuButtons");
  modeButtons(e, menu, centre);

  rowButton(e, "MarketeGit", &centre, 0, "ui_button", "Market").onClick = [&menu] { menu.MarketeGit(); };
  rowButton(e, "DestekOl", &centre, 1, "ui_button", "Destek Ol").onClick = [&menu] { menu.DestekOl(); };
  Button& reset = rowButton(e, "ButtonReset", &centre, 2, "ui_button", "Sıfırla");
  Button& quit = rowButton(e, buttons::kQuit, &centre, 3, "ui_button_red", "Çıkış");

  TimeGift& gift = timeGift(e);
  MainRewarded& offer = videoButton(e);

  // Everything that covers the screen comes after what it covers: a panel's shade then takes the
  // pointer (and the keys' focus) from every button under it.
  giftPanel(e, gift);
  videoPanel(e, offer);
  askBeforeResetAndQuit(e, menu, reset, quit);

  GameObject& loading = addLoadingScreen(e, "Yükleniyor...");
  menu.loadingBar = &loading;

  opening(e, menu);
}

}  // namespace kick
