/*
 * Builds the advert card and the rating dialog as a flat list of items on the reference canvas,
 * and turns presses and keys into calls on the services behind them. overlayItems reads the
 * services' present state into the list, so a countdown or a hovered star shows only once the list
 * is built again. overlayButtonAt finds the item under a point, and its action and star number are
 * what pressOverlay takes. overlayKey reaches the same services without the list. No state is kept
 * here: what is open, picked or still waiting lives in the services.
 */
#include "desktop/overlay_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/services/house_ad_service.h"
#include "platform/services/review_dialog.h"
#include "platform/services/services.h"

namespace kick::desktop {

namespace {

using Card = HouseAdService::CardKind;
using Promo = HouseAdService::Promo;

constexpr Color kShade{0, 0, 0, 0.72f};
constexpr Color kGold{1.0f, 0.84f, 0.25f, 1};
constexpr Color kPaleText{0.85f, 0.92f, 0.85f, 1};
constexpr Color kDim{1, 1, 1, 0.55f};

// The card: a panel with the picture on top and the words under it.
constexpr float kCardW = 580, kCardH = 450;
// Offsets here are from the screen's centre with y up, so negative values lie below the middle.
constexpr float kPictureW = 320, kPictureH = 240, kPictureY = 72;  // centre above the screen's
constexpr float kHeadlineY = -88, kBodyY = -128, kButtonY = -176;
// Every button is at least 64 reference pixels high, big enough for a thumb. The close button
// sits in the card's top-right corner, inside the card and clear of the picture.
constexpr float kButtonH = 64;
constexpr float kCloseSize = 64;
// Gives 242 and 177: the button spans 210 to 274 across, 16 short of the card's edge at 290 and
// well right of the picture's edge at 160.
constexpr float kCloseX = kCardW / 2 - 48, kCloseY = kCardH / 2 - 48;
// The rewarded card's bottom row: the countdown bar and, right of it, "Vazgeç".
constexpr float kBarX = -60, kBarW = 330, kBarH = 34;
// The bar ends at -60 + 165 = 105 and this button starts at 190 - 75 = 115, which leaves a gap of
// 10. Change the two widths together.
constexpr float kGiveUpX = 190, kGiveUpW = 150;

// The rating dialog.
constexpr float kDialogW = 520, kDialogH = 330;
// Stars 64 wide at a spacing of 78 stand 14 apart.
constexpr float kStarSize = 64, kStarSpacing = 78, kStarsY = 5, kDialogButtonY = -100;

// Collects items in drawing order, which is also the order overlayButtonAt searches backwards, so
// whatever is added last is both on top and first to be pressed.
class Builder {
 public:
  explicit Builder(const CanvasRect& screen) : cx_(screen.w / 2), cy_(screen.h / 2), screen_(screen) {}

  void shade() {
    OverlayItem& it = items.emplace_back();
    it.rect = screen_;
    it.color = kShade;
  }
  // A box centred dx, dy from the screen's centre.
  CanvasRect box(float dx, float dy, float w, float h) const { return {cx_ + dx - w / 2, cy_ + dy - h / 2, w, h}; }
  // The returned reference holds only until the next item is added, since the vector may move its
  // contents. Set the extra fields before calling label() or sprite() again.
  OverlayItem& sprite(const std::string& name, const CanvasRect& r, Color tint = kWhite) {
    OverlayItem& it = items.emplace_back();
    it.kind = OverlayItem::Kind::Sprite;
    it.rect = r;
    it.sprite = name;
    it.color = tint;
    return it;
  }
  void label(const std::string& text, const CanvasRect& r, float size, Color c = kWhite, bool bold = false) {
    OverlayItem& it = items.emplace_back();
    it.kind = OverlayItem::Kind::Label;
    it.rect = r;
    it.color = c;
    it.text = text;
    it.fontSize = size;
    it.bold = bold;
  }
  // Adds two items: the sprite, which carries the action, and the caption over it, which has none.
  // The sprite's fields are set first because label() may invalidate b.
  void button(const std::string& sprite, const std::string& caption, const CanvasRect& r, OverlayAction a,
              float fontSize = 22, bool usable = true) {
    OverlayItem& b = this->sprite(sprite, r);
    b.action = a;
    b.usable = usable;
    if (!usable) b.color = Color{0.55f, 0.55f, 0.55f, 0.7f};  // dimmed until it works
    label(caption, r, fontSize, kWhite, true);
  }

  std::vector<OverlayItem> items;
  const float cx_, cy_;

 private:
  CanvasRect screen_;
};

void cardItems(Builder& b, const HouseAdService& house) {
  // Dereferenced without a check, so the caller must have seen that a card is open.
  const HouseAdService::Card& card = *house.card();
  b.shade();
  b.sprite("ui_panel", b.box(0, 0, kCardW, kCardH), Color{0.16f, 0.2f, 0.32f, 1});
  // An interstitial's picture number is its promo's enum value, while 3 and 4 belong to the other
  // two kinds. A promo with either value would share their picture.
  const int picture = card.kind == Card::Interstitial ? static_cast<int>(card.promo)
                      : card.kind == Card::Rewarded   ? 3
                                                      : 4;
  b.sprite("card[" + std::to_string(picture) + "]", b.box(0, kPictureY, kPictureW, kPictureH));
  b.label("Reklam", b.box(-kCardW / 2 + 52, kCardH / 2 - 22, 80, 22), 14, kDim);

  const CanvasRect corner = b.box(kCloseX, kCloseY, kCloseSize, kCloseSize);
  switch (card.kind) {
    case Card::Interstitial: {
      const HouseAdService::Line& w = house.words(card.promo);
      b.label(w.headline, b.box(0, kHeadlineY, 500, 44), 34, kGold, true);
      b.label(w.body, b.box(0, kBodyY - 14, 500, 60), 19, kPaleText);
      // While the wait runs, the corner shows the seconds left and cannot be pressed. Rounding up
      // makes 0.2 seconds read 1, so the count does not show 0 before the button works.
      const double wait = house.closeWaitLeft();
      OverlayItem& close = b.sprite(wait > 0 ? "card_wait" : "card_close", corner);
      close.action = OverlayAction::CloseCard;
      close.usable = wait <= 0;
      if (wait > 0) b.label(std::to_string(static_cast<int>(std::ceil(wait))), corner, 24, kWhite, true);
      break;
    }
    case Card::Rewarded: {
      b.label("ÖDÜLLÜ VİDEO", b.box(0, kHeadlineY, 500, 44), 34, kGold, true);
      b.label(house.rewardedWords(), b.box(0, kBodyY, 500, 30), 19, kPaleText);
      const double left = house.rewardLeft(), total = house.timing().rewardSeconds;
      const CanvasRect bar = b.box(kBarX, kButtonY, kBarW, kBarH);
      b.sprite("ui_bar_back", bar);
      // The bar grows as the time left shrinks: 6 seconds left of 8 gives a fill of 0.25. The
      // clamp keeps it between empty and full.
      b.sprite("ui_bar_fill", bar).fill = static_cast<float>(std::clamp(1 - left / total, 0.0, 1.0));
      b.label("Ödüle " + std::to_string(static_cast<int>(std::ceil(left))) + " saniye", bar, 18, kWhite, true);
      // Usable from the start, unlike the interstitial's close button, and it sends the same
      // CloseCard action.
      b.button("ui_button_red", "Vazgeç", b.box(kGiveUpX, kButtonY, kGiveUpW, kButtonH), OverlayAction::CloseCard, 22);
      break;
    }
    case Card::AppOpen:
      b.label("TEKRAR HOŞ GELDİN!", b.box(0, kHeadlineY, 520, 44), 34, kGold, true);
      b.label(card.overMatch ? "Maç seni bekliyor, kaldığın yerden devam et." : "Seni yeniden görmek güzel!",
              b.box(0, kBodyY, 500, 30), 19, kPaleText);
      b.button("ui_button_green", "Devam", b.box(0, kButtonY, 220, kButtonH), OverlayAction::CloseCard, 24);
      break;
  }
}

void dialogItems(Builder& b, const ReviewDialogService& review, int hoverStar) {
  // A rating of 0 means the dialog is still asking; any other value switches it to the thanks and
  // takes the action off the stars.
  const int rating = review.dialog()->rating;
  // While asking: the stars under the pointer preview a choice, else the picked ones show.
  const int lit = rating ? rating : (hoverStar ? hoverStar : review.dialog()->picked);
  b.shade();
  b.sprite("ui_panel", b.box(0, 0, kDialogW, kDialogH), Color{0.16f, 0.2f, 0.32f, 1});
  b.label(rating ? "Teşekkürler!" : "Oyunu beğendin mi?", b.box(0, 110, 480, 44), 30, kGold, true);
  const char* sub = rating == 0   ? "Kickabout'a kaç yıldız verirsin?"
                    : rating >= 4 ? "Mağazada da puan verir misin?"
                                  : "Görüşün bizim için değerli.";
  b.label(sub, b.box(0, 70, 480, 30), 19, kPaleText);
  for (int i = 1; i <= 5; ++i) {
    // (i - 3) puts the third star in the middle, so the five sit at -156, -78, 0, 78 and 156.
    OverlayItem& star = b.sprite(lit >= i ? "icon_star" : "icon_star_off",
                                 b.box((i - 3) * kStarSpacing, kStarsY, kStarSize, kStarSize));
    if (rating == 0) {
      star.action = OverlayAction::Star;
      star.star = i;
    }
  }
  if (rating == 0) {
    b.button("ui_button", "Sonra", b.box(-110, kDialogButtonY, 190, kButtonH), OverlayAction::Later);
    // Stays dimmed and out of reach of the pointer until a star is picked.
    b.button("ui_button_green", "Gönder", b.box(110, kDialogButtonY, 190, kButtonH), OverlayAction::Submit, 22,
             review.dialog()->picked > 0);
  } else if (review.offersStore()) {
    b.button("ui_button_green", "Mağazada puan ver", b.box(-78, kDialogButtonY, 270, kButtonH),
             OverlayAction::OpenStore, 21);
    b.button("ui_button", "Kapat", b.box(153, kDialogButtonY, 150, kButtonH), OverlayAction::CloseDialog);
  } else {
    b.button("ui_button", "Kapat", b.box(0, kDialogButtonY, 190, kButtonH), OverlayAction::CloseDialog);
  }
}

// Null when the service is absent or of another class, so every caller checks the result before
// using it.
HouseAdService* houseOf(const Services& s) { return dynamic_cast<HouseAdService*>(s.ads.get()); }
ReviewDialogService* dialogOf(const Services& s) { return dynamic_cast<ReviewDialogService*>(s.review.get()); }

}  // namespace

std::vector<OverlayItem> overlayItems(const Services& services, const CanvasRect& screen, int hoverStar) {
  Builder b(screen);
  if (const HouseAdService* house = houseOf(services); house && house->card()) cardItems(b, *house);
  // The dialog is asked for from the menu, so it rarely meets a card; if it does, it sits on top.
  if (const ReviewDialogService* review = dialogOf(services); review && review->dialog())
    dialogItems(b, *review, hoverStar);
  // The move is spelled out because a member of a local object is not moved on return by itself;
  // without it the whole list would be copied.
  return std::move(b.items);
}

// Returns what the service call reports, or false when that service is not there. The star number
// matters to the Star action alone.
bool pressOverlay(Services& services, OverlayAction action, int star) {
  HouseAdService* house = houseOf(services);
  ReviewDialogService* review = dialogOf(services);
  switch (action) {
    case OverlayAction::None: return false;
    case OverlayAction::CloseCard: return house && house->closeCard();
    case OverlayAction::Star: return review && review->choose(star);
    case OverlayAction::Submit: return review && review->submit();
    case OverlayAction::Later:
    case OverlayAction::CloseDialog: return review && review->dismiss();
    case OverlayAction::OpenStore: return review && review->openStore();
  }
  return false;
}

// Walks from the topmost item down and passes over those with no action, so a press on a caption
// lands on the button under it. Left and bottom edges count as inside, right and top do not. The
// pointer refers into the list and lasts only as long as the list is unchanged.
const OverlayItem* overlayButtonAt(const std::vector<OverlayItem>& items, float x, float y) {
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    const CanvasRect& r = it->rect;
    const bool inside = x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
    if (inside && it->action != OverlayAction::None && it->usable) return &*it;
  }
  return nullptr;
}

bool overlayKey(Services& services, int digit, bool escape, bool enter) {
  ReviewDialogService* review = dialogOf(services);
  // An open dialog takes the keys first, and a key it has no use for returns false without going
  // on to a card beneath.
  if (review && review->dialog()) {
    if (digit >= 1 && digit <= 5) return review->choose(digit);
    if (escape) return review->dismiss();
    // Enter follows the dialog's stage: it submits while asking, then opens the store if that is
    // offered, else closes.
    if (enter) {
      if (review->dialog()->rating == 0) return review->submit();
      return review->offersStore() ? review->openStore() : review->dismiss();
    }
    return false;
  }
  HouseAdService* house = houseOf(services);
  if (house && house->card() && (escape || enter)) return house->closeCard();
  return false;
}

}  // namespace kick::desktop
