#include "scenes/scene_kit.h"

#include "menus/LoadingScreen.h"
#include "menus/SoundToggle.h"
#include "platform/frontend/seam.h"
#include "platform/store/save_store.h"
#include "state/UITeam.h"
#include "state/keys.h"
#include "state/team_data.h"

namespace kick::kit {

GameObject& uiObject(Engine& e, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
  GameObject& o = e.createObject(name, parent);
  auto& r = o.add<UiRect>();
  r.anchor = anchor;
  r.size = size;
  o.localPosition = {pos.x, pos.y, 0};
  return o;
}

Image& uiImage(Engine& e, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size,
               const Sprite& sprite, Color color) {
  GameObject& o = uiObject(e, name, parent, anchor, pos, size);
  auto& img = o.add<Image>();
  img.sprite = sprite;
  img.color = color;
  return img;
}

Text& uiText(Engine& e, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size,
             const std::string& text, float fontSize, Color color) {
  GameObject& o = uiObject(e, name, parent, anchor, pos, size);
  auto& t = o.add<Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.color = color;
  return t;
}

Button& uiButton(Engine& e, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                 const Sprite& sprite, const std::string& caption, float fontSize) {
  Image& img = uiImage(e, name, parent, anchor, pos, size, sprite);
  GameObject& o = img.gameObject();
  auto& b = o.add<Button>();
  if (!caption.empty()) uiText(e, name + "Label", &o, kCenter, {0, 0}, size, caption, fontSize).bold = true;
  return b;
}

GameObject& canvasBlock(Engine& e, const std::string& name, GameObject* parent) {
  return uiObject(e, name, parent, kCenter, {0, 0}, kCanvas);
}

namespace {
constexpr Vec2 kLoadingLogoPos{0, 60};
constexpr Vec2 kLoadingLogoSize{360, 120};
constexpr Vec2 kLoadingBarPos{0, -50};
constexpr Vec2 kLoadingBarSize{440, 44};
constexpr Vec2 kLoadingCaptionPos{0, -104};
constexpr float kLoadingBarStart = 0.6f;  // shown for a frame or two: a nearly done bar reads right
constexpr Color kLoadingBack{0.04f, 0.16f, 0.08f, 1};
}  // namespace

GameObject& addLoadingScreen(Engine& e, const std::string& caption, const std::string& loadLevel) {
  GameObject& screen = canvasBlock(e, "loadingBar");
  uiImage(e, "loadingBarBack", &screen, kCenter, {0, 0}, kBleed, "", kLoadingBack);
  uiImage(e, "loadingBarLogo", &screen, kCenter, kLoadingLogoPos, kLoadingLogoSize, "title_logo");
  uiImage(e, "loadingBarTrack", &screen, kCenter, kLoadingBarPos, kLoadingBarSize, "ui_bar_back");
  Image& fill = uiImage(e, "loadingBarFill", &screen, kCenter, kLoadingBarPos, kLoadingBarSize, "ui_bar_fill");
  fill.filled = true;
  fill.setFillAmount(kLoadingBarStart);
  uiText(e, "loadingBarCaption", &screen, kCenter, kLoadingCaptionPos, {400, 40}, caption, 26, kPale);
  auto& ls = screen.add<LoadingScreen>();
  ls.loadingBar = &fill;
  ls.loadLevel = loadLevel;
  screen.setActive(false);
  return screen;
}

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
  settings.soundOn = [&e] { return e.store().getInt(keys::sound, 1) != 0; };
  settings.toggleSound = [&e] { e.store().setInt(keys::sound, e.store().getInt(keys::sound, 1) == 0 ? 1 : 0); };
}
}  // namespace

void addTeamCatalogue(Engine& e) {
  GameObject& o = e.createObject("UITeam");
  auto& t = o.add<UITeam>();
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

GameObject& addSoundToggle(Engine& e, GameObject* parent, Vec2 anchor, Vec2 pos) {
  constexpr Vec2 kSize{52, 52};
  Button& button = uiButton(e, "ButtonSound", parent, anchor, pos, kSize, "icon_sound_on");
  GameObject& o = button.gameObject();
  auto& toggle = o.add<SoundToggle>();
  toggle.icon = o.get<Image>();
  button.onClick = [&toggle] { toggle.ButtonSound(); };
  addFrontendSettings(e, o);
  return o;
}

}  // namespace kick::kit
