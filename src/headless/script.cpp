#include "headless/script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <istream>
#include <ostream>
#include <sstream>

#include "platform/physics/physics.h"
#include "platform/store/save_store.h"
#include "platform/ui/widgets.h"

namespace kick {

namespace {
std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

bool toDouble(const std::string& s, double& v) {
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  return end && *end == '\0' && !s.empty();
}

bool toInt(const std::string& s, int& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

// Everything after the first n words of a line, as typed (for texts with spaces).
std::string restAfter(const std::string& line, int n) {
  std::size_t pos = 0;
  for (int i = 0; i < n; ++i) {
    pos = line.find_first_not_of(" \t", pos);
    pos = line.find_first_of(" \t", pos);
    if (pos == std::string::npos) return {};
  }
  pos = line.find_first_not_of(" \t", pos);
  return pos == std::string::npos ? std::string{} : line.substr(pos);
}
}  // namespace

void ScriptRunner::error(const std::string& text, int lineNo) {
  ++errors_;
  out_ << nlohmann::ordered_json{{"error", text}, {"line", lineNo}}.dump() << '\n';
}

int ScriptRunner::run(std::istream& in) {
  int lineNo = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    runLine(line, lineNo);
    out_.flush();
    if (h_.engine().quitRequested()) break;
  }
  return errors_;
}

int ScriptRunner::runFile(const std::string& path) {
  if (path == "-") return run(std::cin) == 0 ? 0 : 1;
  std::ifstream in(path);
  if (!in) {
    std::cerr << "kickabout: cannot read script " << path << "\n";
    return 2;
  }
  return run(in) == 0 ? 0 : 1;
}

bool ScriptRunner::runLine(const std::string& rawLine, int lineNo) {
  std::string line = rawLine;
  if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const auto w = words(line);
  if (w.empty()) return true;
  const std::string& cmd = w[0];
  Engine& e = h_.engine();
  const int errorsBefore = errors_;
  auto need = [&](std::size_t n) {
    if (w.size() >= n + 1) return true;
    error(cmd + ": expected " + std::to_string(n) + " argument(s)", lineNo);
    return false;
  };
  auto number = [&](const std::string& s, double& v) {
    if (toDouble(s, v)) return true;
    error(cmd + ": not a number: " + s, lineNo);
    return false;
  };
  auto printTime = [&](nlohmann::ordered_json j) {
    j["t"] = std::round(e.time().realtime() * 10000.0) / 10000.0;
    out_ << j.dump() << '\n';
  };

  if (cmd == "frames") {
    double n;
    if (need(1) && number(w[1], n)) h_.frames(static_cast<int>(n));
  } else if (cmd == "wait") {
    double s;
    if (need(1) && number(w[1], s)) h_.seconds(s);
  } else if (cmd == "until") {
    double limit = 600;
    if (need(1) && (w.size() < 3 || number(w[2], limit))) printTime({{"until", w[1]}, {"ok", h_.untilScene(w[1], limit)}});
  } else if (cmd == "press" || cmd == "down" || cmd == "up") {
    if (need(1)) {
      GameObject* o = h_.object(w[1]);
      if (!o) error("no object named " + w[1], lineNo);
      else if (!o->get<Button>()) error(w[1] + " has no button", lineNo);
      else if (cmd == "press") h_.press(w[1]);
      else if (cmd == "down") h_.down(w[1]);
      else h_.up(w[1]);
    }
  } else if (cmd == "get") {
    if (need(1)) {
      if (GameObject* o = h_.object(w[1])) out_ << describe(*o).dump() << '\n';
      else error("no object named " + w[1], lineNo);
    }
  } else if (cmd == "all") {
    if (need(1)) {
      auto list = e.findAllNamedOrTagged(w[1]);
      if (list.empty()) {
        error("no object named or tagged " + w[1], lineNo);
      } else {
        nlohmann::ordered_json arr = nlohmann::ordered_json::array();
        for (auto* o : list) arr.push_back(describe(*o));
        out_ << nlohmann::ordered_json{{"all", w[1]}, {"objects", arr}}.dump() << '\n';
      }
    }
  } else if (cmd == "dump") {
    nlohmann::ordered_json arr = nlohmann::ordered_json::array();
    for (auto* o : e.liveObjects()) arr.push_back(describe(*o));
    nlohmann::ordered_json j{{"scene", e.sceneName()},
                     {"t", std::round(e.time().realtime() * 10000.0) / 10000.0},
                     {"timeScale", e.time().timeScale()},
                     {"objects", arr}};
    out_ << j.dump() << '\n';
  } else if (cmd == "scene") {
    printTime({{"scene", e.sceneName()}});
  } else if (cmd == "load") {
    if (need(1)) {
      if (e.sceneIndex(w[1]) < 0) error("no scene named " + w[1], lineNo);
      else {
        e.loadScene(w[1]);
        h_.frames(1);
      }
    }
  } else if (cmd == "place") {
    if (need(3)) {
      double x, y, vx = 0, vy = 0;
      GameObject* o = h_.object(w[1]);
      if (!o) error("no object named " + w[1], lineNo);
      else if (number(w[2], x) && number(w[3], y) && (w.size() < 5 || number(w[4], vx)) &&
               (w.size() < 6 || number(w[5], vy))) {
        o->setPosition({static_cast<float>(x), static_cast<float>(y), o->position().z});
        if (auto* rb = o->body(); rb && w.size() >= 5)
          rb->setVelocity({static_cast<float>(vx), static_cast<float>(vy)});
      }
    }
  } else if (cmd == "int") {
    if (need(1)) {
      nlohmann::ordered_json j{{"key", w[1]}};
      j["int"] = e.store().hasKey(w[1]) ? nlohmann::ordered_json(e.store().getInt(w[1])) : nlohmann::ordered_json(nullptr);
      out_ << j.dump() << '\n';
    }
  } else if (cmd == "str") {
    if (need(1)) {
      nlohmann::ordered_json j{{"key", w[1]}};
      j["str"] = e.store().hasKey(w[1]) ? nlohmann::ordered_json(e.store().getString(w[1])) : nlohmann::ordered_json(nullptr);
      out_ << j.dump() << '\n';
    }
  } else if (cmd == "setint") {
    int v;
    if (need(2)) {
      if (!toInt(w[2], v)) error("setint: not an integer: " + w[2], lineNo);
      else e.store().setInt(w[1], v);
    }
  } else if (cmd == "setstr") {
    if (need(1)) e.store().setString(w[1], restAfter(line, 2));
  } else if (cmd == "del") {
    if (need(1)) e.store().deleteKey(w[1]);
  } else if (cmd == "background") {
    e.setAppPaused(true);
  } else if (cmd == "foreground") {
    e.setAppPaused(false);
  } else if (cmd == "log") {
    out_ << nlohmann::ordered_json{{"log", e.log().take()}}.dump() << '\n';
  } else if (auto it = extensions_.find(cmd); it != extensions_.end()) {
    std::vector<std::string> args(w.begin() + 1, w.end());
    if (std::string err = it->second(args, out_); !err.empty()) error(err, lineNo);
  } else {
    error("unknown command: " + cmd, lineNo);
  }
  return errors_ == errorsBefore;
}

}  // namespace kick
