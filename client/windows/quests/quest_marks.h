// The small marks the bitmap font draws as character codes 4 (a tick),
// 7 (a dot) and 9 (a dash); the TrueType fonts have no such glyphs, so they
// are drawn as shapes in a line-high cell at (x, y).
#pragma once

#include "client/render/render_types.h"

namespace quest_marks {

inline constexpr int kCell = 14;

void draw_tick(int x, int y, const qm::shared::render::RgbaColor& colour);
void draw_dot(int x, int y, const qm::shared::render::RgbaColor& colour);
void draw_dash(int x, int y, const qm::shared::render::RgbaColor& colour);

}  // namespace quest_marks
