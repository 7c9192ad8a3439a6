// The guide's focus spotlight: the screen darkened around what a step or an
// NPC-menu note points at, a pulsing gold frame and a bobbing arrow above it.
// `resolve_focus_rect` (navi.h) finds the rectangle; these draw around it.
#pragma once

#include <cstdint>

#include "client/windows/tutorial/navi_state.h"

class CGame;

namespace qm::shared::render {
class IRenderer;
}

namespace qm::client::navi {

// Darkens the whole logical screen except the union of the holes; holes of
// no width leave nothing bright.
void dim_except(qm::shared::render::IRenderer& renderer, const NaviRect* holes, int count);

// The frame's alpha at a clock value: 120 to 255 and back every 1600 ms.
int focus_frame_alpha(std::int64_t now_ms);
// The pulsing gold outline one pixel outside the rectangle.
void draw_focus_frame(qm::shared::render::IRenderer& renderer, const NaviRect& rect);
// The arrow pointing down at the rectangle's top edge; nothing without a
// renderer.
void draw_focus_arrow(CGame& game, const NaviRect& rect);

// A step's spotlight around `focus`: the window the step opened for its demo
// stays bright as a second hole, then the frame and the arrow.
void draw_step_spotlight(CGame& game, const NaviStep& step, const NaviRect& focus);
// A note's spotlight around a menu row: four dark fills around the row cut to
// the screen, then the frame and the arrow.
void draw_note_spotlight(CGame& game, const NaviRect& row);

}  // namespace qm::client::navi
