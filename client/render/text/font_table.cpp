/*
 * Holds the program's font registry in one static table and resolves font indices against it. Zero
 * and negative indices lead to TrueType renderers, positive ones to bitmap fonts, so one integer
 * can name either kind. Replacing a renderer, the translator or a bitmap slot advances a counter,
 * which tells cached layouts that their measurements may be stale. Nothing here locks.
 */
#include "client/render/text/font_table.h"

#include <array>
#include <memory>

#include "client/render/text/bitmap_font.h"
#include "client/render/text/text_renderer.h"

namespace qm::shared::text {
namespace {

// Only the bitmap slots own what they hold; the other pointers are borrowed and must be replaced
// or nulled before their objects die.
struct FontTable {
  ITextRenderer* default_renderer = nullptr;
  std::array<ITextRenderer*, kNumberedFontCount> numbered{};
  TextTranslator translator = nullptr;
  hd_text_sink* sink = nullptr;
  std::array<std::unique_ptr<IBitmapFont>, kBitmapFontSlots> bitmap;
  BitmapFontFactory* factory = nullptr;
  std::uint64_t generation = 0;
};

// Built on first use, so setters may run during another file's static initialisation.
FontTable& table() {
  static FontTable instance;
  return instance;
}

}  // namespace

ITextRenderer* get_default_text_renderer() { return table().default_renderer; }

ITextRenderer* get_text_renderer(int n) {
  if (n < 0 || n >= kNumberedFontCount) return nullptr;
  return table().numbered[static_cast<std::size_t>(n)];
}

// Another renderer or translator measures texts anew.
void set_default_text_renderer(ITextRenderer* renderer) {
  table().default_renderer = renderer;
  bump_font_generation();
}

void set_text_renderer(int n, ITextRenderer* renderer) {
  if (n >= 0 && n < kNumberedFontCount) table().numbered[static_cast<std::size_t>(n)] = renderer;
  bump_font_generation();
}

ITextRenderer* resolve_truetype(int font) {
  if (font == 0) return get_default_text_renderer();
  // The complement turns -1 into 0 and -5 into 4, the array's own indices.
  if (font < 0 && font >= -kNumberedFontCount) return get_text_renderer(~font);
  return nullptr;
}

IBitmapFont* resolve_bitmap(int font) {
  // Index 0 is refused because it names the default TrueType renderer.
  if (font < 1 || font >= kBitmapFontSlots) return nullptr;
  return table().bitmap[static_cast<std::size_t>(font)].get();
}

void set_text_translator(TextTranslator hook) {
  table().translator = hook;
  bump_font_generation();
}

const char* translate_text(const char* text) {
  // Without a translator the caller's own pointer comes back, so the result lives only as long as
  // the input.
  if (text == nullptr || table().translator == nullptr) return text;
  return table().translator(text);
}

hd_text_sink* get_hd_text_sink() { return table().sink; }
void set_hd_text_sink(hd_text_sink* sink) { table().sink = sink; }

BitmapFontFactory* get_bitmap_font_factory() { return table().factory; }
void set_bitmap_font_factory(BitmapFontFactory* factory) { table().factory = factory; }

void register_bitmap_font(int index, BitmapGlyphSource* sprite, std::uint8_t first,
                          std::uint8_t last, int frame_offset, const BitmapFontMetrics& metrics) {
  // The cast turns a negative index into a huge one, so one comparison covers both ends.
  if (static_cast<unsigned>(index) >= static_cast<unsigned>(kBitmapFontSlots)) return;
  BitmapFontFactory* factory = table().factory;
  // The slot's former font is destroyed here, which leaves pointers from resolve_bitmap()
  // dangling. Without a factory the slot ends up empty.
  table().bitmap[static_cast<std::size_t>(index)] =
      factory != nullptr ? factory->create_font(sprite, first, last, frame_offset, metrics) : nullptr;
  bump_font_generation();
}

// Works as register_bitmap_font() does, but the factory gets no metrics.
void register_bitmap_font_fixed(int index, BitmapGlyphSource* sprite, std::uint8_t first,
                                std::uint8_t last, int frame_offset) {
  if (static_cast<unsigned>(index) >= static_cast<unsigned>(kBitmapFontSlots)) return;
  BitmapFontFactory* factory = table().factory;
  table().bitmap[static_cast<std::size_t>(index)] =
      factory != nullptr ? factory->create_font_fixed(sprite, first, last, frame_offset) : nullptr;
  bump_font_generation();
}

std::uint64_t font_generation() { return table().generation; }
void bump_font_generation() { ++table().generation; }

void clear_bitmap_fonts() {
  // Destroys the fonts, so pointers resolved earlier must no longer be used.
  for (auto& slot : table().bitmap) slot.reset();
}

render::RgbaColor* make_rgba(render::RgbaColor* out, std::uint8_t red, std::uint8_t green,
                             std::uint8_t blue, std::uint8_t alpha) {
  // A null target is passed straight back, so the call can be nested in an argument list.
  if (out != nullptr) *out = {red, green, blue, alpha};
  return out;
}

}  // namespace qm::shared::text
