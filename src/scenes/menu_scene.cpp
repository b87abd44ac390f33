// The main menu "Menu": a stadium backdrop, the title, the coin balance, the two ways to play,
// the season label, a row of smaller buttons, the loading screen and the opening's two panels.
//
// Layout on the reference canvas. The front end scales it by the smaller of width / 800 and
// height / 480 and anchors to the window's edges, so a layout within 800 x 480 is always whole
// on screen: the canvas reads 800 x 600 at 4:3, 853 x 480 at 16:9 and 1067 x 480 at 20:9.
// Backdrops are 1000 x 600 pictures stretched to the screen's aspect (MultiResolution): 600 x
// the aspect wide and 600 high covers the canvas at every aspect from 4:3 up. The centre block
// is a full-canvas object anchored to the centre; its children anchor to its centre.
#include "ads/AdManager.h"
#include "ads/Review.h"
#include "ads/settings.h"
#include "coins/MainRewarded.h"
#include "coins/TimeGift.h"
#include "menus/LoadingScreen.h"
#include "menus/Menu.h"
#include "menus/MultiResolution.h"
#include "menus/SeasonManager.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"

namespace kick {

namespace {
using namespace kit;

constexpr Vec2 kBackdropSize{1000, 600};
constexpr Color kShade{0.02f, 0.08f, 0.04f, 0.5f};
constexpr Color kPlate{1, 1, 1, 0.9f};
constexpr Color kGold{1.0f, 0.84f, 0.25f, 1};
constexpr const char* kBackdrop = "stadiums[0]";

// Title and coin box, hung from the top edge.
constexpr Vec2 kTitlePos{0, -66};
constexpr Vec2 kTitleSize{300, 100};
constexpr Vec2 kCoinBoxPos{-94, -38};
constexpr Vec2 kCoinBoxSize{172, 54};
constexpr Vec2 kCoinIconPos{-150, -38};
constexpr Vec2 kCoinIconSize{42, 42};
constexpr Vec2 kMoneyPos{-66, -38};
constexpr Vec2 kMoneySize{104, 44};
constexpr float kMoneyFont = 26;
constexpr Vec2 kSoundPos{46, -40};
constexpr Vec2 kSoundSize{64, 64};  // the shared speaker button, enlarged to touch size
constexpr Vec2 kRatePos{120, -40};   // the rating star, beside the speaker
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

constexpr Color kLoadingBack{0.04f, 0.16f, 0.08f, 1};

// The timed gift, hung from the top-left corner under the speaker: the gift button, and under it
// either the ready mark or the countdown. Its reward panel is a modal card over the menu.
constexpr Vec2 kGiftPos{64, -128};
constexpr Vec2 kGiftSize{84, 84};
constexpr Vec2 kGiftTagPos{64, -190};
constexpr Vec2 kGiftTagSize{112, 34};
constexpr float kGiftTagFont = 20;
constexpr Color kModalShade{0, 0, 0, 0.6f};
constexpr Vec2 kGiftCardSize{460, 320};
constexpr Vec2 kGiftTitlePos{0, 118};
constexpr Vec2 kGiftIconPos{0, 40};
constexpr Vec2 kGiftIconSize{110, 110};
constexpr Vec2 kGiftAmountPos{22, -42};
constexpr Vec2 kGiftCoinPos{-62, -42};
constexpr Vec2 kGiftCollectPos{0, -112};
constexpr Vec2 kGiftCollectSize{220, 80};

// The video offer, under the coin box: its button and a "+100" tag, then a modal card.
constexpr Vec2 kVideoPos{-64, -128};
constexpr Vec2 kVideoTagPos{-64, -190};
constexpr Vec2 kOfferCardSize{500, 300};
constexpr Vec2 kOfferTitlePos{0, 104};
constexpr Vec2 kOfferIconPos{0, 32};
constexpr Vec2 kOfferIconSize{90, 90};
constexpr Vec2 kOfferLinePos{0, -36};
constexpr float kOfferButtonX = 112;
constexpr float kOfferButtonY = -100;
constexpr Vec2 kOfferButtonSize{200, 76};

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

void backdrop(Engine& e, const std::string& name, GameObject* parent, const Sprite& sprite) {
  uiImage(e, name, parent, kCenter, {0, 0}, kBackdropSize, sprite).gameObject().add<MultiResolution>();
}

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

void timeGift(Engine& e) {
  auto& gift = e.createObject("TimeGift").add<TimeGift>();
  Button& button = uiButton(e, "dailyGift", nullptr, kTopLeft, kGiftPos, kGiftSize, "icon_gift");
  button.onClick = [&gift] { gift.OpenGiftPanel(); };
  gift.dailyGift = &button;
  Image& ready = uiImage(e, "imgGetNow", nullptr, kTopLeft, kGiftTagPos, kGiftTagSize, "ui_button_green");
  uiText(e, "imgGetNowLabel", &ready.gameObject(), kCenter, {0, 0}, kGiftTagSize, "Hazır!", kGiftTagFont).bold = true;
  gift.imgGetNow = &ready;
  Text& countdown = uiText(e, "txtTime", nullptr, kTopLeft, kGiftTagPos, kGiftTagSize, "05:59:59", kGiftTagFont, kGold);
  countdown.bold = true;
  countdown.outline = true;
  // A plate under the figures keeps them readable over the crowd; it goes with the countdown.
  countdown.gameObject().add<Image>().sprite = "ui_panel";
  gift.txtTime = &countdown;

  GameObject& panel = canvasBlock(e, "RewardPanel");
  uiImage(e, "RewardPanelShade", &panel, kCenter, {0, 0}, kBleed, "", kModalShade);
  uiImage(e, "RewardPanelBox", &panel, kCenter, {0, 0}, kGiftCardSize, "ui_panel");
  Text& title = uiText(e, "RewardPanelTitle", &panel, kCenter, kGiftTitlePos, {420, 50}, "Hediyen hazır!", 34, kGold);
  title.bold = true;
  uiImage(e, "RewardPanelIcon", &panel, kCenter, kGiftIconPos, kGiftIconSize, "icon_gift");
  uiImage(e, "RewardPanelCoin", &panel, kCenter, kGiftCoinPos, {44, 44}, "icon_coin");
  Text& amount = uiText(e, "RewardPanelAmount", &panel, kCenter, kGiftAmountPos, {140, 50}, "5000", 36, kGold);
  amount.bold = true;
  amount.outline = true;
  uiButton(e, "GetReward", &panel, kCenter, kGiftCollectPos, kGiftCollectSize, "ui_button_green", "Topla", 30)
      .onClick = [&gift] { gift.GetReward(); };
  gift.RewardPanel = &panel;
}

void videoOffer(Engine& e) {
  auto& offer = e.createObject("MainRewarded").add<MainRewarded>();
  uiButton(e, "OpenVideoPanel", nullptr, kTopRight, kVideoPos, kGiftSize, "icon_video").onClick = [&offer] {
    offer.OpenVideoPanel();
  };
  Image& tag = uiImage(e, "videoTag", nullptr, kTopRight, kVideoTagPos, kGiftTagSize, "ui_panel");
  Text& plus = uiText(e, "videoTagLabel", &tag.gameObject(), kCenter, {0, 0}, kGiftTagSize, "+100", kGiftTagFont, kGold);
  plus.bold = true;

  GameObject& panel = canvasBlock(e, "videoPanel");
  uiImage(e, "videoPanelShade", &panel, kCenter, {0, 0}, kBleed, "", kModalShade);
  uiImage(e, "videoPanelBox", &panel, kCenter, {0, 0}, kOfferCardSize, "ui_panel");
  uiText(e, "videoPanelTitle", &panel, kCenter, kOfferTitlePos, {460, 50}, "Bedava Altın", 34, kGold).bold = true;
  uiImage(e, "videoPanelIcon", &panel, kCenter, kOfferIconPos, kOfferIconSize, "icon_video");
  uiText(e, "videoPanelLine", &panel, kCenter, kOfferLinePos, {460, 36}, "Bir reklam izle, 100 altın kazan!", 24, kPale);
  uiButton(e, "ShowCoinAds", &panel, kCenter, {-kOfferButtonX, kOfferButtonY}, kOfferButtonSize, "ui_button_green",
           "İzle", 28)
      .onClick = [&offer] { offer.ShowCoinAds(); };
  uiButton(e, "CloseVideoPanel", &panel, kCenter, {kOfferButtonX, kOfferButtonY}, kOfferButtonSize, "ui_button",
           "Kapat", 28)
      .onClick = [&offer] { offer.CloseVideoPanel(); };
  offer.videoPanel = &panel;
}

Button& rowButton(Engine& e, const std::string& name, GameObject* parent, int slot, const Sprite& sprite,
                  const std::string& caption) {
  return uiButton(e, name, parent, kCenter, {(slot - 1.5f) * kRowSpacing, kRowY}, kRowButtonSize, sprite, caption,
                  kRowFont);
}

}  // namespace

void buildMenuScene(Engine& e) {
  addTeamCatalogue(e);
  addAdManager(e);
  backdrop(e, "background", nullptr, kBackdrop);
  uiImage(e, "backgroundShade", nullptr, kCenter, {0, 0}, kBleed, "", kShade);

  auto& menu = e.createObject("Menu").add<Menu>();

  uiImage(e, "title_logo", nullptr, kTop, kTitlePos, kTitleSize, "title_logo").preserveAspect = true;
  uiImage(e, "coinBox", nullptr, kTopRight, kCoinBoxPos, kCoinBoxSize, "ui_panel");
  uiImage(e, "icon_coin", nullptr, kTopRight, kCoinIconPos, kCoinIconSize, "icon_coin");
  Text& money = uiText(e, "txtMoney", nullptr, kTopRight, kMoneyPos, kMoneySize, "0", kMoneyFont, kGold);
  money.bold = true;
  money.align = TextAlign::Left;
  menu.txtMoney = &money;
  addSoundToggle(e, nullptr, kTopLeft, kSoundPos).get<UiRect>()->size = kSoundSize;
  auto& review = e.createObject("Review").add<Review>();
  uiButton(e, "RateGame", nullptr, kTopLeft, kRatePos, kRateSize, "icon_star").onClick = [&review] {
    review.RateGame();
  };

  GameObject& centre = canvasBlock(e, "menuButtons");
  Button& exhibition = uiButton(e, "ButtonExhibition", &centre, kCenter, {-kModeX, kModeY}, kModeSize,
                                "ui_button_green", "Hazırlık Maçı", kModeFont);
  exhibition.onClick = [&menu] { menu.ButtonExhibition(); };
  Button& season =
      uiButton(e, "ButtonWC", &centre, kCenter, {kModeX, kModeY}, kModeSize, "ui_button", "Lig", kModeFont);
  season.onClick = [&menu] { menu.ButtonWC(); };

  // Plates keep the small captions readable over the crowd.
  uiImage(e, "exhibitionPlate", &centre, kCenter, {-kModeX, kCaptionY}, kCaptionSize, "ui_panel", kPlate);
  uiImage(e, "seasonPlate", &centre, kCenter, {kModeX, kCaptionY}, kCaptionSize, "ui_panel", kPlate);
  uiText(e, "exhibitionCaption", &centre, kCenter, {-kModeX, kCaptionY}, kCaptionSize, "İki takım seç, hemen oyna",
         kCaptionFont, kPale);
  GameObject& seasonLabel = uiObject(e, "SeasonManager", &centre, kCenter, {kModeX, kCaptionY}, kCaptionSize);
  auto& sm = seasonLabel.add<SeasonManager>();
  Text& sezon = uiText(e, "sezonText", &centre, kCenter, {kModeX, kCaptionY + 10}, {kCaptionSize.x, 30}, "Sezon : 1",
                       kSeasonFont, kGold);
  sezon.bold = true;
  sm.sezonText = &sezon;
  sm.sampiyonText = &uiText(e, "sampiyonText", &centre, kCenter, {kModeX, kCaptionY - 16}, {kCaptionSize.x, 24},
                            "Şampiyonluk seni bekliyor!", kSmallCaptionFont, kPale);

  rowButton(e, "MarketeGit", &centre, 0, "ui_button", "Market").onClick = [&menu] { menu.MarketeGit(); };
  rowButton(e, "DestekOl", &centre, 1, "ui_button", "Destek Ol").onClick = [&menu] { menu.DestekOl(); };
  rowButton(e, "ButtonReset", &centre, 2, "ui_button", "Sıfırla").onClick = [&menu] { menu.ButtonReset(); };
  rowButton(e, "Quit", &centre, 3, "ui_button_red", "Çıkış").onClick = [&menu] { menu.Quit(); };

  timeGift(e);
  videoOffer(e);

  GameObject& loading = addLoadingScreen(e, "Yükleniyor...");
  menu.loadingBar = &loading;

  // The opening, drawn over everything: the loading panel, then the transition panel above it.
  GameObject& panelLoading = canvasBlock(e, "panelLoading");
  uiImage(e, "panelLoadingBack", &panelLoading, kCenter, {0, 0}, kBleed, "", kLoadingBack);
  uiImage(e, "panelLoadingLogo", &panelLoading, kCenter, kOpeningLogoPos, kOpeningLogoSize, "title_logo");
  uiImage(e, "loadingTrack", &panelLoading, kCenter, kOpeningBarPos, kOpeningBarSize, "ui_bar_back");
  Image& bar = uiImage(e, "loadingImg", &panelLoading, kCenter, kOpeningBarPos, kOpeningBarSize, "ui_bar_fill");
  bar.filled = true;
  bar.setFillAmount(0);
  Text& percent = uiText(e, "loadingText", &panelLoading, kCenter, kPercentPos, {120, 40}, "0%", kPercentFont);
  percent.bold = true;
  percent.outline = true;
  uiText(e, "panelLoadingCaption", &panelLoading, kCenter, kOpeningCaptionPos, {400, 40}, "Yükleniyor...", 26, kPale);
  menu.panelLoading = &panelLoading;
  menu.loadingImg = &bar;
  menu.loadingText = &percent;

  GameObject& panelTransition = canvasBlock(e, "panelTransition");
  backdrop(e, "panelTransitionBack", &panelTransition, kTransitionBackdrop);
  uiImage(e, "panelTransitionShade", &panelTransition, kCenter, {0, 0}, kBleed, "", kShade);
  uiImage(e, "panelTransitionLogo", &panelTransition, kCenter, kTransitionLogoPos, kTransitionLogoSize, "title_logo");
  Text& ready = uiText(e, "panelTransitionText", &panelTransition, kCenter, kTransitionTextPos, {600, 80},
                       "Sahaya Çıkma Zamanı!", kTransitionFont, kGold);
  ready.bold = true;
  ready.outline = true;
  panelTransition.setActive(false);
  menu.panelTransition = &panelTransition;
}

}  // namespace kick
