#pragma once
// What the match camera shows, in world metres. The scene puts these numbers on its "Camera"
// object and sizes the stadium picture from them; the stadium art places its ground line from
// them (src/art/art.h); the front end reads the camera object, so it needs no copy.
#include "platform/core/types.h"

namespace kick::matchview {

// The line footballers stand on: the top of the pitch's ground collider.
inline constexpr float kGroundLineY = -3.3f;

// The rectangle always shown whole: the pitch between its walls (x -8..8) with a little air
// round the goals, from 2.9 m under the ground line (grass under the match buttons, so the
// footballers' feet stay clear of them) up to y 4.3 (a high ball stays in view). A window of
// another shape shows more round it.
inline constexpr float kTop = 4.3f, kBottom = -6.2f;
inline constexpr Vec2 kSize{16.4f, kTop - kBottom};
inline constexpr Vec2 kCenter{0, (kTop + kBottom) / 2};

// The stadium picture (5 : 3, the canvas's shape, so menus can use it too) spans the view's
// height and reaches past its sides.
inline constexpr Vec2 kStadiumSize{kSize.y * 5 / 3, kSize.y};

}  // namespace kick::matchview
