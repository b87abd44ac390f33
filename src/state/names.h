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

// The buttons Enter, Esc and the pads reach (besides the controls above): the key bindings and
// the screens that build them share these names.
namespace buttons {
inline constexpr const char* kSkipOpening = "ButtonSkipOpening";  // the whole-screen button over the opening
inline constexpr const char* kGetReward = "GetReward";            // the gift panel's collect
inline constexpr const char* kShowCoinAds = "ShowCoinAds";        // the free-coin offer's watch
inline constexpr const char* kDoubleReward = "DoubleReward";      // the season doubling offer's watch
inline constexpr const char* kResume = "ButtonResume";            // the pause panel's resume
inline constexpr const char* kNext = "ButtonNext";                // the exhibition set-up's play
inline constexpr const char* kNextPanelSelectTeam = "ButtonNextPanelSelectTeam";  // the season's team chooser: on
inline constexpr const char* kNextGroupStage = "ButtonNextGroupStage";  // the season table: play the next match
inline constexpr const char* kContinue = "ButtonContinue";              // the season result: on
inline constexpr const char* kRematch = "ButtonRematch";                // the exhibition result: again
inline constexpr const char* kExhibition = "ButtonExhibition";          // the menu's exhibition, and the result's
inline constexpr const char* kLoseCancel = "ButtonLoseCancel";          // give-up question: no
inline constexpr const char* kLoseLeftCancel = "ButtonLoseLeftCancel";  // the second person's give-up question: no
inline constexpr const char* kResetCancel = "ButtonResetCancel";        // season reset question: no
inline constexpr const char* kQuitCancel = "QuitCancel";                // quit question: no
inline constexpr const char* kCloseGiftPanel = "CloseGiftPanel";
inline constexpr const char* kCloseVideoPanel = "CloseVideoPanel";
inline constexpr const char* kCloseDoubleCoinPanel = "CloseDoubleCoinPanel";
inline constexpr const char* kPause = "ButtonPause";
inline constexpr const char* kBackPanelSelectTeam = "ButtonBackPanelSelectTeam";  // the season's team chooser: back
inline constexpr const char* kBackGroupStage = "ButtonBackGroupStage";            // the season table: back to the menu
inline constexpr const char* kBack = "ButtonBack";      // the exhibition set-up's and the room's back
inline constexpr const char* kHome = "ButtonHome";      // the result: to the menu
inline constexpr const char* kMenuyeGit = "MenuyeGit";  // the shop's back
inline constexpr const char* kQuit = "Quit";            // the menu's and the season's quit
}  // namespace buttons

}  // namespace kick
