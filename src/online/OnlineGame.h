#pragma once
// The loaded match as the rollback session sees it: one step is one engine frame with both
// sides' input records (this feed gives them to the match), a world is the match's snapshot.
#include <utility>
#include <vector>

#include "match/MatchInputs.h"
#include "match/MatchState.h"
#include "net/session.h"
#include "platform/core/engine.h"

namespace kick {

class OnlineGame final : public net::RollbackGame, public InputFeed {
 public:
  OnlineGame(Engine& engine, int slots);
  ~OnlineGame() override;

  void step(net::Input left, net::Input right, bool replaying) override;
  void save(int slot) override;
  bool load(int slot) override;
  void exportWorld(net::Bytes& out) override;
  bool importWorld(net::ByteView world) override;
  std::uint64_t digest() override { return matchDigest(engine_); }
  bool over() override;

  bool covers(Side) const override { return true; }
  SideInput input(Side side, long long frame) override;

  // A frame after the session is done (the match runs on to its result screen): no inputs.
  void stepPlain();
  // The score once frame f was stepped (final once the frame is confirmed); {-1, -1} unknown.
  std::pair<int, int> scoreAfter(int frame) const;
  // The match scene this game was made for is still the one loaded.
  bool live() const;

 private:
  Engine& engine_;
  std::vector<MatchSnapshot> slots_;
  MatchSnapshot portable_;  // a world to or from another machine
  net::Input left_ = 0, right_ = 0;
  std::vector<std::pair<int, int>> scores_;
  int scenesLoaded_;
};

}  // namespace kick
