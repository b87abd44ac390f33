// The head shop "Shop": the head on show between two arrows, the balance top right, the buy
// button with the price (or the "Seçildi" plate for an owned head), the back button top left, and
// the video offer that a purchase without enough coins opens.
//
// Layout on the 800 x 480 reference canvas, as the menu does it: the backdrop stretches to the
// screen's aspect, the title, the coin box and the back button hang from the top edges, the rest
// sits in a centre block laid out within 800 x 480.
#include "coins/RewardedAd.h"
#include "coins/ShopManager.h"
#include "coins/coins.h"
#include "menus/MultiResolution.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"

namespace kick {

namespace {
using namespace kit;

constexpr Vec2 kBackdropSize{1000, 600};
constexpr const char* kBackdrop = "stadiums[1]";
constexpr Color kShade{0.02f, 0.06f, 0.1f, 0.55f};
constexpr Color kGold{1.0f, 0.84f, 0.25f, 1};
constexpr Color kModalShade{0, 0, 0, 0.6f};

constexpr Vec2 kTitlePos{0, -40};
constexpr Vec2 kTitleSize{400, 50};
constexpr float kTitleFont = 36;
constexpr Vec2 kBackPos{50, -46};
constexpr Vec2 kBackSize{76, 76};
constexpr Vec2 kCoinBoxPos{-94, -38};
constexpr Vec2 kCoinBoxSize{172, 54};
constexpr Vec2 kCoinIconPos{-150, -38};
constexpr Vec2 kCoinIconSize{42, 42};
constexpr Vec2 kMoneyPos{-66, -38};
constexpr Vec2 kMoneySize{104, 44};
constexpr float kMoneyFont = 26;

// The head card: the head between the arrows, the buy or select button under it.
constexpr Vec2 kCardPos{0, 22};
constexpr Vec2 kCardSize{330, 270};
constexpr Vec2 kHeadPos{0, 24};
constexpr Vec2 kHeadSize{210, 210};
constexpr float kArrowX = 232;
constexpr Vec2 kArrowSize{88, 88};
constexpr Vec2 kDealPos{0, -172};
constexpr Vec2 kDealSize{300, 84};
constexpr float kDealFont = 28;
constexpr Vec2 kBuyCaptionPos{-62, 0};
constexpr Vec2 kBuyCaptionSize{150, 60};
constexpr Vec2 kPriceIconPos{36, 0};
constexpr Vec2 kPriceIconSize{38, 38};
constexpr Vec2 kPricePos{94, 0};
constexpr Vec2 kPriceSize{76, 50};

// The video offer.
constexpr Vec2 kOfferSize{500, 300};
constexpr Vec2 kOfferTitlePos{0, 104};
constexpr Vec2 kOfferIconPos{0, 32};
constexpr Vec2 kOfferIconSize{90, 90};
constexpr Vec2 kOfferLinePos{0, -36};
constexpr float kOfferButtonX = 112;
constexpr float kOfferButtonY = -100;
constexpr Vec2 kOfferButtonSize{200, 76};

void backdrop(Engine& e) {
  uiImage(e, "background", nullptr, kCenter, {0, 0}, kBackdropSize, kBackdrop).gameObject().add<MultiResolution>();
  uiImage(e, "backgroundShade", nullptr, kCenter, {0, 0}, kBleed, "", kShade);
}

void coinBox(Engine& e, ShopManager& shop) {
  uiImage(e, "coinBox", nullptr, kTopRight, kCoinBoxPos, kCoinBoxSize, "ui_panel");
  uiImage(e, "icon_coin", nullptr, kTopRight, kCoinIconPos, kCoinIconSize, "icon_coin");
  Text& money = uiText(e, "moneyText", nullptr, kTopRight, kMoneyPos, kMoneySize, "0", kMoneyFont, kGold);
  money.bold = true;
  money.align = TextAlign::Left;
  shop.moneyText = &money;
}

void headCard(Engine& e, GameObject& centre, ShopManager& shop) {
  uiImage(e, "headCard", &centre, kCenter, kCardPos, kCardSize, "ui_panel");
  Image& head = uiImage(e, "head", &centre, kCenter, kHeadPos, kHeadSize, "heads[0]");
  head.preserveAspect = true;
  shop.head = &head;
  for (int i = 0; i < coins::kHeadCount; ++i) shop.heads.push_back(listSprite("heads", i));

  // The left arrow counts down and the right one up, as a player reads a row.
  uiButton(e, "NextPlayer", &centre, kCenter, {-kArrowX, kHeadPos.y}, kArrowSize, "icon_left").onClick = [&shop] {
    shop.NextPlayer();
  };
  uiButton(e, "PrevPlayer", &centre, kCenter, {kArrowX, kHeadPos.y}, kArrowSize, "icon_right").onClick = [&shop] {
    shop.PrevPlayer();
  };

  Button& buy = uiButton(e, "buyButton", &centre, kCenter, kDealPos, kDealSize, "ui_button_green");
  buy.onClick = [&shop] { shop.BuyPlayer(); };
  GameObject& buyObject = buy.gameObject();
  uiText(e, "buyButtonLabel", &buyObject, kCenter, kBuyCaptionPos, kBuyCaptionSize, "Satın Al", kDealFont).bold = true;
  uiImage(e, "priceCoin", &buyObject, kCenter, kPriceIconPos, kPriceIconSize, "icon_coin");
  Text& price = uiText(e, "amountText", &buyObject, kCenter, kPricePos, kPriceSize, "1000", kDealFont, kGold);
  price.bold = true;
  price.outline = true;
  shop.amountText = &price;
  shop.buyButton = &buyObject;
  // Until an arrow is first pressed the panel logic leaves both as built: head 1, owned, on show.
  buyObject.setActive(false);
  // The select button only says the head is the one worn; pressing it does nothing more.
  shop.selectButton = &uiButton(e, "selectButton", &centre, kCenter, kDealPos, kDealSize, "ui_button", "Seçildi",
                                kDealFont)
                           .gameObject();
}

void videoOffer(Engine& e, RewardedAd& offer) {
  GameObject& panel = canvasBlock(e, "videoPanel");
  uiImage(e, "videoPanelShade", &panel, kCenter, {0, 0}, kBleed, "", kModalShade);
  uiImage(e, "videoPanelBox", &panel, kCenter, {0, 0}, kOfferSize, "ui_panel");
  uiText(e, "videoPanelTitle", &panel, kCenter, kOfferTitlePos, {460, 50}, "Altının yetmiyor", 34, kGold).bold = true;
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

}  // namespace

void buildShopScene(Engine& e) {
  addTeamCatalogue(e);
  backdrop(e);
  auto& shop = e.createObject("ShopManager").add<ShopManager>();
  auto& offer = e.createObject("RewardedAd").add<RewardedAd>();

  Text& title = uiText(e, "shopTitle", nullptr, kTop, kTitlePos, kTitleSize, "Market", kTitleFont, kGold);
  title.bold = true;
  title.outline = true;
  uiButton(e, "MenuyeGit", nullptr, kTopLeft, kBackPos, kBackSize, "icon_back").onClick = [&shop] {
    shop.MenuyeGit();
  };
  coinBox(e, shop);

  GameObject& centre = canvasBlock(e, "shopScreen");
  headCard(e, centre, shop);
  offer.playerHeadSprite = &shop.head->gameObject();
  videoOffer(e, offer);
}

}  // namespace kick
