// Script commands that reach the game's process-wide state, for staging screens in scripts.
#include <charconv>
#include <ostream>

#include "app/app.h"
#include "match/GameController.h"
#include "menus/Menu.h"

namespace kick {

namespace {
bool toInt(const std::string& s, int& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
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
}

}  // namespace kick
