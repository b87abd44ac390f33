/*
 * Compares the balance at creation with the one on the first frame and reveals the row if it grew:
 * 250 then 350 gives "+100".
 */
#include "coins/MatchCoinsLabel.h"

#include <string>

#include "state/stored.h"

namespace kick {

void MatchCoinsLabel::onCreate() { before_ = stored::money(store()); }

void MatchCoinsLabel::onFrame() {
  if (shown_) return;
  // Set before the checks, so a first frame without a gain is not tried again.
  shown_ = true;
  const int gain = stored::money(store()) - before_;
  if (gain <= 0 || !row || !amount) return;
  std::string text = "+";
  text += std::to_string(gain);
  amount->text = text;
  row->setActive(true);
}

}  // namespace kick
