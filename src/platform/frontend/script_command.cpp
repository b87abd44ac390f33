/*
 * Turns a script's value words into checked numbers and its answers into JSON lines. Both readers
 * return an error text that starts with the command's name, or an empty one on success; at()
 * throws when the word is absent.
 */
#include "platform/frontend/script_command.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <sstream>

namespace kick {

namespace {
std::string shortNumber(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}
}  // namespace

std::string jsonLine(const nlohmann::ordered_json& j) {
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void CommandCall::answer(const nlohmann::ordered_json& j) const { out << jsonLine(j) << '\n'; }

std::string readNumber(const CommandCall& c, std::size_t arg, NumberRange r, double& v) {
  const std::string& text = c.args.at(arg);
  char* end = nullptr;
  v = std::strtod(text.c_str(), &end);
  // strtod stops at the first character it cannot use, so "2x" leaves end on the x and is refused
  // here. "nan" parses, and isfinite below turns it away.
  if (text.empty() || !end || *end != '\0') return c.name + ": not a number: " + text;
  const bool fits = std::isfinite(v) && v >= r.lo && v <= r.hi && (!r.whole || v == std::floor(v));
  if (fits) return {};
  return c.name + ": expected " + (r.whole ? "a whole number" : "a number") + " from " + shortNumber(r.lo) + " to " +
         shortNumber(r.hi) + ", got " + text;
}

std::string readInteger(const CommandCall& c, std::size_t arg, std::int64_t lo, std::int64_t hi, std::int64_t& v) {
  const std::string& text = c.args.at(arg);
  const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // A number too big for 64 bits leaves v unset, so the error code is tested before v is compared.
  if (ec == std::errc::result_out_of_range ||
      (ec == std::errc() && p == text.data() + text.size() && (v < lo || v > hi)))
    return c.name + ": expected an integer from " + std::to_string(lo) + " to " + std::to_string(hi) + ", got " + text;
  if (ec != std::errc() || p != text.data() + text.size()) return c.name + ": not an integer: " + text;
  return {};
}

}  // namespace kick
