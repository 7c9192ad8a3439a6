// The profile card's drawing kit: font choice, fitted and wrapped texts,
// icon tints, the masks as exact pixel blocks, and the disc buttons, bars and
// fade panel as the renderer receives them.
#include "client/windows/profile/profile_card_kit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/recording_backend.h"
#include "tests/support/recording_text.h"

namespace {

using card_kit::RgbaColor;
using qm::test::RecordingRenderer;

// Three bytes each: from U+3000 up.
constexpr char kHiragana[] = "\xE3\x81\x82";

// The recording fonts give every byte 6 pixels.
TEST(CardKitText, FontAndFitFollowTheText) {
  // The text calls below take no font object, so the recorder has to exist before the first of
  // them. With a fixed 6 px for each byte, the expected widths can be worked out by hand.
  qm::test::RecordingText fonts;
  const std::string japanese = std::string(kHiragana) + kHiragana;
  // One Japanese character anywhere in the text switches the whole text to font 0. A text without
  // one keeps the font that was asked for.
  EXPECT_EQ(card_kit::card_font_for(card_kit::kCardFont, japanese), 0);
  EXPECT_EQ(card_kit::card_font_for(card_kit::kCardFont, "Bram"), card_kit::kCardFont);
  // Accents and the two-byte scripts keep the card font; so does U+2026.
  EXPECT_EQ(card_kit::card_font_for(card_kit::kCardFont, "\xC3\x89lan"), card_kit::kCardFont);
  // U+2026 takes three bytes in UTF-8, just like the hiragana, but lies below U+3000. The choice
  // therefore has to follow the code point and not the length of the sequence.
  EXPECT_EQ(card_kit::card_font_for(card_kit::kCardFont, "\xE2\x80\xA6"), card_kit::kCardFont);
  EXPECT_EQ(card_kit::measure_card_text(card_kit::kCardFont, 11, "Bram"), 24);

  // Widths are in pixels and count bytes, not characters: an accented letter costs 12 and a
  // hiragana 18. The three dots cost 18 as well.
  struct Case {
    std::string text;
    int width;
    std::string fitted;
  };
  const std::string cjk4 = std::string(kHiragana) + kHiragana + kHiragana + kHiragana;
  // Worked for 66 px: the sixteen letters need 96, so the text is cut; 66 - 18 for the dots leaves
  // 48, which is eight letters. At exactly 96 nothing is cut, so the limit is inclusive. The dots
  // come back even when they are wider than the room, but an empty text stays empty and gets none.
  const Case cases[] = {
      {"Bartholomewsmith", 66, "Bartholo..."},   // sixteen letters, room for about eight
      {"Bartholomewsmith", 96, "Bartholomewsmith"},
      {"Bartholomewsmith", 0, "..."},            // no room at all
      {"W", 3, "..."},                           // not even one letter beside the dots
      {"", 0, ""},
      // Five bytes and the dots would fit; the cut still keeps whole characters.
      {cjk4, 48, std::string(kHiragana) + "..."},
      {"\xC3\x89p\xC3\xA9\xC3\xA9", 30, "\xC3\x89..."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(card_kit::fit_text_ellipsis(card_kit::kCardFont, 11, c.text, c.width), c.fitted)
        << c.text << " in " << c.width;
  }
}

// A line may fill its width exactly: "alpha beta" is ten bytes, 60 px, and stays together at 60. A
// word wider than the limit gets a line of its own and overflows, since it is never split. The
// space at a break belongs to neither line, and an empty text gives no lines at all, not one empty
// line.
TEST(CardKitText, WrapsAtSpacesKeepingLongWordsWhole) {
  qm::test::RecordingText fonts;
  struct Case {
    std::string text;
    int width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"alpha beta gamma", 60, {"alpha beta", "gamma"}},
      {"alpha beta gamma", 96, {"alpha beta gamma"}},
      {"Extraordinarily", 30, {"Extraordinarily"}},
      {"a Extraordinarily b", 30, {"a", "Extraordinarily", "b"}},
      {"", 30, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(card_kit::wrap_text_words(card_kit::kCardFont, 11, c.text, c.width), c.lines) << c.text;
  }
}

TEST(CardKitText, SpacedTextStepsOneCharacterAtATime) {
  qm::test::RecordingText fonts;
  // The text has three characters in six bytes, so stepping by bytes would give six draws and
  // broken sequences. The last argument is the extra gap after each character, here 1 px.
  card_kit::draw_spaced_text(card_kit::kTitleFont, 10, 100, 50, 10, std::string("A\xC3\x89") + kHiragana, {1, 2, 3, 255},
                             1);
  const auto texts = fonts.texts();
  ASSERT_EQ(texts.size(), 3u);
  // The Japanese character makes the whole text take font 0.
  EXPECT_EQ(texts[0].text, "A");
  EXPECT_EQ(texts[0].x, 100);
  EXPECT_EQ(texts[1].text, "\xC3\x89");
  // The pen moves on by the width of the characters before it plus one gap for each. A is 6 px
  // wide and the accented letter 12, so the third character starts at 100 + 18 + 2 = 120.
  EXPECT_EQ(texts[1].x, 100 + 6 + 1);
  EXPECT_EQ(texts[2].text, kHiragana);
  EXPECT_EQ(texts[2].x, 100 + 18 + 2);
  for (const auto& t : texts) {
    EXPECT_EQ(t.font, 0);
    EXPECT_EQ(t.y, 50);
    EXPECT_EQ(t.w, 64);
    EXPECT_EQ(t.h, 10);
  }
}

// Each channel is scaled by 255 over the ink's own value, cut to a whole number and capped at 255.
// The ink is the second case's input, which becomes white. For 0xDD = 221: 221 * 255 / 239 gives
// 235, 221 * 255 / 229 gives 246, and 221 * 255 / 210 would be 268, so it stops at 255. Alpha
// passes through unchanged, as the half-transparent black shows.
TEST(CardKitIcons, TintDividesByTheIconsOwnInk) {
  struct Case {
    RgbaColor in;
    RgbaColor out;
  };
  const Case cases[] = {
      {{0xDD, 0xDD, 0xDD, 255}, {235, 246, 255, 255}},
      {{0xEF, 0xE5, 0xD2, 255}, {255, 255, 255, 255}},
      {{255, 255, 255, 255}, {255, 255, 255, 255}},
      {{0, 0, 0, 0x80}, {0, 0, 0, 0x80}},
  };
  for (const Case& c : cases) {
    const RgbaColor got = card_kit::tinted_icon_colour(c.in);
    EXPECT_EQ(got.r, c.out.r);
    EXPECT_EQ(got.g, c.out.g);
    EXPECT_EQ(got.b, c.out.b);
    EXPECT_EQ(got.a, c.out.a);
  }
}

// One expected pixel of a square mask, with its bytes in the order red, green, blue, alpha.
struct MaskPixel {
  int row;
  int column;
  std::uint8_t rgba[4];
};

// Masks are stored row after row, four bytes to a pixel. The size is asserted first because the
// loop indexes straight into the buffer; a failed assertion leaves this helper before any read
// past the end. It returns from the helper only, so the calling test goes on.
void expect_pixels(const std::vector<std::uint8_t>& mask, int size, const std::vector<MaskPixel>& pixels) {
  ASSERT_EQ(mask.size(), static_cast<std::size_t>(size * size * 4));
  for (const MaskPixel& p : pixels) {
    // In a 22 px mask, row 11, column 0 starts at byte (11 * 22 + 0) * 4 = 968.
    const std::size_t at = (static_cast<std::size_t>(p.row) * size + p.column) * 4;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(mask[at + k], p.rgba[k]) << p.row << "," << p.column << " channel " << k;
  }
}

TEST(CardKitMasks, DiscMaskDarkensOutsideTheCircle) {
  // Alpha is the opacity times the share of a pixel's 16 samples that lie outside the circle. One
  // sample of 16 gives 15, about a sixteenth of the corner's 234. A pixel wholly inside is zero in
  // all four bytes, colour included.
  const auto mask = card_kit::build_disc_mask(22, card_kit::kMedalMaskOpacity);
  expect_pixels(mask, 22,
                {
                    {0, 0, {7, 9, 13, 234}},     // a corner: all 16 samples outside
                    {21, 21, {7, 9, 13, 234}},
                    {3, 3, {7, 9, 13, 15}},      // one sample of 16 outside
                    {11, 11, {0, 0, 0, 0}},      // the centre
                    {11, 0, {0, 0, 0, 0}},       // the circle touches the edge here
                    {0, 11, {0, 0, 0, 0}},
                });
  // A size of zero gives an empty buffer, so a caller can test for emptiness before using it.
  EXPECT_TRUE(card_kit::build_disc_mask(0, 1.0f).empty());
}

TEST(CardKitMasks, MedallionMaskTakesTheFadeOfItsColumn) {
  // Left anchored, 10 px in: the flat part, 0.94 - 0.08 * 10.5 / 264.
  expect_pixels(card_kit::build_medallion_mask(62, 10, 300, false), 62, {{0, 0, {7, 9, 13, 239}}, {31, 31, {0, 0, 0, 0}}});
  // Right anchored, the same column is 289.5 px from the edge: in the fade.
  expect_pixels(card_kit::build_medallion_mask(62, 10, 300, true), 62, {{0, 0, {7, 9, 13, 64}}, {61, 0, {7, 9, 13, 64}}});
}

// One counter covers both kinds of mask, so the first medallion is build 3 after two disc sizes.
// Repeating a call with the same inputs must leave the counter alone, otherwise the mask would be
// sampled again on each frame that draws it.
TEST(CardKitMasks, CacheRebuildsOnlyWhenItsInputsChange) {
  card_kit::CardMaskCache cache;
  // The reference is compared at once and not read after a later call, which may refill the
  // storage behind it.
  const auto& first = cache.disc(22, card_kit::kMedalMaskOpacity);
  EXPECT_EQ(first, card_kit::build_disc_mask(22, card_kit::kMedalMaskOpacity));
  cache.disc(22, card_kit::kMedalMaskOpacity);
  EXPECT_EQ(cache.builds(), 1);
  cache.disc(24, card_kit::kMedalMaskOpacity);
  EXPECT_EQ(cache.builds(), 2);
  cache.medallion(62, 10, 300, false);
  cache.medallion(62, 10, 300, false);
  EXPECT_EQ(cache.builds(), 3);
  // Each pass alters a single input of (62, 10, 300, false): the column, the panel width, then the
  // side. None of the three triples was asked for before, so each must add a build, taking the
  // count from 3 to 6. An input left out of the comparison would show up as a lower count.
  for (auto change : {0, 1, 2}) {
    cache.medallion(62, change == 0 ? 11 : 10, change == 1 ? 301 : 300, change == 2);
  }
  EXPECT_EQ(cache.builds(), 6);
  // Compares contents as well as the count: after the rebuilds the cache must hand out the mask
  // for the inputs just given, not one from an earlier set.
  EXPECT_EQ(cache.medallion(62, 10, 300, true), card_kit::build_medallion_mask(62, 10, 300, true));
}

// Feeds the drawing functions a renderer that keeps a list of calls in place of a screen. Tests
// that draw several times clear those lists themselves between the draws.
class CardKitDrawing : public ::testing::Test {
 protected:
  // The recorder has no picture files to measure, so the sizes are entered by hand. A test that
  // draws a further picture adds its size in the same way first.
  void SetUp() override {
    renderer.image_sizes[card_kit::kDiscImage] = {256, 256};
    renderer.image_sizes[card_kit::kBannerGlowImage] = {226, 226};
    renderer.image_sizes[card_kit::kBannerGradImage] = {256, 32};
    renderer.image_sizes[card_kit::kTabGlowImage] = {256, 100};
  }
  // Must stay above the renderer: members are built in order of declaration, and the renderer is
  // constructed from this record.
  std::shared_ptr<qm::test::CallRecord> record = std::make_shared<qm::test::CallRecord>();
  RecordingRenderer renderer{record};
};

// The position is the disc's centre and the size its diameter, so the 20 px face starts at 100 -
// 10 = 90. Both ring widths count outwards from the face, which makes the ring 20 + 2 and the
// outer one 20 + 4 wide. They are full discs painted over each other from largest to smallest, so
// the order is what leaves rings visible.
TEST_F(CardKitDrawing, DiscButtonLaysRingsFaceAndHighlight) {
  card_kit::DiscButtonLook look;
  look.ring = {200, 40, 40, 255};
  card_kit::draw_disc_button(renderer, 100, 50, 20, look);
  struct Want {
    const char* path;
    float x, y, size;
    RgbaColor colour;
  };
  // The highlight is 0.8 * 20 = 16 px, centred across but raised by a tenth of the size: 50 - 8 -
  // 2 = 40. It is laid twice in the same place, which strengthens a soft picture.
  const Want wants[] = {
      {card_kit::kDiscImage, 88, 38, 24, {0, 0, 0, 0xE6}},           // outer ring, 2 px
      {card_kit::kDiscImage, 89, 39, 22, {200, 40, 40, 255}},        // ring, 1 px
      {card_kit::kDiscImage, 90, 40, 20, {0x0A, 0x0C, 0x10, 255}},   // face
      {card_kit::kBannerGlowImage, 92, 40, 16, {0x2A, 0x2F, 0x37, 255}},
      {card_kit::kBannerGlowImage, 92, 40, 16, {0x2A, 0x2F, 0x37, 255}},
  };
  ASSERT_EQ(renderer.image_draws.size(), std::size(wants));
  for (std::size_t i = 0; i < std::size(wants); ++i) {
    const auto& got = renderer.image_draws[i];
    EXPECT_EQ(got.path, wants[i].path) << i;
    EXPECT_FLOAT_EQ(got.x, wants[i].x) << i;
    EXPECT_FLOAT_EQ(got.y, wants[i].y) << i;
    EXPECT_FLOAT_EQ(got.width, wants[i].size) << i;
    EXPECT_FLOAT_EQ(got.height, wants[i].size) << i;
    EXPECT_EQ(got.color.r, wants[i].colour.r) << i;
    EXPECT_EQ(got.color.a, wants[i].colour.a) << i;
  }

  // Hovered, the glow replaces the dark outer ring.
  renderer.image_draws.clear();
  look.hovered = true;
  look.glow = {90, 200, 90, 255};
  card_kit::draw_disc_button(renderer, 100, 50, 20, look);
  // Two glow draws take the place of one outer ring, so five draws become six. The glow reaches 8
  // px past the face on either side, hence 20 + 16 = 36.
  ASSERT_EQ(renderer.image_draws.size(), 6u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(renderer.image_draws[i].path, card_kit::kBannerGlowImage);
    EXPECT_FLOAT_EQ(renderer.image_draws[i].width, 36);
    EXPECT_EQ(renderer.image_draws[i].color.g, 200);
  }
}

// A bar with no height or no width must draw nothing, not even its glow, though both of the first
// calls ask for one.
TEST_F(CardKitDrawing, BannerBarHatchesAndEdgesAndNothingWhenFlat) {
  card_kit::draw_banner_bar(renderer, 10, 20, 30, 0, true);
  card_kit::draw_banner_bar(renderer, 10, 20, 0, 14, true);
  EXPECT_TRUE(renderer.image_draws.empty());
  EXPECT_TRUE(renderer.single_lines.empty());

  // The hatch lines are 5 px apart and clipped to the bar, which covers x 10 to 40 and y 20 to 30.
  // At s = 5 the clipped line runs from (10, 25) to (15, 20); at s = 35 from (35, 30) to (40, 25).
  // The loop below checks that clipping keeps the slope: moving only one end would bend the line.
  card_kit::draw_banner_bar(renderer, 10, 20, 30, 10, false);
  // s = 0, 5, .. 35 with n = 10, 5, .. -25; the first, at s = 0, is empty.
  ASSERT_EQ(renderer.single_lines.size(), 7u);
  const auto& first = renderer.single_lines.front();
  EXPECT_EQ(first.x1, 10);
  EXPECT_EQ(first.y1, 25);
  EXPECT_EQ(first.x2, 15);
  EXPECT_EQ(first.y2, 20);
  for (const auto& line : renderer.single_lines) {
    EXPECT_EQ(line.x2 - line.x1, line.y1 - line.y2) << "rises at 45 degrees";
    EXPECT_GE(line.x1, 10);
    EXPECT_LE(line.x2, 40);
    EXPECT_GE(line.y2, 20);
    EXPECT_LE(line.y1, 30);
    EXPECT_EQ(line.color.a, 0x12);
  }
  // Gradient and the two edges; the glow only when asked.
  ASSERT_EQ(renderer.image_draws.size(), 3u);
  EXPECT_EQ(renderer.image_draws[0].path, card_kit::kBannerGradImage);
  // The lower edge is one pixel high and lies inside the bar, at 20 + 10 - 1.
  EXPECT_FLOAT_EQ(renderer.image_draws[2].y, 29);
  EXPECT_FLOAT_EQ(renderer.image_draws[2].height, 1);
}

// Where the panel is nearly flat, wide runs save draws; where it fades, each column needs its own
// alpha. The change comes at 88 of 100 px, so the flat part is five runs of 16 and one of 8,
// followed by 12 single columns.
TEST_F(CardKitDrawing, FadeColumnsRunSixteenWideThenOneByOne) {
  card_kit::draw_fade_columns(renderer, false, 0, 100, 0, 100, 5, 25);
  std::vector<int> widths;
  for (const auto& s : renderer.shapes) widths.push_back(s.width);
  std::vector<int> want = {16, 16, 16, 16, 16, 8};
  want.insert(want.end(), 12, 1);
  EXPECT_EQ(widths, want);
  // Each run takes the alpha at its middle. The first is centred at 8: 0.94 - 0.08 * 8 / 88 =
  // 0.933, or 238. The last column is centred at 99.5, with half a pixel of the 12 px fade left:
  // 0.86 * 0.5 / 12, or 9.
  EXPECT_EQ(renderer.shapes.front().color.a, 238);
  EXPECT_EQ(renderer.shapes.back().color.a, 9);
  EXPECT_EQ(renderer.shapes.back().x, 99);
  EXPECT_EQ(renderer.shapes.back().height, 20);

  // Anchored right the dark side is the right one.
  renderer.shapes.clear();
  card_kit::draw_fade_columns(renderer, true, 0, 100, 0, 100, 5, 25);
  // Drawing still goes from left to right, so the fade now comes first. Column 0 is 99.5 px from
  // the right edge and gets the same 9 as the last column did before.
  EXPECT_EQ(renderer.shapes.front().width, 1);
  EXPECT_EQ(renderer.shapes.front().color.a, 9);
  // Its last run is columns 92..99, 4 px from the edge on average.
  EXPECT_EQ(renderer.shapes.back().x, 92);
  EXPECT_EQ(renderer.shapes.back().width, 8);
  EXPECT_EQ(renderer.shapes.back().color.a, 239);

  renderer.shapes.clear();
  // An empty column range and then an empty height: neither may leave a shape behind.
  card_kit::draw_fade_columns(renderer, true, 0, 100, 50, 50, 5, 25);
  card_kit::draw_fade_columns(renderer, true, 0, 100, 0, 100, 25, 25);
  EXPECT_TRUE(renderer.shapes.empty());
}

// The recording renderer keeps no float lines; the icons draw theirs so.
class FloatLineRenderer : public RecordingRenderer {
 public:
  using RecordingRenderer::RecordingRenderer;
  // The two ends of a line in the order they were drawn, so that a test can follow a path from
  // segment to segment.
  struct Segment {
    float x1, y1, x2, y2;
  };
  std::vector<Segment> float_lines;
  // Keeps the end points alone; the colour and the flag are dropped, so the icon tests say nothing
  // about a line's colour.
  void draw_line_f(float x1, float y1, float x2, float y2, const qm::shared::render::RgbaColor*, bool) override {
    float_lines.push_back({x1, y1, x2, y2});
  }
};

// Line icons are laid out on a square of 24 units around the given centre. With centre 12 and size
// 24 both the offset and the scale vanish, and the expected numbers are the design's own
// coordinates.
TEST(CardKitIcons, LineIconsAndPicturesInTheirSquare) {
  FloatLineRenderer r{std::make_shared<qm::test::CallRecord>()};
  r.image_sizes[card_kit::kInfoIcon] = {64, 64};
  // Size 24 puts one unit on one pixel, from (0, 0).
  card_kit::draw_card_icon(r, card_kit::kIconExchange, 12, 12, 24, {255, 255, 255, 255});
  ASSERT_EQ(r.float_lines.size(), 6u);
  EXPECT_FLOAT_EQ(r.float_lines[0].x1, 4);
  EXPECT_FLOAT_EQ(r.float_lines[0].y1, 8.5f);
  EXPECT_FLOAT_EQ(r.float_lines[0].x2, 19.4f);
  EXPECT_FLOAT_EQ(r.float_lines[5].y2, 20.9f);

  r.float_lines.clear();
  card_kit::draw_card_icon(r, card_kit::kIconPadlock, 12, 12, 24, {255, 255, 255, 255});
  // Up one side, eight steps over the arch, down the other; half a pixel right.
  ASSERT_EQ(r.float_lines.size(), 10u);
  // The sides stand 3.9 units left and right of the middle, and the arch is a half circle of that
  // radius around y = 7. Segment 0 is the left side, 1 to 8 the arch and 9 the right side. After
  // four of the eight steps the path is at the top, 7 - 3.9 = 3.1.
  EXPECT_FLOAT_EQ(r.float_lines[0].x1, 12 - 3.9f + 0.5f);
  EXPECT_FLOAT_EQ(r.float_lines[0].y1, 10.5f);
  EXPECT_FLOAT_EQ(r.float_lines[0].y2, 7);
  EXPECT_NEAR(r.float_lines[4].y2, 7 - 3.9f, 1e-4);  // the arch's top
  EXPECT_NEAR(r.float_lines[8].x2, 12 + 3.9f + 0.5f, 1e-4);
  EXPECT_FLOAT_EQ(r.float_lines[9].y2, 10.5f);
  ASSERT_EQ(r.shapes.size(), 2u);
  EXPECT_EQ(r.shapes[0].x, 5);
  EXPECT_EQ(r.shapes[0].y, 10);
  EXPECT_EQ(r.shapes[0].width, 13);
  EXPECT_EQ(r.shapes[0].height, 11);
  // The second shape lies within the first, so it must be drawn after it. Its alpha of 0xC8 is its
  // own, since the colour passed in is opaque.
  EXPECT_EQ(r.shapes[1].x, 11);
  EXPECT_EQ(r.shapes[1].y, 13);
  EXPECT_EQ(r.shapes[1].height, 3);
  EXPECT_EQ(r.shapes[1].color.a, 0xC8);

  // This icon is a picture and not lines, so it is placed by its centre, 50 - 11 / 2 = 44.5, and
  // its colour goes through the ink tint: green 0xDD becomes 246.
  card_kit::draw_card_icon(r, card_kit::kIconInfo, 50, 60, 11, {0xDD, 0xDD, 0xDD, 255});
  ASSERT_EQ(r.image_draws.size(), 1u);
  EXPECT_FLOAT_EQ(r.image_draws[0].x, 44.5f);
  EXPECT_FLOAT_EQ(r.image_draws[0].width, 11);
  EXPECT_EQ(r.image_draws[0].color.g, 246);

  r.shapes.clear();
  r.float_lines.clear();
  // Icon numbers outside the known set are ignored. The picture list was not cleared, so the count
  // of 1 is still the info icon from above.
  for (int other : {-1, 5, 99}) card_kit::draw_card_icon(r, other, 12, 12, 24, {255, 255, 255, 255});
  EXPECT_TRUE(r.shapes.empty());
  EXPECT_TRUE(r.float_lines.empty());
  EXPECT_EQ(r.image_draws.size(), 1u);
}

TEST_F(CardKitDrawing, SectionHeaderBandNotchAndSpacedCapitals) {
  qm::test::RecordingText fonts;
  // The band is 18 px high and its line sits on the last row, 40 + 17 = 57, stopping 20 px short
  // of the full width. The third picture takes the accent colour.
  card_kit::draw_card_section_header(renderer, 100, 40, 200, "Gear", {10, 20, 30, 255});
  ASSERT_EQ(renderer.image_draws.size(), 3u);
  EXPECT_FLOAT_EQ(renderer.image_draws[0].height, 18);
  EXPECT_FLOAT_EQ(renderer.image_draws[1].y, 57);
  EXPECT_FLOAT_EQ(renderer.image_draws[1].width, 180);
  EXPECT_EQ(renderer.image_draws[2].color.b, 30);
  ASSERT_EQ(renderer.shapes.size(), 4u);
  // Four rows of 8, 6, 4 and 2 px, each starting one pixel further in, form a notch that points
  // down. It begins at 58, the first row below the band.
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(renderer.shapes[k].x, 180 + k);
    EXPECT_EQ(renderer.shapes[k].y, 58 + k);
    EXPECT_EQ(renderer.shapes[k].width, 8 - 2 * k);
    EXPECT_EQ(renderer.shapes[k].color.a, 0xCC);
  }
  const auto texts = fonts.texts();
  ASSERT_EQ(texts.size(), 4u);
  const char* letters[] = {"G", "E", "A", "R"};
  // The title is put in capitals and drawn letter by letter. Each step is 6 px for the letter and
  // 1 for the gap.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(texts[i].text, letters[i]);
    EXPECT_EQ(texts[i].x, 104 + 7 * i);
    EXPECT_EQ(texts[i].font, card_kit::kTitleFont);
  }
}

TEST_F(CardKitDrawing, TooltipSitsBesideTheMouseInsideTheScreen) {
  qm::test::RecordingText fonts;
  const std::vector<card_kit::TooltipLine> lines = {{"Alpha", {255, 0, 0, 255}}, {"Be", {0, 255, 0, 255}}};
  struct Case {
    int mx, my, x, y;
  };
  // 5 letters of 6 px + 14 wide, two lines of 15 + 8 high; the screen is 800 x 600.
  const Case cases[] = {{100, 100, 112, 114}, {790, 590, 753, 559}};
  for (const Case& c : cases) {
    renderer.shapes.clear();
    fonts.clear();
    card_kit::draw_text_tooltip(renderer, lines, c.mx, c.my);
    ASSERT_EQ(renderer.shapes.size(), 2u);
    EXPECT_EQ(renderer.shapes[0].x, c.x);
    EXPECT_EQ(renderer.shapes[0].y, c.y);
    EXPECT_EQ(renderer.shapes[0].width, 44);
    EXPECT_EQ(renderer.shapes[0].height, 38);
    EXPECT_EQ(renderer.shapes[0].color.a, 0xEB);
    EXPECT_EQ(renderer.shapes[1].kind, RecordingRenderer::ShapeCall::kOutline);
    const auto texts = fonts.texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].text, "Be");
    EXPECT_EQ(texts[1].x, c.x + 7);
    // Half of the 8 spare pixels lie above the first line, so the second starts at 4 + 15 = 19.
    EXPECT_EQ(texts[1].y, c.y + 19);
    EXPECT_EQ(texts[1].colour.g, 255);
  }
}

// The function both draws and reports the hover, so the result and the look come from the same
// mouse position. The left and top edges count as inside, the right and bottom ones do not, so two
// rows that touch can never both be hovered.
TEST_F(CardKitDrawing, CardButtonHoversOverItsWholeRow) {
  qm::test::RecordingText fonts;
  renderer.image_sizes[card_kit::kCloseIcon] = {64, 64};
  const RgbaColor accent{90, 200, 90, 255};
  struct Case {
    int mx, my;
    bool hovered;
  };
  // The row is [200, 320) x [100, 120).
  const Case cases[] = {{200, 100, true}, {319, 119, true}, {320, 110, false}, {250, 120, false}, {199, 99, false}};
  for (const Case& c : cases) {
    renderer.image_draws.clear();
    fonts.clear();
    EXPECT_EQ(card_kit::draw_card_button(renderer, 200, 100, 120, card_kit::kIconClose, "Close", 26, c.mx, c.my, accent),
              c.hovered)
        << c.mx << "," << c.my;
    const auto texts = fonts.texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].x, 226);
    EXPECT_EQ(texts[0].w, 94);
    EXPECT_EQ(texts[0].h, 20);
    EXPECT_EQ(texts[0].font, card_kit::kCardFont);
    EXPECT_EQ(texts[0].colour.r, c.hovered ? 0xF4 : 0xD6);
    // Gradient, glow when hovered, two edges; then the disc's outer ring or
    // glow centred at (210, 110).
    const std::size_t bar = c.hovered ? 4 : 3;
    ASSERT_GT(renderer.image_draws.size(), bar);
    // The bar starts at the disc's centre, not at the row's left edge: 200 + 20 / 2 = 210. That
    // leaves 110 px up to the row's end, and the disc, drawn afterwards, covers the bar's blunt
    // start.
    EXPECT_FLOAT_EQ(renderer.image_draws[0].x, 210);
    EXPECT_FLOAT_EQ(renderer.image_draws[0].width, 110);
    const auto& first_disc = renderer.image_draws[bar];
    EXPECT_EQ(first_disc.path, c.hovered ? card_kit::kBannerGlowImage : card_kit::kDiscImage);
    EXPECT_FLOAT_EQ(first_disc.x + first_disc.width / 2, 210);
    EXPECT_FLOAT_EQ(first_disc.y + first_disc.height / 2, 110);
    if (c.hovered) {
      EXPECT_EQ(first_disc.color.g, 200);
    }
    // The icon last, in the pictures' own ink: unchanged.
    EXPECT_EQ(renderer.image_draws.back().path, card_kit::kCloseIcon);
    EXPECT_EQ(renderer.image_draws.back().color.r, 255);
  }
}

TEST_F(CardKitDrawing, CheckboxHoversOverItsElevenPixels) {
  struct Case {
    int mx, my;
    bool hovered;
  };
  // The box covers x 40 to 50 and y 60 to 70, both ends included, which makes eleven pixels each
  // way. The misses are each one pixel outside on a single axis.
  const Case cases[] = {{40, 60, true}, {50, 70, true}, {51, 65, false}, {45, 71, false}, {39, 60, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(card_kit::draw_card_checkbox(renderer, 40, 60, true, c.mx, c.my), c.hovered) << c.mx << "," << c.my;
  }
  EXPECT_FALSE(renderer.shapes.empty() && renderer.image_draws.empty()) << "the skin's checkbox is drawn";
}

TEST_F(CardKitDrawing, SideArrowNarrowsTowardsItsPoint) {
  // The x given is the point's column and the y its middle row. Column k starts k rows higher and
  // is 2k + 1 tall, so the heights run 1, 3, 5, 7, 9 and stay centred on row 50.
  card_kit::draw_side_arrow(renderer, 10, 50, true, {255, 255, 255, 255});
  ASSERT_EQ(renderer.shapes.size(), 5u);
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(renderer.shapes[k].x, 10 + k);
    EXPECT_EQ(renderer.shapes[k].y, 50 - k);
    EXPECT_EQ(renderer.shapes[k].height, 2 * k + 1);
  }
}

}  // namespace
