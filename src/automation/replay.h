#pragma once
// The record of a match: its set-up, its seed and the frames where a side's input changed, one
// JSON object a line (docs/match.md, "The replay file"). --record writes it, --replay plays it
// back and checks the result and the digest.
#include <cstdint>
#include <fstream>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match/MatchInputs.h"

namespace kick {

class Harness;
struct BotOptions;

inline constexpr int kRecordVersion = 1;

// One recorded match.
struct MatchRecord {
  std::uint64_t seed = 0;
  int valuePlayer = 1, valueAI = 1, zorluk = 1, rakip = 0;
  // Frames where either side's held controls differ from the frame before (none are held
  // before frame 0) or a control was tapped or pressed afresh, in rising order.
  std::vector<FrameInputs> changes;
  long long frames = 0;  // frames the match ran while it was recorded
  int left = 0, right = 0;
  bool whistle = false;      // the final whistle blew (else the recording stopped before it)
  std::uint64_t digest = 0;  // at the final whistle, else at the start of the last frame
};

// Writes each match played while it lives to a record file.
class Recorder final : public InputObserver {
 public:
  // Opens the file (the version line first); false with an error text when it cannot.
  bool open(const std::string& path, std::string& error);
  // The seed the next match was started from.
  void setSeed(std::uint64_t seed) { seed_ = seed; }
  ~Recorder() override;

  void started(Engine& engine) override;
  void applied(const FrameInputs& inputs) override;
  void finalWhistle(std::uint64_t digest, long long frame) override;
  void ended(Engine& engine) override;

 private:
  void finish();
  std::unique_ptr<std::ofstream> out_;
  std::uint64_t seed_ = 0;
  std::optional<MatchRecord> match_;
  FrameInputs previous_;
  Engine* engine_ = nullptr;
};

// Reads a whole record file. On a fault (not a record, another version, bad or truncated lines,
// frames going backwards) returns nothing and says why, with the line number.
std::optional<std::vector<MatchRecord>> readRecord(std::istream& in, std::string& error);

// Plays a recorded match's inputs back: both sides' records come from the file.
class ReplayFeed final : public InputFeed {
 public:
  explicit ReplayFeed(const MatchRecord& record) : record_(record) {}
  bool covers(Side) const override { return true; }
  SideInput input(Side side, long long frame) override;

 private:
  const MatchRecord& record_;
  std::size_t at_ = 0;
};

// Stores the record's set-up (teams, level, opponent) and seeds the engine for its match.
void stageRecord(Engine& engine, const MatchRecord& record);

// --replay FILE: plays every match of the file headless, prints each match line, and exits 0
// when every result and digest equals the recorded one.
int runReplay(Harness& harness, const BotOptions& options, std::ostream& out);
// The same for a record file on any harness (a script's: in a window or offscreen the matches
// are drawn as they replay); faults and mismatches are told on `err`. 0, 1 (a mismatch) or 2.
int replayFile(Harness& harness, const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace kick
