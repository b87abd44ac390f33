#pragma once
// The match as a value: its digest, and an exact snapshot of everything its future depends on
// (the physics world, the clock and its timers, the score, the footballers' and the ball's own
// state, the input records), kept here where no front end reaches.
#include <cstdint>
#include <string>
#include <vector>

#include "match/GameController.h"
#include "match/MatchInputs.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace kick {

// Everything the match's future depends on, between two frames.
struct MatchSnapshot {
  PhysicsState physics;
  Engine::ClockState clock;
  GameController::Timers timers;
  bool isScore = false, endMatch = false, paused = false;
  float timeMatch = 0;
  int goalsLeft = 0, goalsRight = 0;
  float angleOrientBall = 0, angleOrientBallLeft = 0;
  struct Person {
    float hAxis = 0;
    bool canShoot = false, grounded = false, canHead = false;
    bool ballAtFeet = false;
  } left, right;
  struct Computer {
    bool canShootAI = false, canHead = false, grounded = false;
  } computer;
  MatchInputs::State inputs;
  std::uint64_t finalDigest = 0;
  long long finalFrame = -1;
  bool taken = false;
};

// Takes the loaded match into `into` (its buffers are reused, so taking one every frame costs
// no allocation). False when no match is loaded.
bool saveMatch(Engine& engine, MatchSnapshot& into);
// Puts the loaded match back as the snapshot found it; stepping on gives the digests it would
// have given had it never been left. False (nothing restored) when the snapshot is not of the
// match now loaded.
bool restoreMatch(Engine& engine, const MatchSnapshot& snapshot);

// The snapshot as bytes another machine's match of the same set-up reads exactly (online play
// sends the host's to a guest whose match went apart); readMatch fills `into` from them, false
// (into unchanged) when they are not a snapshot of a match like the one loaded.
void writeMatch(Engine& engine, const MatchSnapshot& snapshot, std::vector<std::uint8_t>& out);
bool readMatch(Engine& engine, const std::uint8_t* data, std::size_t size, MatchSnapshot& into);

// FNV-1a over every body's position, angle, velocity and spin, the match clock and the score.
std::uint64_t matchDigest(Engine& engine);
// 16 hex digits, as the automation interface prints it.
std::string digestHex(std::uint64_t digest);

}  // namespace kick
