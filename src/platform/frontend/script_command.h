#pragma once
// One command of the automation interface, as the layer that owns it describes it. The script
// runner (src/automation/) keeps them in one table: it finds a line's command, checks its words
// against the command's argument pattern, runs the handler and prints its error, and `help`
// prints the table. A front end describes the commands only it can answer (a screenshot, a key)
// in this form without knowing the runner.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace kick {

// One JSON object as one output line (without the newline). Bytes that are not UTF-8 (a name
// typed in a script, a stored text another program wrote) come out as U+FFFD, so every line is
// valid JSON.
std::string jsonLine(const nlohmann::ordered_json& j);

// What a command's handler gets.
struct CommandCall {
  const std::string& name;               // the command's name, for error texts
  const std::vector<std::string>& args;  // the words after the name
  const std::string& line;               // the line as typed, without its comment
  std::ostream& out;                     // where the answers go
  // Prints one answer: one JSON object a line.
  void answer(const nlohmann::ordered_json& j) const;
};

struct ScriptCommand {
  // One word ("frames"), or two for one of a family's commands ("ads load", "clock set").
  std::string name = {};
  // The words after the name as `help` shows them, which are also the rule the runner checks:
  // a word with a capital is a value (KEY, N), any other word is typed as it stands, with `|`
  // between choices (down|up, keys); [A B] may be left out as a whole; a last word ending in
  // "..." takes the rest of the line (TEXT...). Values are the handler's to check.
  std::string args = {};
  // One line: what it does, for `help` and docs/automation.md's table.
  std::string effect = {};
  // It only reads the game's state, so a page may answer it while someone plays.
  bool looksOnly = false;
  // Returns an error text ("" when it succeeded); the runner prints it with the line number.
  std::function<std::string(const CommandCall&)> run = {};
};

// The shared checks of a value word: each returns "" and sets v, or the command's error text.
struct NumberRange {
  double lo, hi;
  bool whole;  // a count: no fraction
};
// A finite number within the range ("frames 2.7", "wait nan" are errors).
std::string readNumber(const CommandCall& call, std::size_t arg, NumberRange range, double& v);
// A whole number written as digits with an optional sign, within lo..hi.
std::string readInteger(const CommandCall& call, std::size_t arg, std::int64_t lo, std::int64_t hi, std::int64_t& v);

}  // namespace kick
