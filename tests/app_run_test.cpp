// Whole runs of the game binary: a stop signal ends a scripted run at its next frame with what
// was pending written and the signal's exit status; a run whose progress could not be written
// says so in its exit status.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "platform/core/stop_signal.h"
#include "store_helpers.h"

extern char** environ;

namespace kick {
namespace {

using namespace store_test;

// The game started with args, its standard output on a pipe; no display or sound card needed.
struct GameRun {
  pid_t pid = -1;
  int out = -1;  // the read end of its standard output

  explicit GameRun(std::vector<std::string> args) {
    args.insert(args.begin(), KICKABOUT_BINARY);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    out = pipeFds[0];
  }
  ~GameRun() {
    if (out >= 0) ::close(out);
  }
  // The next line it prints ("" at its end).
  std::string line() {
    std::string l;
    char c;
    while (::read(out, &c, 1) == 1 && c != '\n') l += c;
    return l;
  }
  int wait() {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
  }
};

std::string writeScript(const TempFolder& folder, const std::string& text) {
  const std::string path = folder.file("script.txt");
  std::ofstream(path) << text;
  return path;
}

// Without their own handler SDL turned these signals into a quit event the script runner never
// read: an --offscreen run went on to the end of its script. Now the run stops at the next
// frame, its save closed cleanly, with the status a shell reports for the signal.
TEST(AppRun, AStopSignalEndsAScriptedRunAtItsNextFrame) {
  for (const char* front : {"--offscreen", "--headless"}) {
    for (int signal : {SIGTERM, SIGINT}) {
      SCOPED_TRACE(std::string(front) + " " + strsignal(signal));
      TempFolder folder;
      const std::string save = folder.file("save.db");
      // The last line would run for an hour of frames.
      const std::string script = writeScript(folder, "setint money 42\nscene\nframes 216000\n");
      GameRun run({front, "--save", save, "--script", script, "--seed", "1"});
      ASSERT_GT(run.pid, 0);
      EXPECT_NE(run.line().find("\"scene\""), std::string::npos) << "the script reached its long line";
      ::kill(run.pid, signal);
      const int status = run.wait();
      ASSERT_TRUE(WIFEXITED(status)) << "it ends by itself, not by the signal";
      EXPECT_EQ(WEXITSTATUS(status), exitCodeForSignal(signal));
      EXPECT_FALSE(fs::exists(save + "-wal")) << "the save was closed, its WAL folded back";
      EXPECT_EQ(reopen(save), (std::map<std::string, SaveStore::Value>{{"money", 42}}));
    }
  }
}

// The bots' loops waited on a clock that a stop signal had stopped: a run stopped with Ctrl-C
// while a footballer held a button spun at full speed for ever. Each bot ends on the signal, at
// a frame, and prints no line for a cut match.
TEST(AppRun, AStopSignalEndsAnAutoplayRun) {
  const std::vector<std::vector<std::string>> runs = {
      {"--autoplay", "--matches", "100000", "--policy", "hold-left"},
      {"--autoplay", "--matches", "100000", "--policy", "human"},
      {"--autoplay", "--matches", "100000", "--players", "2", "--policy", "jump"},
      {"--autoplay", "--season"},
  };
  for (const auto& args : runs) {
    for (int signal : {SIGTERM, SIGINT}) {
      SCOPED_TRACE(args.back() + " " + strsignal(signal));
      TempFolder folder;
      std::vector<std::string> all = {"--headless", "--save", folder.file("save.db"), "--seed", "1"};
      all.insert(all.end(), args.begin(), args.end());
      GameRun run(all);
      ASSERT_GT(run.pid, 0);
      const std::string first = run.line();
      ASSERT_FALSE(first.empty()) << "it played before the signal";
      ::kill(run.pid, signal);
      // A run that spins would hold this test for ever: it is killed after a minute instead.
      std::jthread guard([pid = run.pid](std::stop_token stop) {
        for (int i = 0; i < 600 && !stop.stop_requested(); ++i)
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!stop.stop_requested()) ::kill(pid, SIGKILL);
      });
      std::string rest, l;
      while (!(l = run.line()).empty()) rest += l + "\n";
      const int status = run.wait();
      guard.request_stop();
      ASSERT_TRUE(WIFEXITED(status)) << "it ends by itself, not by the signal";
      EXPECT_EQ(WEXITSTATUS(status), exitCodeForSignal(signal));
      EXPECT_EQ(rest.find("summary"), std::string::npos) << rest;
      EXPECT_EQ(rest.find("error"), std::string::npos) << rest;
    }
  }
}

// A run on a save that another copy of the game holds writes nothing, and its exit status says
// that its progress was not written.
TEST(AppRun, ARunWhoseProgressCouldNotBeWrittenSaysSoInItsExitStatus) {
  TempFolder folder;
  const std::string save = folder.file("save.db");
  Log log = quietLog();
  auto first = SqliteStore::open(save, log.sink());
  first->setInt("money", 100);
  const std::string script = writeScript(folder, "setint money 5100\n");
  GameRun second({"--headless", "--save", save, "--save-wait", "0", "--script", script, "--seed", "1"});
  ASSERT_GT(second.pid, 0);
  const int status = second.wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kExitUnsaved);
  EXPECT_EQ(first->getInt("money"), 100);
  first.reset();
  EXPECT_EQ(reopen(save), (std::map<std::string, SaveStore::Value>{{"money", 100}}));
}

}  // namespace
}  // namespace kick
