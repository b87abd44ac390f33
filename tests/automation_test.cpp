// The automation interface: commands, their JSON lines and errors with line numbers.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "game_fixture.h"
#include "headless/script.h"

namespace kick {
namespace {

class Automation : public GameFixture {
 protected:
  std::vector<nlohmann::json> run(const std::string& text) {
    auto lines = script(text);
    errors = scriptErrors;
    return lines;
  }
  int errors = 0;
};

TEST_F(Automation, ScriptDrivesAMatchAndReadsItsState) {
  auto out =
      run("load Game   # the match\n"
          "get txt_MatchTime\n"
          "place Ball 1 2 3 4\n"
          "get Ball\n"
          "setint valuePlayer 7\n"
          "int valuePlayer\n"
          "str timeGiftStart\n"
          "setstr note iki kelime\n"
          "str note\n"
          "press ButtonPause\n"
          "all panelPause\n"
          "scene\n");
  ASSERT_EQ(out.size(), 7u);
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(out[0]["name"], "txt_MatchTime");
  EXPECT_EQ(out[0]["text"], "90");
  EXPECT_EQ(out[1]["tag"], "Ball");
  EXPECT_NEAR(out[1]["pos"][0].get<double>(), 1, 1e-3);
  EXPECT_NEAR(out[1]["vel"][0].get<double>(), 3, 1e-3);
  EXPECT_EQ(out[2], (nlohmann::json{{"key", "valuePlayer"}, {"int", 7}}));
  EXPECT_TRUE(out[3]["str"].is_null());
  EXPECT_EQ(out[4]["str"], "iki kelime");
  EXPECT_EQ(out[5]["objects"][0]["active"], true);
  EXPECT_EQ(out[6]["scene"], "Game");
}

TEST_F(Automation, ErrorsNameTheLineAndTheRunGoesOn) {
  engine.loadSceneNow("Menu");
  auto out = run("frames 1\nfly away\nget nobody\npress txt_MatchTime\nload Nowhere\nscene\n");
  EXPECT_EQ(errors, 4);
  ASSERT_EQ(out.size(), 5u);
  EXPECT_EQ(out[0]["line"], 2);
  EXPECT_EQ(out[1]["line"], 3);
  EXPECT_EQ(out[2]["line"], 4);
  EXPECT_EQ(out[3]["line"], 5);
  EXPECT_EQ(out[4]["scene"], "Menu");
}

TEST_F(Automation, ArgumentsAreCheckedAndNoObjectsIsAnAnswer) {
  engine.loadSceneNow("Menu");
  const std::pair<const char*, const char*> cases[] = {
      {"frames", "frames: expected 1 argument(s)"},     {"frames x", "frames: not a number: x"},
      {"until Game soon", "until: not a number: soon"}, {"place Ball 1", "place: expected 3 or 5 argument(s)"},
      {"place nobody 1 2", "no object named nobody"},   {"setint valuePlayer 1.5", "setint: not an integer: 1.5"},
      {"down", "down: expected 1 argument(s)"},
  };
  for (const auto& [line, text] : cases) {
    auto out = run(line);
    ASSERT_EQ(out.size(), 1u) << line;
    EXPECT_EQ(out[0], (nlohmann::json{{"error", text}, {"line", 1}})) << line;
  }
  auto out = run("all nobody\n");
  EXPECT_EQ(errors, 0);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0], (nlohmann::json{{"all", "nobody"}, {"objects", nlohmann::json::array()}}));
}

TEST_F(Automation, UntilReportsWhetherTheSceneCameInTime) {
  auto out =
      run("load Game\nuntil EndGame 10\npress ButtonPause\npress ButtonLose\npress ButtonLoseConfirm\nuntil EndGame "
          "3\nlog\n");
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0]["ok"], false);
  EXPECT_EQ(out[1]["ok"], true);
  EXPECT_GE(out[2]["log"].size(), 2u);  // kickoff and give-up whistles
}

// A script is read from a regular file or a pipe, one bounded line at a time, and the exit code
// says whether it ran whole: 0 all went well, 1 a command failed, 2 it could not be read whole.
TEST_F(Automation, AScriptIsAFileOrAPipeOfBoundedLinesAndItsExitCodeSaysHowItWent) {
  engine.loadSceneNow("Menu");
  const std::filesystem::path dir =
      std::filesystem::path(testing::TempDir()) / ("kick-script-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = [&](const std::string& name, const std::string& text) {
    std::ofstream((dir / name).string(), std::ios::binary) << text;
    return (dir / name).string();
  };
  const std::string longLine(ScriptRunner::kMaxLineBytes + 1, 'x');
  const struct {
    const char* what;
    std::function<std::string()> make;  // the path
    int code;
    std::vector<std::string> answers;  // the first word of each line printed
    std::string why;                   // what the message on standard error says
  } cases[] = {
      {"a sound script", [&] { return file("good", "scene\nscene"); }, 0, {"scene", "scene"}, ""},
      {"a command that fails", [&] { return file("bad", "scene\nfly\nscene\n"); }, 1, {"scene", "error", "scene"}, ""},
      {"a line beyond the bound",
       [&] { return file("long", "scene\n" + longLine + "\nscene\n"); },
       2,
       {"scene", "error"},
       ""},
      {"a missing file", [&] { return (dir / "missing").string(); }, 2, {}, "No such file or directory"},
      {"a folder", [&] { return dir.string(); }, 2, {}, "it is a folder"},
      {"an endless device", [] { return std::string("/dev/zero"); }, 2, {}, "it is a device"},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    ScriptRunner runner(h, out);
    const std::string path = c.make();
    testing::internal::CaptureStderr();
    const int code = runner.runFile(path);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, c.code) << c.what;
    std::vector<std::string> answers;
    std::istringstream o(out.str());
    for (std::string l; std::getline(o, l);) answers.push_back(nlohmann::json::parse(l).begin().key());
    EXPECT_EQ(answers, c.answers) << c.what;
    if (c.why.empty())
      EXPECT_EQ(said, "") << c.what;
    else
      EXPECT_NE(said.find("cannot read script " + path + ": " + c.why), std::string::npos) << c.what << ": " << said;
    if (c.code == 2 && !c.answers.empty()) {
      EXPECT_NE(out.str().find("line 2 is longer than 1048576 bytes"), std::string::npos) << out.str();
    }
  }

  // A named pipe is a script too: its lines come as a writer sends them.
  const std::string fifo = (dir / "pipe").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::thread writer([&] { std::ofstream(fifo) << "scene\n"; });
  std::ostringstream out;
  ScriptRunner runner(h, out);
  EXPECT_EQ(runner.runFile(fifo), 0);
  writer.join();
  EXPECT_NE(out.str().find("\"scene\":\"Menu\""), std::string::npos) << out.str();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kick
