// Hostile script lines: bytes that are not UTF-8, numbers out of range or not numbers at all,
// extra words. Every line answers with valid JSON, a bad one with an error naming its line, and
// the run goes on; no command runs past its bound.
#include <algorithm>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "automation/game_commands.h"
#include "automation/script.h"
#include "game_fixture.h"
#include "state/keys.h"

namespace kick {
namespace {

class HostileScript : public GameFixture {
 protected:
  HostileScript() { addGameCommands(runner); }

  // Runs one line; returns what it printed, one parsed JSON object per output line.
  std::vector<nlohmann::json> line(const std::string& text) {
    out.str({});
    runner.runLine(text, ++lineNo);
    std::vector<nlohmann::json> printed;
    std::istringstream o(out.str());
    for (std::string l; std::getline(o, l);) {
      // parse throws on anything that is not JSON, bytes that are not UTF-8 included
      printed.push_back(nlohmann::json::parse(l));
    }
    return printed;
  }
  double now() const { return engine.time().realtime(); }

  std::ostringstream out;
  ScriptRunner runner{h, out};
  int lineNo = 0;
};

// The reproductions: each gives a clear error (or, for the names, a clean answer) at once.
TEST_F(HostileScript, EachBadLineIsAnErrorAtOnceAndTheRunGoesOn) {
  engine.loadSceneNow("Menu");
  const std::string bad =
      "a\xff"
      "b";
  const char* errors[] = {
      "\xff",
      "\xc3\x28 1",
      "get \xff",
      "press \xfe\xfe",
      "load \xff",
      "wait -1e9",
      "wait nan",
      "wait 3601",
      "until Nope nan",
      "until Menu nan",
      "until Menu inf",
      "until Nope 1",
      "frames 1e30",
      "frames nan",
      "frames -1e10",
      "frames -1",
      "frames 2.7",
      "frames 216001",
      "frames 1 x",
      "scene now",
      "setint k 2147483648",
      "setint k 1 2",
      "score -1 0",
      "score 1000 0",
      "mode 2",
      "clock add 99999999999999",
  };
  for (const char* text : errors) {
    const double before = now();
    const auto printed = line(text);
    ASSERT_EQ(printed.size(), 1u) << text;
    EXPECT_TRUE(printed[0].contains("error")) << text << ": " << printed[0];
    EXPECT_EQ(printed[0]["line"], lineNo) << text;
    EXPECT_EQ(now(), before) << "a refused line runs no frame: " << text;
  }
  EXPECT_EQ(line("\xff")[0]["error"], "unknown command: \xef\xbf\xbd");
  // Names that are not UTF-8 are still answered, with U+FFFD in their place.
  EXPECT_EQ(line("all \xff")[0], (nlohmann::json{{"all", "\xef\xbf\xbd"}, {"objects", nlohmann::json::array()}}));
  line("setstr k " + bad);
  EXPECT_EQ(line("str k")[0]["str"],
            "a\xef\xbf\xbd"
            "b");
  EXPECT_EQ(store().getString("k"), bad) << "the stored bytes stay as they were written";
  EXPECT_EQ(line("int \xff")[0]["key"], "\xef\xbf\xbd");
  EXPECT_EQ(line("scene")[0]["scene"], "Menu") << "the run goes on";
}

TEST_F(HostileScript, PlaceTakesOnlyFiniteBoundedNumbers) {
  engine.loadSceneNow("Game");
  h.frames(1);
  for (const char* text : {"place Ball nan nan", "place Ball 0 inf", "place Ball 1e30 0", "place Ball 0 0 nan 0",
                           "place Ball 0 0 1e9 0", "place Ball 0 0 1", "place Ball 1 2 3 4 5"}) {
    const auto printed = line(text);
    ASSERT_EQ(printed.size(), 1u) << text;
    EXPECT_TRUE(printed[0].contains("error")) << text;
  }
  h.seconds(3);
  const auto ball = line("get Ball")[0];
  for (const auto& v : {ball["pos"][0], ball["pos"][1], ball["vel"][0], ball["vel"][1]})
    EXPECT_TRUE(v.is_number()) << ball;  // NaN would print as null
  EXPECT_EQ(GameController::number_GoalsLeft + GameController::number_GoalsRight, 0) << "no goal from nowhere";
  EXPECT_TRUE(line("place Ball 10000 -10000 1000 -1000").empty());
}

// A hook or a command that throws is a bug: debug builds stop on it; a release build logs one
// line, answers the line and goes on, so one bad frame never ends a player's game.
class Thrower : public Behaviour {
 public:
  int frames = 0;
  void onFrame() override {
    if (++frames == 2) throw std::runtime_error("boom");
  }
};

TEST(FrameBoundary, AnExceptionStopsAtTheFrameAndTheGameGoesOn) {
  Engine engine{EngineConfig{.quietLog = true}};
  engine.registerScene("S", [](Engine& e) { e.createObject("t").add<Thrower>(); });
  engine.loadSceneNow("S");
  Harness h(engine);
  EXPECT_DEBUG_DEATH(
      {
        h.frames(5);
        const auto lines = engine.log().take();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "engine: a frame stopped early: boom"), 1);
        EXPECT_EQ(engine.find("t")->get<Thrower>()->frames, 5) << "the frames after it ran";
      },
      "exception escaped a frame hook");
}

TEST_F(HostileScript, ACommandThatThrowsAnswersItsLineAndTheRunGoesOn) {
  runner.add({.name = "boom", .run = [](const CommandCall&) -> std::string { throw std::runtime_error("inside"); }});
  EXPECT_DEBUG_DEATH(
      {
        const auto answer = line("boom");
        EXPECT_EQ(answer[0], (nlohmann::json{{"error", "internal error: inside"}, {"line", lineNo}}));
        EXPECT_EQ(line("scene").size(), 1u);
      },
      "a script command threw");
}

// A few thousand lines made of commands, names, scenes and numbers that scripts get wrong,
// and bytes. Fixed seed: the same lines every run.
TEST_F(HostileScript, GeneratedBadLinesNeverCrashAndAlwaysAnswerValidJson) {
  engine.loadSceneNow("Menu");
  std::mt19937 rng(20261223);
  auto pick = [&rng](const auto& list) -> const auto& {
    return list[std::uniform_int_distribution<std::size_t>(0, std::size(list) - 1)(rng)];
  };
  const std::vector<std::string> commands = {
      "frames", "wait",  "until",  "press",      "down",       "up",     "get", "all", "dump",  "scene",
      "load",   "place", "int",    "str",        "setint",     "setstr", "del", "log", "score", "mode",
      "clock",  "ads",   "review", "background", "foreground", "frame",  "",    "#",   "\xff",  "FRAMES"};
  // Object names of every screen (never Quit: the run would rightly stop), tags and junk.
  const std::vector<std::string> names = {"Ball",
                                          "Player",
                                          "AI",
                                          "ButtonPause",
                                          "ButtonResume",
                                          "ButtonLose",
                                          "ButtonLoseConfirm",
                                          "ButtonExhibition",
                                          "ButtonWC",
                                          "ButtonNext",
                                          "ButtonRightPlayer",
                                          "ButtonNextGroupStage",
                                          "ButtonContinue",
                                          "ButtonHome",
                                          "txt_MatchTime",
                                          "panelPause",
                                          "nobody",
                                          "",
                                          "\xff\xfe",
                                          "\xc3",
                                          std::string("Ba\0ll", 5),
                                          "txtMoney",
                                          "buyButton",
                                          "money",
                                          "valuePlayer",
                                          "matchStageWC",
                                          "sezon",
                                          "scoreTeam3",
                                          "lider"};
  const std::vector<std::string> scenes = {"Menu", "Exhibition", "WC", "Game", "EndGame", "Shop", "Nope", "0", "\xff"};
  const std::vector<std::string> numbers = {
      "nan",        "-nan", "inf",    "-inf",  "infinity", "1e30",       "-1e10",       "-1e9",
      "-1",         "2.7",  "1e-320", "0x1p4", "",         "2147483648", "-2147483649", "99999999999999999999",
      "1.5e308",    "3601", "216001", "1 2",   "x",        "\xff",       "0",           "1",
      "2",          "0.5",  "3",      "-0",    "5",        "100",        "10",          "2147483647",
      "-2147483648"};
  auto randomBytes = [&] {
    std::string s;
    const int n = std::uniform_int_distribution<int>(0, 12)(rng);
    for (int i = 0; i < n; ++i) s += static_cast<char>(std::uniform_int_distribution<int>(1, 255)(rng));
    return s;
  };
  auto argument = [&]() -> std::string {
    switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
      case 0: return pick(names);
      case 1: return pick(scenes);
      case 2: return pick(numbers);
      default: return randomBytes();
    }
  };

  constexpr int kLines = 3000;
  // The longest any one line may run: its own bound, at most.
  const double bound = std::max(ScriptRunner::kMaxSeconds, ScriptRunner::kMaxFrames * h.frameSeconds()) + 1e-6;
  int answered = 0;
  for (int i = 0; i < kLines; ++i) {
    std::string text = i % 10 == 0 ? randomBytes() : pick(commands);
    const int words = std::uniform_int_distribution<int>(0, 4)(rng);
    for (int k = 0; k < words; ++k) {
      text += ' ';
      text += argument();
    }
    const double before = now();
    std::vector<nlohmann::json> printed;
    ASSERT_NO_THROW(printed = line(text))
        << "line " << i << ": " << nlohmann::json(text).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
    for (const auto& j : printed) ASSERT_TRUE(j.is_object()) << i;
    answered += printed.empty() ? 0 : 1;
    ASSERT_LE(now() - before, bound) << "line " << i;
    ASSERT_FALSE(engine.quitRequested()) << i;
  }
  EXPECT_GT(answered, kLines / 2);
  EXPECT_EQ(line("scene").size(), 1u) << "the runner still answers";
}

}  // namespace
}  // namespace kick
