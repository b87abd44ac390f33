/*
 * Works out the local date and time to the second and converts it to and from text.
 * SettableLocalClock takes one reading of the machine as its base, then adds the whole seconds its
 * elapsed source has counted; setting or moving it starts a new base. Formatting and parsing share
 * one fixed 19-character layout.
 */
#include "platform/services/clock.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace kick {

using namespace std::chrono;

LocalTime systemLocalTime() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  // tm counts years from 1900 and months from 0, so 124 and 1 mean February 2024.
  const local_days date{year{tm.tm_year + 1900} / month{static_cast<unsigned>(tm.tm_mon + 1)} /
                        day{static_cast<unsigned>(tm.tm_mday)}};
  // A leap second (tm_sec 60) reads as the last second of its minute.
  const int sec = tm.tm_sec > 59 ? 59 : tm.tm_sec;
  return date + hours{tm.tm_hour} + minutes{tm.tm_min} + seconds{sec};
}

// elapsed_ is declared first, so it is filled before setAt_ reads it. Without a source the clock
// stands still between calls to set and add.
SettableLocalClock::SettableLocalClock(std::function<double()> elapsed)
    : elapsed_(std::move(elapsed)), base_(systemLocalTime()), setAt_(elapsed_ ? elapsed_() : 0) {}

std::chrono::seconds SettableLocalClock::ranSinceSet() const {
  if (!elapsed_) return seconds{0};
  // The small addition keeps rounding in the source from losing a second: 2.9999999999 counts as
  // 3, not 2.
  return seconds{static_cast<long long>(std::floor(elapsed_() - setAt_ + 1e-9))};
}

LocalTime SettableLocalClock::now() const { return base_ + ranSinceSet(); }

void SettableLocalClock::set(LocalTime t) {
  base_ = t;
  setAt_ = elapsed_ ? elapsed_() : 0;
}

void SettableLocalClock::add(std::chrono::seconds s) { set(now() + s); }

std::string formatLocalTime(LocalTime t) {
  // Rounding down, not towards zero, keeps the time of day from going negative before 1970.
  const local_days date = floor<days>(t);
  const year_month_day ymd{date};
  const hh_mm_ss<seconds> hms{t - date};
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                static_cast<int>(hms.seconds().count()));
  return buf;
}

namespace {
// Exactly `width` decimal digits at text[pos].
bool digits(std::string_view text, std::size_t pos, std::size_t width, int& out) {
  if (pos + width > text.size()) return false;
  // from_chars alone would accept a minus sign or stop early at a letter.
  for (std::size_t i = pos; i < pos + width; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  std::from_chars(text.data() + pos, text.data() + pos + width, out);
  return true;
}
}  // namespace

std::optional<LocalTime> parseLocalTime(std::string_view s) {
  // YYYY-MM-DD HH:MM:SS, 19 characters, nothing more.
  if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' || s[16] != ':') return {};
  int y, mo, d, h, mi, se;
  if (!digits(s, 0, 4, y) || !digits(s, 5, 2, mo) || !digits(s, 8, 2, d) || !digits(s, 11, 2, h) ||
      !digits(s, 14, 2, mi) || !digits(s, 17, 2, se))
    return {};
  const year_month_day ymd{year{y} / month{static_cast<unsigned>(mo)} / day{static_cast<unsigned>(d)}};
  // ok() refuses days the month lacks, such as 2023-02-29.
  if (!ymd.ok() || h > 23 || mi > 59 || se > 59) return {};
  return local_days{ymd} + hours{h} + minutes{mi} + seconds{se};
}

}  // namespace kick
