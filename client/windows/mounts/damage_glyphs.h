// The damage-text glyph drawer: a damage text centred on a point. Until the
// sheet's glyph metrics come with the windows that own them, the text is
// drawn in the plain damage font, coloured by the kind's glyph set.
#pragma once

#include <cstdint>

namespace qm::mounts {

// The characters the glyph frames exist for; others are skipped.
inline constexpr char kDamageGlyphAlphabet[] = "0123456789-!DFIadeilmnu";

// Draws `text` centred on (centre_x, y) at scale x size factor with the
// glyphs of `glyph_style` (0..4) and the kind's glyph set.
void draw_damage_glyphs(int glyph_style, std::uint8_t kind, const char* text, float centre_x,
                        float y, float scale, float size_factor, float opacity);
// One glyph frame, untinted.
void draw_damage_glyph(int frame, float x, float y, float scale, float opacity);
// The glyph set (column of the glyph frames) of a kind.
int damage_kind_column(std::uint8_t kind);

}  // namespace qm::mounts
