// The sprite registry: parses "list[index]" names, scales each picture's design box to the
// caller's box and renders into pixmaps.
#include "art/art.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <utility>
#include <vector>

#include "art/art_version.h"  // generated at build time: the digests of the sources
#include "art/pictures.h"

namespace art {

namespace {

// One row of the registry. The last argument of draw is the index from the name for a list, or
// variant for a single sprite.
struct SpriteList {
  std::string_view name;
  int count;  // 0: a single sprite named without an index
  // The fixed box the drawer's coordinates are written in. drawSprite scales it to the caller's
  // box, and spriteAspect is its width over its height.
  double designW, designH;
  void (*draw)(const Canvas&, int);
  int variant = 0;  // what a single sprite passes to a drawer it shares with others
};

// Names must be unique, since find stops at the first row that matches. Row order is also the
// order spriteNames returns.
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

// A null list means the name is unknown. For a single sprite, index carries the row's variant, so
// it can go straight to draw.
struct Found {
  const SpriteList* list = nullptr;
  int index = 0;
};

// "name[12]" -> list "name", index 12; single sprites match their plain name only.
Found find(std::string_view name) {
  std::string_view base = name;
  int index = -1;
  if (const auto open = name.find('['); open != std::string_view::npos) {
    // At least one character must stand between the brackets: "shoe[]" has open = 4 and size 6, so
    // 6 >= 6 rejects it, while "shoe[2]" has size 7 and passes.
    if (name.back() != ']' || open + 2 >= name.size()) return {};
    const std::string_view digits = name.substr(open + 1, name.size() - open - 2);
    if (digits.size() > 1 && digits.front() == '0') return {};  // one spelling per sprite
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // from_chars stops at the first character it can't use, so "1x" parses as 1 and is caught by
    // end; a number too large for int is caught by ec.
    if (ec != std::errc{} || end != digits.data() + digits.size()) return {};
    base = name.substr(0, open);
  }
  for (const SpriteList& l : kLists) {
    if (l.name != base) continue;
    if (l.count == 0) return index < 0 ? Found{&l, l.variant} : Found{};
    // A list named without an index still has index -1 here, so plain "shoe" is unknown, as is
    // "shoe[3]" with a count of 3.
    if (index >= 0 && index < l.count) return Found{&l, index};
    return {};
  }
  return {};
}

// The files each list's drawing reads beyond the shared ones (kShared), for its picture version.
constexpr std::string_view kShared = "art.cpp art.h paint.cpp paint.h pictures.h";
// One string may hold several names separated by spaces; versionOf splits them.
constexpr std::string_view kTeams = "team_data.cpp team_data.h";
constexpr std::string_view kHeadFiles = "heads.cpp head_look.h hair.cpp facial_hair.cpp headwear.cpp";
// files only refers to its array and doesn't own it. The arrays behind kListFiles live as long as
// the table, but a copy of a row built from a temporary would dangle.
struct ListFiles {
  std::string_view list;
  std::initializer_list<std::string_view> files;
};
// Keys must equal what groupOf returns. When a drawer starts using another file's drawing, add
// that file to its row, or cached pictures keep their old version: card names stadium.cpp because
// drawCard calls drawStadium.
const ListFiles kListFiles[] = {
    {"FlagTeam", {"flags.cpp", kTeams}},
    {"body", {"shirt.cpp", kTeams}},
    {"head", {kHeadFiles, kTeams}},
    {"heads", {kHeadFiles, kTeams}},
    {"shoe", {"shoes.cpp"}},
    {"Star", {"rating.cpp"}},
    {"stadiums", {"stadium.cpp"}},
    {"balls", {"balls.cpp"}},
    {"taraftar", {"supporters.cpp flags.cpp", kTeams}},
    {"goal_banner", {"goal_banner.cpp"}},
    {"aim_arrow", {"aim_arrow.cpp"}},
    {"player_marker", {"player_marker.cpp"}},
    {"goal_post", {"goal_post.cpp"}},
    {"icon", {"icons.cpp"}},       // every icon_ sprite
    {"ui", {"ui.cpp balls.cpp"}},  // every ui_ sprite and the logo (its ball)
    {"title_logo", {"ui.cpp balls.cpp"}},
    {"card", {"cards.cpp stadium.cpp balls.cpp icons.cpp", kHeadFiles}},
    {"card_close", {"cards.cpp"}},
    {"card_wait", {"cards.cpp"}},
    {"legs", {"legs.cpp shoes.cpp", kTeams}},
    {"label", {"text_cache.cpp"}},
};

// A 16-digit digest of the named files' digests (space-separated names).
std::string versionOf(std::initializer_list<std::string_view> groups) {
  // The hash depends on order, so even reordering the names in a row gives a new version. Unsigned
  // arithmetic wraps, so overflow is well defined.
  std::uint64_t h = 0xcbf29ce484222325ULL;
  auto add = [&h](std::string_view text) {
    for (unsigned char c : text) h = (h ^ c) * 0x100000001b3ULL;
  };
  auto addFiles = [&](std::string_view names) {
    while (!names.empty()) {
      // For the last name find gives npos, which min turns into the remaining length. The cap on
      // the removal below likewise stops it running past the end when no space follows.
      const std::size_t end = std::min(names.find(' '), names.size());
      const std::string_view file = names.substr(0, end);
      names.remove_prefix(std::min(end + 1, names.size()));
      if (file.empty()) continue;
      // The name is hashed as well as the digest. Its spelling must match an entry in
      // kArtFileDigests for the file's contents to count.
      add(file);
      for (const ArtFileDigest& d : kArtFileDigests)
        if (file == d.file) add(d.digest);
    }
  };
  addFiles(kShared);
  for (std::string_view g : groups) addFiles(g);
  // Sixteen zero-padded hex digits and the terminating null.
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
  return out;
}

// The group a sprite name falls in: its list's name, "icon" and "ui" for the single sprites of
// those drawers.
std::string_view groupOf(std::string_view sprite) {
  // Without a bracket, find gives npos and substr keeps the whole name.
  const std::string_view base = sprite.substr(0, sprite.find('['));
  if (base.starts_with("icon_")) return "icon";
  if (base.starts_with("ui_")) return "ui";
  return base;
}

}  // namespace

std::string_view pictureVersion(std::string_view sprite) {
  // Built once, on the first call, and never changed afterwards: the returned views point into
  // these strings and stay valid until the program's static data is destroyed.
  static const std::vector<std::pair<std::string_view, std::string>> versions = [] {
    std::vector<std::pair<std::string_view, std::string>> out;
    for (const ListFiles& l : kListFiles) out.emplace_back(l.list, versionOf(l.files));
    return out;
  }();
  const std::string_view group = groupOf(sprite);
  for (const auto& [list, version] : versions)
    if (list == group) return version;
  return kArtSourceDigest;  // a picture this table does not know: any change of the art repaints it
}

bool knowsSprite(std::string_view name) { return find(name).list != nullptr; }

double spriteAspect(std::string_view name) {
  const Found f = find(name);
  // FlagTeam's 300 x 200 gives 1.5.
  return f.list ? f.list->designW / f.list->designH : 1.0;
}

int straightEnds(std::string_view name, int w, int h) {
  const Found f = find(name);
  // Comparing the drawer limits this to sprites painted by drawUi, whose variants are what
  // uiStraightEnds takes as its first argument.
  if (!f.list || f.list->draw != drawUi || w <= 0 || h <= 0) return 0;
  // Passes the scale on each axis: ui_button at 600 x 100 gives 2 and 1.
  return uiStraightEnds(f.index, w / f.list->designW, h / f.list->designH);
}

bool drawSprite(std::string_view name, cairo_t* cr, double w, double h, Steps* steps) {
  const Found f = find(name);
  if (!f.list || cr == nullptr) return false;
  // A known name with an empty box counts as success. Scaling by zero would also put the cairo
  // context into an error state.
  if (w <= 0 || h <= 0) return true;
  Saved saved(cr);
  const double sx = w / f.list->designW, sy = h / f.list->designH;
  cairo_scale(cr, sx, sy);
  // Line widths are in design units; px lets pictures keep outlines at least a pixel wide.
  double ux = 1, uy = 0, vx = 0, vy = 1;
  cairo_user_to_device_distance(cr, &ux, &uy);
  cairo_user_to_device_distance(cr, &vx, &vy);
  // Takes the smaller of the two axis scales, so a line keeps its width in the more squeezed
  // direction. With no other scaling, aim_arrow at 60 x 90 has scales 1 and 0.5, so px becomes 2
  // design units. The floor avoids dividing by zero.
  const double devicePerUnit = std::max(1e-6, std::min(std::hypot(ux, uy), std::hypot(vx, vy)));
  // The current path isn't part of cairo's saved state, so one left by the caller would otherwise
  // join the picture.
  cairo_new_path(cr);
  f.list->draw(Canvas{cr, 1.0 / devicePerUnit, steps}, f.index);
  return true;
}

Pixmap renderSprite(std::string_view name, int w, int h) {
  Pixmap out;
  if (!knowsSprite(name) || w <= 0 || h <= 0) return out;
  out.width = w;
  out.height = h;
  // Zero is fully transparent. Widening before the multiplication keeps a large size from
  // overflowing int.
  out.pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0u);
  // Cairo paints straight into out.pixels, so the vector must not be resized until the surface is
  // destroyed.
  cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(out.pixels.data()),
                                                                 CAIRO_FORMAT_ARGB32, w, h, w * 4);
  cairo_t* cr = cairo_create(surface);
  drawSprite(name, cr, w, h);
  cairo_destroy(cr);
  // Finishes pending drawing so that the pixels are complete before they are handed back.
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  return out;
}

std::vector<std::string> spriteNames() {
  std::vector<std::string> names;
  for (const SpriteList& l : kLists) {
    // A count of 0 adds the plain name and skips the loop; shoe gives shoe[0] to shoe[2].
    if (l.count == 0) names.emplace_back(l.name);
    for (int i = 0; i < l.count; ++i) names.push_back(std::string(l.name) + "[" + std::to_string(i) + "]");
  }
  return names;
}

}  // namespace art
