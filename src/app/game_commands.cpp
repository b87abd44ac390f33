// Script commands that reach the game's process-wide state, for staging screens in scripts.
#include <charconv>
#include <chrono>
#include <ostream>

#include "app/app.h"
#include "match/GameController.h"
#include "menus/Menu.h"
#include "platform/services/services.h"

namespace kick {

namespace {
// A staged score: more goals than a result screen can show is no score.
constexpr int kMaxGoals = 999;

bool toInt(const std::string& s, int& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

// One step of the clock: at most a hundred years either way, so no sum of times can overflow.
constexpr long long kMaxClockStep = 100LL * 31'556'952;

bool toLong(const std::string& s, long long& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

// clock | clock set YYYY-MM-DD HH:MM:SS | clock add SECONDS: the local time the game sees.
std::string clockCommand(Engine& engine, const std::vector<std::string>& a, std::ostream& out) {
  auto* settable = dynamic_cast<SettableLocalClock*>(engine.services().clock.get());
  if (a.empty()) {
    out << jsonLine({{"clock", formatLocalTime(engine.services().clock->now())}}) << '\n';
    return "";
  }
  if (!settable) return "clock: this run reads the system's clock, which a script cannot move";
  if (a[0] == "set") {
    const auto t = a.size() == 3 ? parseLocalTime(a[1] + " " + a[2]) : std::nullopt;
    if (!t) return "clock set: expected YYYY-MM-DD HH:MM:SS";
    settable->set(*t);
    return "";
  }
  if (a[0] == "add") {
    long long s;
    if (a.size() != 2 || !toLong(a[1], s) || s < -kMaxClockStep || s > kMaxClockStep)
      return "clock add: expected a whole number of seconds from -" + std::to_string(kMaxClockStep) + " to " +
             std::to_string(kMaxClockStep);
    // The clock's text keeps four-digit years, as the timed gift stores and reads it.
    const auto to = settable->now() + std::chrono::seconds{s};
    const int year = static_cast<int>(std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(to)}.year());
    if (year < 1 || year > 9999) return "clock add: the clock would leave the years 1 to 9999";
    settable->set(to);
    return "";
  }
  return "clock: expected nothing, set YYYY-MM-DD HH:MM:SS or add SECONDS";
}
}  // namespace

void addGameCommands(ScriptRunner& runner) {
  // score L R: the last match's goals, as the result screen reads them.
  runner.addCommand("score", [](const std::vector<std::string>& a, std::ostream&) -> std::string {
    int l, r;
    if (a.size() != 2 || !toInt(a[0], l) || !toInt(a[1], r) || l < 0 || r < 0 || l > kMaxGoals || r > kMaxGoals)
      return "score: expected two whole numbers of goals from 0 to " + std::to_string(kMaxGoals);
    GameController::number_GoalsLeft = l;
    GameController::number_GoalsRight = r;
    return "";
  });
  // mode N: the play mode (0 exhibition, 1 season), as the menu's buttons set it.
  runner.addCommand("mode", [](const std::vector<std::string>& a, std::ostream&) -> std::string {
    int m;
    if (a.size() != 1 || !toInt(a[0], m) || (m != Menu::EXHIBITION && m != Menu::WORLDCUP))
      return "mode: expected 0 (exhibition) or 1 (season)";
    Menu::mode = m;
    return "";
  });
  runner.addCommand("clock", [](const std::vector<std::string>& a, std::ostream& out) {
    return clockCommand(*Engine::current(), a, out);
  });
  addAdCommands(runner);
}

}  // namespace kick
