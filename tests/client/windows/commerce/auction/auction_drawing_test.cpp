// The auction house's number, time and fitting texts, and the looks of its
// boxes and stars as the renderer receives them.
#include "client/windows/commerce/auction/auction_drawing.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/render/backend.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_text.h"

namespace {

using qm::test::RecordingRenderer;

// Checks the texts for amounts, times and fitted names, and the shapes and colours sent to a
// recording renderer for boxes and stars. Compact amounts keep every digit below 10,000, then use
// K, and from a million use M with at most one decimal. The unit is chosen before rounding, so
// 999,999 reads "1000K", and negative amounts are never shortened. Times change from minutes and
// seconds to hours and minutes at 3600 seconds, with no step up to days.
TEST(AuctionFormats, NumbersAndTimesReadAsTheMarketShowsThem) {
  struct Case {
    std::int64_t n;
    const char* compact;
    const char* grouped;
  };
  const Case cases[] = {
      {0, "0", "0"},
      {999, "999", "999"},
      {9'990, "9,990", "9,990"},
      {10'000, "10K", "10,000"},
      {15'499, "15K", "15,499"},
      {999'999, "1000K", "999,999"},
      {1'000'000, "1M", "1,000,000"},
      {1'500'000, "1.5M", "1,500,000"},
      {1'949'999, "1.9M", "1,949,999"},
      {1'950'000, "2M", "1,950,000"},
      {2'000'000, "2M", "2,000,000"},
      {2'000'000'000, "2000M", "2,000,000,000"},
      {-5, "-5", "-5"},
      {-1'234'567, "-1,234,567", "-1,234,567"},
      {INT64_MIN, "-9,223,372,036,854,775,808", "-9,223,372,036,854,775,808"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(auction::format_compact_amount(c.n), c.compact) << c.n;
    EXPECT_EQ(auction::format_grouped_number(c.n), c.grouped) << c.n;
  }

  struct Time {
    std::int64_t seconds;
    const char* text;
  };
  const Time times[] = {
      {3600, "1h 00m"}, {59, "0m 59s"}, {0, "0m 00s"},     {-30, "0m 00s"},
      {61, "1m 01s"},   {3599, "59m 59s"}, {90'061, "25h 01m"}, {7260, "2h 01m"},
  };
  for (const Time& t : times) EXPECT_EQ(auction::format_time_left(t.seconds), t.text) << t.seconds;
}

TEST(AuctionFormats, LowerCasesOnlyAsciiLetters) {
  EXPECT_EQ(auction::to_lower_ascii("Long SWORD +3 \xC3\x89p\xC3\xA9"), "long sword +3 \xC3\x89p\xC3\xA9");
}

// The recording fonts give every byte 6 pixels.
TEST(AuctionFormats, FitsTextToAWidthWithAnEllipsis) {
  qm::test::RecordingText fonts;
  struct Case {
    const char* text;
    int width;
    const char* fitted;
  };
  // The ellipsis takes 18 pixels. A width of 40 leaves 22, enough for three letters of 6. A width
  // of 30 leaves 12, which the two bytes of the accented letter use up. The first character is
  // kept even when nothing fits, so the result can be wider than asked.
  const Case cases[] = {
      {"W", 3, "W..."},                 // one character too wide still shows itself
      {"Longsword", 54, "Longsword"},   // exactly fits
      {"Longsword", 40, "Lon..."},
      {"Longsword", 0, "L..."},
      {"", 0, ""},
      {"\xC3\x89p\xC3\xA9\xC3\xA9", 30, "\xC3\x89..."},  // never cuts a character in two
  };
  for (const Case& c : cases) {
    EXPECT_EQ(auction::fit_text_ellipsis(c.text, c.width, 12, -3), c.fitted) << c.text << " in " << c.width;
  }
  EXPECT_EQ(auction::measure_translated_text(-3, "Gold", 12), 24);
}

class AuctionLooks : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(scope.ok()); }

  // Outlines of one colour, as (x, y, w, h).
  std::vector<std::array<int, 4>> outlines(std::uint32_t abgr) const {
    std::vector<std::array<int, 4>> out;
    for (const auto& s : renderer.shapes) {
      // Packs red into the lowest byte and alpha into the highest, the order of the colour
      // constants the tests pass in.
      const std::uint32_t c = s.color.r | s.color.g << 8 | s.color.b << 16 | static_cast<std::uint32_t>(s.color.a) << 24;
      if (s.kind == RecordingRenderer::ShapeCall::kOutline && c == abgr) out.push_back({s.x, s.y, s.width, s.height});
    }
    return out;
  }

  std::shared_ptr<qm::test::CallRecord> record = std::make_shared<qm::test::CallRecord>();
  qm::test::RecordingRendererScope scope{record};
  // Members are built in the order they are declared, so this must stay below scope: the cast is
  // valid only once the scope has put the recording renderer in place.
  RecordingRenderer& renderer = *static_cast<RecordingRenderer*>(qm::shared::render::get_renderer());
};

TEST_F(AuctionLooks, EachBoxLookHasItsFrame) {
  struct Case {
    int look;
    std::uint32_t frame;
    bool halo;
  };
  const Case cases[] = {
      {auction::kBoxNormal, 0xE6344E5C, false},
      {auction::kBoxHovered, 0xFF5A88A0, false},
      {auction::kBoxSelected, 0xFF56B2E2, true},
      {auction::kBoxEmpty, 0xE6344E5C, false},
  };
  for (const Case& c : cases) {
    renderer.shapes.clear();
    auction::draw_auction_box(10, 20, 46, 30, c.look);
    ASSERT_EQ(outlines(c.frame).size(), 1u) << c.look;
    EXPECT_EQ(outlines(c.frame)[0], (std::array<int, 4>{10, 20, 46, 30}));
    EXPECT_EQ(outlines(0x4656B2E2).size(), c.halo ? 1u : 0u) << c.look;
    if (c.halo) {
      // The halo lies one pixel outside the frame on each side: 10 - 1 = 9, and 46 + 2 = 48.
      EXPECT_EQ(outlines(0x4656B2E2)[0], (std::array<int, 4>{9, 19, 48, 32}));
    }
    // Drawing order matters here: the fill is the first shape and the highlight the second.
    const auto& fill = renderer.shapes.front();
    EXPECT_EQ(fill.color.a, c.look == auction::kBoxEmpty ? 0xE6 : 0xDC);
    // The highlight: inset 1, a third of the height.
    EXPECT_EQ(renderer.shapes[1].x, 11);
    EXPECT_EQ(renderer.shapes[1].width, 44);
    EXPECT_EQ(renderer.shapes[1].height, 10);
  }
}

// Without the star picture the stars are squares: the filled widths show the value.
TEST_F(AuctionLooks, StarsFillTheirShareOfTheRating) {
  // A rating of 3.5 at size 12 gives three full squares, one of 6 and none for the fifth star.
  const int width = auction::draw_rating_stars(100, 50, 3.5f, 12);
  EXPECT_EQ(width, 5 * 12 + 4 * 2);
  std::vector<int> filled;
  for (const auto& s : renderer.shapes) {
    if (s.color.r == 0xF0 && s.color.g == 0xC8) filled.push_back(s.width);
  }
  EXPECT_EQ(filled, (std::vector<int>{12, 12, 12, 6}));
  // Each star's filled part follows its own empty square, so shape 2 is the second star's empty
  // square, at 100 + 12 + 2.
  EXPECT_EQ(renderer.shapes[2].x, 114);  // second star: one size and one gap along
}

TEST_F(AuctionLooks, StarsUseTheirPictureWhenItExists) {
  renderer.image_sizes["sprites/effects/ah_star.png"] = {32, 32};
  auction::draw_rating_stars(0, 0, 1.25f, 16);
  const auto draws = renderer.calls().names_starting("renderer.draw_image sprites/effects/ah_star.png");
  ASSERT_EQ(draws.size(), 7u);  // five empty stars, a whole one and a quarter
  // The quarter star is cut and not squeezed: 4 of 16 pixels on screen come from 8 of 32 in the
  // picture.
  EXPECT_NE(draws[3].find(" 4x16 src 0,0 8x32"), std::string::npos) << draws[3];
}

TEST(AuctionStyles, TextStyleKeepsTheColourBytesAndSize) {
  const auto style = auction::make_text_style(0x80563412u, 14);
  EXPECT_EQ(style.color.r, 0x12);
  EXPECT_EQ(style.color.g, 0x34);
  EXPECT_EQ(style.color.b, 0x56);
  EXPECT_EQ(style.color.a, 0x80);
  EXPECT_EQ(style.size, 14);
  EXPECT_EQ(style.effect, 0);
  // A negative size is raised to 0.
  EXPECT_EQ(auction::make_text_style(0, -4).size, 0);
}

}  // namespace
