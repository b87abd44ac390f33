/*
 * Reads a script line by line, runs each line as a command against the harness, and writes answers
 * and errors as one JSON object per line. run() feeds runLine(), which splits the line and looks
 * its first word up in the command table; runCommand() then turns a returned text or an exception
 * into an error line. An empty text means success. Errors are counted and the script goes on,
 * except after an overlong line, which ends it. Built-in commands check their argument count
 * before their body runs, so the bodies index their arguments directly.
 */
#include "headless/script.h"

#include <sys/stat.h>

#include <cassert>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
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

// The whole text must be a number: "1.5x" fails because parsing stops at the x. The empty text
// needs its own test, since there the end pointer already sits on the terminator. strtod also
// takes "inf" and "nan", which is why readNumber tests for finite values.
bool toDouble(const std::string& s, double& v) {
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  return end && *end == '\0' && !s.empty();
}

// What a number argument may be: finite, within lo..hi, and whole when it counts something.
struct Range {
  // Both ends are allowed values.
  double lo, hi;
  bool whole;
};

// Stream formatting drops trailing zeros, so a limit of 600 reads "600" in an error and not
// "600.000000" as std::to_string would give.
std::string shortNumber(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// Reads a number argument into v, or returns the command's error text for it.
std::string readNumber(const std::string& cmd, const std::string& text, Range r, double& v) {
  if (!toDouble(text, v)) return cmd + ": not a number: " + text;
  const bool fits = std::isfinite(v) && v >= r.lo && v <= r.hi && (!r.whole || v == std::floor(v));
  if (fits) return {};
  return cmd + ": expected " + (r.whole ? "a whole number" : "a number") + " from " + shortNumber(r.lo) + " to " +
         shortNumber(r.hi) + ", got " + text;
}

// Fails on trailing characters and on values an int cannot hold, so "12a" and "99999999999" are
// both refused and not cut short. A leading plus sign is refused too.
bool toInt(const std::string& s, int& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

// Everything after the first n words of a line, as typed (for texts with spaces).
std::string restAfter(const std::string& line, int n) {
  // Each round skips blanks and then one word. For "setstr k  a b" and n = 2, pos stops after
  // "setstr" at 6, then after "k" at 8, and the final skip lands on "a" at 10, giving "a b" with
  // its inner spacing kept.
  std::size_t pos = 0;
  for (int i = 0; i < n; ++i) {
    pos = line.find_first_not_of(" \t", pos);
    pos = line.find_first_of(" \t", pos);
    // The line ended with this word, so nothing follows it.
    if (pos == std::string::npos) return {};
  }
  pos = line.find_first_not_of(" \t", pos);
  return pos == std::string::npos ? std::string{} : line.substr(pos);
}
}  // namespace

std::string jsonLine(const nlohmann::ordered_json& j) {
  // Indent -1 keeps the object on one line, which the line-based output depends on. The replace
  // handler puts a replacement character where a string holds invalid UTF-8; the default handler
  // would throw.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void ScriptRunner::error(const std::string& text, int lineNo) {
  // The count is what run() returns and what decides between exit codes 0 and 1.
  ++errors_;
  out_ << jsonLine({{"error", text}, {"line", lineNo}}) << '\n';
}

namespace {
enum class LineRead { Line, End, TooLong };

// One line without its newline, read byte by byte so that no line takes more than the bound
// (an endless input such as /dev/zero has no newline at all).
LineRead readLine(std::istream& in, std::string& line, std::size_t maxBytes) {
  line.clear();
  // Reading straight from the buffer leaves the stream's own state flags alone, so the end of
  // input is known only from the value returned here.
  std::streambuf* buffer = in.rdbuf();
  for (bool any = false;; any = true) {
    const int c = buffer->sbumpc();
    // A last line without a newline still counts: "a\nb" gives two lines and then End.
    if (c == std::char_traits<char>::eof()) return any ? LineRead::Line : LineRead::End;
    if (c == '\n') return LineRead::Line;
    // Tested after the newline, so a line of exactly maxBytes is still accepted.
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
    // The quit test comes before the read, so once a command has made the engine quit, no further
    // line is taken from the input.
    const LineRead read = readLine(in, line, kMaxLineBytes);
    if (read == LineRead::End) break;
    ++lineNo;
    if (read == LineRead::TooLong) {
      error("line " + std::to_string(lineNo) + " is longer than " + std::to_string(kMaxLineBytes) +
                " bytes; the script stops here",
            lineNo);
      // The rest of the overlong line is still unread, and going on would run its tail as a
      // command. The flag makes exitCode() report 2.
      cutShort_ = true;
      break;
    }
    runLine(line, lineNo);
    // Flushed after each line so that a program driving this through a pipe gets the answer before
    // it sends the next command.
    out_.flush();
  }
  out_.flush();
  return errors_;
}

int ScriptRunner::runFile(const std::string& path) {
  if (path == "-") return exitCode(run(std::cin));
  // Checked before opening, so a folder or device is refused with a reason and is never read.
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

// 2 means the script was not run to its end, 1 that some command failed, 0 neither. A cut-short
// run has also counted an error, so that flag has to be tested first.
int ScriptRunner::exitCode(int errors) const { return cutShort_ ? 2 : errors == 0 ? 0 : 1; }

bool ScriptRunner::runLine(const std::string& rawLine, int lineNo) {
  std::string line = rawLine;
  // A hash starts a comment wherever it stands, even inside a text: "setstr k a#b" stores "a".
  if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
  // Splitting into words would drop the carriage return of a CRLF file anyway, but setstr takes
  // its text from the line itself and would store it.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const auto w = words(line);
  // Blank lines and lines with only a comment succeed without an answer.
  if (w.empty()) return true;
  const auto it = commands_.find(w[0]);
  if (it == commands_.end()) {
    error("unknown command: " + w[0], lineNo);
    return false;
  }
  const std::vector<std::string> args(w.begin() + 1, w.end());
  return runCommand(it->second, Call{args, line}, lineNo);
}

bool ScriptRunner::runCommand(const Command& command, const Call& call, int lineNo) {
  // A command that throws is a bug; the run still answers the line and goes on to the next.
  std::string err;
  try {
    err = command(call);
  } catch (const std::exception& e) {
    err = std::string("internal error: ") + e.what();
    // A negated string literal is false, so this stops a build with asserts on. With NDEBUG it
    // vanishes, and the error text set above is reported instead.
    assert(!"a script command threw");
  } catch (...) {
    err = "internal error";
    assert(!"a script command threw");
  }
  if (err.empty()) return true;
  error(err, lineNo);
  return false;
}

void ScriptRunner::addCommand(const std::string& name, Extension ext) {
  // Assigning replaces a command of the same name, built-in ones included, as those are registered
  // in the constructor. The extension gets no argument count check, so it must test the count
  // itself, and returns an empty text for success.
  commands_[name] = [this, ext = std::move(ext)](const Call& c) { return ext(c.args, out_); };
}

void ScriptRunner::builtIn(const std::string& name, std::size_t minArgs, std::size_t maxArgs, Command command) {
  // SIZE_MAX as maxArgs means no upper limit. With 1 and 2 the text for "until" becomes "until:
  // expected 1 to 2 argument(s)".
  commands_[name] = [name, minArgs, maxArgs, command = std::move(command)](const Call& c) -> std::string {
    // place is the one command whose counts are not a run (3 or 5).
    const std::string between = name == "place" ? " or " : " to ";
    const std::string expected = name + ": expected " + std::to_string(minArgs) +
                                 (maxArgs == minArgs    ? ""
                                  : maxArgs == SIZE_MAX ? " or more"
                                                        : between + std::to_string(maxArgs)) +
                                 " argument(s)";
    if (c.args.size() < minArgs) return expected;
    if (c.args.size() > maxArgs) return expected + ", got " + std::to_string(c.args.size());
    return command(c);
  };
}

ScriptRunner::ScriptRunner(Harness& harness, std::ostream& out) : h_(harness), out_(out) { addBuiltIns(); }

void ScriptRunner::addBuiltIns() {
  // Capturing this reference by reference binds the engine itself, not the local name, so the
  // stored commands can use it after this function has returned.
  Engine& e = h_.engine();
  // Four decimals hide floating-point noise: one 1/60 s frame prints as 0.0167.
  auto seconds = [&e] { return std::round(e.time().realtime() * 10000.0) / 10000.0; };
  auto printTime = [this, seconds](nlohmann::ordered_json j) {
    // Added last, and ordered_json keeps insertion order, so the time closes the line.
    j["t"] = seconds();
    out_ << jsonLine(j) << '\n';
  };
  const Range frameCount{0, kMaxFrames, true};
  const Range virtualSeconds{0, kMaxSeconds, false};
  const Range place{-kMaxPlace, kMaxPlace, false};
  const Range speed{-kMaxPlaceSpeed, kMaxPlaceSpeed, false};

  // --- the clock -----------------------------------------------------------------------------
  builtIn("frames", 1, 1, [this, frameCount](const Call& c) {
    double n;
    if (auto err = readNumber("frames", c.args[0], frameCount, n); !err.empty()) return err;
    // The range has already refused fractions, so 2.5 is an error here and is not cut to 2.
    h_.frames(static_cast<int>(n));
    return std::string();
  });
  builtIn("wait", 1, 1, [this, virtualSeconds](const Call& c) {
    double s;
    if (auto err = readNumber("wait", c.args[0], virtualSeconds, s); !err.empty()) return err;
    h_.seconds(s);
    return std::string();
  });
  builtIn("until", 1, 2, [this, &e, virtualSeconds, printTime](const Call& c) {
    double limit = 600;
    if (c.args.size() >= 2)
      if (auto err = readNumber("until", c.args[1], virtualSeconds, limit); !err.empty()) return err;
    // A scene that does not exist can never come: an error, not a wait to the limit.
    if (e.sceneIndex(c.args[0]) < 0) return "no scene named " + c.args[0];
    // The wait runs while the argument is being built, so the printed time is the one after it.
    // Reaching the limit gives "ok": false and does not count as an error.
    printTime({{"until", c.args[0]}, {"ok", h_.untilScene(c.args[0], limit)}});
    return std::string();
  });

  // --- the pointer ---------------------------------------------------------------------------
  for (const char* name : {"press", "down", "up"}) {
    const std::string cmd = name;
    builtIn(cmd, 1, 1, [this, cmd](const Call& c) {
      // The harness would only return false; looking the object up here lets the error say whether
      // the object or its button is missing.
      GameObject* o = h_.object(c.args[0]);
      if (!o) return "no object named " + c.args[0];
      if (!o->get<Button>()) return c.args[0] + " has no button";
      // Each of the three runs one harness frame, so "down" followed by "up" holds the button
      // across a frame, while "press" does both before one.
      if (cmd == "press")
        h_.press(c.args[0]);
      else if (cmd == "down")
        h_.down(c.args[0]);
      else
        h_.up(c.args[0]);
      return std::string();
    });
  }

  // --- objects -------------------------------------------------------------------------------
  builtIn("get", 1, 1, [this](const Call& c) {
    GameObject* o = h_.object(c.args[0]);
    if (!o) return "no object named " + c.args[0];
    out_ << jsonLine(describe(*o)) << '\n';
    return std::string();
  });
  // No object of that name or tag is an answer too: an empty list.
  builtIn("all", 1, 1, [this, &e](const Call& c) {
    nlohmann::ordered_json arr = nlohmann::ordered_json::array();
    for (auto* o : e.findAllNamedOrTagged(c.args[0])) arr.push_back(describe(*o));
    out_ << jsonLine({{"all", c.args[0]}, {"objects", arr}}) << '\n';
    return std::string();
  });
  builtIn("dump", 0, 0, [this, &e, seconds](const Call&) {
    nlohmann::ordered_json arr = nlohmann::ordered_json::array();
    for (auto* o : e.liveObjects()) arr.push_back(describe(*o));
    nlohmann::ordered_json j{
        {"scene", e.sceneName()}, {"t", seconds()}, {"timeScale", e.time().timeScale()}, {"objects", arr}};
    out_ << jsonLine(j) << '\n';
    return std::string();
  });
  // Finite and bounded, so nothing the physics world cannot hold gets into it.
  builtIn("place", 3, 5, [this, place, speed](const Call& c) {
    // Four lies between the minimum and maximum, so the general count check lets it through.
    if (c.args.size() == 4) return std::string("place: expected 3 or 5 argument(s): VX and VY go together");
    double x, y, vx = 0, vy = 0;
    GameObject* o = h_.object(c.args[0]);
    if (!o) return "no object named " + c.args[0];
    // Pairs each argument index with its target; indexes past the end are skipped, leaving the
    // speeds at 0. All numbers are read before anything is changed, so a bad VY leaves the object
    // where it was.
    for (auto [i, v] : {std::pair{1u, &x}, std::pair{2u, &y}, std::pair{3u, &vx}, std::pair{4u, &vy}})
      if (i < c.args.size())
        if (auto err = readNumber("place", c.args[i], i < 3 ? place : speed, *v); !err.empty()) return err;
    // The depth is kept, as the command gives only x and y.
    o->setPosition({static_cast<float>(x), static_cast<float>(y), o->position().z});
    // With three arguments the body's velocity is not touched; stopping it takes an explicit 0 0.
    if (auto* rb = o->body(); rb && c.args.size() >= 4)
      rb->setVelocity({static_cast<float>(vx), static_cast<float>(vy)});
    return std::string();
  });

  // --- scenes --------------------------------------------------------------------------------
  builtIn("scene", 0, 0, [&e, printTime](const Call&) {
    printTime({{"scene", e.sceneName()}});
    return std::string();
  });
  builtIn("load", 1, 1, [this, &e](const Call& c) {
    if (e.sceneIndex(c.args[0]) < 0) return "no scene named " + c.args[0];
    e.loadScene(c.args[0]);
    // Runs a frame after the request, before the next line of the script is read.
    h_.frames(1);
    return std::string();
  });

  // --- the store -----------------------------------------------------------------------------
  builtIn("int", 1, 1, [this, &e](const Call& c) {
    nlohmann::ordered_json j{{"key", c.args[0]}};
    // A missing key answers null, which keeps it apart from a stored 0.
    j["int"] = e.store().hasKey(c.args[0]) ? nlohmann::ordered_json(e.store().getInt(c.args[0]))
                                           : nlohmann::ordered_json(nullptr);
    out_ << jsonLine(j) << '\n';
    return std::string();
  });
  builtIn("str", 1, 1, [this, &e](const Call& c) {
    nlohmann::ordered_json j{{"key", c.args[0]}};
    // Likewise null for a missing key, and "" for a stored empty text.
    j["str"] = e.store().hasKey(c.args[0]) ? nlohmann::ordered_json(e.store().getString(c.args[0]))
                                           : nlohmann::ordered_json(nullptr);
    out_ << jsonLine(j) << '\n';
    return std::string();
  });
  builtIn("setint", 2, 2, [&e](const Call& c) {
    int v;
    if (!toInt(c.args[1], v)) return "setint: not an integer: " + c.args[1];
    e.store().setInt(c.args[0], v);
    return std::string();
  });
  builtIn("setstr", 1, SIZE_MAX, [&e](const Call& c) {
    // Taken from the line and not from the arguments, so runs of spaces within the text survive.
    // With a key alone the stored text is empty.
    e.store().setString(c.args[0], restAfter(c.line, 2));
    return std::string();
  });
  builtIn("del", 1, 1, [&e](const Call& c) {
    e.store().deleteKey(c.args[0]);
    return std::string();
  });

  // --- the app and its log -------------------------------------------------------------------
  builtIn("background", 0, 0, [this](const Call&) {
    // This and the next three commands only tell the seam; the harness runs no frame for them, so
    // a script follows them with "frames" or "wait" to let game time pass.
    h_.seam().appPaused(true);
    return std::string();
  });
  builtIn("foreground", 0, 0, [this](const Call&) {
    h_.seam().appPaused(false);
    return std::string();
  });
  builtIn("unfocus", 0, 0, [this](const Call&) {
    h_.seam().appFocused(false);
    return std::string();
  });
  builtIn("focus", 0, 0, [this](const Call&) {
    h_.seam().appFocused(true);
    return std::string();
  });
  builtIn("log", 0, 0, [this, &e](const Call&) {
    out_ << jsonLine({{"log", e.log().take()}}) << '\n';
    return std::string();
  });
}

}  // namespace kick
