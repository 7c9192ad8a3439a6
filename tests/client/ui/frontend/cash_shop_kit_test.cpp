// The coin store's drawing kit through sized fonts (a byte is as wide as the
// pixel size) and a recording renderer.
#include "client/ui/frontend/cash_shop_kit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "tests/client/ui/frontend/cash_shop_draw_fixture.h"

namespace {

using namespace qm::client::frontend;
using qm::shared::render::RgbaColor;

// Compares all four channels, alpha included, so a colour with the right hue but the wrong fade
// does not match.
bool same(const RgbaColor& a, const RgbaColor& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Counts the measurements that reach the font.
class CountingFont : public qm::test::SizedFont {
 public:
  // Notes the call, its pixel size and its weight, then defers to SizedFont, so the returned width
  // stays the byte count times the size and only the counting is new.
  qm::shared::text::TextSize measure(const char* text, int size, bool bold) override {
    ++measured;
    last_size = size;
    last_bold = bold;
    return SizedFont::measure(text, size, bold);
  }
  // Grows only when a width is not answered from the cache, so a lookup that leaves it unchanged
  // was a cache hit.
  int measured = 0;
  int last_size = 0;
  bool last_bold = false;
};

class StoreKit : public ::testing::Test {
 protected:
  // googletest builds a new StoreKit for each test, so this fixture is constructed afresh every
  // time. The width cache lies outside it, which is why the tests that count measurements clear
  // that cache themselves.
  qm::test::StoreDrawFixture draw;
};

// Size 8 draws at 10 pixels, so every byte is 10 wide.
TEST_F(StoreKit, FitKeepsFittingTextAndCutsAtWholeCharactersWithEllipsis) {
  struct Case {
    std::string text;
    int width;
    std::string expected;
  };
  // The limit is inclusive: 15 bytes x 10 = 150 fits in 150. When the text is cut, the ellipsis
  // takes 30 of the width, so 130 leaves room for ten bytes, "Iron Long ", whose trailing space is
  // then dropped. At width 10 even the ellipsis is too wide, yet it is still returned whole. At
  // width 60 a third text byte would fit, but it is half of a two-byte letter, so the result stays
  // at 50.
  const Case cases[] = {
      {"Iron Long Sword", 150, "Iron Long Sword"},
      {"Iron Long Sword", 200, "Iron Long Sword"},
      // "Iron Long ..." fits 130: the space before the cut goes.
      {"Iron Long Sword", 130, "Iron Long..."},
      {"Iron Long Sword", 125, "Iron Long..."},
      {"Iron Long Sword", 10, "..."},
      {"", 0, ""},
      // Two-byte letters are never split: "ab\xC3\xA9" + "..." is 70 wide.
      {"ab\xC3\xA9\xC3\xA9\xC3\xA9", 70, "ab\xC3\xA9..."},
      {"ab\xC3\xA9\xC3\xA9\xC3\xA9", 60, "ab..."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(store_fit_text(kStoreFontBody, 8, c.text, c.width, false), c.expected)
        << c.text << " in " << c.width;
  }
}

TEST_F(StoreKit, WrapFillsLinesGreedilyAndEndsCutTextWithEllipsis) {
  struct Case {
    std::string text;
    int width;
    int max_lines;
    std::vector<std::string> expected;
  };
  // "aaa bbb" is 70 wide and so breaks at 60, while "aa bb" is exactly 50 and stays together. With
  // only two lines allowed, the second one stands for all the remaining words and is fitted with
  // an ellipsis: "bbb..." is 60 wide. The ten-letter word is 100 wide and is cut the same way,
  // without using up the word after it. Empty text gives no lines at all, not one empty line.
  const Case cases[] = {
      {"aaa bbb ccc ddd", 60, 2, {"aaa", "bbb..."}},
      {"aaa bbb ccc ddd", 60, 4, {"aaa", "bbb", "ccc", "ddd"}},
      {"aa bb cc", 50, 3, {"aa bb", "cc"}},
      // Runs of spaces give no empty words.
      {"  aa    bb  ", 50, 3, {"aa bb"}},
      // A word wider than the line stands alone and is fitted.
      {"aaaaaaaaaa b", 60, 3, {"aaa...", "b"}},
      {"", 60, 2, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(store_wrap_text(kStoreFontBody, 8, c.text, c.width, c.max_lines), c.expected)
        << c.text;
  }
}

TEST_F(StoreKit, NumbersGroupThreeDigitsWithCommas) {
  struct Case {
    std::int64_t n;
    const char* expected;
  };
  // Groups are counted from the right and the sign is no digit, so -1000 becomes "-1,000" and -5
  // gets no comma. The last case has a magnitude one above the largest std::int64_t, so negating
  // the number in its own type would overflow.
  const Case cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {-5, "-5"},
      {-1000, "-1,000"},
      {1234567, "1,234,567"},
      {2147483647, "2,147,483,647"},
      {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
  };
  for (const Case& c : cases) EXPECT_EQ(store_format_number(c.n), c.expected) << c.n;
}

TEST_F(StoreKit, TagsAreTrimmedUpperCasedAndEmptyOnesDropped) {
  // The middle tag is a single space, so it is empty once trimmed and leaves no gap in the result.
  EXPECT_EQ(store_split_tags(" rare, ,new "), (std::vector<std::string>{"RARE", "NEW"}));
  // Tabs are trimmed like spaces, but the space inside "Special Deal" stays, and characters
  // without an upper case pass unchanged.
  EXPECT_EQ(store_split_tags("\t-20%\t,Special Deal"),
            (std::vector<std::string>{"-20%", "SPECIAL DEAL"}));
  EXPECT_TRUE(store_split_tags("").empty());
  EXPECT_TRUE(store_split_tags(" , ,\t").empty());
}

TEST_F(StoreKit, TagColoursFollowTheFirstMatchingRule) {
  struct Case {
    const char* tag;
    RgbaColor colour;
  };
  // The order of the rules decides tags that match several: a percent sign anywhere, then NEW at
  // the start, then SPECIAL anywhere, then RARE anywhere, then the fallback colour. "NEWEST RARE"
  // therefore takes the NEW colour and "SUPER SPECIAL RARE" the SPECIAL one. The tags are given in
  // upper case, the form store_split_tags returns.
  const Case cases[] = {
      {"-20%", {214, 64, 50, 255}},
      {"NEW 50%", {214, 64, 50, 255}},  // the percent rule comes first
      {"NEW", {58, 172, 98, 255}},
      {"NEWEST RARE", {58, 172, 98, 255}},
      {"SPECIAL", {210, 160, 60, 255}},
      {"SUPER SPECIAL RARE", {210, 160, 60, 255}},
      {"RARE", {96, 124, 236, 255}},
      {"VERY RARE", {96, 124, 236, 255}},
      {"A NEW", {140, 116, 80, 255}},  // NEW counts only at the start
      {"HOT", {140, 116, 80, 255}},
  };
  for (const Case& c : cases) EXPECT_TRUE(same(store_tag_colour(c.tag), c.colour)) << c.tag;
}

TEST_F(StoreKit, WidthsAreMeasuredOnceAtPixelSizeAndTheCacheEmptiesPastItsLimit) {
  CountingFont counting;
  // Slot 2 serves kStoreFontTitle, so the title widths asked for below reach the counting font.
  qm::shared::text::set_text_renderer(2, &counting);
  // Without this, a width cached by earlier code for the same text could answer in place of the
  // font, and the counts below would be off.
  clear_store_text_cache();
  // 10.6 rounds to 11 and draws 2 pixels larger, at 13, so the four bytes are 52 wide.
  EXPECT_EQ(store_text_width(kStoreFontTitle, 10.6f, "Gold", true), 4 * 13);
  EXPECT_EQ(counting.last_size, 13);
  EXPECT_TRUE(counting.last_bold);
  EXPECT_EQ(store_text_width(kStoreFontTitle, 10.6f, "Gold", true), 4 * 13);
  EXPECT_EQ(counting.measured, 1);
  // The weight is part of what identifies a cached width: the same text and size in regular type
  // is measured anew.
  store_text_width(kStoreFontTitle, 10.6f, "Gold", false);
  EXPECT_EQ(counting.measured, 2);
  // Empty text is answered with 0 without asking the font, so the count stays at 2.
  EXPECT_EQ(store_text_width(kStoreFontTitle, 10, "", true), 0);
  EXPECT_EQ(counting.measured, 2);

  clear_store_text_cache();
  // The bound is inclusive, so the loop asks for one more distinct text than the limit, each
  // needing an entry of its own.
  for (std::size_t i = 0; i <= kStoreTextCacheLimit; ++i) {
    store_text_width(kStoreFontTitle, 8, "w" + std::to_string(i), false);
  }
  // The entry that passes the limit is still kept. The emptying happens when the next new text
  // arrives, and that text is then the only entry.
  EXPECT_EQ(store_text_cache_size(), kStoreTextCacheLimit + 1);
  store_text_width(kStoreFontTitle, 8, "one more", false);
  EXPECT_EQ(store_text_cache_size(), 1u);
  // The counting font is a local object, so its slot must get the fixture's font back before the
  // test ends, or the slot would point at a destroyed object.
  qm::shared::text::set_text_renderer(2, &draw.title);
}

// A font loaded or resized since a width was measured makes it stale.
TEST_F(StoreKit, WidthsAreMeasuredAgainAfterAFontChange) {
  CountingFont counting;
  qm::shared::text::set_text_renderer(2, &counting);
  clear_store_text_cache();
  store_text_width(kStoreFontTitle, 10, "Gold", false);
  store_text_width(kStoreFontTitle, 10, "Gold", false);
  EXPECT_EQ(counting.measured, 1);
  // The cache is not cleared here: the changed generation alone must make the stored width for the
  // same text, size and weight unusable.
  qm::shared::text::bump_font_generation();
  store_text_width(kStoreFontTitle, 10, "Gold", false);
  EXPECT_EQ(counting.measured, 2);
  qm::shared::text::set_text_renderer(2, &draw.title);
}

TEST_F(StoreKit, TextWithCjkIsMeasuredAndDrawnInTheDefaultFace) {
  const std::string cjk = "\xE5\x89\xA3";  // one ideograph, 3 bytes
  EXPECT_EQ(store_font_for(kStoreFontTitle, cjk), 0);
  // The dash is three bytes long like the ideograph, so the choice depends on which character it
  // is, not on the text being more than plain ASCII.
  EXPECT_EQ(store_font_for(kStoreFontTitle, "\xE2\x80\x94"), kStoreFontTitle);  // a dash stays
  store_draw_text(kStoreFontTitle, 10, cjk, store_palette::kText, 100, 50, 'l', false, false);
  store_draw_text(kStoreFontTitle, 10, "Sword", store_palette::kText, 100, 50, 'l', false, false);
  // Font 0 draws through draw.small and the title font through draw.title. One draw in each shows
  // that the face is chosen per text, although both calls asked for the title font.
  ASSERT_EQ(draw.small.drawn.size(), 1u);
  EXPECT_EQ(draw.small.drawn[0].text, cjk);
  ASSERT_EQ(draw.title.drawn.size(), 1u);
  EXPECT_EQ(draw.title.drawn[0].text, "Sword");
}

TEST_F(StoreKit, TextBoxesAlignAboutXAndCentreOnY) {
  struct Case {
    char align;
    int box_x;
    int flags;
  };
  // The text box is 1200 wide whatever the text. It starts at x for left, half its width before x
  // for centre and its full width before x for right, while the flags add 0, 1 or 2 to a base of
  // 4.
  const Case cases[] = {{'l', 100, 4}, {'c', 100 - 600, 5}, {'r', 100 - 1200, 6}};
  for (const Case& c : cases) {
    draw.clear_draws();
    // The fractions round to the nearest pixel before the box is placed: 99.6 becomes 100, 40.4
    // becomes 40 and size 9.5 becomes 10.
    store_draw_text(kStoreFontBody, 9.5f, "Hi", {10, 20, 30, 200}, 99.6f, 40.4f, c.align, true,
                    false);
    ASSERT_EQ(draw.body.drawn.size(), 1u) << c.align;
    const qm::test::TextDraw& d = draw.body.drawn[0];
    EXPECT_EQ(d.x, c.box_x);
    EXPECT_EQ(d.w, 1200);
    EXPECT_EQ(d.h, 22);  // n 10 + 12
    // Half of the box height of 22 is taken off the rounded y, which puts the top at 29.
    EXPECT_EQ(d.y, 40 - 11);
    EXPECT_EQ(d.size, 12);  // n + 2
    EXPECT_EQ(d.flags, c.flags);
    EXPECT_EQ(d.colour.a, 200);
  }
}

TEST_F(StoreKit, DrawAlphaFadesTextAndDropsItsShadowAndHidesItNearZero) {
  store_draw_text(kStoreFontBody, 10, "Shade", {255, 255, 255, 200}, 0, 0, 'l', false, true);
  EXPECT_EQ(draw.body.drawn.size(), 2u);  // shadow copy and text
  draw.clear_draws();
  {
    // The scope object sets the draw alpha for its lifetime, so the inner braces matter: leaving
    // them restores 1.0, as checked below.
    StoreAlphaScope alpha(0.5f);
    store_draw_text(kStoreFontBody, 10, "Shade", {255, 255, 255, 200}, 0, 0, 'l', false, true);
    EXPECT_FLOAT_EQ(store_draw_alpha(), 0.5f);
  }
  EXPECT_FLOAT_EQ(store_draw_alpha(), 1.0f);
  // The shadow was asked for again, but under a reduced draw alpha only the text itself is drawn.
  ASSERT_EQ(draw.body.drawn.size(), 1u);
  // The colour's own alpha is multiplied by the draw alpha: 200 x 0.5 = 100.
  EXPECT_EQ(draw.body.drawn[0].colour.a, 100);
  draw.clear_draws();
  {
    // At 0.02 the text is skipped altogether, not sent to the font with a tiny alpha.
    StoreAlphaScope alpha(0.02f);
    store_draw_text(kStoreFontBody, 10, "Gone", store_palette::kText, 0, 0, 'l', false, false);
  }
  EXPECT_TRUE(draw.body.drawn.empty());
}

TEST_F(StoreKit, ImagesAreCutToTheClipWithTheirSourceInProportion) {
  draw.recorder->image_w = 100;
  draw.recorder->image_h = 50;
  const StoreClip clip{25, 0, 100, 100};
  // The 100-pixel source fills a 50-wide box, two source pixels to each drawn one. The clip begins
  // at x 25, so the box loses its left 25 pixels and the source its left 50. The box lies wholly
  // inside the clip in height, so all 50 source rows stay.
  store_draw_image("pic.png", 0, 10, 50, 20, {255, 255, 255, 255}, &clip, false);
  ASSERT_EQ(draw.recorder->images.size(), 1u);
  const qm::test::ImageDraw& cut = draw.recorder->images[0];
  EXPECT_FLOAT_EQ(cut.x, 25);
  EXPECT_FLOAT_EQ(cut.w, 25);
  EXPECT_EQ(cut.sx, 50);
  EXPECT_EQ(cut.sw, 50);
  EXPECT_EQ(cut.sh, 50);
  // Mirrored, the destination's left shows the source's right.
  store_draw_image("pic.png", 0, 10, 50, 20, {255, 255, 255, 255}, &clip, true);
  // The right half of the box is still the visible part, but mirrored it shows the left half of
  // the source, so the source cut starts at 0.
  EXPECT_EQ(draw.recorder->images[1].sx, 0);
  EXPECT_TRUE(draw.recorder->images[1].flip);

  draw.recorder->clear();
  // Four reasons to draw nothing follow: a box outside the clip, a fully transparent colour, a
  // zero width and an image the renderer does not know.
  const StoreClip away{200, 200, 10, 10};
  store_draw_image("pic.png", 0, 10, 50, 20, {255, 255, 255, 255}, &away, false);
  store_draw_image("pic.png", 0, 10, 50, 20, {255, 255, 255, 0}, nullptr, false);
  store_draw_image("pic.png", 0, 10, 0, 20, {255, 255, 255, 255}, nullptr, false);
  draw.recorder->unknown_images.insert("missing.png");
  store_draw_image("missing.png", 0, 10, 50, 20, {255, 255, 255, 255}, nullptr, false);
  EXPECT_TRUE(draw.recorder->images.empty());
}

TEST_F(StoreKit, GlowCoinAndDiscTakeTheirSquaresAndAlpha) {
  StoreAlphaScope alpha(0.5f);
  // The size is a radius here: 20 about x 100 gives a square 40 wide that starts at 80.
  store_draw_glow(100, 50, 20, store_palette::kGold, 0.4f);
  // The coin's size is its full height, 16, so it starts at y 50 - 8 = 42. The factor 0.5 narrows
  // only the width, to 8, still centred on x 100. The alpha of 2 counts as 1, and the scope's half
  // of 255 is cut down from 127.5 to 127.
  store_draw_coin(100, 50, 16, 0.5f, 2.0f);
  store_draw_disc(10, 10, 3, {255, 232, 160, 200});
  ASSERT_EQ(draw.recorder->images.size(), 3u);
  const auto& glow = draw.recorder->images[0];
  EXPECT_EQ(glow.path, store_images::kGlow);
  EXPECT_FLOAT_EQ(glow.x, 80);
  EXPECT_FLOAT_EQ(glow.w, 40);
  EXPECT_EQ(glow.colour.a, 51);  // round(0.4 x 255) = 102, halved
  const auto& coin = draw.recorder->images[1];
  EXPECT_EQ(coin.path, store_images::kCoin);
  EXPECT_FLOAT_EQ(coin.x, 96);
  EXPECT_FLOAT_EQ(coin.w, 8);
  EXPECT_FLOAT_EQ(coin.y, 42);
  EXPECT_FLOAT_EQ(coin.h, 16);
  EXPECT_EQ(coin.colour.a, 127);  // alpha clamped to 1
  const auto& disc = draw.recorder->images[2];
  EXPECT_EQ(disc.path, store_images::kDisc);
  EXPECT_FLOAT_EQ(disc.x, 7);
  EXPECT_EQ(disc.colour.a, 100);
}

TEST_F(StoreKit, RaysLightOnlyPixelsNearARayInsideTheRadius) {
  // The buffer starts with the wrong size and old contents, so the check after the call shows that
  // store_make_rays sizes it itself.
  std::vector<std::uint8_t> pixels{1, 2, 3};
  // Four rays along the axes around (10.5, 10.5).
  store_make_rays(pixels, 21, 21, 10.5f, 10.5f, 10, 4, {255, 222, 150, 255}, 1.0f, 0.0f, 0);
  ASSERT_EQ(pixels.size(), 21u * 21u * 4u);
  // Gives the first of the four RGBA bytes of a pixel, row by row from the top. It captures the
  // buffer by reference and looks it up on every call, so it stays usable after the buffer is
  // filled again.
  auto at = [&](int column, int row) { return &pixels[(row * 21 + column) * 4]; };
  // (15, 10): d 5 on the ray, s 0.085: (1 - 0.5) x 0.425 of 255.
  EXPECT_EQ(at(15, 10)[3], 54);
  EXPECT_EQ(at(15, 10)[0], 255);
  EXPECT_EQ(at(15, 10)[1], 222);
  EXPECT_EQ(at(10, 10)[3], 0);  // the centre
  EXPECT_EQ(at(20, 10)[3], 0);  // d 10: outside
  EXPECT_EQ(at(14, 14)[3], 0);  // between two rays
  EXPECT_GT(at(10, 5)[3], 0);   // the upward ray
  // A cutoff clears everything from it outward.
  store_make_rays(pixels, 21, 21, 10.5f, 10.5f, 10, 4, {255, 222, 150, 255}, 1.0f, 0.0f, 4);
  // With a cutoff of 4 the pixel at distance 5, lit before, is cleared, while the one at distance
  // 3 on the same ray stays lit.
  EXPECT_EQ(at(15, 10)[3], 0);
  EXPECT_GT(at(13, 10)[3], 0);
  // Turning by a quarter period moves the rays off the axes.
  store_make_rays(pixels, 21, 21, 10.5f, 10.5f, 10, 4, {255, 222, 150, 255}, 1.0f, 0.785398f, 0);
  EXPECT_EQ(at(15, 10)[3], 0);

  store_draw_rays(pixels, 21, 21, 40, 60);
  ASSERT_EQ(draw.recorder->pixels.size(), 1u);
  EXPECT_EQ(draw.recorder->pixels[0].x, 40);
  EXPECT_EQ(draw.recorder->pixels[0].w, 21);
  // The whole buffer is compared, so the draw must hand the pixels on unchanged.
  EXPECT_EQ(draw.recorder->pixels[0].rgba, pixels);
}

TEST_F(StoreKit, FramesAndCardsAreCutToTheClip) {
  const StoreClip clip{0, 0, 100, 15};
  store_draw_frame(10, 5, 30, 20, store_palette::kGold, &clip);
  // The bottom edge (y 24) lies below the clip; the sides are cut to 9 high.
  ASSERT_EQ(draw.recorder->fills.size(), 3u);
  EXPECT_EQ(draw.recorder->fills[0].y, 5);
  // The side edges start below the top edge, at y 6, and the clip ends at 15, which leaves 9.
  EXPECT_EQ(draw.recorder->fills[1].h, 9);
  // The right edge is the last column inside the frame: 10 + 30 - 1.
  EXPECT_EQ(draw.recorder->fills[2].x, 39);

  draw.recorder->clear();
  store_draw_card(0, 0, 60, 30, false);
  // Body, three sheen bands of 30 / 6 = 5, four border edges.
  ASSERT_EQ(draw.recorder->fills.size(), 8u);
  EXPECT_TRUE(same(draw.recorder->fills[0].colour, {8, 10, 13, 219}));
  // This is the second sheen band. The first starts at y 1, inside the border, so the second
  // starts at 1 + 5.
  EXPECT_EQ(draw.recorder->fills[2].y, 6);
  EXPECT_EQ(draw.recorder->fills[2].h, 5);
  EXPECT_EQ(draw.recorder->fills[3].colour.a, 4);
  EXPECT_TRUE(same(draw.recorder->fills[4].colour, {92, 78, 52, 230}));
  draw.recorder->clear();
  store_draw_card(0, 0, 60, 30, true);
  // A highlighted card has four fills more. Its border keeps places 4 to 7 but turns gold, and a
  // second, fainter frame follows at place 8, one pixel outside the card, hence x -1.
  ASSERT_EQ(draw.recorder->fills.size(), 12u);
  EXPECT_TRUE(same(draw.recorder->fills[4].colour, store_palette::kGold));
  EXPECT_TRUE(same(draw.recorder->fills[8].colour, {226, 178, 86, 89}));
  EXPECT_EQ(draw.recorder->fills[8].x, -1);
}

TEST_F(StoreKit, TagChipIsTheBoldLabelWidthPlusNine) {
  // Size 7 draws at 9 pixels: "NEW" is 27 wide.
  const int w = store_draw_tag("NEW", 10.4f, 20, 7);
  EXPECT_EQ(w, 36);
  ASSERT_FALSE(draw.recorder->fills.empty());
  EXPECT_EQ(draw.recorder->fills[0].x, 10);
  EXPECT_EQ(draw.recorder->fills[0].w, 36);
  EXPECT_EQ(draw.recorder->fills[0].h, 13);
  // 172 is the green channel of the colour for NEW, so the chip's gradient is tinted by the tag's
  // own colour.
  EXPECT_EQ(draw.recorder->of(store_images::kTagGradient).at(0)->colour.g, 172);
  EXPECT_EQ(draw.recorder->of(store_images::kTagLine).size(), 2u);
  const qm::test::TextDraw* label = draw.text("NEW");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->x, 28 - 600);  // centred on x + w / 2
}

TEST_F(StoreKit, PriceIsCoinThenAmountAndAStruckPriceIsCrossedAndFaded) {
  // Size 10: "1,000" at 12 pixels is 60 wide; icon 14: total 76.
  const int width = store_draw_price(200, 50, 1000, 10, 'r', store_palette::kPrice, 14, true);
  // The width is the icon, a gap of 2 and the text: 14 + 2 + 60. Aligned right at 200, the price
  // starts at 124 and its amount at 124 + 14 + 2 = 140.
  EXPECT_EQ(width, 76);
  const auto coins = draw.recorder->of(store_images::kCoin);
  ASSERT_EQ(coins.size(), 1u);
  EXPECT_FLOAT_EQ(coins[0]->x, 124);
  EXPECT_EQ(coins[0]->colour.a, 140);  // 0.55 of 255
  const qm::test::TextDraw* amount = draw.text("1,000");
  ASSERT_NE(amount, nullptr);
  EXPECT_EQ(amount->x, 140);
  EXPECT_EQ(amount->colour.a, 140);
  ASSERT_EQ(draw.recorder->lines.size(), 1u);
  // The strike line reaches one pixel past the price on both sides, from 124 - 1 to 200 + 1, and
  // its alpha is not lowered to the 140 of the coin and the amount.
  EXPECT_FLOAT_EQ(draw.recorder->lines[0].x1, 123);
  EXPECT_FLOAT_EQ(draw.recorder->lines[0].x2, 201);
  EXPECT_EQ(draw.recorder->lines[0].colour.a, 242);
  // Without an icon size the coin is 1.45 times the text size.
  draw.recorder->clear();
  // An icon size of 0 means derived: 14.5 rounds to 15, then come the gap of 2 and one digit 12
  // wide.
  EXPECT_EQ(store_draw_price(0, 0, 5, 10, 'l', store_palette::kPrice, 0, false), 15 + 2 + 12);
  EXPECT_TRUE(draw.recorder->lines.empty());
}

}  // namespace
