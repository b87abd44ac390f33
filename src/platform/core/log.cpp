#include "platform/core/log.h"

#include <cstdio>

namespace kick {

void Log::line(std::string_view text) {
  if (!quiet_) std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  // Bounded so a long simulation that logs every match cannot grow without end.
  if (lines_.size() >= 10000) lines_.erase(lines_.begin(), lines_.begin() + 5000);
  lines_.emplace_back(text);
}

void Log::lineOnce(const std::string& text) {
  if (said_.size() < 1000 && said_.insert(text).second) line(text);
}

std::vector<std::string> Log::take() {
  std::vector<std::string> out;
  out.swap(lines_);
  return out;
}

}  // namespace kick
