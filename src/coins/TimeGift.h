#pragma once
// The timed gift: 5000 coins at most once every 6 hours of the local clock, the first at once.
// A gift button with a ready mark opens a reward panel whose collect control pays.
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace kick {

class TimeGift : public Behaviour {
 public:
  Text* txtTime = nullptr;      // the countdown; drawn only during a wait
  Image* imgGetNow = nullptr;   // the ready mark; drawn only while a gift is available
  Button* dailyGift = nullptr;  // usable only while a gift is available
  std::string _mm;              // minutes part of the countdown, as last shown
  std::string _ss;              // seconds part of the countdown, as last shown
  GameObject* RewardPanel = nullptr;

  void onStart() override;  // the opening step
  void onFrame() override;  // GetTimeGift once the first gift has been collected

  void GetTimeGift();
  void OpenGiftPanel();
  void CloseGiftPanel();  // the panel's "Kapat": nothing is collected
  void GetReward();

 private:
  void RewardShow();
  void showAvailable(bool available);
  std::string unreadableStart_;  // the stored start last logged as unreadable, as the line quoted it
};

}  // namespace kick
