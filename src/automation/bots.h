#pragma once
// Bots that play the human's side through the same buttons a player presses.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "headless/harness.h"
#include "match/MatchInputs.h"
#include "platform/core/random.h"
#include "state/rules.h"

namespace kick {

// How the bot plays the human's side.
enum class BotPolicy {
  Exact,      // reads exact positions every frame and answers at once
  Human,      // sees late and a little wrong, and decides at most 8 times a second
  Park,       // runs into his own goal mouth after each kick-off and stands there
  Still,      // never touches a button
  HoldLeft,   // holds run left all match
  HoldRight,  // holds run right all match
  Jump,       // jumps whenever he can
  Shoot,      // taps shoot every other frame
};

// What the bots play: the command line's --autoplay options.
struct BotOptions {
  std::uint64_t seed = 0;  // the first match's seed; each next match's is one more
  std::string scene;       // the season bot's first scene; empty: position 0 of the scene list
  int matches = 1;
  std::string difficulty = "Normal";  // "Kolay", "Normal" or "Zor"
  std::string policy = "exact";       // botPolicyNamed
  int players = 1;                    // 2: two bots play each other on one device
  std::string policyLeft;             // with players 2: the left side's policy (empty: policy)
  std::string record;                 // --record FILE: the record of each match played
  std::string replay;                 // --replay FILE: plays a record back
  std::string online;                 // --online URL: the relay of online play (nats://HOST:PORT)
  std::string room;                   // with --online: "new" (host) or an invite to join
  double netDelayMs = 0, netJitterMs = 0, netLossPercent = 0;  // test-only shaping of our own traffic
  double matchSeconds = kMatchSeconds;                         // test-only: a shorter match clock
};

// "exact", "human", "park", "still", "hold-left", "hold-right", "jump", "shoot".
std::optional<BotPolicy> botPolicyNamed(std::string_view name);
std::string_view botPolicyName(BotPolicy policy);

// How one match of the bot went.
struct MatchResult {
  int left = 0, right = 0;   // the computer's and the human's goals
  double idleMax = 0;        // longest stretch (s) with the ball still and out of reach
  double jamMax = 0;         // longest stretch (s) of the ball inside a 1 m square touching a footballer or a goal
  bool finished = false;     // the result screen came
  std::uint64_t digest = 0;  // the match's digest at the final whistle (0: it never blew)
};

// Where the bot's thumbs press the four match buttons (named as in the scene): by default the
// engine's pointer events; a script in a window may send them through the keyboard instead.
class ButtonPresser {
 public:
  virtual ~ButtonPresser() = default;
  virtual void down(ObjectId button, std::string_view name) = 0;
  virtual void up(ObjectId button, std::string_view name) = 0;
};

// Plays the human's side of the match on screen, through its four buttons, until the scene
// leaves "Game" (the result screen) or the match is plainly stuck.
// With two players on one device, leftPolicy plays the second person's side the same way.
MatchResult playHumanSide(Harness& harness, BotPolicy policy = BotPolicy::Exact, ButtonPresser* presser = nullptr,
                          BotPolicy leftPolicy = BotPolicy::Exact);

// Plays the human's side of a match whose frames another clock paces: advance() runs one turn
// (online play's real-time turn). The bot draws from its own dice, not the match's source.
// With two people on one device (online: the guest's side is the left), `side` is the one the
// bot plays; the other's buttons are left alone.
MatchResult playPacedSide(Harness& harness, BotPolicy policy, Random& dice, const std::function<void()>& advance,
                          Side side = Side::Right);
// Plays a match whose inputs come from a feed (a replay) to its end, or for at most maxFrames,
// watching it as playHumanSide does.
MatchResult playRecordedSide(Harness& harness, long long maxFrames);
// The match line of --autoplay and --replay: {"match":i,"seed":..,"left":..,"right":..,...}.
std::string matchLine(int index, std::uint64_t seed, const MatchResult& r);

// Plays options.matches seeded matches from the "Game" scene at options.difficulty with
// options.policy; prints each score and a summary as JSON lines. Returns the exit code.
int runMatchBot(Harness& harness, const BotOptions& options, std::ostream& out);
// Plays a whole season from the main menu through the season screens. Returns the exit code.
int runSeasonBot(Harness& harness, const BotOptions& options, std::ostream& out);
// --autoplay --online URL --room new|INVITE: a bot hosts a room (its first line names the room
// and the invite) or joins one, plays the match in real time through the relay and prints the
// match line and a summary of the online figures. Returns the exit code.
int runOnlineBot(Harness& harness, const BotOptions& options, std::ostream& out);
// The read-only command "online": the online play's stage and figures, one JSON line
// ({"online":null} when none); empty for any other line.
std::string onlineQuery(const std::string& line);

}  // namespace kick
