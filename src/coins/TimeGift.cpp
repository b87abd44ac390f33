#include "coins/TimeGift.h"

#include <chrono>
#include <string>
#include <utility>

#include "coins/coins.h"
#include "platform/services/services.h"
#include "platform/store/save_store.h"
#include "state/keys.h"

namespace kick {

namespace {
constexpr long long kWaitSeconds = kGiftWaitHours * 3600LL;

// Two digits at least: the countdown's fields.
std::string twoDigits(long long v) {
  std::string s = std::to_string(v);
  if (v >= 0 && v <= 9) s.insert(s.begin(), '0');
  return s;
}
}  // namespace

void TimeGift::onStart() {
  if (RewardPanel) RewardPanel->setActive(false);
  if (store().getInt(keys::start1, 0) != 0) return;  // the refresh sets the widgets
  showAvailable(true);
}

void TimeGift::onFrame() {
  if (store().getInt(keys::start1, 0) != 0) GetTimeGift();
}

void TimeGift::showAvailable(bool available) {
  if (txtTime) txtTime->gameObject().setActive(!available);
  if (imgGetNow) imgGetNow->gameObject().setActive(available);
  if (dailyGift) dailyGift->usable = available;
}

void TimeGift::GetTimeGift() {
  SaveStore& s = store();
  const LocalClock& clock = *engine().services().clock;
  if (s.getInt(keys::hasGetTimeGift, 0) == 0) {
    s.setString(keys::timeGiftStart, formatLocalTime(clock.now()));
    s.setInt(keys::hasGetTimeGift, 1);
  }
  const LocalTime now = clock.now();
  // Read in place: a value longer than any start the game writes is unreadable and never copied
  // (this runs every frame).
  const std::string_view stored = s.getStringView(keys::timeGiftStart);
  const auto start = stored.size() <= kLocalTimeTextBytes ? parseLocalTime(stored) : std::nullopt;
  if (!start) {
    // A start that cannot be read back must not lock the gift for good: the gift is there, and
    // the next collection records a fresh start.
    if (std::string quoted = quoteShort(stored); quoted != unreadableStart_) {
      log().line("timegift: stored start " + quoted + " cannot be read; the gift is available");
      unreadableStart_ = std::move(quoted);
    }
    _mm = _ss = "00";
    if (txtTime) txtTime->text = "00:00:00";
    showAvailable(true);
    return;
  }

  const long long E = (now - *start).count();  // signed seconds
  const double T = static_cast<double>(E) / 3600.0;
  if (E >= 0) {
    const long long H = (E / 3600) % 24, M = (E / 60) % 60, S = E % 60;
    _mm = twoDigits(59 - M);
    _ss = twoDigits(59 - S);
    if (txtTime) {
      // Appended piece by piece: GCC 12 misreads the chained operator+ here (-Wrestrict).
      std::string label = "0";
      label += std::to_string(5 - H);
      label += ':';
      label += _mm;
      label += ':';
      label += _ss;
      txtTime->text = std::move(label);
    }
  } else {
    // The clock reads earlier than the start: show the real time still to wait, less the
    // second the label always keeps back; the hours may then pass 5.
    const long long left = kWaitSeconds - E - 1;
    _mm = twoDigits((left / 60) % 60);
    _ss = twoDigits(left % 60);
    if (txtTime) txtTime->text = twoDigits(left / 3600) + ":" + _mm + ":" + _ss;
  }
  showAvailable(T >= kGiftWaitHours);
}

void TimeGift::OpenGiftPanel() {
  if (RewardPanel) RewardPanel->setActive(true);
}

void TimeGift::CloseGiftPanel() {
  if (RewardPanel) RewardPanel->setActive(false);
}

void TimeGift::GetReward() { RewardShow(); }

void TimeGift::RewardShow() {
  SaveStore& s = store();
  SaveStore::Batch payout(s);  // the coins with the gift's new wait: a kill cannot pay it twice
  stored::addMoney(s, kGiftCoins);
  s.setInt(keys::hasGetTimeGift, 0);
  s.setInt(keys::start1, 1);
  if (RewardPanel) RewardPanel->setActive(false);
}

}  // namespace kick
