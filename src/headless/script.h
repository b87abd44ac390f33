#pragma once
// The automation interface: one command a line, one JSON object a line of output.
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "headless/harness.h"

namespace kick {

class ScriptRunner {
 public:
  // A command: gets the words after the command; prints its answer to out; returns an error
  // text, or "" when it succeeded.
  using Extension = std::function<std::string(const std::vector<std::string>& args, std::ostream& out)>;

  // The runner starts with its own commands (frames, get, setint, ...) in the table.
  ScriptRunner(Harness& harness, std::ostream& out);
  // Adds a command of a later layer (the game's "score", the desktop's "shot"); a name already
  // in the table is replaced.
  void addCommand(const std::string& name, Extension ext);

  // Runs every line of a script; returns the number of errors printed.
  int run(std::istream& in);
  // Runs a script file ("-" for standard input) and returns the exit code: 0 when every
  // command succeeded, 1 when any printed an error, 2 when the file cannot be read.
  int runFile(const std::string& path);
  // Runs one line (lineNo is for error messages); false when it printed an error.
  bool runLine(const std::string& line, int lineNo);
  int errors() const { return errors_; }

 private:
  // One command as the table holds it: the words after the command and the line as typed
  // (for texts with spaces).
  struct Call {
    const std::vector<std::string>& args;
    const std::string& line;
  };
  using Command = std::function<std::string(const Call&)>;
  void addBuiltIns();
  void builtIn(const std::string& name, std::size_t arguments, Command command);
  void error(const std::string& text, int lineNo);
  Harness& h_;
  std::ostream& out_;
  std::map<std::string, Command> commands_;
  int errors_ = 0;
};

}  // namespace kick
