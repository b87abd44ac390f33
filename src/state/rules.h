#pragma once
// The game's rules, each in one place: the league, points and payouts, the footballers' legs.
namespace kick {

// --- the league ---------------------------------------------------------------------------------
inline constexpr int kTeamCount = 18;
inline constexpr int kSeasonMatchdays = 34;  // every pairing twice, the same sides both times

// --- the match ----------------------------------------------------------------------------------
inline constexpr int kMatchSeconds = 90;  // the clock's length

// --- results ------------------------------------------------------------------------------------
inline constexpr int kWinPoints = 3;
inline constexpr int kDrawPoints = 1;
// Coins for the human's season match: a win, a draw; doubled while the double offer is on.
inline constexpr int kWinCoins = 100, kDrawCoins = 50;
inline constexpr int kDoubledWinCoins = 200, kDoubledDrawCoins = 100;

// --- coins ------------------------------------------------------------------------------------
// Every head but the first (free) costs this much in the shop.
inline constexpr int kHeadPrice = 1000;
// The timed gift: this many coins, at most once every kGiftWaitHours of the local clock.
inline constexpr int kGiftCoins = 5000;
inline constexpr int kGiftWaitHours = 6;
// A rewarded advert watched for a coin offer.
inline constexpr int kAdvertCoins = 100;

// --- footballers --------------------------------------------------------------------------------
// Both take off at this speed (m/s); their gravity scale sets how high that carries them.
inline constexpr float kJumpSpeed = 15.0f;
// The circle under the feet that finds the ground (metres).
inline constexpr float kGroundProbe = 0.2f;

}  // namespace kick
