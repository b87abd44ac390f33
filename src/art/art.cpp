// The sprite registry: parses "list[index]" names, scales each picture's design box to the
// caller's box and renders into pixmaps.
#include "art/art.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "art/pictures.h"

namespace art {

namespace {

struct SpriteList {
  std::string_view name;
  int count;  // 0: a single sprite named without an index
  double designW, designH;
  void (*draw)(const Canvas&, int);
  int variant = 0;  // what a single sprite passes to a drawer it shares with others
};

const SpriteList kLists[] = {
    {"FlagTeam", kick::kTeamCount, 300, 200, drawFlag},
    {"body", kick::kTeamCount, 200, 200, drawShirt},
    {"head", kick::kTeamCount, 200, 200, drawTeamHead},
    {"heads", 36, 200, 200, drawShopHead},
    {"shoe", 3, 200, 100, drawShoe},
    {"Star", 4, 500, 100, drawRating},
    {"stadiums", 3, 800, 480, drawStadium},
    {"balls", 3, 200, 200, drawBall},
    {"taraftar", kick::kTeamCount, 800, 200, drawSupporters},
    {"goal_banner", 0, 400, 200, drawGoalBanner},
    {"aim_arrow", 0, 60, 180, drawAimArrow},
    {"player_marker", 0, 200, 150, drawPlayerMarker, kMarkerSen},
    {"player_marker_1p", 0, 200, 150, drawPlayerMarker, kMarker1P},
    {"player_marker_2p", 0, 200, 150, drawPlayerMarker, kMarker2P},
    {"goal_post", 0, 100, 250, drawGoalPost},
    {"icon_left", 0, 100, 100, drawIcon, kIconLeft},
    {"icon_right", 0, 100, 100, drawIcon, kIconRight},
    {"icon_jump", 0, 100, 100, drawIcon, kIconJump},
    {"icon_shoot", 0, 100, 100, drawIcon, kIconShoot},
    {"icon_pause", 0, 100, 100, drawIcon, kIconPause},
    {"icon_sound_on", 0, 100, 100, drawIcon, kIconSoundOn},
    {"icon_sound_off", 0, 100, 100, drawIcon, kIconSoundOff},
    {"icon_coin", 0, 100, 100, drawIcon, kIconCoin},
    {"icon_back", 0, 100, 100, drawIcon, kIconBack},
    {"icon_home", 0, 100, 100, drawIcon, kIconHome},
    {"icon_star", 0, 100, 100, drawIcon, kIconStar},
    {"icon_gift", 0, 100, 100, drawIcon, kIconGift},
    {"icon_video", 0, 100, 100, drawIcon, kIconVideo},
    {"icon_star_off", 0, 100, 100, drawIcon, kIconStarOff},
    {"ui_panel", 0, 400, 300, drawUi, kUiPanel},
    {"ui_button", 0, 300, 100, drawUi, kUiButton},
    {"ui_button_green", 0, 300, 100, drawUi, kUiButtonGreen},
    {"ui_button_red", 0, 300, 100, drawUi, kUiButtonRed},
    {"ui_bar_back", 0, 500, 50, drawUi, kUiBarBack},
    {"ui_bar_fill", 0, 500, 50, drawUi, kUiBarFill},
    {"title_logo", 0, 600, 200, drawUi, kUiLogo},
    {"card", 5, 400, 300, drawCard},
    {"card_close", 0, 100, 100, drawCardClose, 0},
    {"card_wait", 0, 100, 100, drawCardClose, 1},
};

struct Found {
  const SpriteList* list = nullptr;
  int index = 0;
};

// "name[12]" -> list "name", index 12; single sprites match their plain name only.
Found find(std::string_view name) {
  std::string_view base = name;
  int index = -1;
  if (const auto open = name.find('['); open != std::string_view::npos) {
    if (name.back() != ']' || open + 2 >= name.size()) return {};
    const std::string_view digits = name.substr(open + 1, name.size() - open - 2);
    if (digits.size() > 1 && digits.front() == '0') return {};  // one spelling per sprite
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (ec != std::errc{} || end != digits.data() + digits.size()) return {};
    base = name.substr(0, open);
  }
  for (const SpriteList& l : kLists) {
    if (l.name != base) continue;
    if (l.count == 0) return index < 0 ? Found{&l, l.variant} : Found{};
    if (index >= 0 && index < l.count) return Found{&l, index};
    return {};
  }
  return {};
}

}  // namespace

bool knowsSprite(std::string_view name) { return find(name).list != nullptr; }

double spriteAspect(std::string_view name) {
  const Found f = find(name);
  return f.list ? f.list->designW / f.list->designH : 1.0;
}

bool drawSprite(std::string_view name, cairo_t* cr, double w, double h) {
  const Found f = find(name);
  if (!f.list || cr == nullptr) return false;
  if (w <= 0 || h <= 0) return true;
  Saved saved(cr);
  const double sx = w / f.list->designW, sy = h / f.list->designH;
  cairo_scale(cr, sx, sy);
  // Line widths are in design units; px lets pictures keep outlines at least a pixel wide.
  double ux = 1, uy = 0, vx = 0, vy = 1;
  cairo_user_to_device_distance(cr, &ux, &uy);
  cairo_user_to_device_distance(cr, &vx, &vy);
  const double devicePerUnit = std::max(1e-6, std::min(std::hypot(ux, uy), std::hypot(vx, vy)));
  cairo_new_path(cr);
  f.list->draw(Canvas{cr, 1.0 / devicePerUnit}, f.index);
  return true;
}

Pixmap renderSprite(std::string_view name, int w, int h) {
  Pixmap out;
  if (!knowsSprite(name) || w <= 0 || h <= 0) return out;
  out.width = w;
  out.height = h;
  out.pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0u);
  cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(out.pixels.data()),
                                                                 CAIRO_FORMAT_ARGB32, w, h, w * 4);
  cairo_t* cr = cairo_create(surface);
  drawSprite(name, cr, w, h);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  return out;
}

std::vector<std::string> spriteNames() {
  std::vector<std::string> names;
  for (const SpriteList& l : kLists) {
    if (l.count == 0) names.emplace_back(l.name);
    for (int i = 0; i < l.count; ++i) names.push_back(std::string(l.name) + "[" + std::to_string(i) + "]");
  }
  return names;
}

}  // namespace art
