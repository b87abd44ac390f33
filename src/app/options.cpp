// The command line: the desktop's and the headless harness's options (a page has none, so its
// module links none of CLI11).
#include <CLI/CLI.hpp>

#include <charconv>
#include <chrono>
#include <cmath>

#include "app/app.h"
#include "headless/harness.h"
#include "state/rules.h"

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

}  // namespace kick
