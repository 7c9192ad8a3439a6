// Bitmap fonts drawn from sprite sheets: the adapter hands each glyph to the
// sprite as one frame with draw parameters, and slot registration keeps it.
#include <gtest/gtest.h>

#include <vector>

#include "client/assets/null_sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/render/text/bitmap_font.h"
#include "client/render/text/font_table.h"
#include "client/render/text/sprite_glyph_source.h"

namespace {

using namespace qm::shared;

// A recording sprite sheet stands under the text code, and the tests compare what reaches its draw
// call with what was asked for. The first test goes through SpriteGlyphSource directly, the second
// through a font registered in a numbered slot and resolved again. The font factory and the slots
// are shared state, so the second test puts them back at its end.
struct GlyphDraw {
  int x, y, frame;
  sprite::SpriteDrawParams params;
};

// Frames 0..9, frame i is 3 + i pixels wide; records every draw.
class RecordingSheet : public sprite::NullSprite {
 public:
  void draw(int x, int y, int frame, const sprite::SpriteDrawParams* params) override {
    // The parameters are copied, so a test can read them after the caller's object is gone; null
    // is recorded as default parameters.
    draws.push_back({x, y, frame, params ? *params : sprite::SpriteDrawParams{}});
  }
  int frame_count() const override { return 10; }
  sprite::FrameRect frame_rect(int frame) const override {
    sprite::FrameRect r;
    if (frame >= 0 && frame < 10) r.width = static_cast<std::uint16_t>(3 + frame);
    return r;
  }
  std::vector<GlyphDraw> draws;
};

TEST(SpriteGlyphSourceTest, PassesFramesAndParameters) {
  RecordingSheet sheet;
  text::SpriteGlyphSource source(&sheet);
  EXPECT_EQ(source.frame_count(), 10);
  EXPECT_EQ(source.frame_width(4), 7);
  text::GlyphDrawParams glyph;
  glyph.alpha = 0.5f;
  glyph.tint = true;
  // 300 does not fit in a byte, so the check below also shows that the tint is passed on
  // unclamped.
  glyph.tint_red = 300;
  glyph.keep_filter = true;
  glyph.blend_mode = 1;
  source.draw_frame(5, 6, 2, glyph);
  // Stops the test here if nothing was drawn, before draws[0] reads an empty vector.
  ASSERT_EQ(sheet.draws.size(), 1u);
  const GlyphDraw& d = sheet.draws[0];
  EXPECT_EQ(d.frame, 2);
  EXPECT_FLOAT_EQ(d.params.alpha, 0.5f);
  EXPECT_TRUE(d.params.tint);
  EXPECT_EQ(d.params.tint_r, 300);
  EXPECT_TRUE(d.params.keep_filter);
  EXPECT_EQ(d.params.blend_mode, 1u);

  text::SpriteGlyphSource none(nullptr);
  EXPECT_EQ(none.frame_count(), 0);
  EXPECT_EQ(none.frame_width(0), 0);
  none.draw_frame(0, 0, 0, glyph);  // nothing to draw, no crash
}

TEST(SpriteGlyphSourceTest, RegisteredSlotDrawsFromTheSprite) {
  text::SFMLBitmapFontFactory factory;
  text::BitmapFontFactory* saved = text::get_bitmap_font_factory();
  text::set_bitmap_font_factory(&factory);
  RecordingSheet first;
  RecordingSheet second;
  // 'A' to 'J' are ten characters for the sheet's ten frames, so "AC" must give frames 0 and 2.
  text::register_bitmap_font_fixed(3, &first, 'A', 'J', 0);
  text::register_bitmap_font_fixed(3, &second, 'A', 'J', 0);  // replaces the slot
  text::register_bitmap_font_fixed(16, &first, 'A', 'J', 0);  // ignored
  text::IBitmapFont* font = text::resolve_bitmap(3);
  ASSERT_NE(font, nullptr);
  font->draw(10, 20, "AC", nullptr);
  EXPECT_TRUE(first.draws.empty());
  ASSERT_EQ(second.draws.size(), 2u);
  EXPECT_EQ(second.draws[0].frame, 0);
  EXPECT_EQ(second.draws[1].frame, 2);
  EXPECT_EQ(second.draws[0].x, 10);
  EXPECT_EQ(second.draws[0].y, 20);
  // The slots point at sheets on this stack frame, so they are emptied before the sheets go; the
  // local factory is swapped out for the same reason.
  text::clear_bitmap_fonts();
  text::set_bitmap_font_factory(saved);
}

}  // namespace
