#include "coins/coins.h"

#include <string>

#include "ads/AdManager.h"
#include "coins/DoubleCoinReward.h"
#include "coins/ShopManager.h"
#include "menus/Menu.h"
#include "platform/core/engine.h"
#include "platform/store/save_store.h"
#include "state/keys.h"
#include "state/stored.h"

namespace kick::coins {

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
