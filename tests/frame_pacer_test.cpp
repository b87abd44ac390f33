// Game frames at a fixed 60 a second on every display: how many frames each drawn frame runs,
// and one match played on displays of 30, 60 and 144 Hz coming out the same.
#include <cmath>
#include <vector>

#include "game_fixture.h"
#include "match/GameController.h"
#include "platform/frontend/frame_pacer.h"

namespace kick {
namespace {

TEST(FramePacer, RunsSixtyFramesASecondWhateverTheDisplay) {
  struct Case {
    double hz;
    int mostPerDraw;
  };
  for (const Case& c : {Case{30, 2}, Case{60, 1}, Case{90, 1}, Case{120, 1}, Case{144, 1}}) {
    FramePacer pacer;
    int frames = 0, most = 0;
    for (int d = 0; d < static_cast<int>(c.hz) * 10; ++d) {
      const int n = pacer.framesFor(1 / c.hz);
      frames += n;
      most = std::max(most, n);
    }
    EXPECT_NEAR(frames, 600, 1) << c.hz << " Hz";
    EXPECT_EQ(most, c.mostPerDraw) << c.hz << " Hz";
  }
}

TEST(FramePacer, AStallRunsAFewFramesAndLetsTheRestGo) {
  FramePacer pacer;
  EXPECT_EQ(pacer.framesFor(2.0), FramePacer::kMaxFramesPerDraw);
  EXPECT_EQ(pacer.framesFor(1.0 / 60), 1) << "no backlog after the stall";
  EXPECT_EQ(pacer.framesFor(0.004), 0);
  EXPECT_NEAR(pacer.untilNext(), 1.0 / 60 - 0.004, 1e-9);
}

class FixedFrames : public GameFixture {
 protected:
  struct Outcome {
    int left, right;
    long long frames;
    bool operator==(const Outcome&) const = default;
  };
  // One match on a display of `hz`: each drawn frame runs the game frames the pacer gives, and
  // the thumbs act on game frames (run one way, then the other, shoot and jump now and then).
  Outcome play(double hz) {
    engine.random().seed(5);
    engine.loadSceneNow("Game");
    const ObjectId left = engine.find("btnMoveLeft")->id(), right = engine.find("btnMoveRight")->id();
    const ObjectId shoot = engine.find("btnShoot")->id(), jump = engine.find("btnJump")->id();
    FramePacer pacer;
    long long frame = 0;
    for (int draw = 0; engine.sceneName() == "Game" && draw < static_cast<int>(hz * 120); ++draw) {
      for (int n = pacer.framesFor(1 / hz); n > 0 && engine.sceneName() == "Game"; --n, ++frame) {
        if (frame % 120 == 0) {
          const bool toLeft = frame % 240 == 0;
          engine.pointerUp(toLeft ? right : left);
          engine.pointerDown(toLeft ? left : right);
        }
        if (frame % 20 == 0) engine.pointerDown(shoot);
        if (frame % 20 == 1) engine.pointerUp(shoot);
        if (frame % 97 == 0) engine.pointerDown(jump);
        if (frame % 97 == 1) engine.pointerUp(jump);
        engine.tick(FramePacer::kFrameSeconds);
      }
    }
    return {GameController::number_GoalsLeft, GameController::number_GoalsRight, frame};
  }
};

TEST_F(FixedFrames, TheSameMatchOnDisplaysOfThirtySixtyAndAHundredFortyFourHertz) {
  const Outcome at60 = play(60);
  EXPECT_EQ(engine.sceneName(), "EndGame");
  EXPECT_GE(at60.left + at60.right, 1) << "a match with goals in it";
  EXPECT_EQ(play(30), at60);
  EXPECT_EQ(play(144), at60);
}

}  // namespace
}  // namespace kick
