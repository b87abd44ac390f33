// The automation interface: commands, their JSON lines and errors with line numbers.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <nlohmann/json.hpp>

#include "automation/game_commands.h"
#include "automation/script.h"
#include "game_fixture.h"

namespace kick {
namespace {

// Feeds script text to the automation runner and checks the JSON lines it prints, the count of
// failed commands and, for scripts read from disk, the exit code. The first tests go through run,
// which hands the text to the fixture's script and keeps that run's failure count in errors. The
// later ones build their own ScriptRunner on a string stream, so they can register commands, read
// a file or a pipe, or look at the raw output. Commands such as load, place and press print
// nothing on success, so an index into the output counts answers, not script lines.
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
  // Positions and velocities are compared within a thousandth because they are floating point.
  // pos[0] is the X given to place, and vel[0] is its third number, VX.
  EXPECT_NEAR(out[1]["pos"][0].get<double>(), 1, 1e-3);
  EXPECT_NEAR(out[1]["vel"][0].get<double>(), 3, 1e-3);
  EXPECT_EQ(out[2], (nlohmann::json{{"key", "valuePlayer"}, {"int", 7}}));
  // Nothing has been stored under timeGiftStart, and str answers null for it without counting an
  // error.
  EXPECT_TRUE(out[3]["str"].is_null());
  // setstr keeps the rest of its line as one value, so the space between the two words survives.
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
  // A wrong number of words is answered with the usage. A line with the right shape but a word
  // that is not a number, or a name that matches no object, gets a message of its own, as "place
  // nobody 1 2" does.
  const std::pair<const char*, const char*> cases[] = {
      {"frames", "frames: usage: frames N"},
      {"frames x", "frames: not a number: x"},
      {"until Game soon", "until: not a number: soon"},
      {"place Ball 1", "place: usage: place NAME X Y [VX VY]"},
      {"place Ball 1 2 3", "place: usage: place NAME X Y [VX VY]"},  // VX and VY go together
      {"place nobody 1 2", "no object named nobody"},
      {"setint valuePlayer 1.5", "setint: not an integer: 1.5"},
      {"down", "down: usage: down NAME"},
      {"dump now", "dump: usage: dump"},
  };
  for (const auto& [line, text] : cases) {
    auto out = run(line);
    ASSERT_EQ(out.size(), 1u) << line;
    // The whole object is compared, so an additional key would fail the test as well. The line is
    // 1 because every case runs as a script of its own.
    EXPECT_EQ(out[0], (nlohmann::json{{"error", text}, {"line", 1}})) << line;
  }
  auto out = run("all nobody\n");
  // The loop above ended on a failing script, so a zero here also shows that the count starts
  // afresh with each run.
  EXPECT_EQ(errors, 0);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0], (nlohmann::json{{"all", "nobody"}, {"objects", nlohmann::json::array()}}));
}

// Nothing has ended the match when the first until runs, so it answers false and the script goes
// on. The three presses then give the match up, and the second until sees EndGame in time. Presses
// are silent, which leaves three answers.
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
  // The temporary stream is closed at the end of its statement, so the text is on disk before the
  // path is returned. Binary mode keeps the newlines exactly as given.
  const auto file = [&](const std::string& name, const std::string& text) {
    std::ofstream((dir / name).string(), std::ios::binary) << text;
    return (dir / name).string();
  };
  // One byte past the limit, 1048577 against 1048576, so the case tests the boundary itself.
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
    // The capture begins after make has run, so it holds just what runFile writes to standard
    // error.
    testing::internal::CaptureStderr();
    const int code = runner.runFile(path);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, c.code) << c.what;
    std::vector<std::string> answers;
    std::istringstream o(out.str());
    // The JSON library keeps object keys sorted, so begin() is the alphabetically first key:
    // "error" comes before "line" in a failure.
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
  // Opening a named pipe for writing blocks until someone opens it for reading, so the writer
  // needs its own thread. Its stream closes right after the line, which gives runFile its end of
  // file.
  std::thread writer([&] { std::ofstream(fifo) << "scene\n"; });
  std::ostringstream out;
  ScriptRunner runner(h, out);
  // This must not be an ASSERT: returning before the join would destroy a running thread object,
  // and that terminates the whole test program.
  EXPECT_EQ(runner.runFile(fifo), 0);
  writer.join();
  EXPECT_NE(out.str().find("\"scene\":\"Menu\""), std::string::npos) << out.str();
  std::filesystem::remove_all(dir);
}

// The argument pattern is the one rule of every command: the words it takes are those its usage
// shows, and a line that does not fit answers with that usage before the command runs.
TEST_F(Automation, EachCommandTakesTheWordsItsUsageShows) {
  std::ostringstream printed;
  ScriptRunner runner(h, printed);
  int ran = 0;
  const char* patterns[] = {"X [Y Z]", "KEY [TEXT...]", "down|up NAME", "TEXT...", "", "[keys]"};
  // The commands are named t0 to t5 after their index. The loop below finds the pattern again from
  // that single digit, so the list can hold ten patterns at most.
  for (std::size_t i = 0; i < std::size(patterns); ++i)
    runner.add({.name = "t" + std::to_string(i), .args = patterns[i], .run = [&ran](const CommandCall&) {
                  ++ran;
                  return std::string();
                }});
  // In t0, Y and Z form one optional group, so one or three words fit but two or four do not.
  // Lower-case words such as down, up and keys must be typed as they stand, while upper-case ones
  // accept any word.
  const std::pair<const char*, bool> cases[] = {
      {"t0", false},           {"t0 a", true},    {"t0 a b", false},        {"t0 a b c", true},
      {"t0 a b c d", false},   {"t1", false},     {"t1 k", true},           {"t1 k x y z", true},
      {"t2 down n", true},     {"t2 up n", true}, {"t2 sideways n", false}, {"t2 down", false},
      {"t3", false},           {"t3 x", true},    {"t3 x y", true},         {"t4", true},
      {"t4 x", false},         {"t5", true},      {"t5 keys", true},        {"t5 key", false},
      {"t5 keys keys", false},
  };
  for (const auto& [line, fits] : cases) {
    ran = 0;
    // The stream is emptied for each line, because the error below is parsed as a single JSON
    // document.
    printed.str({});
    EXPECT_EQ(runner.runLine(line, 1), fits) << line;
    // A line that does not fit must be refused before the command's function is called, not merely
    // reported as failed.
    EXPECT_EQ(ran, fits ? 1 : 0) << line;
    if (!fits) {
      // The usage is the name and the pattern as registered.
      const std::string name = std::string(line).substr(0, 2);
      const std::string pattern = patterns[name[1] - '0'];
      std::string error = name;
      error += ": usage: ";
      error += name;
      if (!pattern.empty()) error += " " + pattern;
      EXPECT_EQ(nlohmann::json::parse(printed.str()), (nlohmann::json{{"error", error}, {"line", 1}}));
    }
  }
  // In order: a bracket not closed, one not opened, a required word after an optional one, a word
  // after TEXT..., and nested brackets. They are refused at registration, before any script can
  // use them.
  for (const char* broken : {"[A", "A]", "[A] B", "TEXT... B", "[[A]]"})
    EXPECT_THROW(runner.add({.name = "bad", .args = broken}), std::logic_error) << broken;
}

TEST_F(Automation, AFamilyAnswersWithEveryUsageAndHelpListsTheTable) {
  engine.loadSceneNow("Menu");
  // A runner has only its own commands until a layer adds its own: ads is the game's.
  {
    std::ostringstream printed;
    ScriptRunner bare(h, printed);
    bare.runLine("ads", 1);
    EXPECT_EQ(nlohmann::json::parse(printed.str())["error"], "unknown command: ads");
  }
  std::ostringstream printed;
  ScriptRunner runner(h, printed);
  addGameCommands(runner);
  std::istringstream in("ads bogus\nads load\nclock sometime\nhelp ads\nhelp\nhelp nothing\nmode 2\n");
  // The two help lines that succeed are "help ads" and "help"; the other five fail. Every line
  // prints one answer, so lines[i] belongs to input line i + 1.
  EXPECT_EQ(runner.run(in), 5);
  std::vector<nlohmann::json> lines;
  std::istringstream o(printed.str());
  for (std::string l; std::getline(o, l);) lines.push_back(nlohmann::json::parse(l));
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0]["error"],
            "ads: usage: ads | ads load KIND | ads fail KIND | ads close | ads reward | ads present-fail | "
            "ads impression | ads paid CURRENCY AMOUNT | ads show-rewarded");
  // "ads load" names a known member of the family and lacks only its KIND, so it gets that one
  // usage, while "ads bogus" above matches no member and gets them all.
  EXPECT_EQ(lines[1]["error"], "ads load: usage: ads load KIND");
  EXPECT_EQ(lines[2]["error"], "clock: usage: clock | clock set YYYY-MM-DD HH:MM:SS | clock add SECONDS");
  ASSERT_EQ(lines[3]["help"].size(), 9u);
  EXPECT_EQ(lines[3]["help"][1]["usage"], "ads load KIND");
  // Every command of the run, the runner's own first, each with what it does.
  const auto& all = lines[4]["help"];
  // Compared with the table itself, so adding a command does not mean changing a number here.
  ASSERT_EQ(all.size(), runner.commands().size());
  EXPECT_EQ(all[0]["usage"], "frames N");
  for (const auto& c : all) EXPECT_FALSE(c["effect"].get<std::string>().empty()) << c;
  EXPECT_EQ(lines[5]["error"], "help: no command named nothing");
  EXPECT_EQ(lines[6]["error"], "mode: usage: mode 0|1");
  // Only the commands that look may be answered while someone plays (the page's queries).
  for (const auto& [line, looks] : std::vector<std::pair<const char*, bool>>{{"get Ball", true},
                                                                             {"dump", true},
                                                                             {"ads", true},
                                                                             {"ads load banner", false},
                                                                             {"frames 1", false},
                                                                             {"nothing", false},
                                                                             {"# get Ball", false},
                                                                             {"setint a 1", false},
                                                                             {"clock", true},
                                                                             {"clock add 1", false}})
    EXPECT_EQ(runner.looksOnly(line), looks) << line;
}

}  // namespace
}  // namespace kick
