#pragma once
// The debug log: every line goes to standard error and is kept for the automation interface.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace kick {

// A stored or typed text as a log line quotes it: in quotes, and past maxBytes cut at a letter's
// boundary with its full length said, so a huge value never floods the log.
std::string quoteShort(std::string_view text, std::size_t maxBytes = 40);

class Log {
 public:
  // Writes one line (to standard error unless quiet) and keeps it.
  void line(std::string_view text);
  // Writes the line the first time this log sees it, and never again: for problems found on
  // every frame, such as a bad stored value a screen reads each time it draws.
  void lineOnce(const std::string& text);
  // Lines kept since the last take, handed over and forgotten.
  std::vector<std::string> take();
  // All lines kept since the last take, without forgetting them.
  const std::vector<std::string>& pending() const { return lines_; }
  void setQuiet(bool q) { quiet_ = q; }
  // This log as a plain line sink, for layers below the engine (the store, the services).
  std::function<void(const std::string&)> sink() {
    return [this](const std::string& l) { line(l); };
  }

 private:
  std::vector<std::string> lines_;
  bool quiet_ = false;
  std::unordered_set<std::string> said_;
};

}  // namespace kick
