// Script commands that reach the game's process-wide state, for staging screens in scripts.
#include <charconv>
#include <chrono>
#include <cmath>
#include <ostream>
#include <sstream>

#include "automation/bots.h"
#include "automation/game_commands.h"
#include "automation/replay.h"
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
    const char* key = button == controlNames::kMoveLeft    ? "Left"
                      : button == controlNames::kMoveRight ? "Right"
                      : button == controlNames::kJump      ? "Up"
                                                           : "S";
    if (!failed && !runner_.runLine(std::string("key ") + how + " " + key, 0)) failed = true;
  }
  ScriptRunner& runner_;
};

// A staged score: more goals than a result screen can show is no score.
constexpr int kMaxGoals = 999;

// One step of the clock: at most a hundred years either way, so no sum of times can overflow.
constexpr long long kMaxClockStep = 100LL * 31'556'952;

SettableLocalClock* settableClock(Engine& engine) {
  return dynamic_cast<SettableLocalClock*>(engine.services().clock.get());
}
constexpr const char* kSystemClock = "this run reads the system's clock, which a script cannot move";

// The engine the script drives is the current one.
void addClockLook(ScriptRunner& runner) {
  runner.add({.name = "clock",
              .effect = "`{\"clock\":\"YYYY-MM-DD HH:MM:SS\"}`: the local date and time the game sees",
              .looksOnly = true,
              .run = [](const CommandCall& c) {
                c.answer({{"clock", formatLocalTime(Engine::current()->services().clock->now())}});
                return std::string();
              }});
}
void addClockSetters(ScriptRunner& runner) {
  runner.add({.name = "clock set",
              .args = "YYYY-MM-DD HH:MM:SS",
              .effect = "move the local clock to a date and time (within the years 1 to 9999)",
              .run = [](const CommandCall& c) -> std::string {
                auto* clock = settableClock(*Engine::current());
                if (!clock) return c.name + ": " + kSystemClock;
                const auto t = parseLocalTime(c.args[0] + " " + c.args[1]);
                if (!t) return c.name + ": not a date and time: " + c.args[0] + " " + c.args[1];
                clock->set(*t);
                return "";
              }});
  runner.add({.name = "clock add",
              .args = "SECONDS",
              .effect = "move the local clock by whole seconds (negative too, at most a hundred years a step, within "
                        "the years 1 to 9999)",
              .run = [](const CommandCall& c) -> std::string {
                auto* clock = settableClock(*Engine::current());
                if (!clock) return c.name + ": " + kSystemClock;
                std::int64_t s;
                if (auto err = readInteger(c, 0, -kMaxClockStep, kMaxClockStep, s); !err.empty()) return err;
                // The clock's text keeps four-digit years, as the timed gift stores and reads it.
                const auto to = clock->now() + std::chrono::seconds{s};
                const int year =
                    static_cast<int>(std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(to)}.year());
                if (year < 1 || year > 9999) return c.name + ": the clock would leave the years 1 to 9999";
                clock->set(to);
                return "";
              }});
}
// The match's side command: a control held or let go.
void addSideCommand(ScriptRunner& runner) {
  runner.add({.name = "side",
              .args = "left|right down|up left|right|jump|shoot",
              .effect = "hold or let go of a side's control through its input record, as that player's key would; "
                        "taken at the next frame",
              .run = [](const CommandCall& c) -> std::string {
                MatchInputs* inputs = MatchInputs::instance.get();
                if (!inputs) return c.name + ": no match is loaded";
                const std::uint8_t control = c.args[2] == "left"    ? controls::kLeft
                                             : c.args[2] == "right" ? controls::kRight
                                             : c.args[2] == "jump"  ? controls::kJump
                                                                    : controls::kShoot;
                LocalController& side = inputs->local(c.args[0] == "left" ? Side::Left : Side::Right);
                if (c.args[1] == "down")
                  side.press(control);
                else
                  side.release(control);
                return "";
              }});
}
// What the match and online play show: inputs, digest, online.
void addMatchLooks(ScriptRunner& runner) {
  runner.add({.name = "inputs",
              .effect = "`{\"frame\":N,\"left\":BITS,\"right\":BITS}`: the held controls of the frame last run "
                        "(left 1, right 2, jump 4, shoot 8)",
              .looksOnly = true,
              .run = [](const CommandCall& c) -> std::string {
                const MatchInputs* inputs = MatchInputs::instance.get();
                if (!inputs) return c.name + ": no match is loaded";
                const FrameInputs& f = inputs->last();
                c.answer({{"frame", f.frame}, {"left", f.left.held}, {"right", f.right.held}});
                return "";
              }});
  runner.add({.name = "digest",
              .effect = "`{\"digest\":HEX,\"frame\":N}`: the match's digest now (16 hex digits) and the frame last "
                        "run",
              .looksOnly = true,
              .run = [](const CommandCall& c) -> std::string {
                const MatchInputs* inputs = MatchInputs::instance.get();
                if (!inputs) return c.name + ": no match is loaded";
                c.answer({{"digest", digestHex(matchDigest(*Engine::current()))}, {"frame", inputs->nextFrame() - 1}});
                return "";
              }});
  runner.add({.name = "online",
              .effect = "`{\"online\":{...}}`: the online play's stage and figures (`null` when none; docs/online.md)",
              .looksOnly = true,
              .run = [](const CommandCall& c) {
                c.out << onlineQuery("online");
                return std::string();
              }});
}
}  // namespace

void addGameCommands(ScriptRunner& runner) {
  runner.add({.name = "replay",
              .args = "FILE...",
              .effect = "plays every match recorded in FILE on this run's front end (drawn in a window or "
                        "offscreen) and prints each match line; a bad file or a result or digest other than the "
                        "recorded one is an error (docs/match.md)",
              .run = [&runner](const CommandCall& c) -> std::string {
                std::string path = c.args[0];
                for (std::size_t i = 1; i < c.args.size(); ++i) path += " " + c.args[i];
                std::ostringstream err;
                if (replayFile(runner.harness(), path, c.out, err) == 0) return "";
                std::string why = err.str();
                while (!why.empty() && why.back() == '\n') why.pop_back();
                return c.name + ": " + why;
              }});
  runner.add(
      {.name = "opponent",
       .args = "computer|player",
       .effect = "on the exhibition set-up: taps \"Bilgisayar\" or \"2. Oyuncu\" (stored \"rakip\" 0 / 1); the "
                 "match started from there has that opponent",
       .run = [&runner](const CommandCall& c) -> std::string {
         if (runner.harness().engine().sceneName() != scene::kExhibition)
           return c.name + ": the exhibition set-up is not on screen";
         if (!runner.harness().press(c.args[0] == "computer" ? "ButtonOpponentComputer" : "ButtonOpponentPlayer"))
           return c.name + ": the choice is not on screen";
         return "";
       }});
  // With "keys" the bot's thumbs are the keyboard's arrows and S, through a front end's "key".
  runner.add(
      {.name = "play",
       .args = "POLICY [keys]",
       .effect = "with the match loaded, a bot plays the human's side to the final whistle (policies as for "
                 "`--autoplay --policy`, docs/match.md) and prints `{\"play\":POLICY,\"left\":L,\"right\":R,"
                 "\"jamMax\":S}`; with `keys` it presses the keyboard's arrows and S through `key`, so it needs "
                 "the desktop front end",
       .run = [&runner](const CommandCall& c) -> std::string {
         const auto policy = botPolicyNamed(c.args[0]);
         if (!policy) return c.name + ": no policy named " + c.args[0];
         if (runner.harness().engine().sceneName() != scene::kMatch) return c.name + ": no match is loaded";
         KeyPresser keys(runner);
         const MatchResult r = playHumanSide(runner.harness(), *policy, c.args.size() == 2 ? &keys : nullptr);
         if (keys.failed) return c.name + ": this front end has no keys";
         c.answer(
             {{"play", c.args[0]}, {"left", r.left}, {"right", r.right}, {"jamMax", std::round(r.jamMax * 100) / 100}});
         return "";
       }});
  runner.add({.name = "score",
              .args = "L R",
              .effect = "set the last match's goals (computer L, human R, 0 to " + std::to_string(kMaxGoals) +
                        " each), as the result screen reads them",
              .run = [](const CommandCall& c) {
                std::int64_t l, r;
                for (auto [i, v] : {std::pair{0u, &l}, std::pair{1u, &r}})
                  if (auto err = readInteger(c, i, 0, kMaxGoals, *v); !err.empty()) return err;
                GameController::number_GoalsLeft = static_cast<int>(l);
                GameController::number_GoalsRight = static_cast<int>(r);
                return std::string();
              }});
  runner.add({.name = "mode",
              .args = "0|1",
              .effect = "set the play mode: 0 exhibition, 1 season, as the menu's buttons set it",
              .run = [](const CommandCall& c) {
                Menu::mode = c.args[0] == "1" ? Menu::WORLDCUP : Menu::EXHIBITION;
                return std::string();
              }});
  addSideCommand(runner);
  addGameLooks(runner);
  addClockSetters(runner);
  addAdCommands(runner);
}

void addGameLooks(ScriptRunner& runner) {
  addMatchLooks(runner);
  addClockLook(runner);
}

}  // namespace kick
