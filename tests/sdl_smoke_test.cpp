// The desktop front end on SDL's offscreen driver: the match is drawn where the engine has it,
// every source of input ends on the scene's buttons, Turkish text has its glyphs, and the
// synthesised sounds are clean.
#include <SDL.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <set>

#include "ads/AdManager.h"
#include "art/fonts.h"
#include "desktop/audio.h"
#include "desktop/blend.h"
#include "desktop/frontend.h"
#include "desktop/input.h"
#include "desktop/layout.h"
#include "desktop/overlay_layout.h"
#include "desktop/packed.h"
#include "desktop/scene_renderer.h"
#include "desktop/synth.h"
#include "desktop/text_cache.h"
#include "game_fixture.h"
#include "match/Player.h"
#include "menus/Menu.h"
#include "platform/physics/physics.h"
#include "platform/services/fake_ad_service.h"
#include "platform/services/house_ad_service.h"
#include "platform/services/review_dialog.h"
#include "scenes/match_view.h"
#include "scenes/scene_kit.h"
#include "state/keys.h"

namespace kick {
namespace {

using desktop::Frontend;

constexpr int kWidth = 1280, kHeight = 720;

// The box of pixels that differ between two frames.
struct Changed {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  bool any() const { return x1 >= 0; }
  float centreX() const { return (x0 + x1) / 2.0f; }
  float centreY() const { return (y0 + y1) / 2.0f; }
};

Changed difference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, int w) {
  Changed c;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if ((a[i] & 0xffffff) == (b[i] & 0xffffff)) continue;
    const int x = static_cast<int>(i % w), y = static_cast<int>(i / w);
    c.x0 = std::min(c.x0, x), c.y0 = std::min(c.y0, y), c.x1 = std::max(c.x1, x), c.y1 = std::max(c.y1, y);
  }
  return c;
}

class DesktopTest : public GameFixture {
 protected:
  DesktopTest() : frontend(engine, {.width = kWidth, .height = kHeight, .offscreen = true, .sound = false}) {}
  void SetUp() override { ASSERT_TRUE(frontend.ok()) << frontend.error(); }

  // Loads the match and lets the footballers land on the pitch.
  void startMatch() {
    engine.loadSceneNow("Game");
    h.frames(60);
    frontend.draw();
  }
  std::vector<std::uint32_t> frame() {
    frontend.draw();
    int w = 0, hh = 0;
    auto px = frontend.readPixels(w, hh);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(hh, kHeight);
    return px;
  }
  // Once pictures that came in over frames are all made, the frame is the one drawn with every
  // picture made at once.
  void expectAsDrawnAtOnce() {
    auto& textures = frontend.scene().textures();
    frontend.invalidate();
    const auto stepped = frame();
    textures.clear();
    textures.setFrameBudget(0);
    frontend.invalidate();
    EXPECT_FALSE(difference(frame(), stepped, kWidth).any());
  }
  // What changes on screen when the named object is hidden.
  Changed footprint(const std::string& name) {
    GameObject* o = engine.find(name);
    EXPECT_NE(o, nullptr) << name;
    if (!o) return {};
    const auto with = frame();
    o->setActive(false);
    const auto without = frame();
    o->setActive(true);
    return difference(with, without, kWidth);
  }
  Vec2 onScreen(const std::string& name) {
    const Vec3 p = engine.find(name)->position();
    return frontend.scene().camera().toPixels(Vec2{p.x, p.y});
  }
  void send(SDL_Event e) {
    frontend.handle(e);
    h.frames(1);
    frontend.draw();
  }
  static SDL_Event key(Uint32 type, SDL_Keycode k) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    return e;
  }
  SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x / kWidth;
    e.tfinger.y = y / kHeight;
    return e;
  }
  // The centre of a button as last drawn, in window pixels.
  Vec2 centreOf(const std::string& name) {
    const ObjectId id = engine.find(name)->id();
    for (const auto& box : frontend.scene().hitBoxes())
      if (box.id == id) return {box.rect.centreX(), box.rect.centreY()};
    ADD_FAILURE() << name << " was not drawn";
    return {};
  }
  bool pressed(const std::string& name) { return engine.find(name)->get<Button>()->pressed(); }

  Frontend frontend;
};

TEST_F(DesktopTest, BallAndFootballersAppearWhereTheEngineHasThem) {
  startMatch();
  const float ppm = frontend.scene().camera().pixelsPerMetre;
  EXPECT_FLOAT_EQ(ppm, kHeight / matchview::kSize.y);  // 720 pixels show the match view's height

  const Changed ball = footprint("Ball");
  ASSERT_TRUE(ball.any());
  const Vec2 b = onScreen("Ball");
  EXPECT_NEAR(ball.centreX(), b.x, 3);
  EXPECT_NEAR(ball.centreY(), b.y, 3);
  EXPECT_NEAR(ball.x1 - ball.x0, 0.64f * ppm, 6);  // the ball's diameter

  for (const std::string name : {"Player", "AI"}) {
    const Changed f = footprint(name);
    ASSERT_TRUE(f.any()) << name;
    const Vec2 p = onScreen(name);
    EXPECT_NEAR(f.centreX(), p.x, 0.3f * ppm) << name;
    EXPECT_LT(f.y0, p.y - 1.2f * ppm) << name << ": a head above the shirt";
    EXPECT_NEAR(f.y1, p.y + 0.75f * ppm, 4) << name << ": boots on the collider's bottom";
  }
}

TEST_F(DesktopTest, EveryDrawnFrameComesFromCachedTextures) {
  startMatch();
  const auto painted = frontend.scene().textures().painted();
  const auto labels = frontend.scene().texts().size();
  for (int i = 0; i < 5; ++i) frontend.draw();
  EXPECT_EQ(frontend.scene().textures().painted(), painted);
  EXPECT_EQ(frontend.scene().texts().size(), labels);
}

// The still part of a screen is composed once into a backdrop and copied (where the window
// does not keep its pixels: a GL renderer, the page's canvas); what shows must be exactly what
// drawing every operation gives, on still screens and in a running match.
TEST_F(DesktopTest, FramesThroughTheBackdropMatchFramesDrawnInFull) {
  // As there: no pixels kept, and no window surface to blit pictures into.
  frontend.scene().setPartialFrames(false);
  frontend.scene().setSurfacePictures(false);
  const struct {
    const char* scene;
    int frames;  // game frames between drawn frames (the match moves on)
  } screens[] = {{"Menu", 0}, {"WC", 0}, {"EndGame", 0}, {"Game", 1}};
  for (const auto& screen : screens) {
    engine.loadSceneNow(screen.scene);
    h.frames(400);  // past the menu's opening
    const auto composed = frontend.scene().backdropsComposed();
    std::vector<std::uint32_t> through;
    for (int i = 0; i < 100; ++i) {  // long enough for the still part to come to rest
      h.frames(screen.frames);
      frontend.invalidate();
      frontend.draw();
    }
    frontend.invalidate();
    through = frame();
    EXPECT_GT(frontend.scene().backdropsComposed(), composed) << screen.scene;
    frontend.scene().setBackdrops(false);
    frontend.invalidate();
    const auto full = frame();
    frontend.scene().setBackdrops(true);
    EXPECT_FALSE(difference(through, full, kWidth).any()) << screen.scene;
  }
}

// A frame drawn in part (only under what moved, over the window's last frame, with still
// pictures copied from their patches composed in the window, and the pictures that blend blitted
// from their surfaces by our own blend: the footballers, the computer's shaded kit, the
// mirrored post, the ball) must leave the window exactly as a frame drawn in full would: after many such frames of a
// running match (the human running to and fro, the computer playing, the crowd bobbing) and of the menu's opening (its
// bar filling, then panels fading: those frames are drawn whole), every pixel is compared with a full drawing of the
// same moment.
TEST_F(DesktopTest, FramesDrawnInPartMatchFramesDrawnInFull) {
  const struct {
    const char* scene;
    int frames;    // drawn frames, one game frame apart
    bool run;      // the human runs left and right
    bool patches;  // still pictures are passed: some are copied from their patches
  } screens[] = {{"Game", 400, true, true}, {"Menu", 300, false, false}};
  for (const auto& screen : screens) {
    engine.loadSceneNow(screen.scene);
    frontend.invalidate();
    const auto inPart = frontend.scene().framesInPart();
    const auto copied = frontend.scene().patchesCopied();
    const auto blitted = frontend.scene().surfaceBlits();
    for (int i = 0; i < screen.frames; ++i) {
      if (screen.run && i % 70 == 0) {
        h.up(i % 140 ? "btnMoveLeft" : "btnMoveRight");
        h.down(i % 140 ? "btnMoveRight" : "btnMoveLeft");
      }
      h.frames(1);
      frontend.draw();
      frontend.present();
    }
    EXPECT_GT(frontend.scene().framesInPart(), inPart) << screen.scene << ": some frames drawn in part";
    // The pictures that blend are blitted from their surfaces, not copied by the renderer.
    EXPECT_GT(frontend.scene().surfaceBlits(), blitted) << screen.scene;
    if (screen.patches) {
      EXPECT_GT(frontend.scene().patchesCopied(), copied) << screen.scene;
    }
    int w = 0, hh = 0;
    const auto shown = frontend.readPixels(w, hh);
    frontend.scene().setBackdrops(false);
    frontend.invalidate();
    const auto full = frame();
    frontend.scene().setBackdrops(true);
    const Changed d = difference(shown, full, kWidth);
    EXPECT_FALSE(d.any()) << screen.scene << ": differs in " << d.x0 << "," << d.y0 << " - " << d.x1 << "," << d.y1;
  }
}

// Large panels and buttons are kept as their two ends and one strip of the middle, copied side
// by side: every screen showing them, a button held down (smaller and darker) among them, must
// look exactly as with the whole pictures, in less texture memory.
TEST_F(DesktopTest, PanelsKeptAsEndsAndAMiddleLookAsTheWholePictures) {
  const struct {
    const char* scene;
    std::vector<const char*> show;  // panels opened over the screen
    const char* hold;               // a button held down, or nullptr
  } screens[] = {{"Game", {"panelPause", "LosePanel"}, nullptr},
                 {"Game", {"panelPause"}, "ButtonLose"},
                 {"Menu", {}, "ButtonExhibition"},
                 {"WC", {}, nullptr}};
  for (const auto& screen : screens) {
    SCOPED_TRACE(screen.scene);
    engine.loadSceneNow(screen.scene);
    h.frames(400);  // past the menu's opening
    for (const char* panel : screen.show) engine.findAnyNamed(panel)->setActive(true);
    if (screen.hold) {
      ASSERT_TRUE(h.down(screen.hold));
    }
    h.frames(1);
    auto drawn = [&](bool sliced, std::size_t& bytes) {
      frontend.scene().setSlicedPictures(sliced);
      frontend.scene().textures().clear();
      frontend.invalidate();
      auto px = frame();
      bytes = frontend.scene().textures().bytes();
      return px;
    };
    std::size_t slicedBytes = 0, wholeBytes = 0;
    const auto sliced = drawn(true, slicedBytes);
    const auto whole = drawn(false, wholeBytes);
    frontend.scene().setSlicedPictures(true);
    const Changed d = difference(sliced, whole, kWidth);
    EXPECT_FALSE(d.any()) << "differs in " << d.x0 << "," << d.y0 << " - " << d.x1 << "," << d.y1;
    EXPECT_LT(slicedBytes, wholeBytes);
    if (screen.hold) h.up(screen.hold);
  }
}

// Nothing changes, nothing is drawn: a still screen costs no drawing until the window needs it.
TEST_F(DesktopTest, AStillScreenIsDrawnOnceUntilTheWindowNeedsIt) {
  engine.loadSceneNow("WC");
  frontend.draw();
  frontend.present();
  const auto drawn = frontend.scene().framesDrawn();
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(frontend.draw());
  EXPECT_EQ(frontend.scene().framesDrawn(), drawn);
  EXPECT_FALSE(frontend.present());
  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  frontend.handle(exposed);
  EXPECT_TRUE(frontend.draw());
  EXPECT_TRUE(frontend.present());
}

// The opening covers the whole menu with its loading panel: the first frame paints the panel's
// pictures only, not the stadium and buttons beneath it.
TEST_F(DesktopTest, TheFirstFramePaintsOnlyWhatItShows) {
  engine.loadSceneNow("Menu");
  frontend.draw();
  EXPECT_TRUE(frontend.scene().textures().holds("title_logo"));
  EXPECT_FALSE(frontend.scene().textures().holds("stadiums[0]"));
  EXPECT_FALSE(frontend.scene().textures().holds("ui_button_green"));
}

// A screenshot is written beside its name and renamed into place: never through a link left at
// the name (a /tmp link made by someone else), which only an explicit "replace" replaces.
TEST_F(DesktopTest, AScreenshotNeverWritesThroughALink) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(testing::TempDir()) / ("kick-shot-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const auto bytes = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const fs::path target = dir / "precious.txt", link = dir / "shot.png", plain = dir / "plain.png";
  std::ofstream(target) << "not a picture";
  fs::create_symlink(target, link);
  engine.loadSceneNow("Menu");

  const std::string refused = frontend.saveScreenshot(link.string());
  EXPECT_NE(refused.find("is a symbolic link"), std::string::npos) << refused;
  EXPECT_EQ(bytes(target), "not a picture");
  EXPECT_TRUE(fs::is_symlink(link));

  EXPECT_EQ(frontend.saveScreenshot(link.string(), true), "");
  EXPECT_FALSE(fs::is_symlink(link)) << "the link itself was replaced";
  EXPECT_EQ(bytes(link).substr(1, 3), "PNG");
  EXPECT_EQ(bytes(target), "not a picture");

  EXPECT_EQ(frontend.saveScreenshot(plain.string()), "");
  EXPECT_EQ(bytes(plain).substr(1, 3), "PNG");
  EXPECT_EQ(fs::status(plain).permissions() & fs::perms::others_read, fs::perms::others_read);
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"precious.txt", "shot.png", "plain.png"})) << "no temporary file left";
  fs::remove_all(dir);
}

// Within a budget for making pictures, a screen shown for the first time fills in over a few
// frames, one picture at least each, and then shows exactly what a frame drawn at once shows.
TEST_F(DesktopTest, PicturesMadeWithinABudgetFillTheScreenInOverFramesAndEndAsOneFrameDrawnAtOnce) {
  for (const char* scene : {"Menu", "Exhibition", "Game"}) {
    SCOPED_TRACE(scene);
    engine.loadSceneNow(scene);
    h.frames(400);  // past the menu's opening
    auto& textures = frontend.scene().textures();
    textures.clear();  // each way from an empty cache
    frontend.invalidate();
    const auto whole = frame();
    textures.clear();
    textures.setFrameBudget(1e-6);  // one picture a frame
    std::uint64_t made = textures.painted() + textures.loaded();
    int frames = 0;
    for (bool deferring = true; deferring && frames < 300; ++frames) {
      const std::uint64_t before = textures.deferred();
      frontend.invalidate();
      frontend.draw();
      frontend.present();
      const std::uint64_t now = textures.painted() + textures.loaded();
      EXPECT_LE(now - made, 1u) << "frame " << frames;
      made = now;
      deferring = textures.deferred() != before;
    }
    EXPECT_GT(frames, 3) << "the screen's pictures came over several frames";
    textures.setFrameBudget(0);
    frontend.invalidate();
    EXPECT_FALSE(difference(frame(), whole, kWidth).any());
  }
}

// A page paints a large backdrop a few steps a frame: meanwhile the screen keeps the last frame
// it showed (never the new screen without its backdrop, nor a half-painted one), and once every
// picture is whole the frame is the one drawn at once.
TEST_F(DesktopTest, ABackdropPaintedInStepsKeepsTheLastFrameUntilItIsWhole) {
  engine.loadSceneNow("Menu");
  h.frames(400);  // past the opening
  frontend.invalidate();
  const auto menu = frame();
  auto& textures = frontend.scene().textures();
  textures.clear();
  textures.setFrameBudget(0.5);
  engine.loadSceneNow("Exhibition");
  int held = 0, frames = 0;
  bool shownOnce = false;
  for (; frames < 5000; ++frames) {
    const std::uint64_t deferred = textures.deferred();
    const bool drew = frontend.draw();
    int w = 0, hh = 0;
    const auto shown = frontend.readPixels(w, hh);
    if (!drew && !shownOnce) {
      ++held;
      EXPECT_FALSE(difference(shown, menu, kWidth).any()) << "frame " << frames;
    }
    shownOnce = shownOnce || drew;
    if (textures.deferred() == deferred) break;  // every picture made
  }
  EXPECT_GT(held, 3) << "the backdrop came over several frames";
  expectAsDrawnAtOnce();
}

// A match never waits for its stadium: while it is painted in steps the frames go on, the
// backdrop's colour where the stadium will be, and once it is whole the frame is the one drawn
// at once.
TEST_F(DesktopTest, AMatchShowsItsPlayUnderAPlainFillUntilItsStadiumIsWhole) {
  startMatch();
  auto& textures = frontend.scene().textures();
  textures.clear();
  textures.setFrameBudget(0.5);
  int plain = 0;
  for (int frames = 0; frames < 5000; ++frames) {
    const std::uint64_t deferred = textures.deferred();
    frontend.invalidate();
    ASSERT_TRUE(frontend.draw()) << "frame " << frames;
    int w = 0, hh = 0;
    const auto shown = frontend.readPixels(w, hh);
    const SDL_Color c = desktop::kBackdrop;
    if (shown[0] == (0xff000000u | c.r << 16 | c.g << 8 | c.b)) ++plain;
    if (textures.deferred() == deferred) break;
  }
  EXPECT_GT(plain, 3) << "the stadium came over several frames";
  expectAsDrawnAtOnce();
}

// With a budget for pictures, a menu standing still paints ahead the backdrops of the screens it
// leads to: the exhibition set-up and the shop then show in their first frame, their backdrop
// whole (their smaller pictures still come in over the next frames). A menu left at once has
// painted nothing ahead, and the screen waits for its backdrop.
TEST_F(DesktopTest, AStillMenuPaintsTheNextScreensBackdropsAhead) {
  auto& textures = frontend.scene().textures();
  textures.setFrameBudget(4);
  engine.loadSceneNow("Menu");
  for (int i = 0; i < 400; ++i) {  // the opening
    h.frames(1);
    frontend.draw();
  }
  const struct {
    const char* scene;
    int menuFrames;  // on the menu before the tap
    bool showsAtOnce;
  } cases[] = {{"Exhibition", 1, false}, {"Exhibition", 600, true}, {"Shop", 600, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " after " + std::to_string(c.menuFrames) + " frames");
    textures.clear();
    engine.loadSceneNow("Menu");
    for (int i = 0; i < c.menuFrames; ++i) {
      h.frames(1);
      frontend.draw();
    }
    engine.loadSceneNow(c.scene);
    h.frames(1);
    EXPECT_EQ(frontend.draw(), c.showsAtOnce);
  }
}

TEST_F(DesktopTest, TurkishLettersAllHaveGlyphs) {
  for (bool bold : {false, true}) EXPECT_TRUE(frontend.scene().texts().covers("çğıİöşüÇĞÖŞÜ Duraklatıldı", bold));
  EXPECT_FALSE(frontend.scene().texts().covers("\xe4\xb8\x80", false));  // a CJK ideograph: no glyph
}

// A face from a file is read at offsets as FreeType asks, never mapped: every read gives the
// file's own bytes, a read across the end stops at it, and one past it gives nothing.
TEST(DesktopText, AFontFileReadsBackItsOwnBytes) {
  art::FontFiles files;
  const art::FontFace& face = files.face(false);
  ASSERT_FALSE(face.builtIn) << "DejaVu's files are installed by scripts/deps.sh";
  std::ifstream in(art::FontFiles::systemFolders()[0] / art::FontFiles::fileName(false), std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  ASSERT_EQ(face.size, bytes.size());
  const std::size_t n = bytes.size();
  const struct {
    std::size_t offset, count, got;
  } cases[] = {{0, 12, 12}, {n / 2, 4096, 4096}, {n - 5, 64, 5}, {n, 8, 0}, {n + 100, 8, 0}, {0, n, n}};
  for (const auto& c : cases) {
    std::vector<char> out(c.count, 'x');
    ASSERT_EQ(face.read(c.offset, out.data(), c.count), c.got) << c.offset << " + " << c.count;
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(c.got),
                           bytes.begin() + static_cast<std::ptrdiff_t>(std::min(c.offset, n))))
        << c.offset;
  }
}

// Without the system's font files labels are still drawn, with the copy the game carries, and
// the log says once which files were looked for and where.
TEST(DesktopText, LabelsAreDrawnWithOrWithoutTheSystemsFontFiles) {
  const struct {
    const char* what;
    std::vector<std::filesystem::path> folders;
    std::vector<std::string> missing;  // the files the one log line must name
  } cases[] = {
      {"the system's files", art::FontFiles::systemFolders(), {}},
      {"no font installed",
       {"/nonexistent/fonts"},
       {"/nonexistent/fonts/DejaVuSans.ttf (No such file or directory)",
        "/nonexistent/fonts/DejaVuSans-Bold.ttf (No such file or directory)"}},
  };
  for (const auto& c : cases) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 400, 80, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    Log log;
    log.setQuiet(true);
    {
      desktop::TextCache texts(renderer, log, nullptr, c.folders);
      for (bool bold : {false, true}) {
        const desktop::TextImage* label = texts.get("Kayıt yapılamıyor", {.pixelSize = 24, .bold = bold}, 0, 0);
        ASSERT_NE(label, nullptr) << c.what;
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        const SDL_Rect at{0, 0, label->w, label->h};
        SDL_RenderCopy(renderer, label->texture, nullptr, &at);
        int lit = 0;
        for (int i = 0; i < target->w * target->h; ++i)
          lit += (static_cast<std::uint32_t*>(target->pixels)[i] & 0xff) > 128;
        EXPECT_GT(lit, 100) << c.what << (bold ? ", bold" : "");
        EXPECT_TRUE(texts.covers("çğıİöşüÇĞÖŞÜ", bold)) << c.what;
      }
    }
    if (c.missing.empty()) {
      EXPECT_TRUE(log.pending().empty()) << c.what;
    } else {
      ASSERT_EQ(log.pending().size(), 1u) << c.what;
      for (const std::string& file : c.missing)
        EXPECT_NE(log.pending()[0].find(file), std::string::npos) << log.pending()[0];
      EXPECT_NE(log.pending()[0].find("built into the game"), std::string::npos) << log.pending()[0];
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
  }
}

// Over the texture budget, the small pictures a screen has used stay while it lasts (a match's
// turned ball comes round again), a large picture goes once a frame passes it by, and the
// screens before the present one leave everything they held.
TEST(DesktopTextures, OverTheBudgetTheOldScreensAndIdleLargePicturesGo) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  const desktop::TextureCache::Painter paint = [](cairo_t* cr, int, int) {
    cairo_set_source_rgb(cr, 0.2, 0.4, 0.6);
    cairo_paint(cr);
  };
  const struct {
    const char* what;
    bool newScreen;  // the next frame is a new screen's
    int idleFrames;  // frames that use neither picture afterwards
    bool smallKept, largeKept;
  } cases[] = {
      {"the next frame", false, 1, true, false},
      {"a minute later", false, 3600, true, false},
      {"the next screen", true, 1, false, false},
  };
  for (const auto& c : cases) {
    desktop::TextureCache textures(renderer);
    textures.setBudget(1);  // everything idle is over it
    textures.beginFrame();
    textures.get("small", 16, 16, paint);
    textures.get("large", 1024, 512, paint);  // 2 MB
    textures.endFrame();
    for (int i = 0; i < c.idleFrames; ++i) {
      textures.beginFrame();
      if (c.newScreen && i == 0) textures.beginScreen();
      textures.get("other", 8, 8, paint);
      textures.endFrame();
    }
    EXPECT_EQ(textures.holds("small"), c.smallKept) << c.what;
    EXPECT_EQ(textures.holds("large"), c.largeKept) << c.what;
    EXPECT_TRUE(textures.holds("other")) << c.what;  // what the last frame drew never goes
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

// Bytes that are not UTF-8 (a broken sequence, a lone continuation, a cut-off letter) are
// drawn as U+FFFD, one per bad byte, and the rest of the label as it is.
TEST_F(DesktopTest, BytesThatAreNotUtf8AreDrawnAsReplacementCharacters) {
  EXPECT_EQ(desktop::decodeUtf8("a\xff"
                                "b\x80\xc3(\xc3"),
            U"a\uFFFDb\uFFFD\uFFFD(\uFFFD");
  EXPECT_EQ(desktop::decodeUtf8("Türkiye"), U"Türkiye");
  const desktop::TextImage* good = frontend.scene().texts().get("ab", desktop::TextStyle{}, 200, 40);
  const desktop::TextImage* bad = frontend.scene().texts().get(
      "a\xff\xfe"
      "b",
      desktop::TextStyle{}, 200, 40);
  ASSERT_NE(good, nullptr);
  ASSERT_NE(bad, nullptr);
  EXPECT_GT(bad->w, good->w) << "the replacement characters take room of their own";
}

TEST_F(DesktopTest, KeyAndFingerHoldTwoButtonsAtOnce) {
  startMatch();
  send(key(SDL_KEYDOWN, SDLK_RIGHT));
  EXPECT_TRUE(pressed("btnMoveRight"));
  const Vec2 jump = centreOf("btnJump");
  send(finger(SDL_FINGERDOWN, 7, jump.x, jump.y));
  EXPECT_TRUE(pressed("btnJump"));
  EXPECT_TRUE(pressed("btnMoveRight"));
  // A second finger on the same button, then the first slides off: still held by the second.
  send(finger(SDL_FINGERDOWN, 8, jump.x + 5, jump.y));
  send(finger(SDL_FINGERMOTION, 7, jump.x, jump.y - 300));
  EXPECT_TRUE(pressed("btnJump"));
  send(finger(SDL_FINGERMOTION, 8, jump.x, jump.y - 300));
  EXPECT_FALSE(pressed("btnJump"));
  send(key(SDL_KEYUP, SDLK_RIGHT));
  EXPECT_FALSE(pressed("btnMoveRight"));
}

// A thumb that went down on a match control drives whichever control it slides onto (from run
// left onto run right, the footballer turns at once); off every control it lets go. A finger
// that went down on a menu button never presses another one by sliding onto it.
TEST_F(DesktopTest, AThumbSlidingBetweenMatchControlsPressesTheOneItArrivesOn) {
  startMatch();
  Player& player = *engine.find("Player")->get<Player>();
  const Vec2 left = centreOf("btnMoveLeft"), right = centreOf("btnMoveRight"), jump = centreOf("btnJump");
  send(finger(SDL_FINGERDOWN, 4, left.x, left.y));
  EXPECT_EQ(player.HAxis, -1);
  const struct {
    Vec2 to;
    const char* held;  // nullptr: none of the three
    int axis;
  } path[] = {{right, "btnMoveRight", 1}, {{right.x, 5}, nullptr, 0}, {jump, "btnJump", 0}, {left, "btnMoveLeft", -1}};
  for (const auto& step : path) {
    send(finger(SDL_FINGERMOTION, 4, step.to.x, step.to.y));
    for (const char* name : {"btnMoveLeft", "btnMoveRight", "btnJump"})
      EXPECT_EQ(pressed(name), step.held && std::string(step.held) == name)
          << name << " after sliding to " << step.to.x;
    EXPECT_EQ(player.HAxis, step.axis);
  }
  send(finger(SDL_FINGERUP, 4, left.x, left.y));
  EXPECT_FALSE(pressed("btnMoveLeft"));

  engine.loadSceneNow("EndGame");
  h.frames(1);
  frontend.draw();
  const Vec2 home = centreOf("ButtonHome"), again = centreOf("ButtonRematch");
  send(finger(SDL_FINGERDOWN, 5, home.x, home.y));
  send(finger(SDL_FINGERMOTION, 5, again.x, again.y));
  EXPECT_FALSE(pressed("ButtonHome"));
  EXPECT_FALSE(pressed("ButtonRematch"));
  send(finger(SDL_FINGERUP, 5, again.x, again.y));
  h.frames(2);
  EXPECT_EQ(engine.sceneName(), "EndGame") << "a slide onto a button is no click";
}

// A goal pause ignores a run press. A key held through it is pressed again at the restart, as
// a held key repeats, so he runs; a finger held through it must be lifted and put down again.
TEST_F(DesktopTest, AHeldKeyRunsAgainAfterTheGoalPauseAHeldFingerDoesNot) {
  startMatch();
  Player& player = *engine.find("Player")->get<Player>();
  const Vec2 right = centreOf("btnMoveRight");
  for (bool key : {true, false}) {
    // The human scores: the ball into the computer's goal.
    engine.find("Ball")->setPosition({-7.5f, -2.5f, 0});
    engine.find("Ball")->body()->setVelocity({-5, 0});
    h.frames(3);
    ASSERT_TRUE(GameController::instance.get()->isScore);
    if (key)
      send(this->key(SDL_KEYDOWN, SDLK_RIGHT));
    else
      send(finger(SDL_FINGERDOWN, 3, right.x, right.y));
    EXPECT_TRUE(pressed("btnMoveRight"));
    EXPECT_EQ(player.HAxis, 0) << "a press in the goal pause starts nothing";
    h.seconds(2.1);
    ASSERT_FALSE(GameController::instance.get()->isScore);
    h.frames(2);
    EXPECT_TRUE(pressed("btnMoveRight"));
    EXPECT_EQ(player.HAxis, key ? 1 : 0) << (key ? "the key runs again" : "the finger waits to be lifted");
    if (key)
      send(this->key(SDL_KEYUP, SDLK_RIGHT));
    else
      send(finger(SDL_FINGERUP, 3, right.x, right.y));
    EXPECT_EQ(player.HAxis, 0);
  }
}

// Two people on one keyboard: every key reaches one player's button and never the other's, and
// both hold run at once.
TEST_F(DesktopTest, TwoPlayersShareTheKeyboardWithoutSharingAKey) {
  store().setInt(keys::rakip, 1);
  startMatch();
  const char* buttons[] = {"btnMoveLeft",  "btnMoveRight",  "btnJump",  "btnShoot",
                           "btnMoveLeft2", "btnMoveRight2", "btnJump2", "btnShoot2"};
  const std::pair<SDL_Keycode, const char*> keysTo[] = {
      {SDLK_a, "btnMoveLeft2"}, {SDLK_d, "btnMoveRight2"},  {SDLK_w, "btnJump2"},         {SDLK_s, "btnShoot2"},
      {SDLK_f, "btnShoot2"},    {SDLK_LEFT, "btnMoveLeft"}, {SDLK_RIGHT, "btnMoveRight"}, {SDLK_UP, "btnJump"},
      {SDLK_DOWN, "btnShoot"},  {SDLK_RCTRL, "btnShoot"},   {SDLK_k, "btnShoot"}};
  for (const auto& [k, button] : keysTo) {
    send(key(SDL_KEYDOWN, k));
    for (const char* b : buttons) EXPECT_EQ(pressed(b), std::string(b) == button) << SDL_GetKeyName(k) << " " << b;
    send(key(SDL_KEYUP, k));
  }
  // Both run toward each other at once; one letting go does not stop the other.
  const float left0 = engine.find("Player2")->position().x, right0 = engine.find("Player")->position().x;
  send(key(SDL_KEYDOWN, SDLK_d));
  send(key(SDL_KEYDOWN, SDLK_LEFT));
  h.frames(20);
  EXPECT_GT(engine.find("Player2")->position().x, left0 + 1);
  EXPECT_LT(engine.find("Player")->position().x, right0 - 1);
  send(key(SDL_KEYUP, SDLK_d));
  const float right1 = engine.find("Player")->position().x;
  h.frames(10);
  EXPECT_LT(engine.find("Player")->position().x, right1 - 0.5f) << "his run goes on";
  EXPECT_EQ(engine.find("Player2")->get<Player>()->HAxis, 0);
  send(key(SDL_KEYUP, SDLK_LEFT));
}

// Four thumbs on one touch screen: each finger holds its own button, two for each player.
TEST_F(DesktopTest, FourFingersHoldFourButtonsAtOnce) {
  store().setInt(keys::rakip, 1);
  startMatch();
  const char* held[] = {"btnMoveRight2", "btnJump2", "btnMoveLeft", "btnShoot"};
  SDL_FingerID id = 20;
  for (const char* b : held) {
    const Vec2 c = centreOf(b);
    send(finger(SDL_FINGERDOWN, id++, c.x, c.y));
  }
  for (const char* b : held) EXPECT_TRUE(pressed(b)) << b;
  EXPECT_EQ(engine.find("Player2")->get<Player>()->HAxis, 1);
  EXPECT_EQ(engine.find("Player")->get<Player>()->HAxis, -1);
  // Lifting one finger lets go of its button only.
  const Vec2 c = centreOf("btnMoveLeft");
  send(finger(SDL_FINGERUP, 22, c.x, c.y));
  EXPECT_FALSE(pressed("btnMoveLeft"));
  for (const char* b : {"btnMoveRight2", "btnJump2", "btnShoot"}) EXPECT_TRUE(pressed(b)) << b;
}

// Two pads: the first connected is the first player's (right side), the second the second's.
TEST_F(DesktopTest, TheFirstPadIsTheFirstPlayersAndTheSecondTheSeconds) {
  store().setInt(keys::rakip, 1);
  startMatch();
  desktop::InputMapper& input = frontend.input();
  input.setPads({4, 9});
  input.padButton(9, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  input.padButton(4, SDL_CONTROLLER_BUTTON_X, true);
  h.frames(1);
  EXPECT_TRUE(pressed("btnMoveLeft2"));
  EXPECT_FALSE(pressed("btnMoveLeft"));
  EXPECT_TRUE(pressed("btnShoot"));
  EXPECT_FALSE(pressed("btnShoot2"));
  input.padButton(9, SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  input.padButton(4, SDL_CONTROLLER_BUTTON_X, false);
  h.frames(1);
  EXPECT_FALSE(pressed("btnMoveLeft2"));
  EXPECT_FALSE(pressed("btnShoot"));
}

TEST_F(DesktopTest, MouseClickPausesAndEscapeResumes) {
  startMatch();
  const Vec2 pause = centreOf("ButtonPause");
  SDL_Event down{}, up{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = static_cast<Sint32>(pause.x), down.button.y = static_cast<Sint32>(pause.y);
  up = down;
  up.type = SDL_MOUSEBUTTONUP;
  frontend.handle(down);
  send(up);
  EXPECT_TRUE(h.shown("panelPause"));
  EXPECT_EQ(engine.time().timeScale(), 0);
  // The panel's shade lies over the match buttons and takes the pointer from them.
  const Vec2 jump = centreOf("btnJump");
  send(finger(SDL_FINGERDOWN, 3, jump.x, jump.y));
  EXPECT_FALSE(pressed("btnJump"));
  send(finger(SDL_FINGERUP, 3, jump.x, jump.y));
  send(key(SDL_KEYDOWN, SDLK_ESCAPE));
  send(key(SDL_KEYUP, SDLK_ESCAPE));
  EXPECT_FALSE(h.shown("panelPause"));
  EXPECT_EQ(engine.time().timeScale(), 1);
}

// Enter and Esc reach the buttons the game marked for them, the first shown one of each list.
TEST_F(DesktopTest, EnterAndEscClickTheFirstShownButtonOfTheirList) {
  struct Case {
    const char* scene;
    SDL_Keycode key;
    const char* leadsTo;
  };
  const Case cases[] = {
      {"EndGame", SDLK_RETURN, "Game"},  // Rövanş, the first of the exhibition panel's buttons
      {"EndGame", SDLK_ESCAPE, "Menu"},  // Ana Menü
      {"Exhibition", SDLK_RETURN, "Game"},
  };
  for (const Case& c : cases) {
    engine.loadSceneNow(c.scene);
    h.frames(1);
    frontend.draw();
    send(key(SDL_KEYDOWN, c.key));
    send(key(SDL_KEYUP, c.key));
    EXPECT_TRUE(h.untilScene(c.leadsTo, 5)) << c.scene << " " << SDL_GetKeyName(c.key);
  }
}

// Keys on panels: the topmost panel takes Enter and Esc (Esc closes it), nothing under its shade
// answers; Enter or Esc during the opening finishes it and stays on the menu; the menu's Esc
// asks about quitting; a tap on the gift panel's shade reaches nothing under it.
TEST_F(DesktopTest, PanelsTakeTheKeysAndEscClosesTheTopmost) {
  auto tap = [&](const std::string& name) {
    const Vec2 at = centreOf(name);
    send(finger(SDL_FINGERDOWN, 5, at.x, at.y));
    send(finger(SDL_FINGERUP, 5, at.x, at.y));
  };
  auto keyPress = [&](SDL_Keycode k) {
    send(key(SDL_KEYDOWN, k));
    send(key(SDL_KEYUP, k));
  };
  for (const SDL_Keycode k : {SDLK_RETURN, SDLK_ESCAPE}) {
    Menu::isLoading = false;
    engine.loadSceneNow("Menu");
    h.frames(20);
    frontend.draw();
    keyPress(k);
    EXPECT_FALSE(h.shown("panelLoading")) << SDL_GetKeyName(k);
    EXPECT_TRUE(Menu::isLoading);
    h.frames(30);
    EXPECT_EQ(engine.sceneName(), "Menu") << SDL_GetKeyName(k) << ": the opening ends on the menu";
  }
  frontend.draw();
  tap("dailyGift");
  ASSERT_TRUE(h.shown("RewardPanel"));
  const Vec2 video = centreOf("OpenVideoPanel");  // under the gift panel's shade
  send(finger(SDL_FINGERDOWN, 6, video.x, video.y));
  send(finger(SDL_FINGERUP, 6, video.x, video.y));
  EXPECT_FALSE(h.shown("videoPanel")) << "the panel is modal";
  keyPress(SDLK_ESCAPE);
  EXPECT_FALSE(h.shown("RewardPanel"));
  keyPress(SDLK_ESCAPE);
  EXPECT_TRUE(h.shown("QuitPanel")) << "the menu's Esc asks about quitting";
  keyPress(SDLK_ESCAPE);
  EXPECT_FALSE(h.shown("QuitPanel"));
  EXPECT_FALSE(engine.quitRequested());

  // The give-up question over the pause panel: Esc closes it, not the pause under it.
  startMatch();
  keyPress(SDLK_ESCAPE);
  ASSERT_TRUE(h.shown("panelPause"));
  tap("ButtonLose");
  ASSERT_TRUE(h.shown("LosePanel"));
  keyPress(SDLK_RETURN);
  EXPECT_TRUE(h.shown("LosePanel")) << "Enter does not reach the resume button under the question";
  keyPress(SDLK_ESCAPE);
  EXPECT_FALSE(h.shown("LosePanel"));
  EXPECT_TRUE(h.shown("panelPause"));
  EXPECT_EQ(engine.time().timeScale(), 0);
}

// --- the keys' and the pad's focus ------------------------------------------------------------

class FocusTest : public DesktopTest {
 protected:
  // Opens a screen with the focus out of sight, as after a tap.
  void open(const char* scene) {
    Menu::isLoading = true;
    engine.loadSceneNow(scene);
    h.frames(2);
    frontend.draw();
    frontend.input().hideFocus();
  }
  void keyPress(SDL_Keycode k, bool shift = false) {
    SDL_Event down = key(SDL_KEYDOWN, k);
    down.key.keysym.mod = shift ? KMOD_LSHIFT : KMOD_NONE;
    send(down);
    send(key(SDL_KEYUP, k));
  }
  void pad(SDL_GameControllerButton b) {
    for (const Uint32 type : {SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLERBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.cbutton.which = 0;
      e.cbutton.button = static_cast<Uint8>(b);
      send(e);
    }
  }
  std::string focus() {
    const auto id = frontend.input().focused();
    const GameObject* o = id ? engine.get(*id) : nullptr;
    return o ? o->name : "";
  }
  std::vector<std::string> order() {
    std::vector<std::string> names;
    for (ObjectId id : frontend.input().focusOrder()) names.push_back(engine.get(id)->name);
    return names;
  }
};

// Tab and Shift+Tab walk every button of the main menu in reading order, round and round; the
// first press shows the focus on the screen's first choice; it shows as a ring on the button.
TEST_F(FocusTest, TabWalksTheButtonsInReadingOrderWithAVisibleRing) {
  open("Menu");
  const std::vector<std::string> reading = {"ButtonSound",      "RateGame", "dailyGift",  "OpenVideoPanel",
                                            "ButtonExhibition", "ButtonWC", "MarketeGit", "DestekOl",
                                            "ButtonReset",      "Quit"};
  EXPECT_EQ(order(), reading);
  EXPECT_EQ(focus(), "");
  const auto before = frame();
  keyPress(SDLK_TAB);
  EXPECT_EQ(focus(), "ButtonExhibition");
  const Changed ring = difference(before, frame(), kWidth);
  const Vec2 at = centreOf("ButtonExhibition");
  ASSERT_TRUE(ring.any());
  EXPECT_NEAR(ring.centreX(), at.x, 4);  // the ring goes round the focused button
  EXPECT_NEAR(ring.centreY(), at.y, 4);
  std::vector<std::string> walked;
  for (std::size_t i = 0; i < reading.size(); ++i) {
    keyPress(SDLK_TAB);
    walked.push_back(focus());
  }
  EXPECT_EQ(walked,
            (std::vector<std::string>{"ButtonWC", "MarketeGit", "DestekOl", "ButtonReset", "Quit", "ButtonSound",
                                      "RateGame", "dailyGift", "OpenVideoPanel", "ButtonExhibition"}));
  keyPress(SDLK_TAB, true);
  EXPECT_EQ(focus(), "OpenVideoPanel");
  // The mouse takes over: the ring goes.
  const Vec2 sound = centreOf("ButtonSound");
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = static_cast<Sint32>(sound.x) + 200, down.button.y = static_cast<Sint32>(sound.y);
  send(down);
  EXPECT_EQ(focus(), "");
}

// The arrows go to the nearest button that way, Enter presses it: every button of a screen can
// be reached, among them the menu's "Lig" and "Market", the team and difficulty arrows.
TEST_F(FocusTest, ArrowsReachEveryButtonAndEnterPressesIt) {
  struct Step {
    SDL_Keycode key;
    const char* focus;
  };
  open("Menu");
  const Step menu[] = {{SDLK_RIGHT, "ButtonExhibition"}, {SDLK_RIGHT, "ButtonWC"},    {SDLK_DOWN, "ButtonReset"},
                       {SDLK_LEFT, "DestekOl"},          {SDLK_LEFT, "MarketeGit"},   {SDLK_UP, "ButtonExhibition"},
                       {SDLK_RIGHT, "ButtonWC"},         {SDLK_UP, "OpenVideoPanel"}, {SDLK_DOWN, "Quit"},
                       {SDLK_LEFT, "ButtonReset"},       {SDLK_LEFT, "DestekOl"},     {SDLK_LEFT, "MarketeGit"}};
  for (const Step& st : menu) {
    keyPress(st.key);
    EXPECT_EQ(focus(), st.focus) << SDL_GetKeyName(st.key);
  }
  ASSERT_EQ(focus(), "MarketeGit");
  keyPress(SDLK_RETURN);
  EXPECT_TRUE(h.untilScene("Shop", 2)) << "Enter pressed Market";

  // Every button of the exhibition set-up is reached by the arrows from its first choice.
  store().setInt(keys::valueAI, 5);
  open("Exhibition");
  keyPress(SDLK_DOWN);
  ASSERT_EQ(focus(), "ButtonNext");
  // Every button the arrows lead to from every button reached so far (Tab brings the focus back
  // to the one being explored).
  const auto all = order();
  std::set<std::string> seen{focus()};
  std::vector<std::string> todo{focus()};
  while (!todo.empty()) {
    const std::string from = todo.back();
    todo.pop_back();
    for (SDL_Keycode k : {SDLK_LEFT, SDLK_UP, SDLK_RIGHT, SDLK_DOWN}) {
      for (std::size_t n = 0; focus() != from && n <= all.size(); ++n) keyPress(SDLK_TAB);
      keyPress(k);
      if (seen.insert(focus()).second) todo.push_back(focus());
    }
  }
  EXPECT_EQ(seen, std::set<std::string>(all.begin(), all.end()));
  for (const char* b : {"ButtonRightAI", "ButtonLeftPlayer", "ButtonRightDifficulty", "ButtonBack"})
    EXPECT_TRUE(seen.count(b)) << b;
  while (focus() != "ButtonRightAI") keyPress(SDLK_TAB);
  keyPress(SDLK_RETURN);
  EXPECT_EQ(store().getInt(keys::valueAI, 0), 6);
}

// Esc goes back on every screen that has a way back; on the main menu it asks about quitting.
TEST_F(FocusTest, EscGoesBackOnEveryScreen) {
  struct Case {
    const char* scene;
    int mode;
    const char* leadsTo;  // a scene, or the panel that opens
  };
  store().setInt(keys::selectTeamWC, 0);
  const Case cases[] = {{"Shop", 0, "Menu"},     {"Exhibition", 0, "Menu"}, {"WC", 1, "Menu"},
                        {"EndGame", 0, "Menu"},  {"EndGame", 1, "Menu"},    {"Game", 0, "panelPause"},
                        {"Menu", 0, "QuitPanel"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " mode " + std::to_string(c.mode));
    Menu::mode = c.mode;
    open(c.scene);
    keyPress(SDLK_ESCAPE);
    if (engine.sceneIndex(c.leadsTo) >= 0)
      EXPECT_TRUE(h.untilScene(c.leadsTo, 2));
    else
      EXPECT_TRUE(h.shown(c.leadsTo));
  }
  // The season table's way back is its home button.
  store().setInt(keys::selectTeamWC, 1);
  Menu::mode = 1;
  open("WC");
  ASSERT_TRUE(h.shown("panelGroupStage"));
  keyPress(SDLK_ESCAPE);
  EXPECT_TRUE(h.untilScene("Menu", 2));
}

// A pad: the d-pad moves the focus, A presses, B goes back; in a paused match the arrows move
// between the pause panel's buttons, and in play they run the footballer as ever.
TEST_F(FocusTest, PadAndPausedMatch) {
  open("Exhibition");
  pad(SDL_CONTROLLER_BUTTON_DPAD_UP);
  EXPECT_EQ(focus(), "ButtonNext");
  pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  EXPECT_NE(focus(), "ButtonNext");
  pad(SDL_CONTROLLER_BUTTON_B);
  EXPECT_TRUE(h.untilScene("Menu", 2));

  startMatch();
  keyPress(SDLK_ESCAPE);
  ASSERT_TRUE(h.shown("panelPause"));
  keyPress(SDLK_DOWN);
  EXPECT_EQ(focus(), "ButtonResume");
  keyPress(SDLK_DOWN);
  EXPECT_EQ(focus(), "ButtonLose");
  keyPress(SDLK_RETURN);
  EXPECT_TRUE(h.shown("LosePanel"));
  EXPECT_EQ(focus(), "ButtonLoseCancel") << "a question's focus starts on its safe answer";
  keyPress(SDLK_RETURN);
  EXPECT_FALSE(h.shown("LosePanel"));
  pad(SDL_CONTROLLER_BUTTON_A);  // the focus went back to the panel's first choice
  EXPECT_FALSE(h.shown("panelPause"));
  EXPECT_EQ(focus(), "") << "in play the keys run the footballer";
  send(key(SDL_KEYDOWN, SDLK_LEFT));
  EXPECT_TRUE(pressed("btnMoveLeft"));
  send(key(SDL_KEYUP, SDLK_LEFT));
}

class OverlayTest : public DesktopTest {
 protected:
  // The centre, in window pixels, of the overlay button doing `action` (and `star`).
  Vec2 overlayButton(desktop::OverlayAction action, int star = 0) {
    const auto& fit = frontend.scene().canvas();
    for (const auto& it : desktop::overlayItems(engine.services(), fit.screen()))
      if (it.action == action && it.star == star) {
        const auto r = fit.toPixels(it.rect);
        return {r.centreX(), r.centreY()};
      }
    ADD_FAILURE() << "no such overlay button";
    return {};
  }
  void click(Vec2 at) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = static_cast<Sint32>(at.x), down.button.y = static_cast<Sint32>(at.y);
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    frontend.handle(down);
    frontend.handle(up);
    h.frames(1);
    frontend.draw();
  }
};

TEST_F(OverlayTest, CardTakesThePointerAndClosesOnlyOnceItsButtonWorks) {
  auto owned = std::make_unique<HouseAdService>(HouseAdService::Timing{.fullScreenGap = 0});
  HouseAdService& house = *owned;
  engine.services().ads = std::move(owned);
  house.setPauseWhileCovered(true);
  startMatch();
  const Vec2 jump = centreOf("btnJump");
  const InterstitialHandle card = house.createInterstitial("x");
  house.loadInterstitial(card, {});
  h.seconds(1);
  ASSERT_TRUE(house.isLoaded(card));
  house.showInterstitial(card);
  h.frames(1);
  frontend.draw();
  // A finger on the jump button lands on the card, not on the match behind it.
  send(finger(SDL_FINGERDOWN, 3, jump.x, jump.y));
  send(finger(SDL_FINGERUP, 3, jump.x, jump.y));
  EXPECT_FALSE(pressed("btnJump"));
  const Vec2 close = overlayButton(desktop::OverlayAction::CloseCard);
  click(close);
  EXPECT_TRUE(house.covering());  // its first two seconds
  h.seconds(2);
  frontend.draw();
  click(close);
  EXPECT_FALSE(house.covering());
}

TEST_F(OverlayTest, RatingDialogThanksAndOffersTheStorePageForFiveStars) {
  auto owned = std::make_unique<ReviewDialogService>(
      "https://store.example/k", [this](const std::string& url) { return engine.services().linkOpener->open(url); });
  ReviewDialogService& dialog = *owned;
  engine.services().review = std::move(owned);
  startMatch();
  auto client = dialog.createClient();
  auto request = client->requestReviewFlow();
  h.frames(1);
  auto launch = client->launchReviewFlow(*request->info);
  frontend.draw();
  // The stars lit on the dialog as last drawn.
  auto lit = [&] {
    int n = 0;
    for (const auto& it : frontend.overlay())
      if (it.action == desktop::OverlayAction::Star && it.sprite == "icon_star") ++n;
    return n;
  };
  EXPECT_EQ(lit(), 0);
  // The mouse over the third star lights three: the choice it would make.
  const Vec2 third = overlayButton(desktop::OverlayAction::Star, 3);
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = static_cast<Sint32>(third.x), move.motion.y = static_cast<Sint32>(third.y);
  frontend.handle(move);
  h.frames(1);
  frontend.draw();
  EXPECT_EQ(lit(), 3);
  EXPECT_EQ(dialog.dialog()->picked, 0) << "hovering picks nothing";
  // Two stars, then five: the choice changes, and it is sent with "Gönder".
  click(overlayButton(desktop::OverlayAction::Star, 2));
  EXPECT_EQ(dialog.dialog()->picked, 2);
  move.motion.x = move.motion.y = 0;  // the mouse off the stars: the choice shows
  frontend.handle(move);
  h.frames(1);
  frontend.draw();
  EXPECT_EQ(lit(), 2);
  click(overlayButton(desktop::OverlayAction::Star, 5));
  ASSERT_TRUE(dialog.dialog());
  EXPECT_EQ(dialog.dialog()->picked, 5);
  EXPECT_EQ(dialog.dialog()->rating, 0) << "not sent yet";
  click(overlayButton(desktop::OverlayAction::Submit));
  EXPECT_EQ(dialog.dialog()->rating, 5);
  click(overlayButton(desktop::OverlayAction::OpenStore));
  EXPECT_FALSE(dialog.dialog());
  h.frames(1);
  EXPECT_TRUE(launch->done);
  EXPECT_EQ(dynamic_cast<RecordingLinkOpener&>(*engine.services().linkOpener).opened,
            std::vector<std::string>{"https://store.example/k"});
}

TEST_F(DesktopTest, MinimisingAndRestoringTheWindowShowsTheAppOpenAdvertOnce) {
  AdManager::instance.reset();
  engine.loadSceneNow("Menu");
  auto& ads = dynamic_cast<FakeAdService&>(*engine.services().ads);
  ASSERT_TRUE(ads.complete(AdKind::AppOpen, true));
  h.frames(2);
  auto window = [&](Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    send(e);
  };
  // A minimised window is hidden too: both arrive, and the game hears of each change once.
  window(SDL_WINDOWEVENT_MINIMIZED);
  window(SDL_WINDOWEVENT_HIDDEN);
  EXPECT_EQ(ads.shown(AdKind::AppOpen), 0);
  window(SDL_WINDOWEVENT_SHOWN);
  window(SDL_WINDOWEVENT_RESTORED);
  EXPECT_EQ(ads.shown(AdKind::AppOpen), 1);
  EXPECT_EQ(ads.showing(), AdKind::AppOpen);
  ads.close();
  h.frames(2);
  window(SDL_WINDOWEVENT_MINIMIZED);
  window(SDL_WINDOWEVENT_RESTORED);
  EXPECT_EQ(ads.shown(AdKind::AppOpen), 1);
}

TEST_F(DesktopTest, MKeyAndSpeakerButtonFlipTheStoredChoice) {
  engine.registerScene("SoundProbe", [](Engine& e) { kit::addSoundToggle(e, nullptr, kit::kTopRight, {-40, -40}); });
  engine.loadSceneNow("SoundProbe");
  h.frames(1);
  auto sprite = [&] { return engine.find("ButtonSound")->get<Image>()->sprite; };
  EXPECT_EQ(sprite(), "icon_sound_on");
  ASSERT_TRUE(h.press("ButtonSound"));
  EXPECT_EQ(store().getInt(keys::sound, 1), 0);
  EXPECT_EQ(sprite(), "icon_sound_off");
  EXPECT_TRUE(engine.services().sound->muted());
  send(key(SDL_KEYDOWN, SDLK_m));
  EXPECT_EQ(store().getInt(keys::sound, 1), 1);
  EXPECT_EQ(sprite(), "icon_sound_on");
  EXPECT_FALSE(engine.services().sound->muted());
}

// A second start reads back every picture and label of its first frame from the cache folder:
// nothing painted, nothing rendered, the same pixels.
// Our blend of a faded or tinted picture, pixel by pixel: seven pixels a row, so the four-pixel
// steps and the pixels after them are both checked (they must agree), and a clip keeps the rest.
TEST(DesktopBlend, AFadedOrTintedPictureBlendsAsItsAlphaAndTintSay) {
  const struct {
    Uint32 picture, under;
    Uint8 r, g, b, a;  // modulation
    Uint32 shown;
  } cases[] = {
      {0xff336699, 0xff000000, 255, 255, 255, 255, 0x336699},  // opaque, unmodulated: itself
      {0x00ffffff, 0xff123456, 255, 255, 255, 255, 0x123456},  // transparent: what lies under
      {0x80ffffff, 0xff000000, 255, 255, 255, 255, 0x808080},  // half covering
      {0xffffffff, 0xff000000, 255, 255, 255, 51, 0x333333},   // faded to a fifth
      {0xff336699, 0xff204060, 255, 255, 255, 0, 0x204060},    // faded out
      {0xffff8040, 0xff000000, 128, 255, 0, 255, 0x808000},    // tinted
      {0x80ff0000, 0xff0000ff, 255, 255, 255, 128, 0x4000bf},  // half covering, faded by half
  };
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 7, 1, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* window = SDL_CreateRGBSurfaceWithFormat(0, 9, 1, 32, SDL_PIXELFORMAT_RGB888);
  ASSERT_TRUE(picture && window);
  auto* from = static_cast<Uint32*>(picture->pixels);
  auto* to = static_cast<Uint32*>(window->pixels);
  for (const auto& c : cases) {
    std::fill(from, from + 7, c.picture);
    desktop::dropBlendRuns(picture);  // its pixels changed
    std::fill(to, to + 9, c.under);
    ASSERT_TRUE(desktop::blendModulated(picture, nullptr, window, 1, 0, c.r, c.g, c.b, c.a));
    EXPECT_EQ(to[0] & 0xffffff, c.under & 0xffffff) << std::hex << c.picture;
    for (int x = 1; x < 8; ++x) EXPECT_EQ(to[x] & 0xffffff, c.shown) << std::hex << c.picture << " at " << x;
    EXPECT_EQ(to[8] & 0xffffff, c.under & 0xffffff) << std::hex << c.picture;
  }
  // Transparent, opaque and half covering pixels side by side blend each as alone.
  const Uint32 mixed[7] = {0xff336699, 0x00ffffff, 0xff336699, 0x80ffffff, 0xff336699, 0xff336699, 0x00ffffff};
  const Uint32 over[7] = {0x336699, 0x000000, 0x336699, 0x808080, 0x336699, 0x336699, 0x000000};
  std::copy(mixed, mixed + 7, from);
  desktop::dropBlendRuns(picture);
  std::fill(to, to + 9, 0xff000000u);
  ASSERT_TRUE(desktop::blendModulated(picture, nullptr, window, 1, 0, 255, 255, 255, 255));
  for (int x = 1; x < 8; ++x) EXPECT_EQ(to[x] & 0xffffff, over[x - 1]) << x;
  // Clipped: only the clip's pixels change.
  std::fill(from, from + 7, 0xffffffffu);
  desktop::dropBlendRuns(picture);
  std::fill(to, to + 9, 0xff000000u);
  const SDL_Rect clip{3, 0, 2, 1};
  SDL_SetClipRect(window, &clip);
  ASSERT_TRUE(desktop::blendModulated(picture, nullptr, window, 1, 0, 255, 255, 255, 255));
  for (int x = 0; x < 9; ++x) EXPECT_EQ(to[x] & 0xffffff, x == 3 || x == 4 ? 0xffffffu : 0u) << x;
  desktop::dropBlendRuns(picture);
  SDL_FreeSurface(window);
  SDL_FreeSurface(picture);
}

// Frames of a match with the human's footballer running one way and the other for a second
// each, drawn and presented as the window does.
void playToAndFro(Harness& h, Frontend& frontend, int frames) {
  for (int i = 0; i < frames; ++i) {
    if (i % 60 == 0) {
      h.up(i % 120 ? "btnMoveLeft" : "btnMoveRight");
      h.down(i % 120 ? "btnMoveRight" : "btnMoveLeft");
    }
    h.frames(1);
    frontend.draw();
    frontend.present();
  }
}

// A packed picture gives back its exact pixels, whatever part is read and in whatever order
// (tiles coming and going from their slots), and read back from its words; damaged words are
// refused.
TEST(DesktopPacked, APackedPictureReadsBackItsExactPixels) {
  using desktop::PackedPicture;
  constexpr int T = PackedPicture::kTile;
  // Plain areas, rows repeating the row above, columns repeating, and noise, with a picture of
  // more tiles than there are slots among them (some read again after their slot was taken).
  const struct {
    int w, h;
    const char* what;
  } pictures[] = {
      {1, 1, "one pixel"}, {63, 65, "stripes"}, {130, 70, "noise"}, {T * 24 + 5, T * 17 + 3, "sky and grass"}};
  for (const auto& pic : pictures) {
    SCOPED_TRACE(pic.what);
    std::vector<std::uint32_t> px(static_cast<std::size_t>(pic.w) * pic.h);
    std::uint32_t seed = 12345;
    for (int y = 0; y < pic.h; ++y)
      for (int x = 0; x < pic.w; ++x) {
        seed = seed * 1664525u + 1013904223u;
        const std::uint32_t noise = 0xff000000u | (seed >> 8);
        std::uint32_t& p = px[static_cast<std::size_t>(y) * pic.w + x];
        if (std::string_view(pic.what) == "stripes")
          p = 0xff000000u | ((x / 3) % 2 ? 0x20a040 : 0x30b050);
        else if (std::string_view(pic.what) == "noise")
          p = noise;
        else
          p = y < pic.h / 3 ? 0xff000000u | (y * 3) : (x + y) % 7 == 0 ? noise : 0xff1f7a2e;
      }
    const auto packed = PackedPicture::pack(px.data(), pic.w, pic.w, pic.h);
    ASSERT_NE(packed, nullptr);
    const auto words = packed->words();
    const auto again = PackedPicture::fromWords(words.data(), words.size());
    ASSERT_NE(again, nullptr);
    for (PackedPicture* p : {packed.get(), again.get()}) {
      // Every tile's pixels, then rectangles across tiles and past the picture's edges, twice.
      std::vector<SDL_Rect> rects;
      for (int y = 0; y < pic.h; y += T)
        for (int x = 0; x < pic.w; x += T) rects.push_back({x + 1, y + 1, T - 2, T - 2});
      for (int i = 0; i < 40; ++i) rects.push_back({(i * 37) % pic.w - 5, (i * 53) % pic.h - 3, 1 + i * 11, 1 + i * 7});
      rects.push_back({0, 0, pic.w, pic.h});
      for (int pass = 0; pass < 2; ++pass)
        for (const SDL_Rect& r : rects) {
          std::vector<std::uint32_t> out(static_cast<std::size_t>(r.w) * r.h, 0);
          p->read(r, out.data(), r.w);
          for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x) {
              const int sx = r.x + x, sy = r.y + y;
              const bool inside = sx >= 0 && sy >= 0 && sx < pic.w && sy < pic.h;
              const std::uint32_t want = inside ? px[static_cast<std::size_t>(sy) * pic.w + sx] : 0;
              ASSERT_EQ(out[static_cast<std::size_t>(y) * r.w + x], want) << sx << "," << sy;
            }
        }
    }
  }
  // Words cut short, a run reaching past its tile, another size: refused, never unpacked.
  std::vector<std::uint32_t> px(100 * 70, 0xff336699u);
  const auto words = PackedPicture::pack(px.data(), 100, 100, 70)->words();
  EXPECT_EQ(PackedPicture::fromWords(words.data(), words.size() - 1), nullptr);
  auto longRun = words;  // 2 x 2 tiles: the second (36 pixels wide) begins with a run of 64
  reinterpret_cast<std::uint8_t*>(longRun.data() + 4 + 5)[words[4 + 1]] = 0x3f;
  EXPECT_EQ(PackedPicture::fromWords(longRun.data(), longRun.size()), nullptr);
  auto wider = words;
  wider[1] = 200;
  EXPECT_EQ(PackedPicture::fromWords(wider.data(), wider.size()), nullptr);
}

// At a phone's size the stadium and the menu's backdrop are held packed and copied from their
// tiles under what moves: after many frames drawn so, the window is exactly the frame drawn
// whole from the pictures as textures, on a wide window and on a tall one (whose stadium's top
// and bottom rows are stretched).
TEST(DesktopPacked, ScreensDrawnFromPackedPicturesLookAsFromTheirTextures) {
  const struct {
    int w, h;
    const char* scene;
    int frames;
  } cases[] = {{2400, 1080, "Game", 240}, {2400, 1080, "Menu", 420}, {1920, 1440, "Game", 120}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.w) + "x" + std::to_string(c.h));
    resetGameStatics();
    Engine engine{EngineConfig{.seed = 7, .quietLog = true}};
    registerGame(engine);
    Harness h{engine};
    Frontend frontend(engine, {.width = c.w, .height = c.h, .offscreen = true, .sound = false});
    ASSERT_TRUE(frontend.ok()) << frontend.error();
    engine.loadSceneNow(c.scene);
    playToAndFro(h, frontend, c.frames);
    int w = 0, hh = 0;
    const auto shown = frontend.readPixels(w, hh);
    // The same moment drawn whole from a cold cache, the pictures packed and not.
    auto& textures = frontend.scene().textures();
    auto drawnWhole = [&](bool packed, std::size_t& bytes) {
      frontend.scene().setPackedPictures(packed);
      textures.clear();
      textures.setFrameBudget(0);
      frontend.invalidate();
      frontend.draw();
      bytes = textures.bytes();
      return frontend.readPixels(w, hh);
    };
    std::size_t packedBytes = 0, wholeBytes = 0;
    EXPECT_FALSE(difference(drawnWhole(true, packedBytes), shown, c.w).any());
    const auto whole = drawnWhole(false, wholeBytes);
    EXPECT_LT(packedBytes + (2u << 20), wholeBytes) << "the packed pictures hold much less";
    const Changed d = difference(shown, whole, c.w);
    EXPECT_FALSE(d.any()) << "differs in " << d.x0 << "," << d.y0 << " - " << d.x1 << "," << d.y1;
  }
  resetGameStatics();
}

// Past the texture budget (a phone's size: the stadium alone is over it) a picture made in the
// middle of a frame lets idle ones go, but never the parts of a panel the frame is still to
// draw (the score boards'): a running match makes each of its pictures once.
TEST(DesktopCache, ARunningMatchMakesEachPictureOnce) {
  resetGameStatics();
  Engine engine{EngineConfig{.seed = 7, .quietLog = true}};
  registerGame(engine);
  Harness h{engine};
  Frontend frontend(engine, {.width = 2400, .height = 1080, .offscreen = true, .sound = false});
  ASSERT_TRUE(frontend.ok()) << frontend.error();
  engine.loadSceneNow("Game");
  auto play = [&](int frames) { playToAndFro(h, frontend, frames); };
  play(300);
  const auto painted = frontend.scene().textures().painted();
  play(300);
  // Only what had not come round yet: a few of the ball's turns, a pose or two.
  EXPECT_LT(frontend.scene().textures().painted() - painted, 20u);
  resetGameStatics();
}

// Written on a thread of their own (a window's) or, as a page writes them, by the caller a piece
// at a time once the frame is drawn, painted in steps within a frame budget and handed over as
// the painted surfaces themselves: either way a second start paints nothing and shows the same
// pixels, read back from the disk. At a phone's size the menu's backdrop is held packed, and
// kept on disk packed.
TEST(DesktopCache, ASecondStartPaintsNothingItPaintedBefore) {
  const auto folder =
      std::filesystem::path(testing::TempDir()) / ("kickabout-cache-test-" + std::to_string(::getpid()));
  auto entries = [&folder] {
    std::error_code ec;
    return std::distance(std::filesystem::directory_iterator(folder, ec), std::filesystem::directory_iterator());
  };
  const struct {
    bool page;
    int w, h;
    int frames;  // game frames first: 400 are past the opening, and the backdrop shows
  } cases[] = {{false, 640, 360, 0}, {true, 640, 360, 0}, {false, 2400, 1080, 400}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.page ? "written by the caller, as a page does" : "written on a thread") + ", " +
                 std::to_string(c.w) + "x" + std::to_string(c.h));
    std::filesystem::remove_all(folder);
    std::vector<std::uint32_t> pixels[2];
    std::uint64_t painted[2] = {}, loaded[2] = {};
    for (int run = 0; run < 2; ++run) {
      Menu::isLoading = false;  // each start shows the opening
      int writes = 0;
      Engine engine{EngineConfig{.seed = 7, .quietLog = true}};
      registerGame(engine);
      Frontend frontend(engine,
                        {.width = c.w, .height = c.h, .offscreen = true, .sound = false, .cacheFolder = folder});
      ASSERT_TRUE(frontend.ok()) << frontend.error();
      desktop::TextureCache& textures = frontend.scene().textures();
      if (c.page) {
        textures.writeInCaller([&writes] { ++writes; });
        textures.setFrameBudget(1000);
      }
      engine.loadSceneNow("Menu");
      Harness h{engine};
      h.frames(c.frames);
      // Until every picture is made (a frame's budget may leave some for the next).
      for (int frame = 0; frame < 100 && (frame == 0 || textures.paintingNow() > 0); ++frame) frontend.draw(true);
      int w = 0, hh = 0;
      pixels[run] = frontend.readPixels(w, hh);
      painted[run] = textures.painted();
      loaded[run] = textures.loaded();
      if (c.page && run == 0) {
        EXPECT_EQ(entries(), 0) << "nothing is written while frames are drawn";
        textures.setFrameBudget(0);
        frontend.writePictures();
        EXPECT_EQ(writes, 1);
        EXPECT_GT(entries(), 0);
      }
      frontend.writeAllPictures();
    }
    EXPECT_GT(painted[0], 0u);
    EXPECT_EQ(painted[1], 0u);
    EXPECT_EQ(loaded[1], painted[0]);
    EXPECT_FALSE(difference(pixels[0], pixels[1], c.w).any());
  }
  std::filesystem::remove_all(folder);
  Menu::isLoading = false;
}

// The window is never made smaller than the reference canvas every screen is laid out on.
TEST_F(DesktopTest, TheWindowKeepsAMinimumSizeOf800By480) {
  int w = 0, hh = 0;
  SDL_GetWindowMinimumSize(frontend.window(), &w, &hh);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(hh, 480);
  SDL_SetWindowSize(frontend.window(), 640, 300);
  SDL_GetWindowSize(frontend.window(), &w, &hh);
  EXPECT_GE(w, 800);
  EXPECT_GE(hh, 480);
  SDL_SetWindowSize(frontend.window(), kWidth, kHeight);
}

TEST(DesktopLayout, EdgeAnchoredWidgetsKeepTheirDistanceFromTheEdges) {
  struct Case {
    int w, h;
    float scale;
  };
  for (const Case c : {Case{800, 480, 1}, Case{1280, 720, 1.5f}, Case{1024, 768, 1.28f}, Case{2400, 1080, 2.25f}}) {
    const auto fit = desktop::CanvasFit::forWindow(c.w, c.h);
    EXPECT_FLOAT_EQ(fit.scale, c.scale);
    UiRect r;
    r.anchor = {1, 0};
    r.size = {92, 92};
    const auto px = fit.toPixels(desktop::uiRect(fit.screen(), r, {-66, 66, 0}, {1, 1, 1}, {1, 1, 1}));
    EXPECT_NEAR(px.centreX(), c.w - 66 * c.scale, 0.01f) << c.w << "x" << c.h;
    EXPECT_NEAR(px.centreY(), c.h - 66 * c.scale, 0.01f) << c.w << "x" << c.h;
    EXPECT_NEAR(px.w, 92 * c.scale, 0.01f);
    // The camera always shows its view box whole, centred: the default 16 x 9.6 m one round the
    // origin, and the match's, which sits lower.
    const desktop::WorldView match{matchview::kCenter, matchview::kSize};
    for (const desktop::WorldView& v : {desktop::WorldView{}, match}) {
      const auto view = desktop::WorldCamera::forWindow(c.w, c.h, v).viewBox();
      EXPECT_GE(view.x, -0.01f);
      EXPECT_GE(view.y, -0.01f);
      EXPECT_NEAR(view.centreX(), c.w / 2.0f, 0.01f);
      EXPECT_NEAR(view.centreY(), c.h / 2.0f, 0.01f);
      EXPECT_TRUE(std::fabs(view.w - c.w) < 0.5f || std::fabs(view.h - c.h) < 0.5f);
    }
  }
}

// At every screen shape the match shows the pitch between its walls and a high ball, and the
// footballers at kick-off stand clear of the match buttons, which stay big enough to touch.
class MatchFrame : public GameFixture {};

TEST_F(MatchFrame, FootballersStandClearOfTheButtonsAtEveryAspect) {
  for (const auto& [w, hh] : {std::pair{800, 480}, {1280, 720}, {1024, 768}, {2400, 1080}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(hh));
    store().setInt(keys::rakip, 0);
    engine.setScreenSize(w, hh);
    engine.loadSceneNow("Game");
    h.frames(1);
    const Camera2D* view = engine.find("Camera")->get<Camera2D>();
    ASSERT_NE(view, nullptr);
    const auto camera = desktop::WorldCamera::forWindow(w, hh, {view->center, view->size});
    const auto fit = desktop::CanvasFit::forWindow(w, hh);
    EXPECT_GE(camera.toPixels({-8, 0}).x, 0);
    EXPECT_LE(camera.toPixels({8, 0}).x, w);
    EXPECT_GE(camera.toPixels({0, 4.3f}).y, -0.5f);
    EXPECT_LE(camera.toPixels({0, matchview::kGroundLineY}).y, 0.75f * hh);
    std::vector<desktop::PixelRect> buttons;
    for (const char* b : {"btnMoveLeft", "btnMoveRight", "btnJump", "btnShoot"}) {
      const GameObject& o = *engine.find(b);
      const auto r =
          fit.toPixels(desktop::uiRect(fit.screen(), *o.get<UiRect>(), o.localPosition, {1, 1, 1}, o.worldScale()));
      EXPECT_GE(r.h / fit.scale, 80) << b;
      buttons.push_back(r);
    }
    for (const char* name : {"Player", "AI"}) {
      // Boots to the top of the hair, a little wider than the shirt.
      const float x = engine.find(name)->position().x;
      const auto body = camera.toPixels({x, matchview::kGroundLineY + 1.3f}, {1.2f, 2.6f});
      for (const auto& b : buttons) {
        const bool apart =
            body.x + body.w <= b.x || b.x + b.w <= body.x || body.y + body.h <= b.y || b.y + b.h <= body.y;
        EXPECT_TRUE(apart) << name;
      }
    }
  }
}

// Two players: each one's four buttons in his own bottom corner at 4:3, 16:9 and 20:9, a thumb's
// size, overlapping neither each other nor the score bar, the footballers clear of them.
TEST_F(MatchFrame, TwoPlayersButtonsFitTheirCornersAtEveryAspect) {
  store().setInt(keys::rakip, 1);
  for (const auto& [w, hh] : {std::pair{1024, 768}, {1280, 720}, {2400, 1080}, {800, 480}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(hh));
    engine.setScreenSize(w, hh);
    engine.loadSceneNow("Game");
    h.frames(1);
    const Camera2D* view = engine.find("Camera")->get<Camera2D>();
    const auto camera = desktop::WorldCamera::forWindow(w, hh, {view->center, view->size});
    const auto fit = desktop::CanvasFit::forWindow(w, hh);
    auto rectOf = [&](const char* name) {
      const GameObject& o = *engine.find(name);
      return fit.toPixels(desktop::uiRect(fit.screen(), *o.get<UiRect>(), o.localPosition, {1, 1, 1}, o.worldScale()));
    };
    auto apart = [](const desktop::PixelRect& a, const desktop::PixelRect& b) {
      return a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
    };
    std::vector<std::pair<std::string, desktop::PixelRect>> buttons;
    for (const char* b : {"btnMoveLeft", "btnMoveRight", "btnJump", "btnShoot"})
      for (const std::string suffix : {"", "2"}) buttons.emplace_back(b + suffix, rectOf((b + suffix).c_str()));
    for (const auto& [name, r] : buttons) {
      EXPECT_GE(r.w / fit.scale, 64) << name;
      EXPECT_GE(r.h / fit.scale, 64) << name;
      EXPECT_GE(r.x, 0) << name;
      EXPECT_LE(r.x + r.w, w) << name;
      EXPECT_LE(r.y + r.h, hh) << name;
      EXPECT_GT(r.y, hh / 2.0f) << name << " sits in a bottom corner";
      const bool second = name.back() == '2';
      EXPECT_EQ(r.centreX() < w / 2.0f, second) << name << " sits in its player's corner";
      for (const char* bar : {"txt_GoalsLeft", "txt_MatchTime", "txt_GoalsRight", "ButtonPause"})
        EXPECT_TRUE(apart(r, rectOf(bar))) << name << " and " << bar;
    }
    for (std::size_t i = 0; i < buttons.size(); ++i)
      for (std::size_t j = i + 1; j < buttons.size(); ++j)
        EXPECT_TRUE(apart(buttons[i].second, buttons[j].second)) << buttons[i].first << " and " << buttons[j].first;
    for (const char* name : {"Player", "Player2"}) {
      const float x = engine.find(name)->position().x;
      const auto body = camera.toPixels({x, matchview::kGroundLineY + 1.3f}, {1.2f, 2.6f});
      for (const auto& [b, r] : buttons) EXPECT_TRUE(apart(body, r)) << name << " and " << b;
    }
  }
}

// The energy of one frequency in a stretch of samples (Goertzel).
double energyAt(const std::vector<float>& s, std::size_t from, std::size_t count, double hz) {
  const double k = 2 * std::cos(2 * std::numbers::pi * hz / desktop::kSampleRate);
  double a = 0, b = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    const double c = s[i] + k * a - b;
    b = a, a = c;
  }
  return a * a + b * b - k * a * b;
}

TEST(DesktopSound, ClipsAreCleanAndTheirLengthsFitTheirUse) {
  struct Case {
    const char* name;
    double minSeconds, maxSeconds;
  };
  const auto clips = desktop::synthesiseClips();
  for (const Case c : {Case{"whistle", 0.4, 0.8}, Case{"kick", 0.1, 0.4}, Case{"goal", 2.5, 4.5}, Case{"chant", 3, 8},
                       Case{"click", 0.02, 0.1}}) {
    ASSERT_TRUE(clips.contains(c.name)) << c.name;
    const desktop::Clip& clip = clips.at(c.name);
    EXPECT_GE(clip.seconds(), c.minSeconds) << c.name;
    EXPECT_LE(clip.seconds(), c.maxSeconds) << c.name;
    float peak = 0;
    double sum = 0;
    for (float v : clip.samples) {
      ASSERT_TRUE(std::isfinite(v)) << c.name;
      peak = std::max(peak, std::fabs(v));
      sum += v;
    }
    EXPECT_GT(peak, 0.2f) << c.name;
    EXPECT_LE(peak, 0.9f) << c.name << ": headroom for the mixer";
    EXPECT_LT(std::fabs(sum / clip.samples.size()), 0.01) << c.name << ": no offset";
    // Without a click at either end: a one-shot starts and stops at silence, a loop joins up.
    const float first = clip.samples.front(), last = clip.samples.back();
    if (clip.loops)
      EXPECT_LT(std::fabs(first - last), 0.05f) << c.name;
    else
      EXPECT_LT(std::fabs(first) + std::fabs(last), 0.01f) << c.name;
  }
  EXPECT_TRUE(clips.at("chant").loops);
  const auto& whistle = clips.at("whistle").samples;
  const std::size_t mid = whistle.size() / 4, n = whistle.size() / 2;
  EXPECT_GT(energyAt(whistle, mid, n, 2480), 20 * energyAt(whistle, mid, n, 1500)) << "a ~2.5 kHz tone";
  EXPECT_GT(energyAt(whistle, mid, n, 2480), 20 * energyAt(whistle, mid, n, 4000));
}

TEST(DesktopSound, MixerPlaysEachClipOnceAndLoopsUntilStopped) {
  desktop::Mixer mixer(desktop::synthesiseClips());
  std::vector<float> out(512);
  ASSERT_TRUE(mixer.start("kick", false));
  EXPECT_FALSE(mixer.start("no such clip", false));
  mixer.start("chant", true);
  const std::size_t kickFrames = mixer.clips().at("kick").samples.size();
  for (std::size_t done = 0; done < kickFrames + 512; done += 512) mixer.mix(out.data(), 512, false);
  EXPECT_EQ(mixer.voices(), 1) << "the kick has ended, the chant goes on";
  mixer.mix(out.data(), 512, true);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0; })) << "muted";
  mixer.stop("chant");
  mixer.mix(out.data(), 512, false);
  EXPECT_EQ(mixer.voices(), 0);
}

TEST(DesktopSound, PlayerRunsOnTheDummyDevice) {
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  Log log;
  log.setQuiet(true);
  {
    desktop::SdlSoundPlayer player(log);
    ASSERT_TRUE(player.hasDevice());
    player.loop("chant");  // asked for before the clips are ready: starts when they are
    player.waitUntilReady();
    player.play("kick");
    player.setMuted(true);
    player.syncMute();
    player.play("whistle");
    player.stopLoop("chant");
  }
  EXPECT_TRUE(log.pending().empty());
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

TEST(DesktopSound, APageMakesTheClipsOneAFrameClickFirst) {
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  Log log;
  log.setQuiet(true);
  {
    desktop::SdlSoundPlayer player(log, false);
    ASSERT_TRUE(player.hasDevice());
    player.loop("chant");  // nothing is made before the first frame: the loop waits for its clip
    std::size_t calls = 1;
    while (player.prepare()) ++calls;
    EXPECT_EQ(calls, desktop::clipNames().size()) << "one clip a call, so no frame waits for all of them";
    EXPECT_FALSE(player.prepare());
    EXPECT_EQ(desktop::clipNames().front(), "click") << "the menu's tick comes first";
  }
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

// The page makes its clips between frames: the long ones in many short pieces, and each piece
// by piece exactly as made whole.
TEST(DesktopSound, APageMakesTheLongClipsInPiecesTheSameAsWhole) {
  struct Case {
    const char* name;
    int minPieces;
  };
  for (const Case c : {Case{"goal", 40}, Case{"chant", 40}, Case{"click", 1}}) {
    desktop::ClipMaker maker(c.name);
    int pieces = 1;
    while (!maker.work(0)) ++pieces;  // no time given: one piece a call
    EXPECT_GE(pieces, c.minPieces) << c.name;
    const desktop::Clip made = maker.take(), whole = desktop::synthesise(c.name);
    EXPECT_EQ(made.samples, whole.samples) << c.name;
    EXPECT_EQ(made.loops, whole.loops) << c.name;
  }
}

TEST(DesktopSound, WavFilesHoldEverySample) {
  const auto clip = desktop::synthClick();
  const auto path =
      std::filesystem::path(::testing::TempDir()) / ("kickabout-click-" + std::to_string(::getpid()) + ".wav");
  ASSERT_TRUE(desktop::writeWav(path.string(), clip));
  EXPECT_EQ(std::filesystem::file_size(path), 44 + 2 * clip.samples.size());
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace kick
