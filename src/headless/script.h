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
  // A command of a later layer (e.g. "ads"): gets the words after the command; returns an
  // error text, or "" when it succeeded.
  using Extension = std::function<std::string(const std::vector<std::string>& args, std::ostream& out)>;

  ScriptRunner(Harness& harness, std::ostream& out) : h_(harness), out_(out) {}
  void addCommand(const std::string& name, Extension ext) { extensions_[name] = std::move(ext); }

  // Runs every line of a script; returns the number of errors printed.
  int run(std::istream& in);
  // Runs a script file ("-" for standard input) and returns the exit code: 0 when every
  // command succeeded, 1 when any printed an error, 2 when the file cannot be read.
  int runFile(const std::string& path);
  // Runs one line (lineNo is for error messages); false when it printed an error.
  bool runLine(const std::string& line, int lineNo);
  int errors() const { return errors_; }

 private:
  void error(const std::string& text, int lineNo);
  Harness& h_;
  std::ostream& out_;
  std::map<std::string, Extension> extensions_;
  int errors_ = 0;
};

}  // namespace kick
