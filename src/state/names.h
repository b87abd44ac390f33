#pragma once
// Tags, scene names and the match's control buttons, each written once. Scripts and tests address objects and scenes by
// these texts, so they are part of the interface.
namespace kick {

namespace tags {
inline constexpr const char* kPlayer = "Player";  // the human footballer and his kick zone
inline constexpr const char* kAI = "AI";          // the computer footballer
// The second person's footballer (left side, two players on one device) and his kick zone.
inline constexpr const char* kPlayer2 = "Player2";
inline constexpr const char* kBall = "Ball";
inline constexpr const char* kOrientBall = "OrientBall";  // the aim indicator over the ball
inline constexpr const char* kCanShootAI = "canShootAI";  // the computer's shooting zone
inline constexpr const char* kCanHeadAI = "canHeadAI";    // the computer's heading zone
inline constexpr const char* kGoalsLeft = "GoalsLeft";    // the computer's goal mouth
inline constexpr const char* kGoalsRight = "GoalsRight";  // the human's goal mouth
inline constexpr const char* kBehindCol = "BehindCol";    // behind either goal line
inline constexpr const char* kGroupStage = "GroupStage";  // the season's points table
}  // namespace tags

namespace scene {
inline constexpr const char* kMenu = "Menu";  // position 0: the app's first scene
inline constexpr const char* kExhibition = "Exhibition";
inline constexpr const char* kSeason = "WC";
inline constexpr const char* kMatch = "Game";
inline constexpr const char* kResult = "EndGame";
inline constexpr const char* kOnline = "Online";  // the room of a match against a friend online
inline constexpr const char* kShop = "Shop";
}  // namespace scene

// The four buttons a person holds in a match (the second person's, on the left, end in
// kSecondPerson): keys, pads and the bots reach them by these names.
namespace controlNames {
inline constexpr const char* kMoveLeft = "btnMoveLeft";
inline constexpr const char* kMoveRight = "btnMoveRight";
inline constexpr const char* kJump = "btnJump";
inline constexpr const char* kShoot = "btnShoot";
inline constexpr const char* kSecondPerson = "2";
}  // namespace controlNames

}  // namespace kick
