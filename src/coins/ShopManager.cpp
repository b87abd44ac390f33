/*
 * Runs the head shop from the save store, which holds the head on view, the owned heads and the
 * balance. The arrows and the purchase only write there; the next onFrame reads the result back
 * and redraws the preview, prices and buttons. That refresh also does the equipping: viewing an
 * owned head stores it as the worn one.
 */
#include "coins/ShopManager.h"

#include <array>
#include <string>

#include "coins/VideoOffer.h"
#include "coins/coins.h"
#include "platform/store/save_store.h"
#include "state/keys.h"
#include "state/names.h"
#include "state/stored.h"

namespace kick {

namespace {
constexpr const char* kMenuScene = scene::kMenu;
constexpr const char* kPriceText = "1000";

using Mirror = int ShopManager::*;
// Entry 0 is head 2, since head 1 is free and has no ownership field. The order must follow the
// head numbers, because playerActive finds a field by position alone.
constexpr std::array<Mirror, coins::kHeadCount - 1> kMirror{
    &ShopManager::playerActive2,  &ShopManager::playerActive3,  &ShopManager::playerActive4,
    &ShopManager::playerActive5,  &ShopManager::playerActive6,  &ShopManager::playerActive7,
    &ShopManager::playerActive8,  &ShopManager::playerActive9,  &ShopManager::playerActive10,
    &ShopManager::playerActive11, &ShopManager::playerActive12, &ShopManager::playerActive13,
    &ShopManager::playerActive14, &ShopManager::playerActive15, &ShopManager::playerActive16,
    &ShopManager::playerActive17, &ShopManager::playerActive18, &ShopManager::playerActive19,
    &ShopManager::playerActive20, &ShopManager::playerActive21, &ShopManager::playerActive22,
    &ShopManager::playerActive23, &ShopManager::playerActive24, &ShopManager::playerActive25,
    &ShopManager::playerActive26, &ShopManager::playerActive27, &ShopManager::playerActive28,
    &ShopManager::playerActive29, &ShopManager::playerActive30, &ShopManager::playerActive31,
    &ShopManager::playerActive32, &ShopManager::playerActive33, &ShopManager::playerActive34,
    &ShopManager::playerActive35, &ShopManager::playerActive36};

void show(GameObject* o, bool shown) {
  if (o) o->setActive(shown);
}
}  // namespace

// No range check: h must be 2..36. Head 7 takes entry 5, which is playerActive7.
int& ShopManager::playerActive(int h) { return this->*kMirror[static_cast<std::size_t>(h - 2)]; }

void ShopManager::onFrame() {
  SaveStore& s = store();
  // A stored head number outside 1..36 shows head 1 rather than reading past the list.
  const int p = stored::head(s.getInt(keys::playerhead, 1));
  // Head 7 is heads[6]; if the list is too short for p, the previous picture stays.
  if (head && p <= static_cast<int>(heads.size())) head->sprite = heads[static_cast<std::size_t>(p - 1)];
  if (headNumber) {
    headNumber->text = std::to_string(p);
    headNumber->text += "/";
    headNumber->text += std::to_string(coins::kHeadCount);
  }
  const int money = stored::money(s);
  if (moneyText) moneyText->text = std::to_string(money);
  // The mirror is refreshed before Pucherser decides from it, so a head bought since the last
  // frame shows as owned in this one.
  CheckPlayer();
  Pucherser();
  // Too few coins: the button says so before it is pressed.
  const bool tooFew = money < kHeadPrice;
  if (amountText) amountText->color = tooFew ? shortPriceColor : priceColor;
  if (buyButton)
    if (Button* buy = buyButton->get<Button>()) buy->dimmed = tooFew;
}

void ShopManager::CheckPlayer() {
  for (int k = 2; k <= coins::kHeadCount; ++k) playerActive(k) = store().getInt(keys::player(k), 0);
}

void ShopManager::Pucherser() {
  // Read with 0, not 1: before the first arrow press nothing here changes.
  const int h = store().getInt(keys::playerhead, 0);
  if (!stored::isHead(h)) return;
  if (amountText) amountText->text = kPriceText;
  // Head 1 is tested first, which also keeps playerActive from being called with 1, outside its
  // range.
  const bool owned = h == 1 || playerActive(h) == 1;
  show(selectButton, owned);
  show(buyButton, !owned);
  if (owned) store().setInt(keys::oyuncukafasi, h);
}

void ShopManager::NextPlayer() {
  // With nothing stored this counts as head 1, so the first press goes to 36 here and to 2 in
  // PrevPlayer.
  const int v = stored::head(store().getInt(keys::playerhead, 1));
  store().setInt(keys::playerhead, v < 2 ? coins::kHeadCount : v - 1);
}

void ShopManager::PrevPlayer() {
  const int v = stored::head(store().getInt(keys::playerhead, 1));
  store().setInt(keys::playerhead, v > coins::kHeadCount - 1 ? 1 : v + 1);
}

void ShopManager::BuyPlayer() {
  SaveStore& s = store();
  const int h = s.getInt(keys::playerhead, 0);
  const int m = stored::money(s);
  // The balance is tested before the head, so a short balance opens the video offer even when no
  // head has been chosen.
  if (m < kHeadPrice) {
    if (auto* offer = engine().findObjectOfType<RewardedAd>()) offer->OpenVideoPanel();
    return;
  }
  if (h < 2 || h > coins::kHeadCount) return;  // head 1 is free; no head chosen yet costs nothing
  SaveStore::Batch purchase(s);                // never the coins spent without the head, nor the head for free
  stored::addMoney(s, -kHeadPrice);
  s.setInt(keys::player(h), 1);
}

void ShopManager::MenuyeGit() { engine().loadScene(kMenuScene); }

}  // namespace kick
