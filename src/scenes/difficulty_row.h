#pragma once
// The difficulty row both team choosers carry: "Zorluk" over the level's name between arrows.
#include "menus/DifficultyChooser.h"
#include "platform/core/engine.h"

namespace kick::kit {

// Builds "DifficultyChooser" with "txtDifficulty", "ButtonLeftDifficulty" and
// "ButtonRightDifficulty", centred at pos from anchor inside parent, the name between the arrows.
// Its arrows are arrowSide reference pixels square.
DifficultyChooser& addDifficultyRow(Engine& e, GameObject* parent, Vec2 anchor, Vec2 pos, float arrowSide);

}  // namespace kick::kit
