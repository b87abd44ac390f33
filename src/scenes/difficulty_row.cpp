/*
 * Builds the difficulty row in code and wires it to its chooser. The row object comes first
 * because the caption, label and arrows are its children. The chooser on it gets a pointer to the
 * label, and the arrows' click handlers call back into the chooser.
 */
#include "scenes/difficulty_row.h"

#include "scenes/scene_kit.h"

namespace kick::kit {

namespace {
constexpr float kRowHeight = 90;
// Offsets are from the row's centre: the caption spans y 18 to 42 and the label -32 to 8, both
// inside the row's half height of 45.
constexpr Vec2 kCaptionPos{0, 30};
constexpr Vec2 kCaptionSize{200, 24};
constexpr float kCaptionFont = 17;
constexpr Vec2 kLabelPos{0, -12};
constexpr Vec2 kLabelSize{120, 40};
constexpr float kLabelFont = 26;
constexpr Color kCaptionColor{1.0f, 0.84f, 0.25f, 1};
}  // namespace

DifficultyChooser& addDifficultyRow(Engine& e, GameObject* parent, Vec2 anchor, Vec2 pos, float arrowSide) {
  // Puts each arrow's inner edge on the label's edge: with arrowSide 60, arrowX is 90 and the row
  // is 240 wide.
  const float arrowX = kLabelSize.x / 2 + arrowSide / 2;
  const Vec2 arrow{arrowSide, arrowSide};
  GameObject& row = uiObject(e, {.name = "DifficultyChooser",
                                 .parent = parent,
                                 .anchor = anchor,
                                 .pos = pos,
                                 .size = {2 * arrowX + arrowSide, kRowHeight}});
  auto& chooser = row.add<DifficultyChooser>();
  uiText(e, {.name = "txtDifficultyCaption",
             .parent = &row,
             .pos = kCaptionPos,
             .size = kCaptionSize,
             .text = "Zorluk",
             .fontSize = kCaptionFont,
             .color = kCaptionColor})
      .bold = true;
  chooser.label = &uiText(e, {.name = "txtDifficulty",
                              .parent = &row,
                              .pos = kLabelPos,
                              .size = kLabelSize,
                              .text = "Normal",
                              .fontSize = kLabelFont});
  chooser.label->bold = true;
  uiButton(e, {.name = "ButtonLeftDifficulty",
               .parent = &row,
               .pos = {-arrowX, kLabelPos.y},
               .size = arrow,
               .sprite = "icon_left"})
      .onClick = [&chooser] { chooser.ButtonLeftDifficulty(); };
  uiButton(e, {.name = "ButtonRightDifficulty",
               .parent = &row,
               .pos = {arrowX, kLabelPos.y},
               .size = arrow,
               .sprite = "icon_right"})
      .onClick = [&chooser] { chooser.ButtonRightDifficulty(); };
  return chooser;
}

}  // namespace kick::kit
