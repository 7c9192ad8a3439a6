// Where the fonts live: the six TrueType renderers, the bitmap font table, the
// HD text sink and the text translation hook. Main thread only.
#pragma once

#include <cstdint>

#include "client/render/render_types.h"

namespace qm::shared::text {

class ITextRenderer;
class IBitmapFont;
class BitmapFontFactory;
class BitmapGlyphSource;
class hd_text_sink;
struct BitmapFontMetrics;

inline constexpr int kNumberedFontCount = 5;
inline constexpr int kBitmapFontSlots = 16;

ITextRenderer* get_default_text_renderer();
// Numbered renderer n + 1 for n in 0..4; null otherwise.
ITextRenderer* get_text_renderer(int n);
// Set by the back-end factories; the table does not own them.
void set_default_text_renderer(ITextRenderer* renderer);
void set_text_renderer(int n, ITextRenderer* renderer);

// A font index: 0 default, -1..-5 numbered; null for anything else.
ITextRenderer* resolve_truetype(int font);
// Font index 1..15; null for anything else or an empty slot.
IBitmapFont* resolve_bitmap(int font);

// Returns text to show; what it returns must stay valid after the call.
using TextTranslator = const char* (*)(const char* text);
void set_text_translator(TextTranslator hook);
const char* translate_text(const char* text);

hd_text_sink* get_hd_text_sink();
void set_hd_text_sink(hd_text_sink* sink);

BitmapFontFactory* get_bitmap_font_factory();
void set_bitmap_font_factory(BitmapFontFactory* factory);

void register_bitmap_font(int index, BitmapGlyphSource* sprite, std::uint8_t first,
                          std::uint8_t last, int frame_offset, const BitmapFontMetrics& metrics);
void register_bitmap_font_fixed(int index, BitmapGlyphSource* sprite, std::uint8_t first,
                                std::uint8_t last, int frame_offset);
// Empties every slot (program exit, tests).
void clear_bitmap_fonts();

// Grows whenever a font's metrics may have changed (a font loaded, a default
// size set, a bitmap font registered, a renderer or the translator replaced,
// the interface language changed), so layouts cached by text know to redo.
std::uint64_t font_generation();
void bump_font_generation();

render::RgbaColor* make_rgba(render::RgbaColor* out, std::uint8_t red, std::uint8_t green,
                             std::uint8_t blue, std::uint8_t alpha);

}  // namespace qm::shared::text
