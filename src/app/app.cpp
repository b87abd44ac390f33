#include "app/app.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "ads/house_cards.h"
#include "automation/bots.h"
#include "automation/game_commands.h"
#include "automation/replay.h"
#include "automation/script.h"
#include "headless/harness.h"
#include "menus/settings.h"
#include "net/transport.h"
#include "online/OnlineRoom.h"
#include "platform/core/stop_signal.h"
#include "platform/services/ad_service.h"
#include "platform/services/fake_ad_service.h"
#include "platform/services/house_ad_service.h"
#include "platform/services/review_dialog.h"
#include "platform/services/review_service.h"
#include "platform/services/services.h"
#include "platform/store/save_store.h"
#include "scenes/scenes.h"
#include "state/names.h"

#if defined(KICKABOUT_HAS_WEB)
#include "web/page_clipboard.h"
#include "web/page_store.h"
#include "web/web.h"
#elif defined(KICKABOUT_HAS_SDL)
#include "desktop/desktop.h"
#include "state/rules.h"
#endif

namespace kick {

namespace {
// The save: a page's IndexedDB (web/page_store.h), else the SQLite file the options name.
std::unique_ptr<SaveStore> openStore(const AppOptions& o, Engine& engine) {
#if defined(KICKABOUT_HAS_WEB)
  (void)o;
  (void)engine;
  return std::make_unique<PageStore>();
#else
  return openSaveFile(o.savePath.empty() ? defaultSavePath() : o.savePath, engine.log().sink(), o.saveWait);
#endif
}
}  // namespace

std::unique_ptr<Engine> makeEngine(const AppOptions& o) {
  EngineConfig config;
  config.seed = o.seed;
  config.screenWidth = o.screenWidth;
  config.screenHeight = o.screenHeight;
  auto engine = std::make_unique<Engine>(config);
  if (!o.memory) engine->setStore(openStore(o, *engine));
  resetGameStatics();
  registerGame(*engine);
  installServices(*engine, o);
  return engine;
}

HouseAdService::Screens houseScreens() {
  return {.season = scene::kSeason, .shop = scene::kShop, .gift = scene::kMenu, .match = scene::kMatch};
}

namespace {
// A page is always a player's: it has no options, and the scriptable services stay out of its
// module.
#if defined(KICKABOUT_HAS_WEB)
constexpr bool kPage = true;
#else
constexpr bool kPage = false;
#endif
}  // namespace

void installServices(Engine& engine, const AppOptions& o) {
  // A window is a player's; headless and offscreen runs are scripts and tests.
  const bool player = !o.headless && !o.offscreen;
  const std::string ads = o.ads.empty() ? (player ? "house" : "fake") : o.ads;
  if (kPage || ads == "house") {
    auto house = std::make_unique<HouseAdService>(houseScreens());
    house->setWords(houseCardWords());
    engine.services().ads = std::move(house);
  } else if (ads == "none") {
    engine.services().ads = std::make_unique<NoAdService>();
  } else {
    engine.services().ads = std::make_unique<FakeAdService>();
  }
  const std::string review = o.review.empty() ? (player ? "dialog" : "fake") : o.review;
  engine.services().storePage = o.storePage;
  if (kPage || review == "dialog") {
    engine.services().review =
        std::make_unique<ReviewDialogService>(settings::storePage(o.storePage), [&engine](const std::string& url) {
          auto& opener = engine.services().linkOpener;
          return opener && opener->open(url);
        });
  } else {
    engine.services().review = std::make_unique<FakeReviewService>();
  }
}

int finishRun(Engine& engine, int code) {
  // What the store could not write yet gets its last try; a signal's status comes first, and an
  // unwritten change is a failure of the run whatever else went well.
  const bool written = engine.store().flush();
  if (const int signal = stopSignal(); signal != 0) return exitCodeForSignal(signal);
  return written ? code : kExitUnsaved;
}

BotOptions botOptions(const AppOptions& o) {
  return {.seed = o.seed,
          .scene = o.scene,
          .matches = o.matches,
          .difficulty = o.difficulty,
          .policy = o.policy,
          .players = o.players,
          .policyLeft = o.policyLeft,
          .record = o.record,
          .replay = o.replay,
          .online = o.online,
          .room = o.room,
          .netDelayMs = o.netDelayMs,
          .netJitterMs = o.netJitterMs,
          .netLossPercent = o.netLossPercent,
          .matchSeconds = o.matchSeconds};
}

namespace {
// A script run on the engine: the runner with every layer's commands, the front end's among them.
[[maybe_unused]] int runScript(Engine& engine, const AppOptions& o, std::vector<ScriptCommand> frontendCommands = {}) {
  Harness harness(engine, o.fps);
  ScriptRunner runner(harness, std::cout);
  addGameCommands(runner);
  runner.addAll(std::move(frontendCommands));
  return runner.runFile(o.script);
}

[[maybe_unused]] int runHeadless(Engine& engine, const AppOptions& o) {
  const std::string first = o.scene.empty() ? engine.sceneList().front() : o.scene;
  if (engine.sceneIndex(first) < 0) {
    std::cerr << "kickabout: there is no scene named \"" << first << "\"\n";
    return 2;
  }
  if (!o.replay.empty() || (o.autoplay && o.script.empty())) {
    // Nothing is drawn: the bots and a replay play every game frame, whatever --fps says.
    Harness harness(engine);
    if (!o.replay.empty()) return runReplay(harness, botOptions(o), std::cout);
    if (!o.room.empty()) return runOnlineBot(harness, botOptions(o), std::cout);
    return o.season ? runSeasonBot(harness, botOptions(o), std::cout) : runMatchBot(harness, botOptions(o), std::cout);
  }
  if (o.script.empty()) {
    std::cerr << "kickabout: --headless needs --script FILE, --autoplay or --replay FILE\n";
    return 2;
  }
  Recorder recorder;
  if (!o.record.empty()) {
    std::string error;
    if (!recorder.open(o.record, error)) {
      std::cerr << "kickabout: " << error << "\n";
      return 2;
    }
    recorder.setSeed(o.seed);
    MatchInputs::observer = &recorder;
  }
  engine.loadSceneNow(first);
  return runScript(engine, o);
}
}  // namespace

int runApp(const AppOptions& o) {
  OnlineRoom::relay = o.online;
  if (o.seedGiven) OnlineRoom::seed = o.seed;
#if defined(KICKABOUT_HAS_WEB)
  // A phone's page: the save in the page's IndexedDB, links in a new tab.
  AppOptions page = o;
  page.memory = false;
  if (!page.seedGiven)
    page.seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  if (page.storePage.empty()) page.storePage = pageStorePage();
  auto engine = makeEngine(page);
  engine->services().linkOpener = std::make_unique<WebLinkOpener>();
  engine->services().clipboard = std::make_unique<PageClipboard>();
  engine->services().clock = std::make_unique<SystemLocalClock>();
  WebOptions w;
  // A friend's link opens the room screen, which joins its room at once.
  w.scene = o.scene.empty() && net::pageInviteWaiting() ? scene::kOnline : o.scene;
  // The page's tests ask often, while frames run: one runner, made at the first question, answers
  // them all (made anew each time, its commands took a phone a tenth of a frame to set up).
  struct Looks {
    explicit Looks(Engine& e) : harness(e), runner(harness, answer) { addGameLooks(runner); }
    Harness harness;
    std::ostringstream answer;
    ScriptRunner runner;
  };
  w.look = [&e = *engine, looks = std::shared_ptr<Looks>()](const std::string& line, std::ostream& out) mutable {
    if (!looks) looks = std::make_shared<Looks>(e);
    if (!looks->runner.looksOnly(line)) return false;
    looks->answer.str({});
    looks->answer.clear();
    looks->runner.runLine(line, 1);
    out << looks->answer.str();
    return true;
  };
  return runWeb(std::move(engine), w);
#else
  // Before SDL starts: it takes these signals for a quit event only where nobody else does.
  catchStopSignals();
  auto engine = makeEngine(o);
  if (o.headless) return finishRun(*engine, runHeadless(*engine, o));
#if defined(KICKABOUT_HAS_SDL)
  // A player's own session opens the store page in the browser; scripted runs only record it.
  if (!o.offscreen && o.script.empty() && o.replay.empty()) {
    engine->services().linkOpener = std::make_unique<DesktopLinkOpener>();
    engine->services().clock = std::make_unique<SystemLocalClock>();
  }
  DesktopOptions d;
  d.scene = o.scene;
  d.offscreen = o.offscreen;
  d.window = o.window;
  d.screenWidth = o.screenWidth;
  d.screenHeight = o.screenHeight;
  if (!o.script.empty())
    d.runScript = [&e = *engine, &o](std::vector<ScriptCommand> commands) {
      return runScript(e, o, std::move(commands));
    };
  // A replay in a window or offscreen is a script of one line: the matches are drawn as they play.
  if (!o.replay.empty())
    d.runScript = [&e = *engine, &o](std::vector<ScriptCommand> commands) {
      Harness harness(e);  // a record holds every game frame's input
      ScriptRunner runner(harness, std::cout);
      addGameCommands(runner);
      runner.addAll(std::move(commands));
      return runner.runLine("replay " + o.replay, 1) ? 0 : 1;
    };
  return finishRun(*engine, runDesktop(*engine, d));
#else
  std::cerr << "kickabout: this build has no window; run with --headless\n";
  return 2;
#endif
#endif
}

}  // namespace kick
