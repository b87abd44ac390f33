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
bool toInt(const std::string& s, int& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

bool toLong(const std::string& s, long long& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

// clock | clock set YYYY-MM-DD HH:MM:SS | clock add SECONDS: the local time the game sees.
std::string clockCommand(Engine& engine, const std::vector<std::string>& a, std::ostream& out) {
  auto* settable = dynamic_cast<SettableLocalClock*>(engine.services().clock.get());
  if (a.empty()) {
    out << nlohmann::ordered_json{{"clock", formatLocalTime(engine.services().clock->now())}}.dump() << '\n';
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
    if (a.size() != 2 || !toLong(a[1], s)) return "clock add: expected a whole number of seconds";
    settable->add(std::chrono::seconds{s});
    return "";
  }
  return "clock: expected nothing, set YYYY-MM-DD HH:MM:SS or add SECONDS";
}
}  // namespace

void addGameCommands(ScriptRunner& runner) {
  // score L R: the last match's goals, as the result screen reads them.
  runner.addCommand("score", [](const std::vector<std::string>& a, std::ostream&) -> std::string {
    int l, r;
    if (a.size() != 2 || !toInt(a[0], l) || !toInt(a[1], r)) return "score: expected two integers";
    GameController::number_GoalsLeft = l;
    GameController::number_GoalsRight = r;
    return "";
  });
  // mode N: the play mode (0 exhibition, 1 season), as the menu's buttons set it.
  runner.addCommand("mode", [](const std::vector<std::string>& a, std::ostream&) -> std::string {
    int m;
    if (a.size() != 1 || !toInt(a[0], m)) return "mode: expected an integer";
    Menu::mode = m;
    return "";
  });
  runner.addCommand("clock", [](const std::vector<std::string>& a, std::ostream& out) {
    return clockCommand(*Engine::current(), a, out);
  });
  addAdCommands(runner);
}

}  // namespace kick
