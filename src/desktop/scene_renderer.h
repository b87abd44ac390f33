#pragma once
// Draws the loaded scene with an SDL renderer: the world (sprite renderers in sorting order, and
// the footballers' legs from their animation state) through the camera, then the UI (images,
// labels, buttons) on the reference canvas fitted to the window.
#include <SDL.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "platform/core/engine.h"
#include "desktop/input.h"
#include "desktop/layout.h"
#include "desktop/text_cache.h"
#include "desktop/texture_cache.h"

namespace kick::desktop {

// The colour around the stadium when a scene has no background picture to extend.
inline constexpr SDL_Color kBackdrop{22, 52, 38, 255};

// How long a kick's swing shows after a "Shoot" trigger, in game seconds.
inline constexpr double kKickSwingSeconds = 0.3;

class SceneRenderer {
 public:
  // windowFormat: the pixel format of the window drawn to (opaque pictures are kept in it).
  SceneRenderer(SDL_Renderer* renderer, Log& log, Uint32 windowFormat = SDL_PIXELFORMAT_ARGB8888);

  // Draws the engine's scene into the renderer's whole output (no present).
  void draw(Engine& engine);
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
  };
  // Carried down the UI hierarchy: a pressed button shrinks and darkens what it holds.
  struct UiState {
    CanvasRect rect;
    float k = 1, tx = 0, ty = 0;  // pixel transform p' = p * k + t
    float tint = 1, alpha = 1;
  };

  // The view of the scene's first live Camera2D, else the default one.
  WorldView sceneView() const;
  void collectWorld();
  void addLegs(const GameObject& footballer, const FootballerLook& look, double gameTime);
  void drawWorldItem(const WorldItem& item, bool stadium);
  // True when the lowest world picture covers the camera's view box (the stadium).
  bool hasBackground() const;
  // True when the stadium and its continuation cover the whole window.
  bool backgroundFillsWindow() const;
  void extendBackground();
  void drawUi(const GameObject& o, const UiState& parent);
  void drawImage(const Image& img, const GameObject& o, const PixelRect& r, const UiState& s);
  void drawText(const Text& t, const PixelRect& r, float scale, const UiState& s);
  void warnOnce(const std::string& sprite);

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
};

}  // namespace kick::desktop
