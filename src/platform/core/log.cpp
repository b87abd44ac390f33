#include "platform/core/log.h"

#include <cstdio>
#include <string>

namespace kick {

std::string quoteShort(std::string_view text, std::size_t maxBytes) {
  // Appended piece by piece: GCC 12 misreads a chained operator+ of strings (-Wrestrict).
  std::string out = "\"";
  if (text.size() <= maxBytes) {
    out += text;
    out += '"';
    return out;
  }
  std::size_t cut = maxBytes;
  // Not inside a UTF-8 letter: back up over continuation bytes to its first byte.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80) --cut;
  out += text.substr(0, cut);
  out += "…\" (";
  out += std::to_string(text.size());
  out += " bytes)";
  return out;
}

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
