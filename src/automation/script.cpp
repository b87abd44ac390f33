#include "automation/script.h"

#include <sys/stat.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <istream>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "platform/physics/physics.h"
#include "platform/store/save_store.h"
#include "platform/ui/widgets.h"

namespace kick {

namespace {
std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Everything after the first n words of a line, as typed (for texts with spaces).
std::string restAfter(const std::string& line, std::size_t n) {
  std::size_t pos = 0;
  for (std::size_t i = 0; i < n; ++i) {
    pos = line.find_first_not_of(" \t", pos);
    pos = line.find_first_of(" \t", pos);
    if (pos == std::string::npos) return {};
  }
  pos = line.find_first_not_of(" \t", pos);
  return pos == std::string::npos ? std::string{} : line.substr(pos);
}

std::string usage(const ScriptCommand& c) { return c.args.empty() ? c.name : c.name + " " + c.args; }

std::string number(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// The family a command belongs to: "ads" for "ads load", itself for a one-word name.
std::string familyOf(const std::string& name) { return name.substr(0, name.find(' ')); }
}  // namespace

void ScriptRunner::error(const std::string& text, int lineNo) {
  ++errors_;
  out_ << jsonLine({{"error", text}, {"line", lineNo}}) << '\n';
}

namespace {
enum class LineRead { Line, End, TooLong };

// One line without its newline, read byte by byte so that no line takes more than the bound
// (an endless input such as /dev/zero has no newline at all).
LineRead readLine(std::istream& in, std::string& line, std::size_t maxBytes) {
  line.clear();
  std::streambuf* buffer = in.rdbuf();
  for (bool any = false;; any = true) {
    const int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) return any ? LineRead::Line : LineRead::End;
    if (c == '\n') return LineRead::Line;
    if (line.size() >= maxBytes) return LineRead::TooLong;
    line.push_back(static_cast<char>(c));
  }
}

// Why a script path cannot be read as a script ("" when it can): only a regular file or a pipe
// holds lines; a folder reads as nothing, a device may never end.
std::string notAScript(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::strerror(errno);
  if (S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode)) return {};
  if (S_ISDIR(st.st_mode)) return "it is a folder";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "it is a device";
  return "it is not a file or a pipe";
}
}  // namespace

int ScriptRunner::run(std::istream& in) {
  int lineNo = 0;
  std::string line;
  while (!h_.engine().quitRequested()) {
    const LineRead read = readLine(in, line, kMaxLineBytes);
    if (read == LineRead::End) break;
    ++lineNo;
    if (read == LineRead::TooLong) {
      error("line " + std::to_string(lineNo) + " is longer than " + std::to_string(kMaxLineBytes) +
                " bytes; the script stops here",
            lineNo);
      cutShort_ = true;
      break;
    }
    runLine(line, lineNo);
    out_.flush();
  }
  out_.flush();
  return errors_;
}

int ScriptRunner::runFile(const std::string& path) {
  if (path == "-") return exitCode(run(std::cin));
  if (const std::string why = notAScript(path); !why.empty()) {
    std::cerr << "kickabout: cannot read script " << path << ": " << why << "\n";
    return 2;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "kickabout: cannot read script " << path << ": " << std::strerror(errno) << "\n";
    return 2;
  }
  return exitCode(run(in));
}

int ScriptRunner::exitCode(int errors) const { return cutShort_ ? 2 : errors == 0 ? 0 : 1; }

// --- the table ---------------------------------------------------------------------------------

void ScriptRunner::add(ScriptCommand command) {
  Entry entry;
  int group = -1, groups = 0;
  bool inGroup = false;
  const auto pattern = words(command.args);
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    std::string w = pattern[i];
    if (!entry.slots.empty() && entry.slots.back().rest) throw std::logic_error(command.name + ": TEXT... comes last");
    if (w.front() == '[') {
      if (inGroup) throw std::logic_error(command.name + ": [ inside [");
      inGroup = true;
      group = groups++;
      w.erase(0, 1);
    }
    const bool closes = !w.empty() && w.back() == ']';
    if (closes) w.pop_back();
    if (w.empty() || w.find_first_of("[]") != std::string::npos)
      throw std::logic_error(command.name + ": cannot read the word " + pattern[i]);
    if (!inGroup && groups > 0) throw std::logic_error(command.name + ": a required word after an optional one");
    Slot slot;
    slot.group = inGroup ? group : -1;
    slot.rest = w.size() > 3 && w.ends_with("...");
    if (!std::any_of(w.begin(), w.end(), [](unsigned char ch) { return std::isupper(ch); })) {
      for (std::size_t from = 0;;) {
        const std::size_t bar = w.find('|', from);
        slot.choices.push_back(w.substr(from, bar - from));
        if (bar == std::string::npos) break;
        from = bar + 1;
      }
    }
    entry.slots.push_back(slot);
    if (closes) {
      if (!inGroup) throw std::logic_error(command.name + ": ] without [");
      inGroup = false;
    }
  }
  if (inGroup) throw std::logic_error(command.name + ": [ without ]");
  // The word counts it takes: the required words, then each optional group whole, in order; a
  // last TEXT... takes one word or more from its place on.
  const auto& slots = entry.slots;
  std::size_t i = 0;
  while (i < slots.size() && slots[i].group < 0 && !slots[i].rest) ++i;
  if (i < slots.size() && slots[i].group < 0) {
    entry.restFrom = i + 1;
  } else {
    entry.counts.push_back(i);
    while (i < slots.size()) {
      std::size_t j = i;
      for (; j < slots.size() && slots[j].group == slots[i].group; ++j)
        if (slots[j].rest) entry.restFrom = j + 1;
      if (entry.restFrom == SIZE_MAX) entry.counts.push_back(j);
      i = j;
    }
  }
  const auto old = commands_.find(command.name);
  entry.order = old != commands_.end() ? old->second.order : added_++;
  entry.command = std::move(command);
  commands_[entry.command.name] = std::move(entry);
}

void ScriptRunner::addAll(std::vector<ScriptCommand> commands) {
  for (auto& c : commands) add(std::move(c));
}

std::vector<const ScriptCommand*> ScriptRunner::commands() const {
  std::vector<const Entry*> entries;
  for (const auto& [name, e] : commands_) entries.push_back(&e);
  std::sort(entries.begin(), entries.end(), [](const Entry* a, const Entry* b) { return a->order < b->order; });
  std::vector<const ScriptCommand*> out;
  for (const Entry* e : entries) out.push_back(&e->command);
  return out;
}

const ScriptRunner::Entry* ScriptRunner::find(std::vector<std::string>& w) const {
  if (w.size() >= 2)
    if (auto it = commands_.find(w[0] + " " + w[1]); it != commands_.end()) {
      w.erase(w.begin(), w.begin() + 2);
      return &it->second;
    }
  if (auto it = commands_.find(w[0]); it != commands_.end()) {
    w.erase(w.begin());
    return &it->second;
  }
  return nullptr;
}

bool ScriptRunner::looksOnly(const std::string& line) const {
  auto w = words(line.substr(0, line.find('#')));
  if (w.empty()) return false;
  const Entry* e = find(w);
  return e && e->command.looksOnly;
}

std::string ScriptRunner::usageOf(const std::string& name) const {
  if (name.find(' ') != std::string::npos) return usage(commands_.at(name).command);
  std::string all;
  for (const ScriptCommand* c : commands())
    if (familyOf(c->name) == name) all += (all.empty() ? "" : " | ") + usage(*c);
  return all;
}

std::string ScriptRunner::checkArgs(const Entry& entry, const std::vector<std::string>& args) const {
  const auto& slots = entry.slots;
  const std::size_t n = args.size();
  bool fits = n >= entry.restFrom || std::find(entry.counts.begin(), entry.counts.end(), n) != entry.counts.end();
  for (std::size_t i = 0; fits && i < std::min(n, slots.size()) && !slots[i].rest; ++i) {
    const auto& choices = slots[i].choices;
    if (!choices.empty() && std::find(choices.begin(), choices.end(), args[i]) == choices.end()) fits = false;
  }
  if (fits) return {};
  return entry.command.name + ": usage: " + usageOf(entry.command.name);
}

bool ScriptRunner::runLine(const std::string& rawLine, int lineNo) {
  std::string line = rawLine;
  if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  auto args = words(line);
  if (args.empty()) return true;
  const std::string first = args[0];
  const Entry* entry = find(args);
  if (!entry) {
    // A family's name with a word none of its commands takes: every usage of the family.
    if (const std::string family = usageOf(first); !family.empty())
      error(first + ": usage: " + family, lineNo);
    else
      error("unknown command: " + first, lineNo);
    return false;
  }
  if (auto err = checkArgs(*entry, args); !err.empty()) {
    error(err, lineNo);
    return false;
  }
  return runCommand(*entry, CommandCall{entry->command.name, args, line, out_}, lineNo);
}

bool ScriptRunner::runCommand(const Entry& entry, const CommandCall& call, int lineNo) {
  // A command that throws is a bug; the run still answers the line and goes on to the next.
  std::string err;
  try {
    err = entry.command.run(call);
  } catch (const std::exception& e) {
    err = std::string("internal error: ") + e.what();
    assert(!"a script command threw");
  } catch (...) {
    err = "internal error";
    assert(!"a script command threw");
  }
  if (err.empty()) return true;
  error(err, lineNo);
  return false;
}

// --- the runner's own commands -------------------------------------------------------------------

ScriptRunner::ScriptRunner(Harness& harness, std::ostream& out) : h_(harness), out_(out) { addBuiltIns(); }

void ScriptRunner::addBuiltIns() {
  addClockCommands();
  addPointerCommands();
  addObjectCommands();
  addSceneCommands();
  addStoreCommands();
  addAppCommands();
}

namespace {
// Real time as the answers print it.
double seconds(Engine& e) { return std::round(e.time().realtime() * 10000.0) / 10000.0; }
}  // namespace

void ScriptRunner::addClockCommands() {
  Engine& e = h_.engine();
  const NumberRange frameCount{0, kMaxFrames, true};
  const NumberRange virtualSeconds{0, kMaxSeconds, false};
  add({.name = "frames",
       .args = "N",
       .effect = "advance N frames (a whole number, 0 to " + number(kMaxFrames) + ": an hour at 60 frames a second)",
       .run = [this, frameCount](const CommandCall& c) {
         double n;
         if (auto err = readNumber(c, 0, frameCount, n); !err.empty()) return err;
         h_.frames(static_cast<int>(n));
         return std::string();
       }});
  add({.name = "wait",
       .args = "S",
       .effect = "advance S seconds of real time (0 to " + number(kMaxSeconds) + "), frame by frame",
       .run = [this, virtualSeconds](const CommandCall& c) {
         double s;
         if (auto err = readNumber(c, 0, virtualSeconds, s); !err.empty()) return err;
         h_.seconds(s);
         return std::string();
       }});
  add({.name = "until",
       .args = "SCENE [S]",
       .effect = "advance until scene SCENE is loaded, at most S seconds (0 to " + number(kMaxSeconds) +
                 ", default 600); prints `{\"until\":SCENE,\"ok\":bool,\"t\":real}`; a scene that does not exist "
                 "is an error",
       .run = [this, &e, virtualSeconds](const CommandCall& c) {
         double limit = 600;
         if (c.args.size() >= 2)
           if (auto err = readNumber(c, 1, virtualSeconds, limit); !err.empty()) return err;
         // A scene that does not exist can never come: an error, not a wait to the limit.
         if (e.sceneIndex(c.args[0]) < 0) return "no scene named " + c.args[0];
         const bool ok = h_.untilScene(c.args[0], limit);
         c.answer({{"until", c.args[0]}, {"ok", ok}, {"t", seconds(e)}});
         return std::string();
       }});
}

void ScriptRunner::addPointerCommands() {
  struct Pointer {
    const char* name;
    const char* effect;
    bool (Harness::*act)(std::string_view);
  };
  for (const Pointer& p : {
           Pointer{"press", "press and release the button on object NAME within one frame (a click); runs that frame",
                   &Harness::press},
           Pointer{"down", "pointer down on the button on object NAME; runs one frame", &Harness::down},
           Pointer{"up", "pointer up on the button on object NAME; runs one frame", &Harness::up},
       }) {
    add({.name = p.name, .args = "NAME", .effect = p.effect, .run = [this, act = p.act](const CommandCall& c) {
           GameObject* o = h_.object(c.args[0]);
           if (!o) return "no object named " + c.args[0];
           if (!o->get<Button>()) return c.args[0] + " has no button";
           (h_.*act)(c.args[0]);
           return std::string();
         }});
  }
}

void ScriptRunner::addObjectCommands() {
  Engine& e = h_.engine();
  add({.name = "get",
       .args = "NAME",
       .effect = "print the object's state (below)",
       .looksOnly = true,
       .run = [this](const CommandCall& c) {
         GameObject* o = h_.object(c.args[0]);
         if (!o) return "no object named " + c.args[0];
         c.answer(describe(*o));
         return std::string();
       }});
  // No object of that name or tag is an answer too: an empty list.
  add({.name = "all",
       .args = "NAME",
       .effect = "the same for every object with that name or tag: `{\"all\":NAME,\"objects\":[...]}`; none is an "
                 "empty list, not an error",
       .looksOnly = true,
       .run = [&e](const CommandCall& c) {
         nlohmann::ordered_json arr = nlohmann::ordered_json::array();
         for (auto* o : e.findAllNamedOrTagged(c.args[0])) arr.push_back(describe(*o));
         c.answer({{"all", c.args[0]}, {"objects", arr}});
         return std::string();
       }});
  add({.name = "dump",
       .effect = "`{\"scene\":NAME,\"t\":real,\"timeScale\":s,\"objects\":[...]}`",
       .looksOnly = true,
       .run = [&e](const CommandCall& c) {
         nlohmann::ordered_json arr = nlohmann::ordered_json::array();
         for (auto* o : e.liveObjects()) arr.push_back(describe(*o));
         c.answer({{"scene", e.sceneName()}, {"t", seconds(e)}, {"timeScale", e.time().timeScale()}, {"objects", arr}});
         return std::string();
       }});
  // Finite and bounded, so nothing the physics world cannot hold gets into it.
  const NumberRange place{-kMaxPlace, kMaxPlace, false};
  const NumberRange speed{-kMaxPlaceSpeed, kMaxPlaceSpeed, false};
  add({.name = "place",
       .args = "NAME X Y [VX VY]",
       .effect = "put an object (and its body) at X, Y (" + number(-kMaxPlace) + " to " + number(kMaxPlace) +
                 "), optionally with a velocity (" + number(-kMaxPlaceSpeed) + " to " + number(kMaxPlaceSpeed) +
                 " each)",
       .run = [this, place, speed](const CommandCall& c) {
         double v[4] = {0, 0, 0, 0};
         GameObject* o = h_.object(c.args[0]);
         if (!o) return "no object named " + c.args[0];
         for (std::size_t i = 1; i < c.args.size(); ++i)
           if (auto err = readNumber(c, i, i < 3 ? place : speed, v[i - 1]); !err.empty()) return err;
         o->setPosition({static_cast<float>(v[0]), static_cast<float>(v[1]), o->position().z});
         if (auto* rb = o->body(); rb && c.args.size() >= 4)
           rb->setVelocity({static_cast<float>(v[2]), static_cast<float>(v[3])});
         return std::string();
       }});
}

void ScriptRunner::addSceneCommands() {
  Engine& e = h_.engine();
  add({.name = "scene",
       .effect = "`{\"scene\":NAME,\"t\":real}`",
       .looksOnly = true,
       .run = [&e](const CommandCall& c) {
         c.answer({{"scene", e.sceneName()}, {"t", seconds(e)}});
         return std::string();
       }});
  add({.name = "load",
       .args = "SCENE",
       .effect = "load a scene by name (as a screen would): it switches at the end of one frame",
       .run = [this, &e](const CommandCall& c) {
         if (e.sceneIndex(c.args[0]) < 0) return "no scene named " + c.args[0];
         e.loadScene(c.args[0]);
         h_.frames(1);
         return std::string();
       }});
}

void ScriptRunner::addStoreCommands() {
  Engine& e = h_.engine();
  for (const char* kind : {"int", "str"}) {
    const std::string k = kind;
    add({.name = k,
         .args = "KEY",
         .effect = "`{\"key\":K,\"" + k + "\":V}`; `null` when absent",
         .looksOnly = true,
         .run = [&e, k](const CommandCall& c) {
           nlohmann::ordered_json j{{"key", c.args[0]}};
           if (!e.store().hasKey(c.args[0]))
             j[k] = nullptr;
           else if (k == "int")
             j[k] = e.store().getInt(c.args[0]);
           else
             j[k] = e.store().getString(c.args[0]);
           c.answer(j);
           return std::string();
         }});
  }
  add({.name = "setint", .args = "KEY V", .effect = "write a stored integer", .run = [&e](const CommandCall& c) {
         std::int64_t v;
         if (auto err = readInteger(c, 1, INT32_MIN, INT32_MAX, v); !err.empty()) return err;
         e.store().setInt(c.args[0], static_cast<int>(v));
         return std::string();
       }});
  add({.name = "setstr",
       .args = "KEY [TEXT...]",
       .effect = "write a stored text (TEXT may hold spaces)",
       .run = [&e](const CommandCall& c) {
         e.store().setString(c.args[0], restAfter(c.line, 2));
         return std::string();
       }});
  add({.name = "del", .args = "KEY", .effect = "delete a stored key", .run = [&e](const CommandCall& c) {
         e.store().deleteKey(c.args[0]);
         return std::string();
       }});
}

void ScriptRunner::addAppCommands() {
  Engine& e = h_.engine();
  add({.name = "background", .effect = "the app goes to the background", .run = [this](const CommandCall&) {
         h_.seam().appPaused(true);
         return std::string();
       }});
  add({.name = "foreground", .effect = "the app returns from the background", .run = [this](const CommandCall&) {
         h_.seam().appPaused(false);
         return std::string();
       }});
  add({.name = "unfocus",
       .effect = "the window loses the focus (another window took it); a running match pauses",
       .run = [this](const CommandCall&) {
         h_.seam().appFocused(false);
         return std::string();
       }});
  add({.name = "focus", .effect = "the window gets the focus back", .run = [this](const CommandCall&) {
         h_.seam().appFocused(true);
         return std::string();
       }});
  add({.name = "log",
       .effect = "`{\"log\":[line, ...]}`: the log lines collected since the last `log`",
       .looksOnly = true,
       .run = [&e](const CommandCall& c) {
         c.answer({{"log", e.log().take()}});
         return std::string();
       }});
  add({.name = "help",
       .args = "[NAME]",
       .effect = "`{\"help\":[{\"usage\":..,\"effect\":..}, ...]}`: every command of this run, in this table's "
                 "order, or those named NAME",
       .looksOnly = true,
       .run = [this](const CommandCall& c) {
         nlohmann::ordered_json list = nlohmann::ordered_json::array();
         for (const ScriptCommand* command : commands())
           if (c.args.empty() || familyOf(command->name) == c.args[0] || command->name == c.args[0])
             list.push_back({{"usage", usage(*command)}, {"effect", command->effect}});
         if (list.empty()) return "help: no command named " + c.args[0];
         c.answer({{"help", list}});
         return std::string();
       }});
}

}  // namespace kick
