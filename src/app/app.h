#pragma once
// The game's start: command line, store, services, front end.
#include <cstdint>
#include <memory>
#include <string>

#include "automation/bots.h"
#include "platform/core/engine.h"
#include "platform/services/house_ad_service.h"
#include "platform/store/save_store.h"
#include "state/rules.h"

namespace kick {

struct AppOptions {
  bool headless = false;
  bool offscreen = false;
  bool window = false;
  std::string script;      // a file, or "-" for standard input
  std::uint64_t seed = 0;  // 0: seeded from the clock
  bool seedGiven = false;
  double fps = 60;
  std::string savePath;
  double saveWait = kSaveLockWaitSeconds;  // seconds to wait for another copy to let go of the save
  bool memory = false;
  std::string scene;
  int screenWidth = 1280;
  int screenHeight = 720;
  bool autoplay = false;
  int matches = 1;
  bool season = false;
  std::string ads;                    // house, fake or none; empty: house in a window, fake otherwise
  std::string review;                 // dialog or fake; empty: dialog in a window, fake otherwise
  std::string difficulty = "Normal";  // with --autoplay: "Kolay", "Normal" or "Zor"
  std::string policy = "exact";       // with --autoplay: how the bot plays (automation/bots.h)
  int players = 1;                    // with --autoplay: 2 lets two bots play each other on one device
  std::string policyLeft;             // with --players 2: the left side's policy (empty: the same as --policy)
  std::string record;                 // --record FILE: the record of each match played
  std::string replay;                 // --replay FILE: plays a record back
  std::string online;                 // --online URL: the relay of online play (nats://HOST:PORT)
  std::string room;                   // with --autoplay --online: "new" (host) or an invite to join
  double netDelayMs = 0, netJitterMs = 0, netLossPercent = 0;  // test-only shaping of our own traffic
  double matchSeconds = kMatchSeconds;                         // test-only: a shorter match clock
  std::string storePage;                                       // the store page's address; empty: the game's default
};

// Parses the command line; returns an exit code >= 0 when the app should stop at once.
int parseOptions(int argc, char** argv, AppOptions& options);
// A ready engine: scenes and prefabs registered, the store opened, the first scene not loaded.
std::unique_ptr<Engine> makeEngine(const AppOptions& options);
// Puts in the advert and review services the options choose (--ads, --review).
void installServices(Engine& engine, const AppOptions& options);
// The game's screens as the house advert service knows them: where each card's promotion leads,
// and the match.
HouseAdService::Screens houseScreens();
// What the bots play, as the options say.
BotOptions botOptions(const AppOptions& options);
// The exit status of a run that left changes the save could not take (a full disk, another
// copy of the game holding the save).
inline constexpr int kExitUnsaved = 3;
// Runs the game as the options say; returns the process exit code: the front end's or script's
// (0, 1 a command failed, 2 it could not run), kExitUnsaved, or 128 + a stop signal's number.
int runApp(const AppOptions& options);
// The end of a run: the store writes what it still can; returns the exit code for `code`.
int finishRun(Engine& engine, int code);

}  // namespace kick
