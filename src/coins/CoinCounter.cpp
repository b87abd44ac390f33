#include "coins/CoinCounter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "state/stored.h"

namespace kick {

void CoinCounter::onStart() {
  from_ = to_ = shown_ = stored::money(store());
  if (label) label->text = std::to_string(shown_);
  if (tag) {
    tagHome_ = tag->gameObject().localPosition;
    tag->gameObject().setActive(false);
  }
}

void CoinCounter::onFrame() {
  const double now = time().realtime();
  const int balance = stored::money(store());
  if (balance != to_) {
    // A change while one is still counting counts on from the figure on show.
    const long long change = static_cast<long long>(balance) - to_;
    from_ = shown_;
    to_ = balance;
    since_ = now;
    if (tag) {
      char text[24];  // through a buffer: GCC 12's -Wrestrict misreads string concatenation here
      std::snprintf(text, sizeof text, "%c%lld", change > 0 ? '+' : '-', std::llabs(change));
      tag->text = text;
      tag->color = change > 0 ? gainColor : spendColor;
      tag->gameObject().localPosition = tagHome_;
      tag->gameObject().setActive(true);
    }
  }
  if (since_ >= 0) {
    const double age = now - since_;
    const double t = std::clamp(age / seconds, 0.0, 1.0);
    const double eased = 1 - (1 - t) * (1 - t);  // quick at first, settling on the new figure
    shown_ = static_cast<int>(std::lround(from_ + (static_cast<double>(to_) - from_) * eased));
    if (tag) {
      const double life = std::clamp(age / tagSeconds, 0.0, 1.0);
      tag->gameObject().localPosition = {tagHome_.x, tagHome_.y + static_cast<float>(tagRise * life), tagHome_.z};
      tag->color.a = static_cast<float>(life < 0.6 ? 1.0 : (1 - life) / 0.4);
      if (life >= 1) tag->gameObject().setActive(false);
    }
    if (t >= 1 && age >= tagSeconds) since_ = -1;
  }
  if (label) label->text = std::to_string(shown_);
}

}  // namespace kick
