/*
 * Builds the interface pieces that scenes are put together from. uiObject makes a placed object,
 * uiImage and uiText put something to draw on it, and uiButton adds a Button, its key shortcuts
 * and a caption to an image; the panels, the coin box and the notices are composed from these. The
 * builders return references so that the caller can wire up handlers or keep pointers, as the
 * online scene does with its texts. A button's name matters beyond lookup: it decides, when the
 * button is made, which keys reach it. worldSprite stands apart, placing a sprite in the world
 * without a UiRect.
 */
#include "scenes/scene_kit.h"

#include <string_view>
#include <utility>

#include "coins/CoinCounter.h"
#include "menus/BackdropFit.h"
#include "menus/LoadingScreen.h"
#include "menus/SaveNotice.h"
#include "menus/SoundToggle.h"
#include "menus/Toast.h"
#include "platform/frontend/seam.h"
#include "platform/store/save_store.h"
#include "state/UITeam.h"
#include "state/keys.h"
#include "state/names.h"
#include "state/team_data.h"

namespace kick::kit {

// The anchor and size go into the UiRect, but the offset from the anchor goes into localPosition
// with z at 0, so moving an element later means changing localPosition and not the rect.
GameObject& uiObject(Engine& e, const UiParams& params) {
  GameObject& o = e.createObject(params.name, params.parent);
  auto& r = o.add<UiRect>();
  r.anchor = params.anchor;
  r.size = params.size;
  o.localPosition = {params.pos.x, params.pos.y, 0};
  return o;
}

// The braces fill UiParams by position: name, parent, anchor, pos, size. The last three are all
// Vec2, so reordering those fields in the struct would still compile and silently misplace every
// image and text.
Image& uiImage(Engine& e, const ImageParams& params) {
  GameObject& o = uiObject(e, {params.name, params.parent, params.anchor, params.pos, params.size});
  auto& img = o.add<Image>();
  img.sprite = params.sprite;
  img.color = params.color;
  return img;
}

Text& uiText(Engine& e, const TextParams& params) {
  GameObject& o = uiObject(e, {params.name, params.parent, params.anchor, params.pos, params.size});
  auto& t = o.add<Text>();
  t.text = params.text;
  t.fontSize = params.fontSize;
  t.color = params.color;
  return t;
}

namespace {
// The buttons a front end's own keys reach (the desktop's keys and pad). Enter and Esc click
// the first of their list that the player can reach: shown, usable and not under a panel that
// covers it (the front end leaves out what a shade lies over), so a panel's own buttons answer
// while it is open. The opening comes first: both keys finish it. In a match Esc toggles the
// pause; on the main menu it asks about quitting.
constexpr std::string_view kConfirmOrder[] = {
    buttons::kSkipOpening, buttons::kGetReward, buttons::kShowCoinAds,         buttons::kDoubleReward,
    buttons::kResume,      buttons::kNext,      buttons::kNextPanelSelectTeam, buttons::kNextGroupStage,
    buttons::kContinue,    buttons::kRematch,   buttons::kExhibition};
// The position in the list is the priority. kResume stands before kPause, so an open pause panel's
// own button is tried before the button that opens it, and kQuit comes last, once nothing more
// specific can be reached.
constexpr std::string_view kBackOrder[] = {
    buttons::kSkipOpening, buttons::kLoseCancel,     buttons::kLoseLeftCancel,      buttons::kResetCancel,
    buttons::kQuitCancel,  buttons::kCloseGiftPanel, buttons::kCloseVideoPanel,     buttons::kCloseDoubleCoinPanel,
    buttons::kResume,      buttons::kPause,          buttons::kBackPanelSelectTeam, buttons::kBackGroupStage,
    buttons::kBack,        buttons::kHome,           buttons::kMenuyeGit,           buttons::kQuit};
constexpr std::pair<std::string_view, KeyShortcuts::Hold> kHeld[] = {
    {controlNames::kMoveLeft, KeyShortcuts::Hold::MoveLeft},
    {controlNames::kMoveRight, KeyShortcuts::Hold::MoveRight},
    {controlNames::kJump, KeyShortcuts::Hold::Jump},
    {controlNames::kShoot, KeyShortcuts::Hold::Shoot}};

// The control a match button holds: its name is a control's, for either person.
KeyShortcuts::Hold heldBy(std::string_view name) {
  // The suffix has to come off before the table is searched, because kHeld lists the plain control
  // names only. Both persons' buttons for one control therefore give the same Hold; which person
  // it was is not kept here.
  if (name.ends_with(controlNames::kSecondPerson))
    name.remove_suffix(std::string_view(controlNames::kSecondPerson).size());
  for (const auto& [control, hold] : kHeld)
    if (name == control) return hold;
  return KeyShortcuts::Hold::None;
}

template <std::size_t N>
int rankIn(const std::string_view (&order)[N], std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (order[i] == name) return static_cast<int>(i);
  // -1 marks a name that is not in the list, since 0 is a real rank, the highest one. kResume, for
  // example, gets 4 from kConfirmOrder and 8 from kBackOrder.
  return -1;
}

// Works from the object's name as it is at this moment, so a button renamed after uiButton returns
// keeps the shortcuts of its first name. A button may have a confirm and a back rank at once, as
// kSkipOpening does with 0 in both lists.
void addKeyShortcuts(GameObject& button) {
  KeyShortcuts k;
  k.hold = heldBy(button.name);
  k.confirmRank = rankIn(kConfirmOrder, button.name);
  k.backRank = rankIn(kBackOrder, button.name);
  // The values are gathered in a local first so that a button no key reaches gets no KeyShortcuts
  // component at all. The online scene's letter keys end here, while its back button goes on with
  // backRank 12 and confirmRank -1.
  if (k.hold == KeyShortcuts::Hold::None && k.confirmRank < 0 && k.backRank < 0) return;
  auto& added = button.add<KeyShortcuts>();
  added.hold = k.hold;
  added.confirmRank = k.confirmRank;
  added.backRank = k.backRank;
}
}  // namespace

// Joins the three tables into one list of names. kSkipOpening and kResume appear twice because
// they stand in both orders, and the match controls are listed without the second person's suffix,
// so a caller that needs unique or complete names has to allow for that.
std::vector<std::string_view> keyShortcutButtons() {
  std::vector<std::string_view> names(std::begin(kConfirmOrder), std::end(kConfirmOrder));
  names.insert(names.end(), std::begin(kBackOrder), std::end(kBackOrder));
  for (const auto& [control, hold] : kHeld) names.push_back(control);
  return names;
}

// The picture and the Button share one object, so the button's Image can be fetched from it, as
// addSoundToggle does. onClick is left for the caller to set.
Button& uiButton(Engine& e, const ButtonParams& params) {
  Image& img = uiImage(e, {params.name, params.parent, params.anchor, params.pos, params.size, params.sprite});
  GameObject& o = img.gameObject();
  auto& b = o.add<Button>();
  addKeyShortcuts(o);
  // The caption is a child as large as the button and named after it with "Label" added. The
  // online scene finds its copy button's text by that name, so changing the suffix would leave
  // room.txtCopy unset. An empty caption, as on icon buttons, makes no child.
  if (!params.caption.empty())
    uiText(e, {.name = params.name + "Label",
               .parent = &o,
               .size = params.size,
               .text = params.caption,
               .fontSize = params.fontSize})
        .bold = true;
  return b;
}

// Makes two siblings under the same parent: the picture, which carries BackdropFit, and then a
// shade with a colour but no sprite. The shade has its own name, so a scene can look up either
// one.
void addBackdrop(Engine& e, const BackdropParams& params) {
  Image& back =
      uiImage(e, {.name = params.name, .parent = params.parent, .size = params.size, .sprite = params.sprite});
  back.opaque = true;
  back.paintAhead = params.ahead;
  back.gameObject().add<BackdropFit>();
  uiImage(e, {.name = params.shadeName, .parent = params.parent, .size = kBleed, .color = params.shade});
}

GameObject& canvasBlock(Engine& e, const std::string& name, GameObject* parent) {
  return uiObject(e, {.name = name, .parent = parent, .size = kCanvas});
}

namespace {
// Offsets are from the middle of the canvas, with y growing upwards. The bar covers -72 to -28 and
// the 40 high caption -124 to -84, which leaves 12 units between them.
constexpr Vec2 kLoadingLogoPos{0, 60};
constexpr Vec2 kLoadingLogoSize{360, 120};
constexpr Vec2 kLoadingBarPos{0, -50};
constexpr Vec2 kLoadingBarSize{440, 44};
constexpr Vec2 kLoadingCaptionPos{0, -104};
constexpr float kLoadingBarStart = 0.6f;  // shown for a frame or two: a nearly done bar reads right
}  // namespace

// The screen is returned hidden, with its parts already built, so the caller has to activate it
// when loading begins. The names are fixed, so a second one in the same scene would share them.
GameObject& addLoadingScreen(Engine& e, const std::string& caption, const std::string& loadLevel) {
  GameObject& screen = canvasBlock(e, "loadingBar");
  uiImage(e, {.name = "loadingBarBack", .parent = &screen, .size = kBleed, .color = kLoadingBack});
  uiImage(e, {.name = "loadingBarLogo",
              .parent = &screen,
              .pos = kLoadingLogoPos,
              .size = kLoadingLogoSize,
              .sprite = "title_logo"});
  uiImage(e, {.name = "loadingBarTrack",
              .parent = &screen,
              .pos = kLoadingBarPos,
              .size = kLoadingBarSize,
              .sprite = "ui_bar_back"});
  Image& fill = uiImage(e, {.name = "loadingBarFill",
                            .parent = &screen,
                            .pos = kLoadingBarPos,
                            .size = kLoadingBarSize,
                            .sprite = "ui_bar_fill"});
  // The bar fill lies exactly over the track, with the same position and size, and the fill amount
  // decides how much of it shows. Changing the size of one without the other would make them drift
  // apart.
  fill.filled = true;
  fill.setFillAmount(kLoadingBarStart);
  uiText(e, {.name = "loadingBarCaption",
             .parent = &screen,
             .pos = kLoadingCaptionPos,
             .size = {400, 40},
             .text = caption,
             .fontSize = 26,
             .color = kPale});
  auto& ls = screen.add<LoadingScreen>();
  // LoadingScreen keeps a pointer to the fill image, which is a child of the same screen, so the
  // fill must not be removed while the screen exists.
  ls.loadingBar = &fill;
  ls.loadLevel = loadLevel;
  screen.setActive(false);
  return screen;
}

namespace {
constexpr Vec2 kOfferCardSize{500, 300};
constexpr Vec2 kOfferTitlePos{0, 104};
constexpr Vec2 kOfferTitleSize{460, 50};
constexpr Vec2 kOfferIconPos{0, 32};
constexpr Vec2 kOfferIconSize{90, 90};
constexpr Vec2 kOfferLinePos{0, -36};
constexpr Vec2 kOfferLineSize{460, 36};
// Used with both signs, once for each button. At 200 wide the right one covers 12 to 212, which
// leaves a 24 unit gap in the middle and stays inside the card's half width of 250.
constexpr float kOfferButtonX = 112;
constexpr float kOfferButtonY = -100;
constexpr Vec2 kOfferButtonSize{200, 76};
constexpr float kOfferButtonFont = 28;
}  // namespace

// Unlike addQuestion, this leaves the panel active, so a caller that wants it closed at first has
// to hide it. The buttons do no more than call the functions passed in: the panel goes away only
// if show or close hides it. Through their names, Enter can reach the watch button (rank 2) and
// Esc the close button (rank 6).
GameObject& addVideoOffer(Engine& e, const std::string& title, std::function<void()> show,
                          std::function<void()> close) {
  GameObject& panel = canvasBlock(e, "videoPanel");
  uiImage(e, {.name = "videoPanelShade", .parent = &panel, .size = kBleed, .color = kModalShade});
  uiImage(e, {.name = "videoPanelBox", .parent = &panel, .size = kOfferCardSize, .sprite = "ui_panel"});
  uiText(e, {.name = "videoPanelTitle",
             .parent = &panel,
             .pos = kOfferTitlePos,
             .size = kOfferTitleSize,
             .text = title,
             .fontSize = 34,
             .color = kGold})
      .bold = true;
  uiImage(e, {.name = "videoPanelIcon",
              .parent = &panel,
              .pos = kOfferIconPos,
              .size = kOfferIconSize,
              .sprite = "icon_video"});
  uiText(e, {.name = "videoPanelLine",
             .parent = &panel,
             .pos = kOfferLinePos,
             .size = kOfferLineSize,
             .text = "Bir reklam izle, 100 altın kazan!",
             .fontSize = 24,
             .color = kPale});
  uiButton(e, {.name = buttons::kShowCoinAds,
               .parent = &panel,
               .pos = {-kOfferButtonX, kOfferButtonY},
               .size = kOfferButtonSize,
               .sprite = "ui_button_green",
               .caption = "İzle",
               .fontSize = kOfferButtonFont})
      .onClick = std::move(show);
  uiButton(e, {.name = buttons::kCloseVideoPanel,
               .parent = &panel,
               .pos = {kOfferButtonX, kOfferButtonY},
               .size = kOfferButtonSize,
               .sprite = "ui_button",
               .caption = "Kapat",
               .fontSize = kOfferButtonFont})
      .onClick = std::move(close);
  return panel;
}

namespace {
constexpr Vec2 kQuestionCardSize{480, 280};
constexpr Vec2 kQuestionTitlePos{0, 78};
constexpr Vec2 kQuestionTitleSize{440, 50};
constexpr Vec2 kQuestionLinePos{0, 20};
constexpr Vec2 kQuestionLineSize{440, 56};
// The same mirrored layout as the offer card: at 190 wide the buttons cover 15 to 205 on either
// side, a gap of 30, within a half width of 240.
constexpr float kQuestionButtonX = 110;
constexpr float kQuestionButtonY = -74;
constexpr Vec2 kQuestionButtonSize{190, 76};
// In the middle of the screen, over what the player just looked at, for a moment.
constexpr Vec2 kToastPos{0, 30};
constexpr Vec2 kToastSize{380, 84};
}  // namespace

// The parameters are taken by value because the yes function is moved out of them into the
// button's handler. The parts take their names from params.name, so several questions can stand in
// one scene if their names differ. A yesName or noName found in the shortcut lists also makes the
// keys answer.
GameObject& addQuestion(Engine& e, QuestionParams params) {
  GameObject& panel = canvasBlock(e, params.name);
  uiImage(e, {.name = params.name + "Shade", .parent = &panel, .size = kBleed, .color = kModalShade});
  uiImage(e, {.name = params.name + "Box", .parent = &panel, .size = kQuestionCardSize, .sprite = "ui_panel"});
  uiText(e, {.name = params.name + "Title",
             .parent = &panel,
             .pos = kQuestionTitlePos,
             .size = kQuestionTitleSize,
             .text = params.question,
             .fontSize = 32,
             .color = kGold})
      .bold = true;
  // With no explanatory line the object is not made at all, so nothing can be found under the name
  // with "Line" added.
  if (!params.line.empty())
    uiText(e, {.name = params.name + "Line",
               .parent = &panel,
               .pos = kQuestionLinePos,
               .size = kQuestionLineSize,
               .text = params.line,
               .fontSize = 22,
               .color = kPale});
  GameObject* p = &panel;
  uiButton(e, {.name = params.yesName,
               .parent = &panel,
               .pos = {-kQuestionButtonX, kQuestionButtonY},
               .size = kQuestionButtonSize,
               .sprite = "ui_button_red",
               .caption = "Evet",
               .fontSize = 28})
      .onClick = [p, yes = std::move(params.yes)] {
    // Hiding comes before the call, so the handler does not touch the panel after yes has run.
    // That way yes may leave the scene, or show the panel again and have it stay. An empty yes
    // just closes the question.
    p->setActive(false);
    if (yes) yes();
  };
  uiButton(e, {.name = params.noName,
               .parent = &panel,
               .pos = {kQuestionButtonX, kQuestionButtonY},
               .size = kQuestionButtonSize,
               .sprite = "ui_button",
               .caption = "Hayır",
               .fontSize = 28})
      .onClick = [p] { p->setActive(false); };
  // Hidden only after the children are built; the caller shows the question with setActive(true),
  // and either answer hides it again, so the same panel can be asked repeatedly.
  panel.setActive(false);
  return panel;
}

// The text box is 348 by 60, a margin of 16 at the sides and 12 above and below within the 380 by
// 84 plate. Toast sits on the plate, the parent of the text.
Toast& addToast(Engine& e, const std::string& name, const std::string& text) {
  Image& plate = uiImage(e, {.name = name, .pos = kToastPos, .size = kToastSize, .sprite = "ui_panel"});
  uiText(e, {.name = name + "Text",
             .parent = &plate.gameObject(),
             .size = {kToastSize.x - 32, kToastSize.y - 24},
             .text = text,
             .fontSize = 30,
             .color = kGold})
      .bold = true;
  return plate.gameObject().add<Toast>();
}

namespace {
// Measured from the top right corner, so x is negative. The box covers -180 to -8, the icon -171
// to -129 and the number -118 to -14; the gain tag ends at -180, just where the box begins. Moving
// one of them means moving the others.
constexpr Vec2 kCoinBoxPos{-94, -38};
constexpr Vec2 kCoinBoxSize{172, 54};
constexpr Vec2 kCoinIconPos{-150, -38};
constexpr Vec2 kCoinIconSize{42, 42};
constexpr Vec2 kMoneyPos{-66, -38};
constexpr Vec2 kMoneySize{104, 44};
constexpr float kMoneyFont = 26;
// The change of the balance shows left of the box and rises from there.
constexpr Vec2 kGainTagPos{-232, -38};
constexpr Vec2 kGainTagSize{104, 36};
constexpr float kGainTagFont = 26;
}  // namespace

Text& addCoinBox(Engine& e, const std::string& moneyName) {
  uiImage(e, {.name = "coinBox", .anchor = kTopRight, .pos = kCoinBoxPos, .size = kCoinBoxSize, .sprite = "ui_panel"});
  uiImage(
      e, {.name = "icon_coin", .anchor = kTopRight, .pos = kCoinIconPos, .size = kCoinIconSize, .sprite = "icon_coin"});
  Text& money = uiText(e, {.name = moneyName,
                           .anchor = kTopRight,
                           .pos = kMoneyPos,
                           .size = kMoneySize,
                           .text = "0",
                           .fontSize = kMoneyFont,
                           .color = kGold});
  money.bold = true;
  // Left alignment keeps the first digit beside the coin icon when the number gains or loses
  // digits.
  money.align = TextAlign::Left;
  addCoinCounter(e, money, kGainTagPos);
  return money;
}

// The tag is made a sibling of the label with the same anchor, so tagPos is measured in the same
// frame as the label's own position and not from the label. A label without a UiRect falls back to
// the centre anchor. The counter itself lives on the label's object and points to both texts.
CoinCounter& addCoinCounter(Engine& e, Text& label, Vec2 tagPos) {
  GameObject& o = label.gameObject();
  const UiRect* r = o.get<UiRect>();
  Text& tag = uiText(e, {.name = o.name + "Gain",
                         .parent = o.parent(),
                         .anchor = r ? r->anchor : kCenter,
                         .pos = tagPos,
                         .size = kGainTagSize,
                         .fontSize = kGainTagFont,
                         .color = kGold});
  tag.bold = true;
  tag.outline = true;
  auto& counter = o.add<CoinCounter>();
  counter.label = &label;
  counter.tag = &tag;
  return counter;
}

// The size belongs to the renderer and the position keeps its z, unlike the interface objects,
// which are set at z 0.
SpriteRenderer& worldSprite(Engine& e, const std::string& name, GameObject* parent, Vec3 pos, Vec2 size,
                            const Sprite& sprite, int sortingOrder) {
  GameObject& o = e.createObject(name, parent);
  o.localPosition = pos;
  auto& r = o.add<SpriteRenderer>();
  r.size = size;
  r.sprite = sprite;
  r.sortingOrder = sortingOrder;
  return r;
}

namespace {
// The front end's sound shortcut flips the same stored choice as the speaker button. Every
// scene offers it on its catalogue, and a speaker button carries it wherever it stands.
void addFrontendSettings(Engine& e, GameObject& o) {
  auto& settings = o.add<FrontendSettings>();
  // The store is read at each call, so a change made through the speaker button is seen at once.
  // The default of 1 means sound is on until a choice has been saved. The engine is captured by
  // reference and has to outlive the component.
  settings.soundOn = [&e] { return e.store().getInt(keys::sound, 1) != 0; };
  // Anything but 0 becomes 0, and 0 becomes 1. With nothing stored yet the read gives 1, so the
  // first toggle writes 0 and turns the sound off.
  settings.toggleSound = [&e] { e.store().setInt(keys::sound, e.store().getInt(keys::sound, 1) == 0 ? 1 : 0); };
}
}  // namespace

void addTeamCatalogue(Engine& e) {
  GameObject& o = e.createObject("UITeam");
  auto& t = o.add<UITeam>();
  // The four lists grow in step, so one index means the same team in all of them; an entry added
  // to or skipped in just one would shift every team after it.
  for (int i = 0; i < kTeamCount; ++i) {
    t.FlagTeam.push_back(listSprite("FlagTeam", i));
    t.NameTeam.emplace_back(kTeams[static_cast<std::size_t>(i)].name);
    t.head.push_back(listSprite("head", i));
    t.body.push_back(listSprite("body", i));
  }
  for (int i = 0; i < 4; ++i) t.Star.push_back(listSprite("Star", i));
  for (int i = 0; i < 3; ++i) t.shoe.push_back(listSprite("shoe", i));
  addFrontendSettings(e, o);
}

void addSaveNotice(Engine& e) {
  // Under every screen's lowest buttons: the match's thumbs stand at the sides, the menus' row
  // and the season's panel end above it.
  constexpr Vec2 kPos{0, 15}, kSize{280, 24};
  // The holder carries SaveNotice and stays active; only the panel below it is hidden. Centred 15
  // above the bottom edge and 24 high, it covers 3 to 27.
  GameObject& holder = uiObject(e, {.name = "saveNotice", .anchor = kBottom, .pos = kPos, .size = kSize});
  auto& notice = holder.add<SaveNotice>();
  notice.panel =
      &uiImage(e, {.name = "saveNoticePanel", .parent = &holder, .size = kSize, .sprite = "ui_panel"}).gameObject();
  notice.label = &uiText(e, {.name = "txt_SaveNotice",
                             .parent = notice.panel,
                             .size = kSize,
                             .text = SaveNotice::kFailingText,
                             .fontSize = 15,
                             .color = kLostTitle});
  notice.label->bold = true;
  // The label is a child of the panel, so switching the panel alone shows or hides both.
  notice.panel->setActive(false);
}

GameObject& addSoundToggle(Engine& e, GameObject* parent, Vec2 anchor, Vec2 pos) {
  constexpr Vec2 kSize{52, 52};
  Button& button = uiButton(e, {.name = "ButtonSound",
                                .parent = parent,
                                .anchor = anchor,
                                .pos = pos,
                                .size = kSize,
                                .sprite = "icon_sound_on"});
  GameObject& o = button.gameObject();
  auto& toggle = o.add<SoundToggle>();
  // The icon is the button's own Image, made by uiButton. It starts as icon_sound_on whatever the
  // stored choice is, so showing the real state is left to SoundToggle.
  toggle.icon = o.get<Image>();
  button.onClick = [&toggle] { toggle.ButtonSound(); };
  addFrontendSettings(e, o);
  return o;
}

}  // namespace kick::kit
