#pragma once
// The debug log: every line goes to standard error and is kept for the automation interface.
#include <string>
#include <string_view>
#include <vector>

namespace kick {

class Log {
 public:
  // Writes one line (to standard error unless quiet) and keeps it.
  void line(std::string_view text);
  // Lines kept since the last take, handed over and forgotten.
  std::vector<std::string> take();
  // All lines kept since the last take, without forgetting them.
  const std::vector<std::string>& pending() const { return lines_; }
  void setQuiet(bool q) { quiet_ = q; }

 private:
  std::vector<std::string> lines_;
  bool quiet_ = false;
};

}  // namespace kick
