// The command line: values out of range and options in conflict are refused with CLI11's exit
// code before anything runs; sound ones are taken as given.
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

#include "app/app.h"

namespace kick {
namespace {

// parseOptions on argv {"kickabout", args...}: -1 when the run would go on, else the exit code.
int parse(std::vector<std::string> args, AppOptions& o) {
  args.insert(args.begin(), "kickabout");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  testing::internal::CaptureStderr();  // CLI11 prints its message there
  testing::internal::CaptureStdout();
  const int code = parseOptions(static_cast<int>(argv.size()), argv.data(), o);
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  return code;
}

TEST(AppOptions, RefusesValuesOutOfRangeAndOptionsInConflict) {
  const int validation = static_cast<int>(CLI::ExitCodes::ValidationError);
  const int needs = static_cast<int>(CLI::ExitCodes::RequiresError);
  const int excludes = static_cast<int>(CLI::ExitCodes::ExcludesError);
  const struct {
    std::vector<std::string> args;
    int code;
  } cases[] = {
      {{"--fps", "nan"}, validation},
      {{"--fps", "inf"}, validation},
      {{"--fps", "-nan"}, validation},
      {{"--fps", "0"}, validation},
      {{"--fps", "1001"}, validation},
      {{"--fps", "120"}, validation},
      {{"--fps", "60.5"}, validation},
      {{"--fps", "0.5"}, validation},
      {{"--seed", "-1"}, validation},
      {{"--seed", "18446744073709551616"}, validation},
      {{"--seed", "1.5"}, validation},
      {{"--seed", "+3"}, validation},
      {{"--seed", ""}, validation},
      {{"--season"}, needs},
      {{"--matches", "3"}, needs},
      {{"--autoplay", "--season", "--matches", "2"}, excludes},
      {{"--headless", "--offscreen"}, excludes},
      {{"--headless", "--window"}, excludes},
      {{"--offscreen", "--window"}, excludes},
      {{"--memory", "--save", "x.db"}, excludes},
  };
  for (const auto& c : cases) {
    AppOptions o;
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    EXPECT_EQ(parse(c.args, o), c.code) << line;
  }
}

TEST(AppOptions, TakesSoundValuesAsGiven) {
  AppOptions o;
  ASSERT_EQ(parse({"--headless", "--seed", "18446744073709551615", "--fps", "30", "--autoplay", "--matches", "2"}, o),
            -1);
  EXPECT_EQ(o.seed, 18446744073709551615u);
  EXPECT_TRUE(o.seedGiven);
  EXPECT_EQ(o.fps, 30);
  EXPECT_EQ(o.matches, 2);
  AppOptions s;
  ASSERT_EQ(parse({"--headless", "--autoplay", "--season", "--seed", "0"}, s), -1);
  EXPECT_TRUE(s.season);
  EXPECT_EQ(s.seed, 0u);
  EXPECT_TRUE(s.memory) << "bots run on a throwaway save";
}

}  // namespace
}  // namespace kick
