#pragma once
// UI as data: the front end draws these; the game only sets them. Canvas positions are in
// reference pixels of an 800 x 480 canvas, measured from the widget's anchor, y up.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/types.h"

namespace kick {

// The reference canvas every screen is laid out on; a front end fits it to its window.
inline constexpr float kCanvasWidth = 800, kCanvasHeight = 480;

// Places a UI object on the canvas: anchor is a point of the screen (0,0 bottom-left, 1,1
// top-right); the object's local position is its offset from there in reference pixels.
class UiRect : public Component {
 public:
  Vec2 anchor{0.5f, 0.5f};
  Vec2 size{100, 40};  // reference pixels
  Vec2 pivot{0.5f, 0.5f};
};

// Sprites are named after the list and index they come from: "FlagTeam[0]", "heads[35]".
using Sprite = std::string;

class Image : public Component {
 public:
  Sprite sprite;
  Color color = kWhite;
  bool preserveAspect = false;
  // Fill amount 0..1 (a bar filling from the left); kept within range.
  float fillAmount() const { return fill_; }
  void setFillAmount(float f) { fill_ = f < 0 ? 0 : (f > 1 ? 1 : f); }
  bool filled = false;  // true: draw only the filled part
  // A backdrop: meant to hide all that lies under it, so it is drawn opaque (over the screen's
  // clear colour where its picture has gaps) and nothing under it is drawn at all.
  bool opaque = false;
  // Pictures the screens reached from here show in this backdrop's place: a front end that
  // makes pictures over several frames (a page) paints them while this screen stands still, so
  // the next screen shows at once.
  std::vector<Sprite> paintAhead;
  // Fades the drawn alpha to target over duration seconds (real time when ignoreTimeScale).
  void crossFadeAlpha(float target, float duration, bool ignoreTimeScale);
  // The alpha the fade has reached now (1 when never faded).
  float alpha() const;

 private:
  float fill_ = 1;
  float fadeFrom_ = 1, fadeTo_ = 1;
  double fadeStart_ = 0, fadeDuration_ = 0;
  bool fadeReal_ = true;
};

enum class TextAlign { Left, Center, Right };

class Text : public Component {
 public:
  std::string text;
  Color color = kWhite;
  float fontSize = 24;  // reference pixels
  TextAlign align = TextAlign::Center;
  bool bold = false;
  bool outline = false;
};

class Button : public PointerTarget {
 public:
  bool usable = true;   // an unusable button ignores the pointer and looks dimmed
  bool dimmed = false;  // its picture looks like an unusable one's, yet it answers (an offer not affordable)
  std::function<void()> onClick;
  std::function<void()> onPress;
  std::function<void()> onRelease;
  bool pressed() const { return pressed_; }

  // Press on down (shown and usable only); release on up or cancel; click on up over a shown,
  // usable button that was pressed.
  void pointerDown() override;
  void pointerUp() override;
  void pointerCancel() override;

 private:
  bool pressed_ = false;
};

// A sprite placed in the world (metres), drawn in sorting order.
class SpriteRenderer : public Component {
 public:
  Sprite sprite;
  Color color = kWhite;
  Vec2 size{1, 1};  // world units, before the object's scale
  int sortingOrder = 0;
  bool flipX = false;
};

// The world rectangle (metres) the front end's camera shows whole, centred; a window of another
// shape shows more round it. A scene without one gets the front end's default view.
class Camera2D : public Component {
 public:
  Vec2 center{0, 0};
  Vec2 size{16, 9.6f};
};

// Which of a front end's own keys reach a button, filled by the game: the match control a key
// holds, and the button's place in the lists behind Enter (confirm) and Esc (back), where the
// shown, usable button of the lowest rank is clicked.
class KeyShortcuts : public Component {
 public:
  enum class Hold { None, MoveLeft, MoveRight, Jump, Shoot };
  Hold hold = Hold::None;
  // Whose keys hold it: 0 any player's (one person), 1 the first player's (the arrows' hand), 2
  // the second player's (the W A S D hand). A key of one never reaches the other's buttons.
  int player = 0;
  int confirmRank = -1;  // -1: not in the list
  int backRank = -1;
};

// What a front end needs to draw a footballer's legs, filled by the game: which sprites he
// wears (the legs are drawn under the shirt and wear the boots in their place), his kit and
// boots, which way he plays, and where his feet are.
class FootballerLook : public Component {
 public:
  const SpriteRenderer* shirt = nullptr;  // on a child object; no shirt shown, no legs
  const SpriteRenderer* boots = nullptr;  // on a child object, or none
  int kit = 0;                            // the team whose shorts and socks he wears (0-based)
  int bootStyle = 0;
  bool playsLeftToRight = false;  // unflipped, he faces +x
  // The bottom of his body box: its centre's height above his origin and its half height, in
  // his own units; without a box the boots' sole stands for it.
  bool hasBodyBox = false;
  float bodyBoxCentreY = 0, bodyBoxHalfHeight = 0;
};

// Animation state as data: flags and triggers by id; the art draws poses from it.
class Animator : public Component {
 public:
  static int stringToHash(std::string_view name);
  void setBool(int id, bool value) {
    for (auto& b : bools_)
      if (b.first == id) {
        b.second = value;
        return;
      }
    bools_.emplace_back(id, value);
  }
  void setBool(std::string_view name, bool value) { setBool(stringToHash(name), value); }
  bool getBool(int id) const;
  bool getBool(std::string_view name) const { return getBool(stringToHash(name)); }
  // A trigger fires once: the drawing side reads when it was last set.
  void setTrigger(std::string_view name);
  // Game-clock time at which the trigger was last set, or a negative number.
  double triggerTime(std::string_view name) const;
  int triggerCount(std::string_view name) const;

 private:
  std::vector<std::pair<int, bool>> bools_;  // two or three names: a walk costs less than a tree
  std::map<int, std::pair<double, int>> triggers_;
};

}  // namespace kick
