// The guild leader's figure on the INFO page: a standing character drawn
// from the look the guild record carries, turning slowly through all eight
// directions while the page shows.
#pragma once

#include <cstdint>
#include <span>

#include "client/core/character_preview.h"

class CGame;

// One frame step (frame 0..7) once more than 100 ms have passed since
// `tick_ms`; eight walks through the frames (cycle 1..8) turn the figure one
// direction (1..8) further.
void step_leader_preview(int& direction, int& cycle, int& frame, std::uint32_t& tick_ms, std::uint32_t now_ms);

// The preview record of a figure of `kind` (the player types 1..6) wearing
// the 68-byte appearance block `look`; a shorter block leaves the rest bare,
// and a direction outside 1..8 draws nothing.
PreviewObject leader_preview_record(int kind, std::span<const std::uint8_t> look, int direction, int frame);

// Draws that figure anchored at (x, y) through the game's preview record,
// which is the same afterwards as before.
void draw_leader_preview(CGame& game, int kind, std::span<const std::uint8_t> look, int direction, int frame, int x,
                         int y);
