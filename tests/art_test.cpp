// The pictures of src/art/: every sprite draws, names are strict, and a few pictures are checked
// for what they must show.
#include <gtest/gtest.h>

#if __has_include(<cairo.h>)  // the art library is only built where Cairo is available

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "art/art.h"
#include "art/picture_cache.h"
#include "art/pictures.h"
#include "scenes/match_view.h"

// Fontconfig, which Cairo uses to find the font, keeps its caches until exit; LeakSanitizer
// would report them as leaks of this binary. Only its own allocations are excused.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

int alphaOf(std::uint32_t p) { return static_cast<int>(p >> 24); }
int redOf(std::uint32_t p) { return static_cast<int>((p >> 16) & 0xff); }
int greenOf(std::uint32_t p) { return static_cast<int>((p >> 8) & 0xff); }
int blueOf(std::uint32_t p) { return static_cast<int>(p & 0xff); }

art::Pixmap renderAtHeight(const std::string& name, int h) {
  return art::renderSprite(name, static_cast<int>(std::lround(h * art::spriteAspect(name))), h);
}

std::size_t visiblePixels(const art::Pixmap& p) {
  std::size_t n = 0;
  for (std::uint32_t px : p.pixels) n += alphaOf(px) > 16;
  return n;
}

std::uint64_t hashOf(const art::Pixmap& p) {
  std::uint64_t h = 1469598103934665603ull;
  for (std::uint32_t px : p.pixels) h = (h ^ px) * 1099511628211ull;
  return h;
}

art::Pixmap renderLegs(int pose, double phase, bool facingRight, int w = 150, int h = 100) {
  art::Pixmap p{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w * h), 0u)};
  cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(p.pixels.data()),
                                                           CAIRO_FORMAT_ARGB32, w, h, w * 4);
  cairo_t* cr = cairo_create(s);
  art::drawLegs(cr, w, h, pose, phase, {0, 0, 120}, {230, 20, 20}, facingRight);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  return p;
}

struct ListCase {
  const char* name;
  int count;  // 0: a single sprite without an index
  double aspect;
};

const ListCase kLists[] = {
    {"FlagTeam", 18, 1.5},
    {"body", 18, 1.0},
    {"head", 18, 1.0},
    {"heads", 36, 1.0},
    {"shoe", 3, 2.0},
    {"Star", 4, 5.0},
    {"stadiums", 3, 800.0 / 480},
    {"balls", 3, 1.0},
    {"taraftar", 18, 4.0},
    {"goal_banner", 0, 2.0},
    {"aim_arrow", 0, 1.0 / 3},
    {"goal_post", 0, 0.4},
    {"icon_left", 0, 1.0},
    {"icon_right", 0, 1.0},
    {"icon_jump", 0, 1.0},
    {"icon_shoot", 0, 1.0},
    {"icon_pause", 0, 1.0},
    {"icon_sound_on", 0, 1.0},
    {"icon_sound_off", 0, 1.0},
    {"icon_coin", 0, 1.0},
    {"icon_back", 0, 1.0},
    {"icon_home", 0, 1.0},
    {"icon_star", 0, 1.0},
    {"icon_gift", 0, 1.0},
    {"icon_video", 0, 1.0},
    {"ui_panel", 0, 4.0 / 3},
    {"ui_button", 0, 3.0},
    {"ui_button_green", 0, 3.0},
    {"ui_button_red", 0, 3.0},
    {"ui_bar_back", 0, 10.0},
    {"ui_bar_fill", 0, 10.0},
    {"title_logo", 0, 3.0},
    {"icon_star_off", 0, 1.0},
    {"card", 5, 4.0 / 3},
    {"card_close", 0, 1.0},
    {"card_wait", 0, 1.0},
    {"player_marker", 0, 4.0 / 3},
    {"player_marker_1p", 0, 4.0 / 3},
    {"player_marker_2p", 0, 4.0 / 3},
};

TEST(Art, ListsHaveTheirSizesAndAspects) {
  std::size_t total = 0;
  for (const ListCase& l : kLists) {
    SCOPED_TRACE(l.name);
    const std::string base = l.name;
    const std::string first = l.count ? base + "[0]" : base;
    EXPECT_TRUE(art::knowsSprite(first));
    EXPECT_NEAR(art::spriteAspect(first), l.aspect, 1e-9);
    if (l.count) {
      EXPECT_TRUE(art::knowsSprite(base + "[" + std::to_string(l.count - 1) + "]"));
      EXPECT_FALSE(art::knowsSprite(base + "[" + std::to_string(l.count) + "]"));
      EXPECT_FALSE(art::knowsSprite(base));
    }
    total += l.count ? static_cast<std::size_t>(l.count) : 1;
  }
  EXPECT_EQ(art::spriteNames().size(), total);
}

TEST(Art, EverySpriteDrawsAVisiblePicture) {
  for (const std::string& name : art::spriteNames()) {
    SCOPED_TRACE(name);
    const art::Pixmap p = renderAtHeight(name, 48);
    ASSERT_GT(p.width, 0);
    ASSERT_EQ(p.pixels.size(), static_cast<std::size_t>(p.width) * 48u);
    EXPECT_GT(visiblePixels(p), p.pixels.size() / 20);
  }
}

// A picture painted over several calls, a few steps each (a page's frames), comes out pixel for
// pixel as one whole painting: every sprite at a small size, one step a call, and the large
// ones at a phone's sizes with calls that stop after a few steps.
TEST(Art, APicturePaintedInStepsIsThePictureWhole) {
  struct Case {
    std::string name;
    int w, h;
    int stepsPerCall;  // how many steps a call gets before its time is up
  };
  std::vector<Case> cases;
  for (const std::string& name : art::spriteNames()) cases.push_back({name, 96, 64, 1});
  for (const char* name : {"stadiums[0]", "stadiums[1]", "stadiums[2]"}) cases.push_back({name, 1373, 824, 37});
  cases.push_back({"stadiums[2]", 1830, 1098, 5});
  cases.push_back({"taraftar[7]", 691, 173, 3});
  cases.push_back({"title_logo", 721, 240, 1});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " at " + std::to_string(c.w) + " x " + std::to_string(c.h));
    const art::Pixmap whole = art::renderSprite(c.name, c.w, c.h);
    art::Pixmap stepped{c.w, c.h, std::vector<std::uint32_t>(whole.pixels.size(), 0u)};
    cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(stepped.pixels.data()),
                                                             CAIRO_FORMAT_ARGB32, c.w, c.h, c.w * 4);
    art::Steps steps;
    int calls = 0;
    do {
      int asked = 0;
      steps.beginCall([&asked, &c] { return ++asked >= c.stepsPerCall; });
      cairo_t* cr = cairo_create(s);
      art::drawSprite(c.name, cr, c.w, c.h, &steps);
      cairo_destroy(cr);
      ++calls;
    } while (!steps.done() && calls < 100000);
    cairo_surface_flush(s);
    cairo_surface_destroy(s);
    ASSERT_TRUE(steps.done());
    if (c.name.starts_with("stadiums") || c.name.starts_with("taraftar")) {
      EXPECT_GT(calls, 5);
    }
    std::size_t differing = 0;
    for (std::size_t i = 0; i < whole.pixels.size(); ++i) differing += whole.pixels[i] != stepped.pixels[i];
    EXPECT_EQ(differing, 0u) << "after " << calls << " calls";
  }
}

TEST(Art, UnknownNamesDrawNothing) {
  for (const char* name : {"", "heads", "heads[36]", "heads[-1]", "heads[01]", "heads[ 1]", "Heads[0]",
                           "goal_banner[0]", "stadium[0]", "FlagTeam[18]", "balls[1", "icon_"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(art::knowsSprite(name));
    const art::Pixmap p = art::renderSprite(name, 32, 32);
    EXPECT_EQ(p.width, 0);
    EXPECT_TRUE(p.pixels.empty());
    EXPECT_FALSE(art::drawSprite(name, nullptr, 32, 32));
  }
}

TEST(Art, TheShopHeadsAreAllDifferent) {
  std::set<std::uint64_t> seen;
  for (int i = 0; i < 36; ++i) seen.insert(hashOf(art::renderSprite("heads[" + std::to_string(i) + "]", 64, 64)));
  EXPECT_EQ(seen.size(), 36u);
}

TEST(Art, TurkiyesFlagIsMostlyRed) {
  const art::Pixmap p = art::renderSprite("FlagTeam[0]", 150, 100);
  std::size_t red = 0;
  for (std::uint32_t px : p.pixels) red += redOf(px) > 170 && greenOf(px) < 70 && blueOf(px) < 70;
  EXPECT_GT(red, p.pixels.size() * 7 / 10);
}

// The human's marker: a wide violet label with white letters, and under it only a narrow
// pointer at the middle, so it reads as a tag pointing down at him.
TEST(Art, ThePlayerMarkerIsALabelPointingDown) {
  const int w = 200, h = 150;
  const art::Pixmap p = art::renderSprite("player_marker", w, h);
  auto inkIn = [&](int y, int x0, int x1) {
    int n = 0;
    for (int x = x0; x < x1; ++x) n += alphaOf(p.pixels[static_cast<std::size_t>(y * w + x)]) > 128;
    return n;
  };
  EXPECT_GT(inkIn(h * 3 / 10, 0, w), w * 8 / 10) << "the label spans the picture";
  const int pointerRow = h * 85 / 100;
  EXPECT_GT(inkIn(pointerRow, w * 45 / 100, w * 55 / 100), 0) << "a pointer at the middle";
  EXPECT_EQ(inkIn(pointerRow, 0, w * 35 / 100) + inkIn(pointerRow, w * 65 / 100, w), 0) << "and nothing beside it";
  std::size_t white = 0, violet = 0;
  for (std::uint32_t px : p.pixels) {
    if (alphaOf(px) < 250) continue;
    white += redOf(px) > 235 && greenOf(px) > 235 && blueOf(px) > 235;
    violet += blueOf(px) > 150 && redOf(px) > greenOf(px) + 40 && blueOf(px) > redOf(px);
  }
  EXPECT_GT(white, p.pixels.size() / 20) << "the letters and the rim";
  EXPECT_GT(violet, p.pixels.size() / 5);
}

TEST(Art, RatingBandsEarnFewerGoldStars) {
  std::size_t previous = SIZE_MAX;
  for (int band = 0; band < 4; ++band) {
    const art::Pixmap p = art::renderSprite("Star[" + std::to_string(band) + "]", 250, 50);
    std::size_t gold = 0;
    for (std::uint32_t px : p.pixels) gold += alphaOf(px) > 200 && redOf(px) > 200 && blueOf(px) < 120;
    EXPECT_LT(gold, previous) << "band " << band;
    previous = gold;
  }
}

TEST(Art, StadiumGrassMeetsTheGroundLine) {
  const int w = 400, h = 240;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const art::Pixmap p = art::renderSprite("stadiums[" + std::to_string(i) + "]", w, h);
    auto greenShare = [&](double fraction) {
      const int y = static_cast<int>(fraction * h);
      int green = 0;
      for (int x = 0; x < w; ++x) {
        const std::uint32_t px = p.pixels[static_cast<std::size_t>(y * w + x)];
        green += greenOf(px) > redOf(px) + 20 && greenOf(px) > blueOf(px) + 20;
      }
      return green / double(w);
    };
    EXPECT_GT(greenShare(art::kStadiumGroundLine), 0.8);
    EXPECT_GT(greenShare(art::kStadiumGrassTop + 0.01), 0.8);
    EXPECT_LT(greenShare(art::kStadiumGrassTop - 0.03), 0.5);  // the advertising boards
    EXPECT_LT(greenShare(0.02), 0.1);                          // the sky
  }
  // The ground line is where the match's pitch top falls in the picture, which spans the
  // camera's view from top to bottom.
  namespace view = kick::matchview;
  EXPECT_NEAR((view::kTop - view::kGroundLineY) / view::kSize.y, art::kStadiumGroundLine, 1e-6);
  EXPECT_NEAR(view::kStadiumSize.y, view::kSize.y, 1e-6);
}

// The window keeps a large panel or button as its two ends and one strip of its middle copied
// side by side: every column between the ends must be the same, pixel for pixel, at the sizes
// the screens show them (800 x 480 to 2400 x 1080, pressed buttons 6 % smaller) and at odd ones.
TEST(Art, PanelsAndButtonsAreTheirEndsAndAPlainMiddle) {
  const struct {
    const char* name;
    int w, h;
  } cases[] = {{"ui_panel", 810, 563},        {"ui_panel", 1080, 630},    {"ui_panel", 540, 375},
               {"ui_panel", 518, 117},        {"ui_panel", 522, 104},     {"ui_panel", 1700, 300},
               {"ui_panel", 300, 60},         {"ui_button", 428, 171},    {"ui_button_red", 540, 144},
               {"ui_button_green", 507, 135}, {"ui_button_red", 360, 96}, {"ui_button", 1000, 80}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.w) + "x" + std::to_string(c.h));
    const art::Pixmap p = art::renderSprite(c.name, c.w, c.h);
    const int ends = art::straightEnds(c.name, c.w, c.h);
    ASSERT_GT(ends, 0);
    ASSERT_LT(2 * ends, c.w);
    auto at = [&](int x, int y) { return p.pixels[static_cast<std::size_t>(y * c.w + x)]; };
    int unlike = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = ends + 1; x < c.w - ends; ++x) unlike += at(x, y) != at(ends, y);
    EXPECT_EQ(unlike, 0) << "pixels of the middle unlike its first column";
    // The ends are not much wider than they must be: a quarter in, the left one holds a corner.
    int corner = 0;
    for (int y = 0; y < c.h; ++y) corner += at(ends * 3 / 4, y) != at(ends, y);
    EXPECT_GT(corner, 0);
  }
  // Pictures without a plain middle are kept whole.
  for (const char* name : {"stadiums[0]", "goal_banner", "ui_bar_fill", "card[0]", "nothing"})
    EXPECT_EQ(art::straightEnds(name, 900, 300), 0) << name;
}

TEST(Art, LegsMoveWithThePoseAndMirror) {
  const art::Pixmap stand = renderLegs(art::kPoseStand, 0, true);
  // Standing, the boots reach the bottom of the box.
  std::size_t bottom = 0;
  for (int x = 0; x < stand.width; ++x) bottom += alphaOf(stand.pixels[static_cast<std::size_t>(97 * 150 + x)]) > 16;
  EXPECT_GT(bottom, 10u);
  std::set<std::uint64_t> poses{hashOf(stand)};
  for (auto [pose, phase] : {std::pair{1, 0.0}, {1, 0.5}, {2, 0.0}, {3, 0.2}, {3, 0.5}}) {
    const art::Pixmap p = renderLegs(pose, phase, true);
    EXPECT_GT(visiblePixels(p), p.pixels.size() / 20);
    poses.insert(hashOf(p));
  }
  EXPECT_EQ(poses.size(), 6u);
  // Facing left is the mirror image of facing right.
  const art::Pixmap right = renderLegs(art::kPoseKick, 0.5, true), left = renderLegs(art::kPoseKick, 0.5, false);
  long diff = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 150; ++x)
      diff += std::abs(alphaOf(right.pixels[static_cast<std::size_t>(y * 150 + x)]) -
                       alphaOf(left.pixels[static_cast<std::size_t>(y * 150 + 149 - x)]));
  EXPECT_LT(diff, 150 * 100 * 2);
}

TEST(Art, ContactSheetIsWritten) {
  const std::string path = testing::TempDir() + "art_sheet_test-" + std::to_string(::getpid()) + ".png";
  ASSERT_TRUE(art::writeContactSheet(path, 32));
  EXPECT_GT(std::filesystem::file_size(path), 1000u);
  std::filesystem::remove(path);
}

// --- the picture cache on disk ----------------------------------------------------------------

// Every case for a plain cache and for one that keeps its folder's names in memory (a page's).
class PictureCacheTest : public testing::TestWithParam<bool> {
 protected:
  static std::string testName() {
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    return name;
  }
  PictureCacheTest()
      : folder(std::filesystem::path(testing::TempDir()) /
               ("pictures-" + std::to_string(::getpid()) + "-" + testName())),
        cache(folder) {
    if (GetParam()) cache.keepIndex();
    std::filesystem::remove_all(folder);
    picture.width = 40;
    picture.height = 30;
    picture.opaque = true;
    for (int i = 0; i < 40 * 30; ++i)
      picture.pixels.push_back(0xff000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8));
  }
  ~PictureCacheTest() override { std::filesystem::remove_all(folder); }

  // Overwrites bytes of the stored entry at `offset` from its start (negative: from its end).
  void damage(long offset, const std::string& bytes) {
    const auto path = cache.fileFor("stadiums[0]", 40, 30);
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(offset >= 0 ? std::streamoff(offset) : std::streamoff(std::filesystem::file_size(path)) + offset);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  std::filesystem::path folder;
  art::PictureCache cache;
  art::CachedPicture picture;
};

TEST_P(PictureCacheTest, AStoredPictureComesBackWhole) {
  art::CachedPicture back;
  EXPECT_FALSE(cache.load("stadiums[0]", 40, 30, back));
  ASSERT_TRUE(cache.store("stadiums[0]", picture));
  ASSERT_TRUE(cache.load("stadiums[0]", 40, 30, back));
  EXPECT_EQ(back.pixels, picture.pixels);
  EXPECT_TRUE(back.opaque);
  // Another size or key is another entry.
  EXPECT_FALSE(cache.load("stadiums[0]", 30, 40, back));
  EXPECT_FALSE(cache.load("stadiums[1]", 40, 30, back));
}

// A damaged or stale entry is never shown: it reads as missing and is gone, to be repainted.
TEST_P(PictureCacheTest, DamagedOrStaleEntriesAreDroppedNotTrusted) {
  const std::string version(art::artVersion());
  const long versionAt = 40 + static_cast<long>(std::string("stadiums[0]").size());
  const struct {
    const char* what;
    long offset;
    std::string bytes;
  } cases[] = {
      {"a pixel changed", -7, "\x13"},
      {"the magic word", 0, "JUNK"},
      {"another art version", versionAt, std::string(version.size(), 'x')},
      {"the size field", 8, std::string("\x50\0\0\0", 4)},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(cache.store("stadiums[0]", picture));
    damage(c.offset, c.bytes);
    art::CachedPicture back;
    EXPECT_FALSE(cache.load("stadiums[0]", 40, 30, back)) << c.what;
    EXPECT_FALSE(std::filesystem::exists(cache.fileFor("stadiums[0]", 40, 30))) << c.what;
  }
  // Cut short.
  ASSERT_TRUE(cache.store("stadiums[0]", picture));
  std::filesystem::resize_file(cache.fileFor("stadiums[0]", 40, 30), 100);
  art::CachedPicture back;
  EXPECT_FALSE(cache.load("stadiums[0]", 40, 30, back));
  EXPECT_FALSE(std::filesystem::exists(cache.fileFor("stadiums[0]", 40, 30)));
}

// An entry written by hand: a header claiming w x h for key, then `pixels` words of pixels.
void writeEntry(const std::filesystem::path& path, std::string_view key, int w, int h, std::size_t pixels) {
  const std::string_view version = art::artVersion();
  struct {
    char magic[8] = {'K', 'I', 'C', 'K', 'P', 'I', 'C', '1'};
    std::int32_t width, height;
    std::uint32_t flags = 0, keyLength, versionLength, reserved = 0;
    std::uint64_t checksum = 0;
  } header;
  static_assert(sizeof header == 40);
  header.width = w;
  header.height = h;
  header.keyLength = static_cast<std::uint32_t>(key.size());
  header.versionLength = static_cast<std::uint32_t>(version.size());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&header), sizeof header);
  out << key << version << std::string(pixels * 4, '\x7f');
}

// Whatever sits at an entry's name is looked at before it is read: nothing there can block the
// start, lead outside the folder or have memory taken for a size the file does not hold.
TEST_P(PictureCacheTest, AnEntryThatIsNotWhatItClaimsIsNeverRead) {
  const auto entry = cache.fileFor("stadiums[0]", 40, 30);
  const auto labelEntry = cache.fileFor("text:label", 0, 0);
  const std::filesystem::path elsewhere = folder.string() + "-elsewhere.pic";
  const struct {
    const char* what;
    int w, h;  // asked for; 0 x 0 reads the size from the header (a label)
    std::function<void()> make;
  } cases[] = {
      {"a named pipe", 40, 30, [&] { ASSERT_EQ(::mkfifo(entry.c_str(), 0600), 0); }},
      {"a folder", 40, 30, [&] { std::filesystem::create_directory(entry); }},
      // A sound entry, but reached through a link that could lead anywhere.
      {"a link to an entry", 40, 30,
       [&] {
         ASSERT_TRUE(cache.store("stadiums[0]", picture));
         std::filesystem::rename(entry, elsewhere);
         std::filesystem::create_symlink(elsewhere, entry);
       }},
      {"a header larger than any picture", 0, 0, [&] { writeEntry(labelEntry, "text:label", 16384, 16384, 16); }},
      {"a header larger than its file", 0, 0, [&] { writeEntry(labelEntry, "text:label", 8000, 8000, 16); }},
      {"a size asked for, the file short of it", 8000, 8000,
       [&] { writeEntry(cache.fileFor("stadiums[0]", 8000, 8000), "stadiums[0]", 8000, 8000, 64); }},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(folder);
    std::filesystem::remove(elsewhere);
    std::filesystem::create_directories(folder);
    c.make();
    const bool linked = std::filesystem::exists(elsewhere);
    art::PictureCache fresh(folder);  // a start that finds the folder so
    if (GetParam()) fresh.keepIndex();
    const std::string key = c.w == 0 ? "text:label" : "stadiums[0]";
    const auto at = cache.fileFor(key, c.w, c.h);
    art::CachedPicture back;
    EXPECT_FALSE(fresh.load(key, c.w, c.h, back)) << c.what;
    EXPECT_EQ(back.pixels.capacity(), 0u) << c.what << ": memory was taken for the claimed size";
    // The cache's own name is freed for a fresh entry; what a link pointed at is left alone.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(at))) << c.what;
    EXPECT_EQ(std::filesystem::is_regular_file(elsewhere), linked) << c.what;
  }
  std::filesystem::remove(elsewhere);
}

// Each picture is kept under the version of its own drawing: a change to the stadium's file
// repaints stadiums, not balls, so versions differ between drawers and agree within one.
TEST_P(PictureCacheTest, EachPictureIsKeptUnderItsOwnDrawingsVersion) {
  const std::string_view stadium = art::pictureVersion("stadiums[0]");
  EXPECT_EQ(stadium, art::pictureVersion("stadiums[2]"));
  EXPECT_EQ(art::pictureVersion("icon_coin"), art::pictureVersion("icon_pause")) << "one drawer, one version";
  const char* others[] = {"balls[0]", "FlagTeam[3]", "heads[5]", "title_logo", "legs", "label", "taraftar[1]"};
  for (const char* other : others) EXPECT_NE(stadium, art::pictureVersion(other)) << other;
  EXPECT_NE(art::pictureVersion("balls[0]"), art::pictureVersion("title_logo"))
      << "the logo reads balls.cpp and ui.cpp";
  EXPECT_EQ(art::pictureVersion("no such picture"), art::artVersion()) << "unknown: any change repaints it";

  ASSERT_TRUE(cache.store("stadiums[0]", picture, false, stadium));
  art::CachedPicture back;
  EXPECT_FALSE(cache.load("stadiums[0]", 40, 30, back, art::pictureVersion("balls[0]")));
  ASSERT_TRUE(cache.store("stadiums[0]", picture, false, stadium));
  EXPECT_TRUE(cache.load("stadiums[0]", 40, 30, back, stadium));
}

TEST_P(PictureCacheTest, TrimKeepsTheNewestWithinTheBudget) {
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(cache.store("heads[" + std::to_string(i) + "]", picture));
    std::filesystem::last_write_time(cache.fileFor("heads[" + std::to_string(i) + "]", 40, 30),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::minutes(10 - i));
  }
  const auto entry = std::filesystem::file_size(cache.fileFor("heads[0]", 40, 30));
  cache.trim(2 * entry);
  art::CachedPicture back;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(cache.load("heads[" + std::to_string(i) + "]", 40, 30, back), i >= 3) << i;
}

// Written a piece at a time (a page's frames), an entry is exactly the one store() writes, and
// it shows under its name only once whole; one given up half way leaves nothing behind.
TEST_P(PictureCacheTest, APictureWrittenInPiecesIsTheEntryWrittenAtOnce) {
  art::CachedPicture large;
  large.width = 300;
  large.height = 500;  // a few pieces' worth, and a count of pixels that is no multiple of 8 on a row
  for (int i = 0; i < large.width * large.height; ++i)
    large.pixels.push_back(static_cast<std::uint32_t>(i) * 2654435761u);
  const auto whole = folder.string() + "-whole";
  art::PictureCache atOnce(whole);
  ASSERT_TRUE(atOnce.store("stadiums[1]", large));
  const auto bytes = [](const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const auto entry = cache.fileFor("stadiums[1]", 300, 500);
  auto writing = cache.beginStore("stadiums[1]", large.pixels.data(), 300, 500, false);
  ASSERT_TRUE(writing);
  int steps = 1;
  while (!writing->step([] { return true; })) {
    ++steps;
    EXPECT_FALSE(std::filesystem::exists(entry)) << "step " << steps;
  }
  EXPECT_GT(steps, 4);
  ASSERT_TRUE(writing->written());
  EXPECT_EQ(bytes(entry), bytes(atOnce.fileFor("stadiums[1]", 300, 500)));
  art::CachedPicture back;
  ASSERT_TRUE(cache.load("stadiums[1]", 300, 500, back));
  EXPECT_EQ(back.pixels, large.pixels);

  writing = cache.beginStore("stadiums[2]", large.pixels.data(), 300, 500, false);
  for (int i = 0; i < 4; ++i) ASSERT_FALSE(writing->step([] { return true; }));
  writing.reset();
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "only the first entry";
  EXPECT_FALSE(cache.load("stadiums[2]", 300, 500, back));
  std::filesystem::remove_all(whole);
}

// What another hand puts in the folder (the page, copying pictures in from IndexedDB) is found
// once the cache has looked again, even by one that keeps its folder's names in memory.
TEST_P(PictureCacheTest, AnEntryWrittenBesideTheCacheIsFoundAfterItLooksAgain) {
  // The folder as a start finds it, last changed a while ago.
  std::filesystem::create_directories(folder);
  std::filesystem::last_write_time(folder, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  art::CachedPicture back;
  EXPECT_FALSE(cache.load("heads[4]", 40, 30, back));
  ASSERT_TRUE(art::PictureCache(folder).store("heads[4]", picture));
  cache.recheck();
  ASSERT_TRUE(cache.load("heads[4]", 40, 30, back));
  EXPECT_EQ(back.pixels, picture.pixels);
}

TEST_P(PictureCacheTest, AnUnwritableFolderOnlyMeansNoCache) {
  std::filesystem::create_directories(folder.parent_path());
  { std::ofstream(folder) << "a file where the folder should be"; }
  EXPECT_FALSE(cache.store("stadiums[0]", picture));
  art::CachedPicture back;
  EXPECT_FALSE(cache.load("stadiums[0]", 40, 30, back));
  std::filesystem::remove(folder);
  EXPECT_FALSE(art::PictureCache({}).store("stadiums[0]", picture));
}

INSTANTIATE_TEST_SUITE_P(Caches, PictureCacheTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& p) { return p.param ? "Indexed" : "Plain"; });

}  // namespace

#endif
