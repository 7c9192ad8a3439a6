// The global text functions every window uses: a font index and a style pick
// TrueType or bitmap drawing, add outline and shadow copies, align, wrap and
// measure.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/render/render_types.h"

namespace qm::shared::text {

struct BitmapGlyphParams;
class ITextRenderer;

struct TextStyle {
  render::RgbaColor color{255, 255, 255, 255};
  float opacity = 1.0f;     // bitmap fonts only
  std::int32_t effect = 0;  // 0..6, see draw_text
  std::int32_t size = 0;    // TrueType; 0 or less: the renderer's default
  std::uint8_t bold = 0;
  std::uint8_t additive = 0;  // bitmap fonts only
};

// Bitmap lines count as this many pixels high.
inline constexpr int kBitmapLineHeight = 16;
inline constexpr std::size_t kWrapCacheEntries = 32;

int draw_text(int font, int x, int y, const char* text, const TextStyle* style);
void draw_text_in_rect(int font, int x, int y, int width, int height, const char* text,
                       const TextStyle* style, std::uint8_t flags);
void draw_text_wrapped(int font, int x, int y, int width, int height, const char* text,
                       const TextStyle* style, std::uint8_t flags);
// Appends the lines of `text` wrapped to `width`.
void wrap_text_lines(int font, const char* text, int width, std::vector<std::string>& lines);
// Width in the low 32 bits, height in the high 32 bits.
std::uint64_t measure_text(int font, const char* text, int size, bool bold);
// How far the pen moves over the text: where a text drawn next to it starts.
// measure_text answers the box of the ink, which leaves out the room before
// the first glyph and after the last.
int measure_advance(int font, const char* text, int size, bool bold);
int fit_text(int font, const char* text, int max_width, int size);
int get_line_height(int font, int size);
int measure_wrapped_height(int font, const char* text, int width);
BitmapGlyphParams* make_bitmap_text_color(BitmapGlyphParams* out, const TextStyle* style);

// The colour of the brightening effect.
render::RgbaColor brightened(const render::RgbaColor& color);

}  // namespace qm::shared::text
