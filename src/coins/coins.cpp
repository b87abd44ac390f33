#include "coins/coins.h"

#include <limits>
#include <string>

#include "ads/AdManager.h"
#include "coins/DoubleCoinReward.h"
#include "coins/ShopManager.h"
#include "menus/Menu.h"
#include "platform/core/engine.h"
#include "platform/store/save_store.h"
#include "state/keys.h"

namespace kick::coins {

std::int32_t addMoney(SaveStore& store, std::int32_t amount) {
  const std::int64_t sum = static_cast<std::int64_t>(store.getInt(keys::money, 0)) + amount;
  constexpr std::int64_t kTop = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t kBottom = std::numeric_limits<std::int32_t>::min();
  const auto balance = static_cast<std::int32_t>(sum > kTop ? kTop : (sum < kBottom ? kBottom : sum));
  store.setInt(keys::money, balance);
  return balance;
}

void showMoney(Engine& engine, std::int32_t balance) {
  const std::string text = std::to_string(balance);
  if (auto* menu = engine.findObjectOfType<Menu>(); menu && menu->txtMoney) menu->txtMoney->text = text;
  if (auto* shop = engine.findObjectOfType<ShopManager>(); shop && shop->moneyText) shop->moneyText->text = text;
  if (auto* season = engine.findObjectOfType<DoubleCoinReward>(); season && season->moneyText)
    season->moneyText->text = text;
}

void askForAdvert(Engine& engine, const char* flag) {
  if (auto* manager = engine.findObjectOfType<AdManager>()) manager->ShowRewardedInterstitialAd();
  engine.store().setInt(flag, 1);
}

}  // namespace kick::coins
