#include "automation/replay.h"

#include <algorithm>
#include <fstream>
#include <iostream>

#include <nlohmann/json.hpp>

#include "automation/bots.h"
#include "headless/harness.h"
#include "match/GameController.h"
#include "match/MatchState.h"
#include "platform/store/save_store.h"
#include "state/keys.h"
#include "state/names.h"

namespace kick {

namespace {
constexpr const char* kMagic = "kickabout-record";
// A match takes about 5,500 frames; a record claiming more than a day of them is not one of ours.
constexpr long long kMaxFrames = 60LL * 60 * 60 * 24;
constexpr int kMaxGoals = 999;

std::optional<std::uint64_t> hexDigest(const nlohmann::json& j) {
  if (!j.is_string()) return std::nullopt;
  const std::string s = j.get<std::string>();
  if (s.size() != 16 || s.find_first_not_of("0123456789abcdef") != std::string::npos) return std::nullopt;
  return std::stoull(s, nullptr, 16);
}

// An integer field within [lo, hi], or nothing.
std::optional<long long> whole(const nlohmann::json& o, const char* key, long long lo, long long hi) {
  const auto it = o.find(key);
  if (it == o.end() || !it->is_number_integer()) return std::nullopt;
  const long long v = it->get<long long>();
  if (v < lo || v > hi) return std::nullopt;
  return v;
}
}  // namespace

// --- writing ------------------------------------------------------------------------------------

bool Recorder::open(const std::string& path, std::string& error) {
  out_ = std::make_unique<std::ofstream>(path, std::ios::trunc);
  if (!*out_) {
    error = "cannot write the record file " + path;
    out_.reset();
    return false;
  }
  *out_ << nlohmann::ordered_json{{kMagic, kRecordVersion}}.dump() << '\n';
  return true;
}

Recorder::~Recorder() {
  finish();
  if (MatchInputs::observer == this) MatchInputs::observer = nullptr;
}

void Recorder::started(Engine& engine) {
  finish();
  engine_ = &engine;
  MatchRecord m;
  m.seed = seed_;
  const SaveStore& s = engine.store();
  m.valuePlayer = s.getInt(keys::valuePlayer, 1);
  m.valueAI = s.getInt(keys::valueAI, 1);
  m.zorluk = s.getInt(keys::zorluk, 1);
  m.rakip = s.getInt(keys::rakip, 0);
  match_ = m;
  previous_ = {};
}

void Recorder::applied(const FrameInputs& in) {
  if (!match_) return;
  // A tap or a press afresh is a change even when the frame before looked the same.
  const bool again = in.left.again || in.right.again;
  if (again || in.left.held != previous_.left.held || in.right.held != previous_.right.held)
    match_->changes.push_back(in);
  previous_ = in;
  match_->frames = in.frame + 1;
  if (!match_->whistle && engine_) match_->digest = matchDigest(*engine_);
}

void Recorder::finalWhistle(std::uint64_t digest, long long) {
  if (!match_) return;
  match_->whistle = true;
  match_->digest = digest;
}

void Recorder::ended(Engine&) {
  if (!match_) return;
  match_->left = GameController::number_GoalsLeft;
  match_->right = GameController::number_GoalsRight;
  finish();
}

void Recorder::finish() {
  if (!match_ || !out_) return;
  const MatchRecord& m = *match_;
  std::ostream& o = *out_;
  o << nlohmann::ordered_json{{"setup",
                               {{"seed", m.seed},
                                {"valuePlayer", m.valuePlayer},
                                {"valueAI", m.valueAI},
                                {"zorluk", m.zorluk},
                                {"rakip", m.rakip}}}}
           .dump()
    << '\n';
  for (const FrameInputs& f : m.changes)
    o << nlohmann::ordered_json{{"f", f.frame}, {"l", f.left.packed()}, {"r", f.right.packed()}}.dump() << '\n';
  o << nlohmann::ordered_json{{"end",
                               {{"frames", m.frames},
                                {"left", m.left},
                                {"right", m.right},
                                {"whistle", m.whistle},
                                {"digest", digestHex(m.digest)}}}}
           .dump()
    << '\n';
  o.flush();
  match_.reset();
}

// --- reading ------------------------------------------------------------------------------------

std::optional<std::vector<MatchRecord>> readRecord(std::istream& in, std::string& error) {
  std::vector<MatchRecord> matches;
  std::optional<MatchRecord> open;
  std::string line;
  int n = 0;
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(n) + ": " + why;
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    ++n;
    if (line.empty()) continue;
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    if (n == 1) {
      const auto v = j.find(kMagic);
      if (v == j.end()) return fail("not a kickabout match record");
      if (!v->is_number_integer() || v->get<long long>() != kRecordVersion)
        return fail("a record of version " + v->dump() + "; this build reads version " +
                    std::to_string(kRecordVersion));
      continue;
    }
    if (j.contains("setup")) {
      if (open) return fail("a new match before the last one ended");
      const nlohmann::json& s = j["setup"];
      if (!s.is_object()) return fail("a set-up is an object");
      MatchRecord m;
      const auto seed = s.find("seed");
      if (seed == s.end() || !seed->is_number_unsigned()) return fail("the set-up has no seed");
      m.seed = seed->get<std::uint64_t>();
      const auto player = whole(s, "valuePlayer", -1'000'000, 1'000'000);
      const auto ai = whole(s, "valueAI", -1'000'000, 1'000'000);
      const auto level = whole(s, "zorluk", -1'000'000, 1'000'000);
      const auto rakip = whole(s, "rakip", 0, 1);
      if (!player || !ai || !level || !rakip) return fail("the set-up lacks a team, the level or the opponent");
      m.valuePlayer = static_cast<int>(*player);
      m.valueAI = static_cast<int>(*ai);
      m.zorluk = static_cast<int>(*level);
      m.rakip = static_cast<int>(*rakip);
      open = m;
    } else if (j.contains("f")) {
      if (!open) return fail("input before a set-up");
      const auto f = whole(j, "f", 0, kMaxFrames);
      const auto l = whole(j, "l", 0, 255);
      const auto r = whole(j, "r", 0, 255);
      if (!f || !l || !r) return fail("an input line is {\"f\":FRAME,\"l\":0..255,\"r\":0..255}");
      if (!open->changes.empty() && *f <= open->changes.back().frame)
        return fail("frame " + std::to_string(*f) + " comes after frame " + std::to_string(open->changes.back().frame));
      open->changes.push_back(
          {*f, SideInput::unpacked(static_cast<std::uint8_t>(*l)), SideInput::unpacked(static_cast<std::uint8_t>(*r))});
    } else if (j.contains("end")) {
      if (!open) return fail("an end before a set-up");
      const nlohmann::json& e = j["end"];
      if (!e.is_object()) return fail("an end is an object");
      const auto frames = whole(e, "frames", 0, kMaxFrames);
      const auto left = whole(e, "left", 0, kMaxGoals);
      const auto right = whole(e, "right", 0, kMaxGoals);
      const auto digest = e.contains("digest") ? hexDigest(e["digest"]) : std::nullopt;
      const auto whistle = e.find("whistle");
      if (!frames || !left || !right || !digest || whistle == e.end() || !whistle->is_boolean())
        return fail("an end is {\"frames\":N,\"left\":L,\"right\":R,\"whistle\":bool,\"digest\":HEX}");
      if (!open->changes.empty() && open->changes.back().frame >= *frames)
        return fail("an input at frame " + std::to_string(open->changes.back().frame) + " after the last frame");
      open->frames = *frames;
      open->left = static_cast<int>(*left);
      open->right = static_cast<int>(*right);
      open->whistle = whistle->get<bool>();
      open->digest = *digest;
      matches.push_back(*open);
      open.reset();
    } else {
      return fail("neither a set-up, an input nor an end");
    }
  }
  if (n == 0) return fail("an empty file");
  if (open) return fail("the file ends inside a match (truncated)");
  if (matches.empty()) return fail("no match in the file");
  return matches;
}

// --- playing back -------------------------------------------------------------------------------

SideInput ReplayFeed::input(Side side, long long frame) {
  const auto& c = record_.changes;
  // Asked in rising frame order; a rollback may ask an earlier one again.
  if (at_ > 0 && (at_ > c.size() || c[at_ - 1].frame > frame)) at_ = 0;
  while (at_ < c.size() && c[at_].frame <= frame) ++at_;
  if (at_ == 0) return {};
  const FrameInputs& f = c[at_ - 1];
  SideInput in = side == Side::Left ? f.left : f.right;
  if (f.frame != frame) in.again = 0;  // a tap belongs to its own frame only
  return in;
}

void stageRecord(Engine& engine, const MatchRecord& m) {
  SaveStore& s = engine.store();
  s.setInt(keys::valuePlayer, m.valuePlayer);
  s.setInt(keys::valueAI, m.valueAI);
  s.setInt(keys::zorluk, m.zorluk);
  s.setInt(keys::rakip, m.rakip);
  engine.random().seed(m.seed);
}

namespace {
// Takes the digest at the start of the recorded last frame, for a record that stopped before
// the final whistle.
class LastFrameDigest final : public InputObserver {
 public:
  LastFrameDigest(Engine& e, long long last) : e_(e), last_(last) {}
  void applied(const FrameInputs& in) override {
    if (in.frame == last_) digest = matchDigest(e_);
  }
  std::uint64_t digest = 0;

 private:
  Engine& e_;
  long long last_;
};
}  // namespace

int runReplay(Harness& harness, const BotOptions& options, std::ostream& out) {
  return replayFile(harness, options.replay, out, std::cerr);
}

int replayFile(Harness& harness, const std::string& path, std::ostream& out, std::ostream& err) {
  std::ifstream file(path);
  if (!file) {
    err << "kickabout: cannot read the record file " << path << "\n";
    return 2;
  }
  std::string error;
  const auto matches = readRecord(file, error);
  if (!matches) {
    err << "kickabout: " << path << ": " << error << "\n";
    return 2;
  }
  Engine& e = harness.engine();
  e.log().setQuiet(true);
  int mismatches = 0;
  for (std::size_t i = 0; i < matches->size(); ++i) {
    const MatchRecord& m = (*matches)[i];
    ReplayFeed feed(m);
    LastFrameDigest last(e, m.frames - 1);
    MatchInputs::feed = &feed;
    MatchInputs::observer = &last;
    stageRecord(e, m);
    e.loadSceneNow(scene::kMatch);
    MatchResult r = playRecordedSide(harness, m.frames);
    MatchInputs::feed = nullptr;
    MatchInputs::observer = nullptr;
    if (!m.whistle) r.digest = last.digest;
    out << matchLine(static_cast<int>(i), m.seed, r) << '\n';
    if (r.left != m.left || r.right != m.right || r.digest != m.digest) {
      ++mismatches;
      err << "kickabout: match " << i << " replayed as " << r.left << " - " << r.right << " (digest "
          << digestHex(r.digest) << "), recorded " << m.left << " - " << m.right << " (digest " << digestHex(m.digest)
          << ")\n";
    }
  }
  out.flush();
  return mismatches == 0 ? 0 : 1;
}

}  // namespace kick
