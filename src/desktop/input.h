#pragma once
// Mouse, touch, keyboard and game controller onto the scene's own buttons: every source ends in
// Engine::pointerDown/pointerUp/pointerCancel on a button object, so the game cannot tell a key
// from a finger. Each finger, the mouse, each key and each pad button holds a button on its own;
// a button stays pressed while any of them holds it.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "desktop/layout.h"
#include "platform/core/engine.h"

namespace kick::desktop {

// One physical source of presses: the mouse, a finger, a key, a pad button or stick direction.
using SourceId = std::uint64_t;

// A UI box as last drawn, topmost last: a button, or an image that keeps the pointer from what
// lies beneath it.
struct HitBox {
  ObjectId id;
  PixelRect rect;
  bool button = false;
};

// Which source holds which button; the first holder presses it, the last one releases it.
class ButtonHolds {
 public:
  explicit ButtonHolds(Engine& engine) : engine_(engine) {}
  // The source starts holding the button (a source holds one button at most).
  void hold(SourceId source, ObjectId button);
  // The source lets go: when no other source holds the button, it is released, with a click
  // when `click` (pointer up over it) or without (the pointer left it).
  void release(SourceId source, bool click);
  // Every source lets go without a click (the window lost focus).
  void releaseAll();
  // Each button a source of the kind holds is let go and pressed again (handlers run anew).
  void pressAgain(const std::function<bool(SourceId)>& ofKind);
  // The button the source holds, if any.
  std::optional<ObjectId> heldBy(SourceId source) const;
  // Forgets holds on objects that are gone (a scene switch).
  void prune();

 private:
  Engine& engine_;
  std::unordered_map<SourceId, ObjectId> held_;
};

class InputMapper {
 public:
  explicit InputMapper(Engine& engine) : engine_(engine), holds_(engine) {}

  // The UI boxes of the frame just drawn, in drawing order.
  void setHitBoxes(const std::vector<HitBox>& boxes) { boxes_ = boxes; }
  // Runs when a key or a pointer completes a click on a button with a click handler (the UI tick).
  std::function<void()> onClick;

  // A pointer (mouse or finger) in window pixels of the renderer's output. A pointer that went
  // down on a held control (a match's run, jump, shoot) presses whichever held control it slides
  // onto; one that went down on a menu button only lets go of it when it slides off.
  void pointerDown(SourceId source, float x, float y);
  void pointerMove(SourceId source, float x, float y);
  void pointerUp(SourceId source, float x, float y);
  // A key went down (repeats are ignored) or up; false when the key means nothing here. Out
  // of a match (no held match control in reach) the arrows and Tab (Shift+Tab back) move the
  // focus, and Enter or Space press the focused button.
  bool keyDown(SDL_Keycode key, bool shift = false);
  bool keyUp(SDL_Keycode key);
  // A game controller's button or left stick.
  void padButton(SDL_JoystickID pad, SDL_GameControllerButton button, bool down);
  void padAxis(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value);
  // The pads connected, first connected first: with two players on one device the first pad is
  // the first player's (right side), the second the second player's (left side).
  void setPads(std::vector<SDL_JoystickID> pads) { pads_ = std::move(pads); }
  // Everything lets go (focus lost, window hidden).
  void releaseAll() {
    holds_.releaseAll();
    sliders_.clear();
  }
  // Play goes on after a goal pause: what keys, pad buttons and sticks hold is pressed again, as
  // a held key repeats, so a run key held through the goal runs again. Fingers and the mouse
  // are left alone: a touch held through the pause does nothing until it is lifted.
  void pressHeldKeysAgain();
  // Call once a frame, after setHitBoxes: drops holds on objects that are gone, and moves a
  // shown focus that can no longer be reached (a panel opened over it, the screen changed) to
  // the new screen's first choice.
  void endFrame();

  // --- the keys' and the pad's focus on the screen's buttons -------------------------------
  enum class Move { Next, Previous, Left, Right, Up, Down };
  // Shows the focus (on the screen's first choice when none is shown) or moves it: Next and
  // Previous in reading order (rows top to bottom, each left to right, wrapping round), the
  // arrows to the nearest button that way. False when no button can take it.
  bool moveFocus(Move move);
  // The focused button while the focus is shown.
  std::optional<ObjectId> focused() const;
  // The focus goes out of sight (the player took the mouse or a finger).
  void hideFocus() { focusShown_ = false; }
  // Its box as last drawn (the front end rings it), or nullptr.
  const PixelRect* focusBox() const;
  // The buttons the focus may go to, in reading order: reachable, and no held match control.
  std::vector<ObjectId> focusOrder() const;

  // The topmost button under a point, unless something opaque lies over it.
  std::optional<ObjectId> buttonAt(float x, float y) const;
  const ButtonHolds& holds() const { return holds_; }

  static SourceId mouseSource() { return 1; }
  static SourceId fingerSource(SDL_TouchID touch, SDL_FingerID finger);

 private:
  // What a key or pad button does: hold a match button, or click the confirm or back list.
  enum class Act { Hold, Confirm, Back };
  // Whose hand a key or pad is: 0 nobody's in particular (it reaches one person's buttons
  // only), 1 the first player's, 2 the second player's (KeyShortcuts::player).
  struct Alt {
    Act act;
    KeyShortcuts::Hold hold;  // with Act::Hold
    int hand = 0;
  };
  int handOfPad(SDL_JoystickID pad) const;
  bool press(SourceId source, std::initializer_list<Alt> alternatives);
  // The shown, usable button the alternative reaches, or nullptr.
  GameObject* reach(const Alt& a) const;
  // Whether a pointer at the button's middle would press it: drawn, and nothing (a panel's
  // shade, a card) lies over it. True for every button before the first frame is drawn.
  bool reachable(ObjectId id) const;
  // A held match control is in reach: the keys play the match.
  bool playing() const;
  // Presses the focused button, if the focus is shown on a reachable one.
  bool clickFocused(SourceId source);
  // The screen's first choice: the first of the confirm list, else of the back list, else the
  // first button in reading order.
  std::optional<ObjectId> firstChoice(const std::vector<ObjectId>& order) const;
  void click(GameObject& button, SourceId source);
  void stick(SDL_JoystickID pad, int direction);
  const PixelRect* boxOf(ObjectId id) const;

  Engine& engine_;
  ButtonHolds holds_;
  std::vector<HitBox> boxes_;
  std::unordered_map<SDL_JoystickID, int> stickDirection_;
  std::vector<SDL_JoystickID> pads_;
  ObjectId focus_{};
  bool focusShown_ = false;               // a pointer press hides it, a focus key shows it again
  std::unordered_set<SourceId> sliders_;  // pointers that went down on a held control
};

}  // namespace kick::desktop
