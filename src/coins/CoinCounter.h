#pragma once
// Makes every change of the coin balance seen: its label counts from the old balance to the new
// one over a moment, and a tag beside it ("+100", "-1000") rises and fades. It reads the balance
// every frame and writes the label last, after whatever else wrote it in the frame, so a grant,
// a purchase and a match's payout all show the same way. Real time: it also runs on a screen
// the game clock stands still on.
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace kick {

class CoinCounter : public Behaviour {
 public:
  Text* label = nullptr;  // the balance
  Text* tag = nullptr;    // the change, hidden between changes
  float seconds = 0.8f;   // the count from the old balance to the new
  float tagSeconds = 1.5f;
  float tagRise = 16;  // reference pixels over the tag's life
  Color gainColor{1.0f, 0.84f, 0.25f, 1};
  Color spendColor{1.0f, 0.45f, 0.4f, 1};

  void onStart() override;
  void onFrame() override;
  // The figure the label shows now (mid-count while counting).
  int shown() const { return shown_; }

 private:
  int from_ = 0, to_ = 0, shown_ = 0;
  double since_ = -1;  // below 0: no change on show
  Vec3 tagHome_{};
};

}  // namespace kick
