#pragma once
// The automation interface: one command a line, one JSON object a line of output.
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "headless/harness.h"

namespace kick {

// One JSON object as one output line (without the newline). Bytes that are not UTF-8 (a name
// typed in a script, a stored text another program wrote) come out as U+FFFD, so every line is
// valid JSON; every command's output goes through here.
std::string jsonLine(const nlohmann::ordered_json& j);

class ScriptRunner {
 public:
  // The most one command may advance, so that no line runs unbounded: frames N takes 0..kMaxFrames
  // (an hour at 60 frames a second); wait S and until's S take 0..kMaxSeconds of virtual time.
  static constexpr double kMaxFrames = 216000;
  static constexpr double kMaxSeconds = 3600;
  // place X Y is in metres (world) or reference pixels (canvas), VX VY in metres a second.
  static constexpr double kMaxPlace = 10000;
  static constexpr double kMaxPlaceSpeed = 1000;
  // The longest line a script may hold (a megabyte); a longer one stops the run.
  static constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;

  // A command: gets the words after the command; prints its answer to out; returns an error
  // text, or "" when it succeeded.
  using Extension = std::function<std::string(const std::vector<std::string>& args, std::ostream& out)>;

  // The runner starts with its own commands (frames, get, setint, ...) in the table.
  ScriptRunner(Harness& harness, std::ostream& out);
  // Adds a command of a later layer (the game's "score", the desktop's "shot"); a name already
  // in the table is replaced.
  void addCommand(const std::string& name, Extension ext);

  // Runs every line of a script; returns the number of errors printed. A line longer than
  // kMaxLineBytes is an error that stops the run (its rest is not read).
  int run(std::istream& in);
  // Runs a script file ("-" for standard input; a regular file or a pipe, nothing else) and
  // returns the exit code: 0 when every command succeeded, 1 when any printed an error, 2 when
  // the script could not be read to its end (missing, a folder or a device, a line too long).
  int runFile(const std::string& path);
  // Runs one line (lineNo is for error messages); false when it printed an error.
  bool runLine(const std::string& line, int lineNo);
  int errors() const { return errors_; }
  // The harness the commands drive (for commands of a later layer that play on it).
  Harness& harness() { return h_; }

 private:
  // One command as the table holds it: the words after the command and the line as typed
  // (for texts with spaces).
  struct Call {
    const std::vector<std::string>& args;
    const std::string& line;
  };
  using Command = std::function<std::string(const Call&)>;
  bool runCommand(const Command& command, const Call& call, int lineNo);
  void addBuiltIns();
  // A command of the runner's own taking from minArgs to maxArgs words.
  void builtIn(const std::string& name, std::size_t minArgs, std::size_t maxArgs, Command command);
  void error(const std::string& text, int lineNo);
  // The exit code of a run that printed `errors` errors (runFile's).
  int exitCode(int errors) const;
  Harness& h_;
  std::ostream& out_;
  std::map<std::string, Command> commands_;
  int errors_ = 0;
  bool cutShort_ = false;  // the script was not read to its end
};

}  // namespace kick
