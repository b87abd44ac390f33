#pragma once
// Helpers that scene files use to build objects: the scene editor written as code.
#include <string>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/ui/widgets.h"

namespace kick::kit {

// Canvas anchors (0,0 bottom-left .. 1,1 top-right).
inline constexpr Vec2 kCenter{0.5f, 0.5f}, kTop{0.5f, 1}, kBottom{0.5f, 0}, kTopLeft{0, 1}, kTopRight{1, 1},
    kBottomLeft{0, 0}, kBottomRight{1, 0}, kLeft{0, 0.5f}, kRight{1, 0.5f};

// The reference canvas, a shade large enough to cover any aspect, and the pale caption colour.
inline constexpr Vec2 kCanvas{800, 480};
inline constexpr Vec2 kBleed{2400, 2400};
inline constexpr Color kPale{0.85f, 0.92f, 0.85f, 1};

// An empty UI object placed on the canvas.
GameObject& uiObject(Engine& e, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size);
// A UI image.
Image& uiImage(Engine& e, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size,
               const Sprite& sprite, Color color = kWhite);
// A UI text label.
Text& uiText(Engine& e, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size,
             const std::string& text, float fontSize, Color color = kWhite);
// A UI button with a background image and an optional caption (a child "<name>Label").
Button& uiButton(Engine& e, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                 const Sprite& sprite, const std::string& caption = "", float fontSize = 24);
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

// The team catalogue object every scene holds; later copies remove themselves.
void addTeamCatalogue(Engine& e);

// The speaker button "ButtonSound" (a SoundToggle), 52 x 52 reference pixels, at pos from anchor.
GameObject& addSoundToggle(Engine& e, GameObject* parent, Vec2 anchor, Vec2 pos);

}  // namespace kick::kit
