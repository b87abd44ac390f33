#pragma once
// The local date and time the game sees, to the whole second. A behaviour never reads the
// operating system's clock itself: the desktop player's session reads the system's local clock,
// scripts and tests a clock they can set and move.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kick {

using LocalTime = std::chrono::local_seconds;

class LocalClock {
 public:
  virtual ~LocalClock() = default;
  // The local date and time now.
  virtual LocalTime now() const = 0;
};

// The machine's local date and time (its time zone and daylight saving included).
LocalTime systemLocalTime();

// Reads the machine's local clock on every call.
class SystemLocalClock final : public LocalClock {
 public:
  LocalTime now() const override { return systemLocalTime(); }
};

// Starts on the machine's local time and runs on with the engine's real time (the virtual clock
// in headless runs); set and add move it.
class SettableLocalClock final : public LocalClock {
 public:
  // elapsed: seconds the clock has run since it was made (the engine's real time).
  explicit SettableLocalClock(std::function<double()> elapsed);
  LocalTime now() const override;
  void set(LocalTime t);
  void add(std::chrono::seconds s);

 private:
  std::chrono::seconds ranSinceSet() const;
  std::function<double()> elapsed_;
  LocalTime base_;
  double setAt_ = 0;
};

// "YYYY-MM-DD HH:MM:SS".
std::string formatLocalTime(LocalTime t);
// Its length: a stored time longer than this is not one the game wrote.
inline constexpr std::size_t kLocalTimeTextBytes = 19;
// The inverse of formatLocalTime; nothing for any other text (or an impossible date or time).
std::optional<LocalTime> parseLocalTime(std::string_view text);

}  // namespace kick
