#pragma once
// Draws the loaded scene with an SDL renderer: the world (sprite renderers in sorting order, and
// the footballers' legs from their animation state) through the camera, then the UI (images,
// labels, buttons) on the reference canvas fitted to the window.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "desktop/input.h"
#include "desktop/layout.h"
#include "desktop/text_cache.h"
#include "desktop/texture_cache.h"
#include "platform/core/engine.h"

namespace kick::desktop {

// The colour around the stadium when a scene has no background picture to extend.
inline constexpr SDL_Color kBackdrop{22, 52, 38, 255};

// How long a kick's swing shows after a "Shoot" trigger, in game seconds.
inline constexpr double kKickSwingSeconds = 0.3;

class SceneRenderer {
 public:
  // windowFormat: the pixel format of the window drawn to (opaque pictures are kept in it).
  // pictureFolder: where painted pictures are kept between runs (empty: none).
  SceneRenderer(SDL_Renderer* renderer, Log& log, Uint32 windowFormat = SDL_PIXELFORMAT_ARGB8888,
                const std::filesystem::path& pictureFolder = {});
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Draws the engine's scene into the renderer's whole output (no present). When the frame
  // would be exactly the last one drawn it draws nothing and returns false, unless `force`
  // (the window lost its pixels, or a screenshot wants a fresh frame).
  bool draw(Engine& engine, bool force = false);
  // Frames drawn in full and frames composed onto the cached backdrop, since the start.
  std::uint64_t framesDrawn() const { return framesDrawn_; }
  std::uint64_t backdropsComposed() const { return backdropsComposed_; }
  // Off: every frame draws every operation (tests compare both ways).
  void setBackdrops(bool on) { backdrops_ = on; }
  // On: the renderer draws into a window that keeps its pixels between frames (SDL's software
  // renderer), so a frame draws only where something changed: under the old and new bounds of
  // each operation that changed, every operation there is drawn again, clipped to them. No
  // backdrop is composed then (the window itself holds the still part). partRects() names the
  // pixels to present.
  void setPartialFrames(bool on) { partialFrames_ = on; }
  // On: a turned picture is painted turned, once for each of a few angles (the software renderer
  // would make a fresh turned copy every frame). Off: the renderer turns it as it copies, which
  // a GPU does for nothing, and no turned copies are painted (each costs a phone a frame).
  void setPaintedTurns(bool on) { paintedTurns_ = on; }
  // On: a large panel or button is kept as its two ends and one strip of its plain middle, copied
  // side by side (the same pixels as the whole picture, a fraction of its memory). Off: whole.
  void setSlicedPictures(bool on) { slicedPictures_ = on; }
  // On: the renderer draws into the window's own surface (SDL's software renderer), and the
  // pictures that blend are kept as surfaces blitted straight into it by desktop/blend.h: their
  // transparent pixels are skipped and their opaque ones copied, where the renderer blends every
  // pixel of a texture. A world picture's tint is painted into it. No backdrop is composed then.
  void setSurfacePictures(bool on) {
    surfaces_ = on;
    textures_.setPackLarge(surfaces_ && packed_);
  }
  // On (with surfaces): a large opaque picture (a stadium, a backdrop) is held packed and copied
  // from its tiles (desktop/packed.h), the same pixels in a sixth of the memory. Off: a texture.
  void setPackedPictures(bool on) {
    packed_ = on;
    textures_.setPackLarge(surfaces_ && packed_);
  }
  // Pictures blitted from surfaces since the start.
  std::uint64_t surfaceBlits() const { return surfaceBlits_; }
  // The rectangles the last drawn frame changed, when it was drawn in part; nullptr when it
  // was drawn whole (present all of it).
  const std::vector<SDL_Rect>* partRects() const { return drewInPart_ ? &dirty_ : nullptr; }
  std::uint64_t framesInPart() const { return framesInPart_; }
  // Still pictures copied from their patch instead of blended, since the start (see drawPart).
  std::uint64_t patchesCopied() const { return patchesCopied_; }
  // The UI boxes just drawn, in drawing order (the pointer's targets).
  const std::vector<HitBox>& hitBoxes() const { return hits_; }
  TextureCache& textures() { return textures_; }
  TextCache& texts() { return texts_; }
  // The camera and the canvas fit of the last frame.
  const WorldCamera& camera() const { return camera_; }
  const CanvasFit& canvas() const { return fit_; }

 private:
  struct WorldItem {
    int order = 0, sub = 0;
    std::size_t seq = 0;
    const GameObject* object = nullptr;
    const SpriteRenderer* sprite = nullptr;  // nullptr: the legs of a footballer
    PixelRect rect;
    float angle = 0;  // SDL's: degrees clockwise on screen
    bool flip = false;
    // Legs only.
    int pose = 0, phaseStep = 0, team = 0, shoe = 0;
    bool facingRight = true;
    Color tint = kWhite;  // the shirt's: a shaded kit shades the legs too
  };
  // Carried down the UI hierarchy: a pressed button shrinks and darkens what it holds.
  struct UiState {
    CanvasRect rect;
    float k = 1, tx = 0, ty = 0;  // pixel transform p' = p * k + t
    float tint = 1, alpha = 1;
  };

  // One drawing operation of a frame. The walk over the scene makes them with what they show;
  // their textures are looked up (painted, the first time) only for the operations not hidden
  // under a later opaque one that covers the whole window.
  struct Op {
    enum class Kind : std::uint8_t { Clear, Fill, Sprite, Legs, Text, Strip };
    Kind kind = Kind::Clear;
    SDL_FRect dst{};       // Text: the label's box, until its image is placed in it
    SDL_FRect wanted{};    // a backdrop that paints ahead: dst as the walk made it
    bool stadium = false;  // the world's backdrop (its strips copy it too)
    float angle = 0;       // degrees clockwise
    bool flip = false;
    float fill = 1;  // Sprite: the share shown from the left
    Uint8 r = 255, g = 255, b = 255, a = 255;
    bool bakeTint = false;  // a world picture: its tint may be painted into it
    // Sprite and Strip: the picture; Strip also copies one edge strip of the stadium in stripBox.
    std::string_view sprite;
    TextureCache::Look look = TextureCache::Look::AsDrawn;
    // Sprite: only the part `part` of the picture drawn at partOfW x partOfH (an end or the
    // middle strip of a panel); empty: the whole picture.
    SDL_Rect part{};
    int partOfW = 0, partOfH = 0;
    int strip = 0;         // 1 left, 2 right, 3 top, 4 bottom
    SDL_FRect stripBox{};  // the stadium's own box
    // Legs: the pose, drawn at dst's size.
    WorldItem legs;
    // Text: the label and its look.
    const Text* text = nullptr;
    TextStyle style;
    // Filled in when looked up.
    SDL_Texture* texture = nullptr;
    SDL_Surface* surface = nullptr;   // instead of a texture (see setSurfacePictures)
    PackedPicture* packed = nullptr;  // instead of a texture (see setPackedPictures)
    std::uint64_t textureId = 0;
    SDL_Rect src{};
    bool whole = true;    // src is the whole texture
    bool opaque = false;  // paints every pixel of dst opaquely
    std::uint64_t signature = 0;
    SDL_Rect bounds{};  // the pixels it may touch
  };

  // The view of the scene's first live Camera2D, else the default one.
  WorldView sceneView() const;
  void collectWorld();
  void addLegs(const GameObject& footballer, const FootballerLook& look, double gameTime);
  void addWorldItem(const WorldItem& item, bool stadium);
  // True when the lowest world picture covers the camera's view box (the stadium).
  bool hasBackground() const;
  // True when the stadium and its continuation cover the whole window.
  bool backgroundFillsWindow() const;
  void extendBackground();
  void addUi(const GameObject& o, const UiState& parent);
  void addImage(const Image& img, const GameObject& o, const PixelRect& r, const UiState& s);
  // Adds a UI picture: a large one with a plain middle as its two ends and strips of the middle.
  void addPicture(const Op& op);
  void addText(const Text& t, const PixelRect& r, float scale, const UiState& s);
  void warnOnce(const std::string& sprite);
  // The index of the last operation that covers the whole window opaquely (0 when none does).
  std::size_t lastCover() const;
  // Looks up the texture of op; false when there is nothing to draw.
  bool resolve(Op& op);
  // The texture of `sprite` drawn where op draws its own (only the part the window shows of a
  // picture reaching well past it: `shown`, else empty).
  TextureCache::Ref spriteFor(const Op& op, std::string_view sprite, SDL_Rect& shown);
  // Paints ahead, within the frame's budget, the pictures the shown backdrops name for the next
  // screens (Image::paintAhead).
  void paintAhead();
  bool resolveTurned(Op& op);
  void finish(Op& op) const;
  void run(const Op& op);
  // Draws op's surface straight into the window's pixels, clipped as the renderer would.
  void blit(const Op& op);
  // Copies op's packed picture into the window's pixels, clipped as the renderer would.
  void copyPacked(const Op& op);
  SDL_Surface* windowSurface();
  bool composeBackdrop(const std::vector<std::size_t>& still);
  // Draws the live operations with their still part from the composed backdrop where it holds.
  void drawThroughBackdrop(const std::vector<std::size_t>& live, bool sameSize);
  // Draws only what changed since the last frame (see setPartialFrames); false when that is
  // not possible or not worth it, and nothing was drawn.
  bool drawPart(const std::vector<std::size_t>& live, const std::vector<std::pair<std::uint64_t, SDL_Rect>>& now);
  // The patch to copy for live[k] this frame instead of drawing it (see drawPart), else nullptr.
  SDL_Texture* patchFor(const std::vector<std::size_t>& live, std::size_t k);
  void dropPatches();

  SDL_Renderer* renderer_;
  Log& log_;
  TextureCache textures_;
  TextCache texts_;
  CanvasFit fit_;
  WorldCamera camera_;
  std::vector<WorldItem> world_;
  std::vector<ObjectId> hiddenShoes_;
  std::vector<HitBox> hits_;
  std::vector<GameObject*> objects_;
  std::unordered_set<std::string> warned_;
  Engine* engine_ = nullptr;  // the engine being drawn, during draw()
  double now_ = 0;
  Uint32 windowFormat_;
  std::vector<Op> ops_;
  // The backdrops of this frame that name pictures to paint ahead, with those names.
  std::vector<std::pair<std::size_t, const std::vector<Sprite>*>> ahead_;
  // The last frame drawn: its operations' signatures in order, and as a set.
  std::vector<std::uint64_t> lastFrame_;
  std::vector<std::pair<std::uint64_t, int>> ages_;  // signature, frames shown unchanged; sorted
  int lastW_ = 0, lastH_ = 0;
  int scenesSeen_ = -1;  // the engine's count of loaded scenes at the last frame
  // The backdrop: the still operations of the screen composed once into an opaque texture of
  // the window's size, copied as plain memory each frame while the same operations stay still.
  SDL_Texture* backdrop_ = nullptr;
  int backdropW_ = 0, backdropH_ = 0;
  std::vector<std::uint64_t> backdropOps_;
  std::uint64_t framesDrawn_ = 0, backdropsComposed_ = 0, framesInPart_ = 0;
  bool backdrops_ = true;
  // Drawing in part: the last frame's operations (signature, bounds) and the rectangles it
  // drew in part; while one is drawn, its clip.
  bool partialFrames_ = false, drewInPart_ = false;
  bool paintedTurns_ = true;
  bool slicedPictures_ = true;
  bool surfaces_ = false;
  bool packed_ = true;
  std::uint64_t surfaceBlits_ = 0;
  std::vector<std::pair<std::uint64_t, SDL_Rect>> lastShown_;
  std::vector<SDL_Rect> dirty_;
  const SDL_Rect* clip_ = nullptr;
  // A still blended picture over still pictures, composed once with what lies under it into an
  // opaque patch of its bounds: a frame drawn in part copies that instead of drawing them all
  // (the goal's banners and posts each time a footballer passes). By the picture's signature.
  struct Patch {
    SDL_Texture* texture = nullptr;
    std::uint64_t under = 0;  // the signatures of itself and what lies under it, combined
    int seen = 0;             // frames in a row it was wanted over the same
    std::uint64_t lastUsed = 0;
    std::size_t bytes = 0;
  };
  std::unordered_map<std::uint64_t, Patch> patches_;
  std::size_t patchBytes_ = 0;
  std::uint64_t patchesCopied_ = 0;
};

}  // namespace kick::desktop
