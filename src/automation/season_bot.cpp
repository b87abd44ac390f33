// The season bot: plays a whole season from the main menu as a player would, pressing each
// screen's buttons by name (Menu -> WC chooser -> 34 x (WC -> Game -> EndGame) -> end panel),
// and prints each matchday's result, the final table and the champion as JSON lines.
#include <charconv>
#include <cmath>
#include <iostream>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "automation/bots.h"
#include "match/GameController.h"
#include "platform/store/save_store.h"
#include "platform/ui/widgets.h"
#include "scenes/scene_kit.h"
#include "state/keys.h"
#include "state/names.h"
#include "state/rules.h"
#include "state/stored.h"

namespace kick {

namespace {

using Json = nlohmann::ordered_json;

constexpr double kOpeningSeconds = 10;  // the main menu's opening is over after 4.5 s
constexpr double kSceneSeconds = 10;    // a loading screen switches within a few frames

class SeasonBot {
 public:
  SeasonBot(Harness& h, const BotOptions& o, std::ostream& out) : h_(h), e_(h.engine()), o_(o), out_(out) {}

  // The exit code: 0 when the season ran to its end panel with the table's leader as "lider".
  int run() {
    // Lines logged so far (the store's, as the save opened) went to standard error already;
    // from here on the bot forwards the log itself, without the sound lines.
    e_.log().take();
    e_.log().setQuiet(true);
    if (!play()) return 2;
    return matchday_ == kSeasonMatchdays && champion_ == e_.store().getInt(keys::lider, 0) ? 0 : 1;
  }

 private:
  bool play() {
    const std::string first = o_.scene.empty() ? e_.sceneList().front() : o_.scene;
    e_.loadSceneNow(first);
    if (first == scene::kMenu && !leaveMenu()) return false;
    if (!h_.untilScene(scene::kSeason, kSceneSeconds)) return fail("the season screen did not open");
    if (h_.shown("panelSelectTeam") && !chooseTeam()) return false;
    for (int played = 0; played <= kSeasonMatchdays; ++played) {
      const int loads = e_.scenesLoaded();
      const Json table = tableOnScreen();
      if (!press(buttons::kNextGroupStage)) return false;
      h_.frames(1);
      if (h_.shown("sampiyon") || h_.shown("kaybettin")) {
        finish(table);
        return true;
      }
      if (!waitForLoad(loads, scene::kMatch)) return fail("the match did not start");
      if (!playMatchday()) return false;
    }
    return fail("the season did not end after 34 matchdays");
  }

  bool leaveMenu() {
    // A player waits for the opening's loading panel to go before reaching for a button.
    const double end = e_.time().realtime() + kOpeningSeconds;
    while (h_.shown("panelLoading") && e_.time().realtime() < end && !e_.quitRequested()) h_.frames(1);
    return press("ButtonWC");
  }

  // The bot's team follows the seed, so a seed replays the same season.
  bool chooseTeam() {
    const int team = static_cast<int>(o_.seed % kTeamCount) + 1;
    const std::string want = std::to_string(team) + "/" + std::to_string(kTeamCount);
    for (int i = 0; i < kTeamCount && h_.text("txt_idTeamWC") != want; ++i)
      if (!press("ButtonRightSelectTeamWC")) return false;
    if (h_.text("txt_idTeamWC") != want) return fail("the chooser never showed team " + want);
    out_ << Json{{"season", e_.store().getInt(keys::sezon, 1)}, {"team", team}, {"name", h_.text("txt_NameTeamWC")}}
                .dump()
         << "\n";
    const int loads = e_.scenesLoaded();
    if (!press(buttons::kNextPanelSelectTeam)) return false;
    return waitForLoad(loads, scene::kSeason) || fail("the draw did not reopen the season screen");
  }

  bool playMatchday() {
    playHumanSide(h_);  // the same thumbs as the match bot's
    forwardLog();
    if (e_.sceneName() != scene::kResult) return fail("the match did not reach the result screen");
    ++matchday_;
    const int ai = GameController::number_GoalsLeft, human = GameController::number_GoalsRight;
    const int team = stored::team(e_.store(), keys::valuePlayer, e_.log());
    out_ << Json{{"matchday", matchday_},
                 {"opponent", h_.text("nameLeft")},
                 {"team", h_.text("nameRight")},
                 {"score", h_.text("goals")},
                 {"result", human > ai ? "win" : (human == ai ? "draw" : "loss")},
                 {"verdict", h_.text("result")},
                 {"points", stored::points(e_.store(), keys::scoreTeam(team - 1), 0)},
                 {"position", positionOf(team)},
                 {"lider", e_.store().getInt(keys::lider, 0)},
                 // What the save holds now: the kill probe checks that no later start has less.
                 {"stage", e_.store().getInt(keys::matchStageWC, 0)},
                 {"money", e_.store().getInt(keys::money, 0)}}
                .dump()
         << std::endl;  // a line at a time, for a reader that may kill the run at any moment
    const int loads = e_.scenesLoaded();
    if (!press(buttons::kContinue)) return false;
    return waitForLoad(loads, scene::kSeason) || fail("the result screen did not lead back to the season");
  }

  // The final table as the season screen shows it, with the team numbers behind the rows.
  Json tableOnScreen() {
    Json rows = Json::array();
    for (int r = 0; r < kTeamCount; ++r) {
      rows.push_back({{"pos", r + 1},
                      {"team", e_.store().getInt(keys::valueTeamWC(r), 0)},
                      {"name", h_.text(kit::listSprite("txt_NameTeam", r))},
                      {"points", number(h_.text(kit::listSprite("txt_Point", r)))}});
    }
    return rows;
  }

  void finish(const Json& table) {
    int total = 0;
    for (int t = 0; t < kTeamCount; ++t) total += stored::points(e_.store(), keys::scoreTeam(t), 0);
    const int lider = e_.store().getInt(keys::lider, 0);
    const int team = stored::team(e_.store(), keys::valuePlayer, e_.log());
    const bool won = h_.shown("sampiyon");
    out_ << Json{{"table", table}}.dump() << "\n";
    out_ << Json{{"champion", table[0]},
                 {"lider", lider},
                 {"human", {{"team", team}, {"position", positionOf(team)}}},
                 {"panel", won ? "sampiyon" : "kaybettin"},
                 {"matchdays", matchday_},
                 {"pointsTotal", total},
                 {"money", e_.store().getInt(keys::money, 0)}}
                .dump()
         << "\n";
    out_.flush();
    champion_ = table[0]["team"].get<int>();
  }

  int positionOf(int team) const {
    for (int p = 0; p < kTeamCount; ++p)
      if (e_.store().getInt(keys::valueTeamWC(p), 0) == team) return p + 1;
    return 0;
  }

  static int number(const std::string& text) {
    int v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
  }
  bool press(const std::string& name) {
    return h_.press(name) || fail("there is no button " + name + " on " + e_.sceneName());
  }
  // Waits for a scene load after `loads` loads (a screen may reopen itself under the same name),
  // then one frame, so the screen has drawn what a player would read.
  bool waitForLoad(int loads, const std::string& scene) {
    const double end = e_.time().realtime() + kSceneSeconds;
    while (e_.scenesLoaded() == loads && e_.time().realtime() < end && !e_.quitRequested()) h_.frames(1);
    if (e_.scenesLoaded() == loads || e_.sceneName() != scene) return false;
    h_.frames(1);
    return true;
  }
  // Reports why the season stopped; false, so a step can end with `return fail(...)`.
  bool fail(const std::string& why) {
    forwardLog();
    // A stop signal ends the run where it is: that is no fault of the season's.
    if (e_.quitRequested()) return false;
    out_ << Json{{"error", why}, {"matchday", matchday_}}.dump() << "\n";
    out_.flush();
    return false;
  }
  // Sound lines would drown the report; the other log lines still reach standard error.
  void forwardLog() {
    for (const std::string& l : e_.log().take())
      if (l.rfind("sound: ", 0) != 0) std::cerr << l << "\n";
  }

  Harness& h_;
  Engine& e_;
  const BotOptions& o_;
  std::ostream& out_;
  int matchday_ = 0;
  int champion_ = 0;  // the team at the top of the final table on screen
};

}  // namespace

int runSeasonBot(Harness& harness, const BotOptions& options, std::ostream& out) {
  return SeasonBot(harness, options, out).run();
}

}  // namespace kick
