#pragma once
// The season's fixed fixture table over the 18 draw slots: 17 rows, one per matchday of a
// half-season, each of 9 pairings (first slot, second slot). The second half of the season
// plays the same rows again with the same sides. Kept as data, entry by entry.
#include <array>

#include "state/rules.h"

namespace kick {

struct FixturePairing {
  int first;   // draw slot of the first side
  int second;  // draw slot of the second side
};

inline constexpr int kSlotCount = kTeamCount;
inline constexpr int kPairingsPerRow = kSlotCount / 2;
inline constexpr int kFixtureRows = kSlotCount - 1;
static_assert(2 * kFixtureRows == kSeasonMatchdays, "the second half replays the first");

using FixtureRow = std::array<FixturePairing, kPairingsPerRow>;

inline constexpr std::array<FixtureRow, kFixtureRows> kFixtureTable{{
    {{{17, 6}, {8, 4}, {9, 1}, {14, 3}, {0, 2}, {16, 12}, {11, 13}, {10, 15}, {5, 7}}},  // 0: matchdays 1 and 18
    {{{3, 0}, {13, 9}, {1, 10}, {12, 5}, {4, 14}, {2, 17}, {6, 11}, {15, 16}, {7, 8}}},  // 1: matchdays 2 and 19
    {{{9, 6}, {10, 13}, {0, 17}, {11, 2}, {3, 4}, {8, 12}, {14, 7}, {5, 15}, {16, 1}}},  // 2: matchdays 3 and 20
    {{{6, 10}, {2, 9}, {12, 14}, {7, 3}, {17, 11}, {4, 0}, {15, 8}, {13, 16}, {1, 5}}},  // 3: matchdays 4 and 21
    {{{0, 11}, {9, 17}, {10, 2}, {5, 13}, {16, 6}, {4, 7}, {8, 1}, {3, 12}, {14, 15}}},  // 4: matchdays 5 and 22
    {{{12, 4}, {1, 14}, {17, 10}, {6, 5}, {15, 3}, {11, 9}, {13, 8}, {2, 16}, {7, 0}}},  // 5: matchdays 6 and 23
    {{{5, 2}, {16, 17}, {0, 9}, {10, 11}, {8, 6}, {4, 15}, {7, 12}, {3, 1}, {14, 13}}},  // 6: matchdays 7 and 24
    {{{6, 14}, {13, 3}, {15, 7}, {12, 0}, {2, 8}, {1, 4}, {17, 5}, {9, 10}, {11, 16}}},  // 7: matchdays 8 and 25
    {{{4, 13}, {5, 11}, {7, 1}, {14, 2}, {16, 9}, {0, 10}, {8, 17}, {3, 6}, {12, 15}}},  // 8: matchdays 9 and 26
    {{{6, 4}, {1, 12}, {11, 8}, {2, 3}, {15, 0}, {10, 16}, {17, 14}, {9, 5}, {13, 7}}},  // 9: matchdays 10 and 27
    {{{5, 10}, {8, 9}, {4, 2}, {7, 6}, {14, 11}, {12, 13}, {15, 1}, {3, 17}, {0, 16}}},  // 10: matchdays 11 and 28
    {{{6, 12}, {17, 4}, {13, 15}, {11, 3}, {16, 5}, {9, 14}, {10, 8}, {1, 0}, {2, 7}}},  // 11: matchdays 12 and 29
    {{{8, 16}, {4, 11}, {14, 10}, {0, 5}, {1, 13}, {7, 17}, {12, 2}, {15, 6}, {3, 9}}},  // 12: matchdays 13 and 30
    {{{5, 8}, {6, 1}, {16, 14}, {13, 0}, {10, 3}, {17, 12}, {11, 7}, {2, 15}, {9, 4}}},  // 13: matchdays 14 and 31
    {{{1, 2}, {4, 10}, {6, 13}, {8, 0}, {3, 16}, {7, 9}, {14, 5}, {15, 17}, {12, 11}}},  // 14: matchdays 15 and 32
    {{{2, 13}, {0, 6}, {16, 4}, {10, 7}, {9, 12}, {5, 3}, {8, 14}, {17, 1}, {11, 15}}},  // 15: matchdays 16 and 33
    {{{3, 8}, {12, 10}, {15, 9}, {6, 2}, {13, 17}, {4, 5}, {14, 0}, {1, 11}, {7, 16}}},  // 16: matchdays 17 and 34
}};

// The matchday counter as the season reads it: 0..34 matches begun, or 35 for a match begun
// after the last matchday (a replay of the result screen); any other stored value is brought
// to the nearer end, so the sums made with it cannot overflow.
constexpr int matchesBegunOf(int stored) {
  return stored < 0 ? 0 : (stored > kSeasonMatchdays + 1 ? kSeasonMatchdays + 1 : stored);
}

// The row played while the matchday counter holds c (0..33): matchday c + 1 of the season.
constexpr int fixtureRowFor(int matchesBegun) {
  return matchesBegun < kFixtureRows ? matchesBegun : matchesBegun - kFixtureRows;
}

}  // namespace kick
