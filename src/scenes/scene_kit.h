#pragma once
// Helpers that scene files use to build objects: the scene editor written as code.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/ui/widgets.h"

namespace kick {
class CoinCounter;
class Toast;
}  // namespace kick

namespace kick::kit {

// Canvas anchors (0,0 bottom-left .. 1,1 top-right).
inline constexpr Vec2 kCenter{0.5f, 0.5f}, kTop{0.5f, 1}, kBottom{0.5f, 0}, kTopLeft{0, 1}, kTopRight{1, 1},
    kBottomLeft{0, 0}, kBottomRight{1, 0}, kLeft{0, 0.5f}, kRight{1, 0.5f};

// The reference canvas, a shade large enough to cover any aspect, and the backdrop picture's
// size (a little larger than the canvas, so a wide window never shows its edge).
inline constexpr Vec2 kCanvas{kCanvasWidth, kCanvasHeight};
inline constexpr Vec2 kBleed{2400, 2400};
inline constexpr Vec2 kBackdropSize{1000, 600};

// --- the palette: every screen's colours -----------------------------------------------------
inline constexpr Color kPale{0.85f, 0.92f, 0.85f, 1};  // captions
inline constexpr Color kGold{1.0f, 0.84f, 0.25f, 1};   // titles, coin amounts, highlights
inline constexpr Color kPlate{1, 1, 1, 0.9f};          // the white plates behind flags
inline constexpr Color kModalShade{0, 0, 0, 0.6f};     // under a panel that holds the screen
inline constexpr Color kLoadingBack{0.04f, 0.16f, 0.08f, 1};
// Over a stadium backdrop: the menu, the set-up and the result; the shop; the season screen.
inline constexpr Color kPitchShade{0.02f, 0.08f, 0.04f, 0.5f};
inline constexpr Color kShopShade{0.02f, 0.06f, 0.1f, 0.55f};
inline constexpr Color kSeasonShade{0.02f, 0.05f, 0.1f, 0.5f};
// The season screen's table and panels.
inline constexpr Color kRowStripe{1, 1, 1, 0.07f};
inline constexpr Color kHeaderColor{1.0f, 0.84f, 0.3f, 1};
inline constexpr Color kDimText{0.85f, 0.88f, 0.95f, 1};
inline constexpr Color kLostTitle{1.0f, 0.45f, 0.4f, 1};
inline constexpr Color kDoubleBadgeColor{0.45f, 1.0f, 0.45f, 1};  // the green x2 beside the balance

// --- UI objects: name, holder, the screen point it hangs from (anchor), the offset from there
// (pos) and the size, in reference pixels. Written with designated initialisers:
//   uiText(e, {.name = "txt_MatchTime", .anchor = kTop, .pos = kClockPos, .size = kClockSize,
//              .text = "90", .fontSize = 34});
struct UiParams {
  std::string name{};
  GameObject* parent = nullptr;
  Vec2 anchor = kCenter;
  Vec2 pos{};
  Vec2 size{};
};
struct ImageParams {
  std::string name{};
  GameObject* parent = nullptr;
  Vec2 anchor = kCenter;
  Vec2 pos{};
  Vec2 size{};
  Sprite sprite{};  // none: a plain colour block
  Color color = kWhite;
};
struct TextParams {
  std::string name{};
  GameObject* parent = nullptr;
  Vec2 anchor = kCenter;
  Vec2 pos{};
  Vec2 size{};
  std::string text{};
  float fontSize = 24;
  Color color = kWhite;
};
struct ButtonParams {
  std::string name{};
  GameObject* parent = nullptr;
  Vec2 anchor = kCenter;
  Vec2 pos{};
  Vec2 size{};
  Sprite sprite{};
  std::string caption{};  // a child "<name>Label" when not empty
  float fontSize = 24;
};

// An empty UI object placed on the canvas.
GameObject& uiObject(Engine& e, const UiParams& params);
// A UI image.
Image& uiImage(Engine& e, const ImageParams& params);
// A UI text label.
Text& uiText(Engine& e, const TextParams& params);
// A UI button with a background image and an optional caption.
Button& uiButton(Engine& e, const ButtonParams& params);
// The names of the buttons the front end's keys reach (Enter's and Esc's lists, the controls a
// key holds), which uiButton gives their KeyShortcuts: a button renamed without its entry here
// would lose its key, so a test checks that every screen still builds each of them.
std::vector<std::string_view> keyShortcutButtons();
// A screen's backdrop: a stadium picture fitted to the window and a shade over it.
struct BackdropParams {
  std::string name = "background";
  std::string shadeName = "backgroundShade";
  GameObject* parent = nullptr;
  Sprite sprite{};
  Color shade = kPitchShade;
  Vec2 size = kBackdropSize;
  // The backdrops of the screens reached from this one (Image::paintAhead).
  std::vector<Sprite> ahead = {};
};
// The backdrops of the screens the menu leads to, which it paints ahead.
inline constexpr const char* kExhibitionBackdrop = "stadiums[2]";
inline constexpr const char* kShopBackdrop = "stadiums[1]";
void addBackdrop(Engine& e, const BackdropParams& params);
// A canvas-sized block centred on the screen, to hold a screen's widgets.
GameObject& canvasBlock(Engine& e, const std::string& name, GameObject* parent = nullptr);
// The loading screen "loadingBar" (hidden): logo, a bar that showing it fills, a caption;
// showing it starts loading loadLevel in the background.
GameObject& addLoadingScreen(Engine& e, const std::string& caption, const std::string& loadLevel = "");

// A sprite in the world.
SpriteRenderer& worldSprite(Engine& e, const std::string& name, GameObject* parent, Vec3 pos, Vec2 size,
                            const Sprite& sprite, int sortingOrder);

// Sprite names of a list entry: "FlagTeam[3]".
inline std::string listSprite(const std::string& list, int index) { return list + "[" + std::to_string(index) + "]"; }

// The video offer "videoPanel": a card with a title, the video icon, what watching pays, and
// the buttons ShowCoinAds (show) and CloseVideoPanel (close).
GameObject& addVideoOffer(Engine& e, const std::string& title, std::function<void()> show, std::function<void()> close);

// A question before a step that cannot be undone: a modal card with the question, a line under it
// and two buttons, "Evet" (yesName: the panel closes, then yes runs) and "Hayır" (noName: it only
// closes). Hidden at first; show the returned panel to ask.
struct QuestionParams {
  std::string name{};
  std::string question{};
  std::string line{};
  std::string yesName{};
  std::string noName{};
  std::function<void()> yes{};
};
GameObject& addQuestion(Engine& e, QuestionParams params);

// A short message over the screen, hidden until its Toast is shown.
Toast& addToast(Engine& e, const std::string& name, const std::string& text);

// The coin balance hung from the top-right corner: the panel "coinBox", the coin "icon_coin"
// and the amount, a text named moneyName, which a CoinCounter counts to each new balance.
Text& addCoinBox(Engine& e, const std::string& moneyName);
// A CoinCounter on a balance label, with its "+100" tag ("<label>Gain") at tagPos from the same
// anchor. Made after the label's other writers, so its figure is the one drawn.
CoinCounter& addCoinCounter(Engine& e, Text& label, Vec2 tagPos);

// The team catalogue object every scene holds; later copies remove themselves.
void addTeamCatalogue(Engine& e);

// The save notice "saveNotice" (a SaveNotice): a plate at the bottom centre, shown while the
// save is not being written. Every scene gets it last, over everything else.
void addSaveNotice(Engine& e);

// The speaker button "ButtonSound" (a SoundToggle), 52 x 52 reference pixels, at pos from anchor.
GameObject& addSoundToggle(Engine& e, GameObject* parent, Vec2 anchor, Vec2 pos);

}  // namespace kick::kit
