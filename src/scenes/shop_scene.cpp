// The head shop "Shop": the head on show between two arrows, the balance top right, the buy
// button with the price (or the "Seçildi" plate for an owned head), the back button top left, and
// the video offer that a purchase without enough coins opens.
//
// Layout on the 800 x 480 reference canvas, as the menu does it: the backdrop stretches to the
// screen's aspect, the title, the coin box and the back button hang from the top edges, the rest
// sits in a centre block laid out within 800 x 480.
#include "coins/ShopManager.h"
#include "coins/VideoOffer.h"
#include "coins/coins.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"
#include "state/names.h"

namespace kick {

namespace {
using namespace kit;

constexpr const char* kBackdrop = kShopBackdrop;

constexpr Vec2 kTitlePos{0, -40};
constexpr Vec2 kTitleSize{400, 50};
constexpr float kTitleFont = 36;
constexpr Vec2 kBackPos{50, -46};
constexpr Vec2 kBackSize{76, 76};

// The head card: the head between the arrows, the buy or select button under it.
constexpr Vec2 kCardPos{0, 22};
constexpr Vec2 kCardSize{330, 270};
constexpr Vec2 kHeadPos{0, 32};
constexpr Vec2 kHeadSize{196, 196};
constexpr Vec2 kHeadNumberPos{0, -84};  // under the head, inside the card's rim
constexpr Vec2 kHeadNumberSize{160, 28};
constexpr float kArrowX = 232;
constexpr Vec2 kArrowSize{88, 88};
constexpr Vec2 kDealPos{0, -172};
constexpr Vec2 kDealSize{330, 84};
constexpr float kDealFont = 28;
// On the buy button: the caption on the left half, the coin and the price on the right, the
// price kept 16 px inside the button's right end.
constexpr Vec2 kBuyCaptionPos{-72, 0};
constexpr Vec2 kBuyCaptionSize{150, 60};
constexpr Vec2 kPriceIconPos{30, 0};
constexpr Vec2 kPriceIconSize{38, 38};
constexpr Vec2 kPricePos{99, 0};
constexpr Vec2 kPriceSize{88, 50};

void headCard(Engine& e, GameObject& centre, ShopManager& shop) {
  uiImage(e, {.name = "headCard", .parent = &centre, .pos = kCardPos, .size = kCardSize, .sprite = "ui_panel"});
  Image& head =
      uiImage(e, {.name = "head", .parent = &centre, .pos = kHeadPos, .size = kHeadSize, .sprite = "heads[0]"});
  head.preserveAspect = true;
  shop.head = &head;
  for (int i = 0; i < coins::kHeadCount; ++i) shop.heads.push_back(listSprite("heads", i));
  shop.headNumber = &uiText(e, {.name = "headNumber",
                                .parent = &centre,
                                .pos = kHeadNumberPos,
                                .size = kHeadNumberSize,
                                .text = "1/36",
                                .fontSize = 22,
                                .color = kPale});
  shop.headNumber->bold = true;

  // The left arrow counts down and the right one up, as a player reads a row.
  uiButton(e, {.name = "NextPlayer",
               .parent = &centre,
               .pos = {-kArrowX, kHeadPos.y},
               .size = kArrowSize,
               .sprite = "icon_left"})
      .onClick = [&shop] { shop.NextPlayer(); };
  uiButton(e, {.name = "PrevPlayer",
               .parent = &centre,
               .pos = {kArrowX, kHeadPos.y},
               .size = kArrowSize,
               .sprite = "icon_right"})
      .onClick = [&shop] { shop.PrevPlayer(); };

  Button& buy = uiButton(
      e, {.name = "buyButton", .parent = &centre, .pos = kDealPos, .size = kDealSize, .sprite = "ui_button_green"});
  buy.onClick = [&shop] { shop.BuyPlayer(); };
  GameObject& buyObject = buy.gameObject();
  uiText(e, {.name = "buyButtonLabel",
             .parent = &buyObject,
             .pos = kBuyCaptionPos,
             .size = kBuyCaptionSize,
             .text = "Satın Al",
             .fontSize = kDealFont})
      .bold = true;
  uiImage(
      e,
      {.name = "priceCoin", .parent = &buyObject, .pos = kPriceIconPos, .size = kPriceIconSize, .sprite = "icon_coin"});
  Text& price = uiText(e, {.name = "amountText",
                           .parent = &buyObject,
                           .pos = kPricePos,
                           .size = kPriceSize,
                           .text = "1000",
                           .fontSize = kDealFont,
                           .color = kGold});
  price.bold = true;
  price.outline = true;
  shop.amountText = &price;
  shop.buyButton = &buyObject;
  // Until an arrow is first pressed the panel logic leaves both as built: head 1, owned, on show.
  buyObject.setActive(false);
  // The select button only says the head is the one worn; pressing it does nothing more.
  shop.selectButton = &uiButton(e, {.name = "selectButton",
                                    .parent = &centre,
                                    .pos = kDealPos,
                                    .size = kDealSize,
                                    .sprite = "ui_button",
                                    .caption = "Seçildi",
                                    .fontSize = kDealFont})
                           .gameObject();
}

}  // namespace

void buildShopScene(Engine& e) {
  addTeamCatalogue(e);
  addBackdrop(e, {.sprite = kBackdrop, .shade = kShopShade});
  auto& shop = e.createObject("ShopManager").add<ShopManager>();
  auto& offer = e.createObject("RewardedAd").add<RewardedAd>();

  Text& title = uiText(e, {.name = "shopTitle",
                           .anchor = kTop,
                           .pos = kTitlePos,
                           .size = kTitleSize,
                           .text = "Market",
                           .fontSize = kTitleFont,
                           .color = kGold});
  title.bold = true;
  title.outline = true;
  uiButton(e,
           {.name = buttons::kMenuyeGit, .anchor = kTopLeft, .pos = kBackPos, .size = kBackSize, .sprite = "icon_back"})
      .onClick = [&shop] { shop.MenuyeGit(); };
  shop.moneyText = &addCoinBox(e, "moneyText");

  GameObject& centre = canvasBlock(e, "shopScreen");
  headCard(e, centre, shop);
  offer.playerHeadSprite = &shop.head->gameObject();
  offer.videoPanel = &addVideoOffer(
      e, "Altının yetmiyor", [&offer] { offer.ShowCoinAds(); }, [&offer] { offer.CloseVideoPanel(); });
}

}  // namespace kick
