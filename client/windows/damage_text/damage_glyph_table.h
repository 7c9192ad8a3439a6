// The glyph metrics of the damage-text sheet: for each of its five looks and
// seven glyph columns, which frames picture a character and how the pen
// places and advances over them. The development world's sheet is drawn
// from the same boxes, so pictures and metrics agree.
#pragma once

#include <cstdint>

namespace qm::mounts {

// The characters the glyph frames exist for, in glyph index order.
inline constexpr char kDamageGlyphAlphabet[] = "0123456789-!DFIadeilmnu";
inline constexpr int kDamageGlyphCount = 23;
inline constexpr int kDamageGlyphStyles = 5;
inline constexpr int kDamageGlyphColumns = 7;
// Frames each look owns; the sheet's own pictures follow the last look.
inline constexpr int kDamageFramesPerStyle = 142;

struct DamageGlyph {
  std::int16_t back_frame = -1;
  std::int16_t front_frame = -1;
  float advance = 0.0f;  // 0: the column has no picture of the character
  float back_x = 0.0f;
  float back_y = 0.0f;
  float front_x = 0.0f;
  float front_y = 0.0f;
};

// The front picture's size in sheet pixels and how far the back picture
// (outline) reaches beyond it on each side.
struct DamageGlyphBox {
  int width = 0;
  int height = 0;
  int pad_x = 0;
  int pad_y = 0;
};

// Position of c in the alphabet; -1 for a zero byte or any other character.
int damage_glyph_index(char c);
// The characters a column pictures, in frame order.
const char* damage_column_characters(int column);
// The entry of (style 0..4, column 0..6, glyph index 0..22); an absent
// glyph (advance 0, frames -1) for anything out of range.
const DamageGlyph& damage_glyph(int style, int column, int index);
// The picture box of an entry; all zero for an absent glyph.
DamageGlyphBox damage_glyph_box(int style, int column, int index);

}  // namespace qm::mounts
