// The damage-text glyph drawer: short damage texts turned into pictures of
// the damage-text sheet, centred on a point, outlines first so no outline
// covers a neighbour's face.
#pragma once

#include <cstdint>

#include "client/windows/damage_text/damage_glyph_table.h"

namespace qm::shared::sprite {
class ISprite;
}

namespace qm::mounts {

// The sheet the glyph and frame drawers use; the damage texts refresh it
// each frame (null: draw nothing).
void set_damage_glyph_sheet(qm::shared::sprite::ISprite* sheet);

// Draws `text` in look `style` (0..4) with the kind's column, centred on x,
// y the baseline the glyph offsets are measured from, at scale x pop scale.
void draw_damage_glyph_string(int style, std::uint8_t kind, const char* text, float x, float y, float scale,
                              float pop_scale, float alpha);
// One frame of the sheet at a fractional point: nothing for a negative frame
// or an alpha of 0.004 or less.
void draw_damage_glyph(int frame, float x, float y, float scale, float alpha, bool tint = false,
                       std::uint8_t r = 0, std::uint8_t g = 0, std::uint8_t b = 0);
// The glyph column of a text kind.
int damage_kind_column(std::uint8_t kind);

}  // namespace qm::mounts
