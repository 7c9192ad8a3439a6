// Where a notice, a line list or a window that opens over something already
// on the screen goes instead: the nearest spot beside what is there that
// keeps it whole on the screen. Pure geometry, shared by the HUD and windows.
#pragma once

#include <vector>

#include "client/render/render_types.h"

namespace clear_placement {

using Rect = qm::shared::render::IntRect;

// Pixels kept between a thing that moved and what it moved clear of.
inline constexpr int kGap = 4;

// True when the two rectangles share a pixel; an empty one shares none.
bool overlaps(const Rect& a, const Rect& b);
// The smallest rectangle holding both; an empty one adds nothing.
Rect united(const Rect& a, const Rect& b);
// True when `box` lies inside `area` and shares no pixel with any obstacle.
bool clear(const Rect& box, const std::vector<Rect>& obstacles, const Rect& area);

// The sides of an obstacle a thing may move to.
enum Sides : unsigned { kRight = 1, kLeft = 2, kBelow = 4, kAbove = 8, kBeside = kRight | kLeft, kAround = 15 };

// `wanted` itself when it is clear; otherwise, of the spots on the allowed
// sides of each obstacle (`kGap` away, at the wanted row for right and left,
// at the wanted column for below and above), the clear one nearest to
// `wanted`; `wanted` when none is clear, so a screen without room keeps the
// first placement.
Rect place_clear(const Rect& wanted, const std::vector<Rect>& obstacles, const Rect& area, unsigned sides = kAround);

}  // namespace clear_placement
