// The building frames that give off a rising stream of smoke or sparks
// (effect 65) from a fixed point of their picture, most only at night. Kept
// apart from the map object layer so the tools that draw those frames can
// put the point where the stream rises.
#pragma once

#include <array>

namespace map_objects {

struct NightEmitter {
  int sprite;
  int frame;
  // The point, in pixels from the tile's centre.
  int dx;
  int dy;
  bool night_only;
};

inline constexpr std::array<NightEmitter, 11> kNightEmitters{{
    {370, 9, 14, -350, true},
    {370, 11, 1, -316, true},
    {374, 2, -7, -122, true},
    {374, 6, -14, -321, true},
    {374, 7, 7, -356, true},
    {376, 12, -16, -346, true},
    {376, 12, 11, -308, true},
    {378, 11, 0, -91, true},
    {382, 9, 73, -264, true},
    {382, 9, 23, -228, true},
    {429, 2, -15, -224, false},
}};

}  // namespace map_objects
