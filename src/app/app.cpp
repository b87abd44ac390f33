#include "app/app.h"

#include <CLI/CLI.hpp>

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
// CLI11's Range lets a NaN through (no comparison with it is true) and its unsigned conversion
// takes "-1" as the largest seed; these look at the text first.
const CLI::Validator kFinite(
    [](std::string& text) -> std::string {
      char* end = nullptr;
      const double v = std::strtod(text.c_str(), &end);
      if (text.empty() || !end || *end != '\0' || !std::isfinite(v)) return "not a finite number: " + text;
      return {};
    },
    "FINITE");
const CLI::Validator kWholeSeed(
    [](std::string& text) -> std::string {
      std::uint64_t v = 0;
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
      if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return "a seed is a whole number from 0 to 18446744073709551615: " + text;
      return {};
    },
    "0..2^64-1");
}  // namespace

int parseOptions(int argc, char** argv, AppOptions& o) {
  CLI::App app{"Kickabout: a side-on football game"};
  auto* headless = app.add_flag("--headless", o.headless, "Run without a window, on the virtual clock");
  auto* offscreen = app.add_flag("--offscreen", o.offscreen, "Draw offscreen on the virtual clock (screenshots)");
  auto* window = app.add_flag("--window", o.window, "Run a script in a real window");
  // One front end per run.
  headless->excludes(offscreen)->excludes(window);
  offscreen->excludes(window);
  app.add_option("--script", o.script, "Run automation commands from FILE (- for standard input)");
  auto* seed = app.add_option("--seed", o.seed, "Seed of the random source (reproducible runs)")->check(kWholeSeed);
  // The game steps 60 frames a second in every run; a script's frames are a display's.
  app.add_option("--fps", o.fps,
                 "Frames a second of a script run's virtual display: how often a frame is drawn and how far "
                 "'frames N' goes (1 to 60; the game always steps 60 frames a second)")
      ->check(kFinite)
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            const double v = std::strtod(text.c_str(), nullptr);
            if (v > Harness::kMaxFps)
              return "the game steps 60 frames a second, so a display of more than 60 would draw frames it never "
                     "ran: " +
                     text;
            if (!(v >= 1)) return "at least 1 frame a second: " + text;
            return {};
          },
          "1..60"));
  auto* save = app.add_option("--save", o.savePath, "Save file (default: the user's data folder)");
  app.add_option("--save-wait", o.saveWait,
                 "Seconds a start waits for another copy of the game to let go of the save (default 2)")
      ->check(kFinite)
      ->check(CLI::Range(0.0, 600.0));
  app.add_flag("--memory", o.memory, "Keep the save in memory only")->excludes(save);
  app.add_option("--scene", o.scene, "First scene (default: position 0 of the scene list)");
  app.add_option("--width", o.screenWidth, "Screen width in pixels")->check(CLI::Range(100, 10000));
  app.add_option("--height", o.screenHeight, "Screen height in pixels")->check(CLI::Range(100, 10000));
  auto* autoplay = app.add_flag("--autoplay", o.autoplay, "A bot plays the human's side");
  auto* matches =
      app.add_option("--matches", o.matches, "Matches to play with --autoplay")->check(CLI::Range(1, 100000));
  auto* season = app.add_flag("--season", o.season, "With --autoplay: play a whole season from the main menu");
  // The bot's options mean nothing without the bot, and a season decides its own matches.
  matches->needs(autoplay);
  season->needs(autoplay)->excludes(matches);
  app.add_option("--ads", o.ads, "Advert service: house (our own cards), fake (scriptable) or none")
      ->check(CLI::IsMember({"house", "fake", "none"}));
  app.add_option("--review", o.review, "Review service: dialog (our rating dialog) or fake (scriptable)")
      ->check(CLI::IsMember({"dialog", "fake"}));
  app.add_option("--store-page", o.storePage, "The store page the game's support and rating buttons open");
  app.add_option("--difficulty", o.difficulty, "With --autoplay: the computer's level")
      ->check(CLI::IsMember({"Kolay", "Normal", "Zor"}));
  app.add_option("--policy", o.policy, "With --autoplay: how the bot plays the human's side")
      ->check(CLI::IsMember({"human", "exact", "park", "still", "hold-left", "hold-right", "jump", "shoot"}));
  app.add_option("--players", o.players,
                 "With --autoplay: 1 (a bot against the computer) or 2 (two bots on one device)")
      ->check(CLI::IsMember({1, 2}))
      ->needs(autoplay);
  app.add_option("--policy-left", o.policyLeft, "With --players 2: how the bot plays the left side (default: --policy)")
      ->check(CLI::IsMember({"human", "exact", "park", "still", "hold-left", "hold-right", "jump", "shoot"}))
      ->needs(autoplay);
  app.add_option("--record", o.record, "Write the record of each match played (autoplay or script) to FILE");
  auto* replay = app.add_option("--replay", o.replay, "Play the matches recorded in FILE back and check them");
  replay->excludes(autoplay)->excludes(app.get_option("--script"));
  app.add_option("--online", o.online, "The relay of online play: nats://HOST:PORT (./play.sh --server)");
  auto* room = app.add_option("--room", o.room, "With --autoplay --online: new (host a room) or an invite (join it)");
  room->needs(autoplay)->needs(app.get_option("--online"));
  app.add_option("--net-delay", o.netDelayMs, "Test only: delay each message this client sends, in ms")
      ->check(CLI::Range(0.0, 5000.0));
  app.add_option("--net-jitter", o.netJitterMs, "Test only: vary that delay by up to this many ms either way")
      ->check(CLI::Range(0.0, 5000.0));
  app.add_option("--net-loss", o.netLossPercent, "Test only: lose this share of the messages sent, in percent")
      ->check(CLI::Range(0.0, 100.0));
  app.add_option("--match-seconds", o.matchSeconds, "Test only: the match clock's length in seconds")
      ->check(CLI::Range(1.0, double{kMatchSeconds}));
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  o.seedGiven = seed->count() > 0;
  if (!o.seedGiven) o.seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  // Scripts and bots run on a throwaway save unless a file is named.
  if ((!o.script.empty() || o.autoplay || !o.replay.empty()) && o.savePath.empty()) o.memory = true;
  return -1;
}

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

void installServices(Engine& engine, const AppOptions& o) {
  // A window is a player's; headless and offscreen runs are scripts and tests.
  const bool player = !o.headless && !o.offscreen;
  const std::string ads = o.ads.empty() ? (player ? "house" : "fake") : o.ads;
  if (ads == "house") {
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
  if (review == "dialog") {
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
    explicit Looks(Engine& e) : harness(e), runner(harness, answer) { addGameCommands(runner); }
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
