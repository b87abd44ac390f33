#pragma once
// The content of the 18 teams: names as the player reads them, kit colours and the look of the
// computer footballer who plays for each. Pictures are drawn from these by src/art/.
#include <array>
#include <cstdint>

#include "state/rules.h"

namespace kick {

struct Rgb {
  std::uint8_t r, g, b;
};

enum class HairStyle : std::uint8_t { Short, Curly, Bald, Long, Mohawk, Buzz, Afro, SidePart };

struct TeamInfo {
  const char* name;  // Turkish name shown on every screen
  const char* code;  // three-letter code, for logs and tests
  Rgb shirt;         // main shirt colour
  Rgb trim;          // collar, sleeves and number
  Rgb shorts;
  Rgb skin;  // the computer footballer's look when he plays for this team
  Rgb hair;
  HairStyle hairStyle;
  bool beard;
};

// Index = team number - 1. Teams 1-8 are the top rating band, 9-17 the middle one, 18 the last.
extern const std::array<TeamInfo, kTeamCount> kTeams;

}  // namespace kick
