#pragma once
// A nats-server with the project's configuration on free ports of 127.0.0.1, for tests:
// started and stopped by its pid, and restartable on the same ports.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <thread>

extern char** environ;

namespace kick::testing {

class RelayProcess {
 public:
  // Ports 0: the server picks free ones, read back from its log.
  bool start(int port = -1, int wsPort = -1) {
    log_ = std::string(::testing::TempDir()) + "relay-" + std::to_string(getpid()) + "-" +
           std::to_string(reinterpret_cast<std::uintptr_t>(this) % 100000) + ".log";
    std::remove(log_.c_str());
    const std::string conf = std::string(KICKABOUT_SOURCE_DIR) + "/scripts/online/nats.conf";
    const std::string tcp = "KICK_RELAY_PORT=" + std::to_string(port);
    const std::string ws = "KICK_RELAY_WS_PORT=" + std::to_string(wsPort);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back(tcp);
    env.push_back(ws);
    std::vector<char*> envp;
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = {"nats-server", "-c", conf, "-l", log_};
    std::vector<char*> argv;
    for (auto& s : args) argv.push_back(s.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, "nats-server", nullptr, nullptr, argv.data(), envp.data()) != 0) return false;
    // Ready when the log names both listeners (at most 5 s).
    const std::regex tcpLine(R"(client connections on 127\.0\.0\.1:(\d+))");
    const std::regex wsLine(R"(websocket clients on ws://127\.0\.0\.1:(\d+))");
    for (int i = 0; i < 500; ++i) {
      std::ifstream in(log_);
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      std::smatch a, b;
      if (text.find("Server is ready") != std::string::npos && std::regex_search(text, a, tcpLine) &&
          std::regex_search(text, b, wsLine)) {
        port_ = std::stoi(a[1]);
        wsPort_ = std::stoi(b[1]);
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    stop();
    return false;
  }
  // Stops the server (SIGKILL: as a crash would) and waits for it.
  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  bool restart() {
    const int p = port_, w = wsPort_;
    stop();
    return start(p, w);
  }
  ~RelayProcess() { stop(); }

  std::string url() const { return "nats://127.0.0.1:" + std::to_string(port_); }
  std::string wsUrl() const { return "ws://127.0.0.1:" + std::to_string(wsPort_); }
  int port() const { return port_; }
  int wsPort() const { return wsPort_; }
  pid_t pid() const { return pid_; }
  // What the server wrote to its log.
  std::string logText() const {
    std::ifstream in(log_);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

 private:
  pid_t pid_ = -1;
  int port_ = 0, wsPort_ = 0;
  std::string log_;
};

}  // namespace kick::testing
