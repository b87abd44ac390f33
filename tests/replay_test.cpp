// The match as a function of its inputs: a recorded match replays frame for frame, and a bad
// record file is refused with a clear error.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <algorithm>
#include "automation/bots.h"
#include "automation/replay.h"
#include "automation/script.h"
#include "game_fixture.h"

#include "match/MatchState.h"
#include "state/keys.h"
#include "state/names.h"

namespace kick {
namespace {

// The digest at the start of every frame of a match.
class EveryFrame final : public InputObserver {
 public:
  explicit EveryFrame(Engine& e) : e_(e) {}
  void applied(const FrameInputs&) override { digests.push_back(matchDigest(e_)); }
  std::vector<std::uint64_t> digests;

 private:
  Engine& e_;
};

class Replays : public GameFixture {
 protected:
  std::string path(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / ("kickabout-replay-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return (dir / name).string();
  }
  ~Replays() override { std::filesystem::remove_all(std::filesystem::path(path("x")).parent_path()); }

  // Records `matches` autoplay matches of the policy into a file; returns the match lines.
  std::vector<nlohmann::json> record(const std::string& file, const std::string& policy, int matches, int players = 1) {
    BotOptions o;
    o.players = players;
    o.seed = 11;
    o.matches = matches;
    o.policy = policy;
    o.record = file;
    std::ostringstream out;
    EXPECT_EQ(runMatchBot(h, o, out), 0);
    std::vector<nlohmann::json> lines;
    std::istringstream in(out.str());
    for (std::string l; std::getline(in, l);)
      if (l.find("\"match\"") != std::string::npos) lines.push_back(nlohmann::json::parse(l));
    return lines;
  }

  // Plays one recorded match back through its feed; the digest of every frame.
  std::vector<std::uint64_t> replay(const MatchRecord& m) {
    ReplayFeed feed(m);
    EveryFrame frames(engine);
    MatchInputs::feed = &feed;
    MatchInputs::observer = &frames;
    stageRecord(engine, m);
    engine.loadSceneNow(scene::kMatch);
    const MatchResult r = playRecordedSide(h, m.frames);
    MatchInputs::feed = nullptr;
    MatchInputs::observer = nullptr;
    EXPECT_EQ(r.left, m.left);
    EXPECT_EQ(r.right, m.right);
    EXPECT_EQ(r.digest, m.digest);
    return frames.digests;
  }

  std::vector<MatchRecord> read(const std::string& file) {
    std::ifstream in(file);
    std::string error;
    auto m = readRecord(in, error);
    EXPECT_TRUE(m) << error;
    return m ? *m : std::vector<MatchRecord>{};
  }
};

TEST_F(Replays, ARecordedMatchReplaysFrameForFrameWithTheRecordedResultAndDigest) {
  const std::string file = path("one.jsonl");
  const auto lines = record(file, "human", 1);
  ASSERT_EQ(lines.size(), 1u);
  const auto matches = read(file);
  ASSERT_EQ(matches.size(), 1u);
  const MatchRecord& m = matches[0];
  EXPECT_TRUE(m.whistle);
  EXPECT_EQ(digestHex(m.digest), lines[0]["digest"]);
  EXPECT_GT(m.changes.size(), 100u) << "the bot pressed its buttons all match";
  const auto once = replay(m);
  const auto twice = replay(m);
  ASSERT_EQ(once.size(), static_cast<std::size_t>(m.frames));
  EXPECT_EQ(once, twice);
}

TEST_F(Replays, ATwoPlayerMatchReplaysFrameForFrame) {
  const std::string file = path("two.jsonl");
  const auto lines = record(file, "human", 1, 2);
  const auto matches = read(file);
  ASSERT_EQ(matches.size(), 1u);
  const MatchRecord& m = matches[0];
  EXPECT_EQ(m.rakip, 1);
  bool leftPressed = false;
  for (const FrameInputs& f : m.changes) leftPressed = leftPressed || f.left.held != 0;
  EXPECT_TRUE(leftPressed) << "the second person played too";
  const auto once = replay(m);
  EXPECT_EQ(once, replay(m));
  EXPECT_EQ(digestHex(m.digest), lines.at(0)["digest"]);
}

TEST_F(Replays, TheReplayCommandPrintsTheSameMatchLines) {
  const std::string file = path("three.jsonl");
  const auto lines = record(file, "exact", 2);
  BotOptions o;
  o.replay = file;
  std::ostringstream out;
  EXPECT_EQ(runReplay(h, o, out), 0);
  std::istringstream in(out.str());
  std::string l;
  for (const auto& recorded : lines) {
    ASSERT_TRUE(std::getline(in, l));
    EXPECT_EQ(nlohmann::json::parse(l), recorded);
  }
}

// The script command a window or offscreen run replays through.
TEST_F(Replays, TheReplayScriptCommandPlaysTheRecordOnTheScriptsHarness) {
  const std::string file = path("cmd.jsonl");
  const auto lines = record(file, "park", 1);
  std::ostringstream out;
  ScriptRunner runner(h, out);
  addGameCommands(runner);
  std::istringstream script("replay " + file + "\nreplay " + path("missing.jsonl") + "\n");
  EXPECT_EQ(runner.run(script), 1);
  std::istringstream printed(out.str());
  std::string first, second;
  ASSERT_TRUE(std::getline(printed, first));
  ASSERT_TRUE(std::getline(printed, second));
  EXPECT_EQ(nlohmann::json::parse(first), lines.at(0));
  EXPECT_NE(second.find("cannot read the record file"), std::string::npos) << second;
}

TEST_F(Replays, BadRecordFilesAreRefusedWithAClearError) {
  const std::string good = path("good.jsonl");
  record(good, "shoot", 1);
  std::vector<std::string> lines;
  {
    std::ifstream in(good);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
  }
  ASSERT_GE(lines.size(), 5u);
  auto join = [](const std::vector<std::string>& v) {
    std::string s;
    for (const auto& l : v) s += l + "\n";
    return s;
  };
  std::vector<std::string> truncated(lines.begin(), lines.end() - 1);
  std::vector<std::string> otherVersion = lines;
  otherVersion[0] = "{\"kickabout-record\":2}";
  std::vector<std::string> backwards = lines;
  backwards.insert(backwards.begin() + 4, "{\"f\":1,\"l\":0,\"r\":1}");
  std::vector<std::string> badByte = lines;
  badByte[3] = "{\"f\":5,\"l\":0,\"r\":300}";
  struct Case {
    const char* name;
    std::string text;
    const char* says;
  } cases[] = {
      {"truncated", join(truncated), "truncated"},
      {"another version", join(otherVersion), "version 2"},
      {"garbage", "\x7f\x45\x4c\x46\x01\x02 not a record\n", "not a JSON object"},
      {"frames going backwards", join(backwards), "comes after frame"},
      {"an input out of range", join(badByte), "input line"},
      {"empty", "", "empty"},
      {"not ours", "{\"hello\":1}\n", "not a kickabout match record"},
  };
  for (const Case& c : cases) {
    const std::string file = path("bad.jsonl");
    std::ofstream(file, std::ios::binary) << c.text;
    BotOptions o;
    o.replay = file;
    std::ostringstream out;
    testing::internal::CaptureStderr();
    const int code = runReplay(h, o, out);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2) << c.name;
    EXPECT_NE(err.find(c.says), std::string::npos) << c.name << ": " << err;
    EXPECT_TRUE(out.str().empty()) << c.name;
  }
}

// Checks every frame's digest against a match played straight through.
class AgainstReference final : public InputObserver {
 public:
  AgainstReference(Engine& e, const std::vector<std::uint64_t>& reference) : e_(e), ref_(reference) {}
  void applied(const FrameInputs& in) override {
    ++checked;
    const auto f = static_cast<std::size_t>(in.frame);
    if (f >= ref_.size() || matchDigest(e_) != ref_[f]) ++wrong;
  }
  int checked = 0, wrong = 0;

 private:
  Engine& e_;
  const std::vector<std::uint64_t>& ref_;
};

// One person against the computer, and two people on one device.
class Snapshots : public Replays, public ::testing::WithParamInterface<int> {};

// A recorded match started again from its record, every frame checked against its first playing.
struct CheckedReplay {
  CheckedReplay(Engine& e, const MatchRecord& record, const std::vector<std::uint64_t>& reference)
      : feed(record), check(e, reference) {
    MatchInputs::feed = &feed;
    MatchInputs::observer = &check;
    stageRecord(e, record);
    e.loadSceneNow(scene::kMatch);
  }
  ~CheckedReplay() {
    MatchInputs::feed = nullptr;
    MatchInputs::observer = nullptr;
  }
  ReplayFeed feed;
  AgainstReference check;
};

TEST_P(Snapshots, AMatchRestoredAtTwentyFramesStepsOnAsIfItHadNeverStopped) {
  const std::string file = path("snap.jsonl");
  record(file, "human", 1, GetParam());
  const MatchRecord m = read(file).at(0);
  const auto reference = replay(m);
  CheckedReplay run(engine, m, reference);
  const AgainstReference& check = run.check;
  // Twenty frames spread over the match, each a snapshot that the match steps past (through
  // goals, restarts and the final whistle) and then goes back to.
  Random dice(5);
  std::vector<long long> at;
  for (int i = 0; i < 20; ++i) at.push_back(dice.range(1, static_cast<int>(m.frames) - 60));
  std::sort(at.begin(), at.end());
  MatchSnapshot snap;
  int restored = 0;
  for (long long k : at) {
    while (MatchInputs::instance->nextFrame() < k) h.frames(1);
    ASSERT_TRUE(saveMatch(engine, snap));
    h.frames(dice.range(1, 90));
    ASSERT_EQ(engine.sceneName(), scene::kMatch);
    ASSERT_TRUE(restoreMatch(engine, snap));
    ++restored;
    ASSERT_EQ(MatchInputs::instance->nextFrame(), k);
    EXPECT_EQ(matchDigest(engine), reference[static_cast<std::size_t>(k)]) << "restored at frame " << k;
  }
  while (engine.sceneName() == scene::kMatch) h.frames(1);
  EXPECT_EQ(restored, 20);
  EXPECT_GT(check.checked, static_cast<int>(m.frames));
  EXPECT_EQ(check.wrong, 0) << "of " << check.checked << " frames";
  EXPECT_EQ(GameController::number_GoalsLeft, m.left);
  EXPECT_EQ(GameController::number_GoalsRight, m.right);
  EXPECT_EQ(MatchInputs::finalDigest, m.digest);
}
INSTANTIATE_TEST_SUITE_P(Players, Snapshots, ::testing::Values(1, 2));

// The world as bytes (what online play's host sends a guest whose match went apart): read back
// into the match, it steps on exactly as the match it was taken from; damaged bytes are refused
// and change nothing.
TEST_P(Snapshots, AMatchSentAsBytesStepsOnAsIfItHadNeverStopped) {
  const std::string file = path("bytes.jsonl");
  record(file, "human", 1, GetParam());
  const MatchRecord m = read(file).at(0);
  const auto reference = replay(m);
  CheckedReplay run(engine, m, reference);
  const AgainstReference& check = run.check;
  MatchSnapshot snap, back;
  std::vector<std::uint8_t> bytes;
  for (long long k : {30LL, 1500LL, 3300LL}) {
    while (MatchInputs::instance->nextFrame() < k) h.frames(1);
    ASSERT_TRUE(saveMatch(engine, snap));
    writeMatch(engine, snap, bytes);
    h.frames(45);
    // Damaged: cut short at several places, or the mark changed.
    for (std::size_t cut : {std::size_t{0}, std::size_t{4}, bytes.size() / 3, bytes.size() - 1})
      EXPECT_FALSE(readMatch(engine, bytes.data(), cut, back)) << "cut at " << cut;
    std::vector<std::uint8_t> marked = bytes;
    marked[0] ^= 1;
    EXPECT_FALSE(readMatch(engine, marked.data(), marked.size(), back));
    ASSERT_TRUE(readMatch(engine, bytes.data(), bytes.size(), back));
    ASSERT_TRUE(restoreMatch(engine, back));
    EXPECT_EQ(matchDigest(engine), reference[static_cast<std::size_t>(k)]) << "read back at frame " << k;
  }
  while (engine.sceneName() == scene::kMatch) h.frames(1);
  EXPECT_EQ(check.wrong, 0) << "of " << check.checked << " frames";
  EXPECT_EQ(MatchInputs::finalDigest, m.digest);
}

}  // namespace
}  // namespace kick
