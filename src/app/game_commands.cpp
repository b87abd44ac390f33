// Script commands that reach the game's process-wide state, for staging screens in scripts.
#include <charconv>
#include <chrono>
#include <cmath>
#include <optional>
#include <ostream>
#include <sstream>

#include "app/app.h"
#include "app/bots.h"
#include "app/replay.h"
#include "headless/script.h"
#include "match/GameController.h"
#include "match/MatchInputs.h"
#include "match/MatchState.h"
#include "menus/Menu.h"
#include "platform/services/services.h"
#include "state/names.h"

namespace kick {

namespace {
// The bot's thumbs as keys: the arrows run and jump, S shoots (the desktop's mapping).
class KeyPresser final : public ButtonPresser {
 public:
  explicit KeyPresser(ScriptRunner& runner) : runner_(runner) {}
  void down(ObjectId, std::string_view name) override { send("down", name); }
  void up(ObjectId, std::string_view name) override { send("up", name); }
  bool failed = false;

 private:
  void send(const char* how, std::string_view button) {
    const char* key = button == "btnMoveLeft"    ? "Left"
                      : button == "btnMoveRight" ? "Right"
                      : button == "btnJump"      ? "Up"
                                                 : "S";
    if (!failed && !runner_.runLine(std::string("key ") + how + " " + key, 0)) failed = true;
  }
  ScriptRunner& runner_;
};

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

std::optional<std::uint8_t> controlNamed(const std::string& name) {
  if (name == "left") return controls::kLeft;
  if (name == "right") return controls::kRight;
  if (name == "jump") return controls::kJump;
  if (name == "shoot") return controls::kShoot;
  return std::nullopt;
}

// The match's input commands: side, inputs, digest.
void addInputCommands(ScriptRunner& runner) {
  // side left|right down|up CONTROL: holds or lets go of a side's control, as his key would.
  runner.addCommand("side", [](const std::vector<std::string>& a, std::ostream&) -> std::string {
    const auto control = a.size() == 3 ? controlNamed(a[2]) : std::nullopt;
    if (!control || (a[0] != "left" && a[0] != "right") || (a[1] != "down" && a[1] != "up"))
      return "side: expected left|right, down|up and left|right|jump|shoot";
    MatchInputs* inputs = MatchInputs::instance.get();
    if (!inputs) return "side: no match is loaded";
    LocalController& c = inputs->local(a[0] == "left" ? Side::Left : Side::Right);
    if (a[1] == "down")
      c.press(*control);
    else
      c.release(*control);
    return "";
  });
  // inputs: the records of the frame last applied.
  runner.addCommand("inputs", [](const std::vector<std::string>& a, std::ostream& out) -> std::string {
    if (!a.empty()) return "inputs: expected nothing";
    const MatchInputs* inputs = MatchInputs::instance.get();
    if (!inputs) return "inputs: no match is loaded";
    const FrameInputs& f = inputs->last();
    out << jsonLine({{"frame", f.frame}, {"left", f.left.held}, {"right", f.right.held}}) << '\n';
    return "";
  });
  // digest: the match's digest now, and the number of the frame last run.
  runner.addCommand("digest", [](const std::vector<std::string>& a, std::ostream& out) -> std::string {
    if (!a.empty()) return "digest: expected nothing";
    const MatchInputs* inputs = MatchInputs::instance.get();
    if (!inputs) return "digest: no match is loaded";
    out << jsonLine({{"digest", digestHex(matchDigest(*Engine::current()))}, {"frame", inputs->nextFrame() - 1}})
        << '\n';
    return "";
  });
  // online: the online play's stage and figures (null when none).
  runner.addCommand("online", [](const std::vector<std::string>& a, std::ostream& out) -> std::string {
    if (!a.empty()) return "online: expected nothing";
    out << onlineQuery("online");
    return "";
  });
}
}  // namespace

void addGameCommands(ScriptRunner& runner) {
  addInputCommands(runner);
  // replay FILE: plays the matches recorded in FILE (docs/match.md) and prints their match lines.
  runner.addCommand("replay", [&runner](const std::vector<std::string>& a, std::ostream& out) -> std::string {
    if (a.empty()) return "replay: expected a record file";
    std::string path = a[0];
    for (std::size_t i = 1; i < a.size(); ++i) path += " " + a[i];
    std::ostringstream err;
    const int code = replayFile(runner.harness(), path, out, err);
    if (code == 0) return "";
    std::string why = err.str();
    while (!why.empty() && why.back() == '\n') why.pop_back();
    return "replay: " + why;
  });
  // opponent computer|player: the exhibition set-up's opponent choice, tapped as a thumb would.
  runner.addCommand("opponent", [&runner](const std::vector<std::string>& a, std::ostream&) -> std::string {
    if (a.size() != 1 || (a[0] != "computer" && a[0] != "player")) return "opponent: expected computer or player";
    if (runner.harness().engine().sceneName() != scene::kExhibition)
      return "opponent: the exhibition set-up is not on screen";
    if (!runner.harness().press(a[0] == "computer" ? "ButtonOpponentComputer" : "ButtonOpponentPlayer"))
      return "opponent: the choice is not on screen";
    return "";
  });
  // play POLICY [keys]: a bot plays the human's side of the loaded match to its end (docs/match.md);
  // with "keys" its thumbs are the keyboard's arrows and S, through a front end's "key" command.
  runner.addCommand("play", [&runner](const std::vector<std::string>& a, std::ostream& out) -> std::string {
    const auto policy = a.empty() ? std::nullopt : botPolicyNamed(a[0]);
    if (!policy || a.size() > 2 || (a.size() == 2 && a[1] != "keys")) return "play: expected a policy and maybe keys";
    if (runner.harness().engine().sceneName() != scene::kMatch) return "play: no match is loaded";
    KeyPresser keys(runner);
    const MatchResult r = playHumanSide(runner.harness(), *policy, a.size() == 2 ? &keys : nullptr);
    if (keys.failed) return "play: this front end has no keys";
    out << jsonLine(
               {{"play", a[0]}, {"left", r.left}, {"right", r.right}, {"jamMax", std::round(r.jamMax * 100) / 100}})
        << '\n';
    return "";
  });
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
