#pragma once
// The automation interface: one command a line, one JSON object a line of output. Every
// command, the runner's own and those a later layer adds, sits in one table of ScriptCommand
// (platform/frontend/script_command.h): one lookup, one argument check, one error form.
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "headless/harness.h"
#include "platform/frontend/script_command.h"

namespace kick {

// The state of an object as `get`, `all` and `dump` print it.
nlohmann::ordered_json describe(const GameObject& o);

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

  // The runner starts with its own commands (frames, get, setint, ..., help) in the table.
  ScriptRunner(Harness& harness, std::ostream& out);

  // Adds a command to the table (one of the same name is replaced); `help` lists them in the
  // order they were added. A command whose argument pattern cannot be read is a bug: it throws.
  void add(ScriptCommand command);
  void addAll(std::vector<ScriptCommand> commands);
  // The table, in the order `help` prints it.
  std::vector<const ScriptCommand*> commands() const;
  // Whether the line's command only reads the game's state (an unknown one does not).
  bool looksOnly(const std::string& line) const;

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
  // One word of an argument pattern: a value, the words it may be, or the rest of the line.
  struct Slot {
    std::vector<std::string> choices;  // empty: a value
    int group = -1;                    // the optional group it belongs to; -1: required
    bool rest = false;
  };
  struct Entry {
    ScriptCommand command;
    std::vector<Slot> slots;
    std::vector<std::size_t> counts;  // the word counts it takes
    std::size_t restFrom = SIZE_MAX;  // or any count from this on (TEXT...)
    int order = 0;
  };
  // The command a line names, or nullptr; the words that name it are taken off args.
  const Entry* find(std::vector<std::string>& words) const;
  // "" when the words fit the pattern, else "NAME: usage: ..." (the family's usages when
  // the name is one of a family's).
  std::string checkArgs(const Entry& entry, const std::vector<std::string>& args) const;
  std::string usageOf(const std::string& family) const;
  bool runCommand(const Entry& entry, const CommandCall& call, int lineNo);
  void addBuiltIns();
  void addClockCommands();
  void addPointerCommands();
  void addObjectCommands();
  void addSceneCommands();
  void addStoreCommands();
  void addAppCommands();
  void error(const std::string& text, int lineNo);
  // The exit code of a run that printed `errors` errors (runFile's).
  int exitCode(int errors) const;

  Harness& h_;
  std::ostream& out_;
  std::map<std::string, Entry> commands_;
  int added_ = 0;
  int errors_ = 0;
  bool cutShort_ = false;  // the script was not read to its end
};

}  // namespace kick
