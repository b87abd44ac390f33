#pragma once
// The head shop: steps through the 36 heads, shows the balance and the price, sells heads and
// makes every owned head the player looks at the one he wears in matches.
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace kick {

class ShopManager : public Behaviour {
 public:
  Text* moneyText = nullptr;
  std::vector<Sprite> heads;  // entry k - 1 is head k, in the match dressing's order
  GameObject* buyButton = nullptr;
  GameObject* selectButton = nullptr;  // only shows that the head is owned and worn
  Text* amountText = nullptr;
  // Mirror of the ownership keys "player2" .. "player36"; 1 means owned.
  int playerActive2 = 0, playerActive3 = 0, playerActive4 = 0, playerActive5 = 0, playerActive6 = 0, playerActive7 = 0,
      playerActive8 = 0, playerActive9 = 0, playerActive10 = 0, playerActive11 = 0, playerActive12 = 0,
      playerActive13 = 0, playerActive14 = 0, playerActive15 = 0, playerActive16 = 0, playerActive17 = 0,
      playerActive18 = 0, playerActive19 = 0, playerActive20 = 0, playerActive21 = 0, playerActive22 = 0,
      playerActive23 = 0, playerActive24 = 0, playerActive25 = 0, playerActive26 = 0, playerActive27 = 0,
      playerActive28 = 0, playerActive29 = 0, playerActive30 = 0, playerActive31 = 0, playerActive32 = 0,
      playerActive33 = 0, playerActive34 = 0, playerActive35 = 0, playerActive36 = 0;
  // The preview. The shop is a canvas screen, so the picture is a UI image.
  Image* head = nullptr;
  // Under the preview: which head of the 36 is on show ("7/36").
  Text* headNumber = nullptr;
  // The buy button's look while the balance is short of the price: dimmed, the price in red
  // (pressing it still opens the video offer).
  Color priceColor{1.0f, 0.84f, 0.25f, 1};
  Color shortPriceColor{1.0f, 0.4f, 0.35f, 1};

  // The refresh: preview and its number, balance, ownership mirror, panel logic, the price's look.
  void onFrame() override;
  void CheckPlayer();
  void Pucherser();

  void NextPlayer();  // one head number down, 1 wraps to 36
  void PrevPlayer();  // one head number up, 36 wraps to 1
  void BuyPlayer();
  void MenuyeGit();

  // The mirror field of head h (2..36).
  int& playerActive(int h);
};

}  // namespace kick
