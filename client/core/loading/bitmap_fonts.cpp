/*
 * Ties font numbers 1 to 6 to sheets from the sprite table, some with listed letter widths and
 * some as fixed fonts. Each sheet is looked up on its own, so a missing one skips just the fonts
 * that need it.
 */
#include "client/core/loading/bitmap_fonts.h"

#include "client/core/sprite_tables.h"
#include "client/render/text/sprite_glyph_source.h"
#include "client/render/text/text_renderer.h"

namespace qm::loading {

namespace text = qm::shared::text;
using qm::shared::sprite::ISprite;

namespace {

ISprite* sheet(const SpriteTable& sprites, std::int32_t key) {
  return sprites.get(static_cast<std::uint64_t>(key));
}

struct FixedFont {
  int index;
  int frame_offset;
};
// One sheet holds three fixed fonts of 95 characters each.
constexpr FixedFont kFixedFonts[] = {{4, 0}, {5, 95}, {6, 190}};

}  // namespace

void register_sprite_fonts(const SpriteTable& sprites) {
  if (ISprite* s = sheet(sprites, kFont1Key)) {
    text::BitmapFontMetrics metrics;
    // The 90 widths match the codes 33 to 122 registered below, one each; changing the range means
    // changing the list.
    metrics.widths.assign(kFont1Widths.begin(), kFont1Widths.end());
    metrics.space_width = kFont1SpaceWidth;
    metrics.use_frame_widths = false;
    text::register_bitmap_font(1, s, 33, 122, 0, metrics);
  }
  if (ISprite* s = sheet(sprites, kFont2Key)) text::register_bitmap_font_fixed(2, s, 32, 126, 0);
  if (ISprite* s = sheet(sprites, kDigitFontKey)) {
    text::BitmapFontMetrics metrics;
    // One width per digit, codes 48 to 57; only "1" is narrower, at 4.
    metrics.widths = {6, 4, 6, 6, 6, 6, 6, 6, 6, 6};
    metrics.space_width = 6;
    metrics.use_frame_widths = false;
    text::register_bitmap_font(3, s, 48, 57, 30, metrics);
  }
  if (ISprite* s = sheet(sprites, kFixedFontsKey)) {
    // Codes 32 to 126 are 95 characters, which is why the frame offsets step by 95.
    for (const FixedFont& f : kFixedFonts) text::register_bitmap_font_fixed(f.index, s, 32, 126, f.frame_offset);
  }
}

}  // namespace qm::loading
