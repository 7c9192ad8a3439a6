// The server-closing banner as recorded: its clock and title, the cut detail
// line and the bar's columns in the gold or red gradient.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/gm/notices/closing_banner.h"
#include "client/render/screen_layout.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_text.h"

namespace {

using qm::shared::render::RgbaColor;
using qm::test::RecordingRenderer;

// (800 - 500) / 2.
constexpr int kBannerX = 150;
// The bar is inset 14 pixels on both sides of the 500-pixel banner, which leaves 500 - 28 = 472
// for a full bar.
constexpr int kBarX = kBannerX + 14;

class ClosingBanner : public ::testing::Test {
 protected:
  // The layout is global state; reset so that the banner is centred on the default logical width
  // that kBannerX assumes.
  ClosingBanner() { qm::shared::render::get_screen_layout() = {}; }

  // Empties both recorders first, so the finders below see the latest draw only and a test may
  // draw many times.
  void draw(int seconds, int total, const std::string& reason = "",
            const std::string& detail = "") {
    renderer.shapes.clear();
    text.clear();
    gm_notices::draw_server_closing_banner(&renderer, seconds, total, reason, detail);
  }
  // The bar's one-pixel columns, left to right.
  std::vector<RecordingRenderer::ShapeCall> columns() const {
    std::vector<RecordingRenderer::ShapeCall> out;
    for (const auto& s : renderer.shapes) {
      // Size and height on screen tell the columns from the track, which is also 4 high at y 50
      // but 472 wide.
      if (s.kind == RecordingRenderer::ShapeCall::kFill && s.width == 1 && s.height == 4 && s.y == 50)
        out.push_back(s);
    }
    return out;
  }
  // The first recorded text drawn in the title's box.
  const qm::test::RecordedText* title() const {
    for (const auto& t : text.draws) {
      if (t.y == 14 && t.h == 16) return &t;
    }
    return nullptr;
  }
  // Finds the detail line by its box and returns null when none was drawn, which is how an empty
  // detail is checked.
  const qm::test::RecordedText* detail_line() const {
    for (const auto& t : text.draws) {
      if (t.y == 31 && t.h == 13) return &t;
    }
    return nullptr;
  }

  // Declared first, so it is set up before the two recorders and torn down after them.
  qm::test::FreshStatics statics;
  qm::test::RecordingText text;
  RecordingRenderer renderer{std::make_shared<qm::test::CallRecord>()};
};

bool same_rgb(const RgbaColor& c, int r, int g, int b) {
  return c.r == r && c.g == g && c.b == b && c.a == 255;
}

TEST_F(ClosingBanner, ClockTitleAndColourFollowTheSecondsLeft) {
  // Red starts at 5 seconds, with 6 still gold. Time below zero is held at 0:00, and minutes do
  // not roll over into hours: 7500 / 60 gives 125:00.
  const struct {
    int seconds;
    int total;
    const char* title;
    bool red;
  } cases[] = {
      {300, 600, "SERVER CLOSING IN 5:00", false},
      {6, 600, "SERVER CLOSING IN 0:06", false},
      {5, 600, "SERVER CLOSING IN 0:05", true},
      {0, 600, "SERVER CLOSING IN 0:00", true},
      {-3, 600, "SERVER CLOSING IN 0:00", true},
      {7500, 9000, "SERVER CLOSING IN 125:00", false},
      {61, 120, "SERVER CLOSING IN 1:01", false},
  };
  for (const auto& c : cases) {
    draw(c.seconds, c.total);
    const auto* t = title();
    ASSERT_NE(t, nullptr) << c.seconds;
    EXPECT_EQ(t->text, c.title);
    EXPECT_EQ(t->font, -3);
    EXPECT_EQ(t->size, 11);
    EXPECT_EQ(t->x, kBannerX);
    EXPECT_EQ(t->w, 500);
    EXPECT_EQ(t->flags, 1) << "centred across";
    EXPECT_TRUE(c.red ? same_rgb(t->colour, 255, 138, 120) : same_rgb(t->colour, 241, 217, 142))
        << c.seconds;
  }
}

TEST_F(ClosingBanner, AReasonJoinsTheTitleInCapitals) {
  // The reason follows a middle dot with two spaces on each side; an empty one must leave no dot
  // behind.
  draw(300, 600, "maintenance");
  EXPECT_EQ(title()->text, "SERVER CLOSING IN 5:00  \xC2\xB7  MAINTENANCE");
  draw(300, 600, "");
  EXPECT_EQ(title()->text, "SERVER CLOSING IN 5:00");
}

TEST_F(ClosingBanner, BarWidthAndGradient) {
  // Gold start and end, red start and end.
  const RgbaColor gs{199, 167, 90, 255}, ge{241, 217, 142, 255};
  const RgbaColor rs{255, 90, 58, 255}, re{255, 154, 106, 255};
  // The width is 472 * seconds / total, truncated: 5 of 600 gives 3.93, so 3. It is capped at 472
  // for 900 of 600 and is 0 when either number is not positive. The last case gives 449 only if
  // the product, about 944 billion, is not squeezed into 32 bits. A bar of one column takes the
  // end colour.
  const struct {
    int seconds;
    int total;
    int width;
    RgbaColor first;
    RgbaColor last;
  } cases[] = {
      {300, 600, 236, gs, ge},   {600, 600, 472, gs, ge},  {900, 600, 472, gs, ge},
      {6, 600, 4, gs, ge},       {5, 600, 3, rs, re},      {1, 400, 1, re, re},
      {0, 600, 0, {}, {}},       {-4, 600, 0, {}, {}},     {10, 0, 0, {}, {}},
      {2000000000, 2100000000, 449, gs, ge},
  };
  for (const auto& c : cases) {
    draw(c.seconds, c.total);
    const auto cols = columns();
    ASSERT_EQ(static_cast<int>(cols.size()), c.width) << c.seconds << " of " << c.total;
    for (int i = 0; i < c.width; ++i) EXPECT_EQ(cols[static_cast<std::size_t>(i)].x, kBarX + i);
    // With no columns there is no first or last one to read.
    if (c.width == 0) continue;
    EXPECT_TRUE(same_rgb(cols.front().color, c.first.r, c.first.g, c.first.b)) << c.seconds;
    EXPECT_TRUE(same_rgb(cols.back().color, c.last.r, c.last.g, c.last.b)) << c.seconds;
  }
  // The middle of three red columns: t = 127, each channel truncated.
  draw(5, 600);
  // Green is 90 + 64 * 127 / 255 = 90 + 31, and blue is 58 + 48 * 127 / 255 = 58 + 23. Rounding
  // would give 122 and 82.
  EXPECT_TRUE(same_rgb(columns()[1].color, 255, 121, 81));
}

TEST_F(ClosingBanner, TheTrackLiesUnderTheBar) {
  // With no time left there are no columns, yet the track and its outline must still be drawn. The
  // outline lies one pixel outside the track on every side: 474 by 6 from y 49.
  draw(0, 600);
  bool track = false, edge = false;
  for (const auto& s : renderer.shapes) {
    if (s.kind == RecordingRenderer::ShapeCall::kFill && s.x == kBarX && s.y == 50 && s.width == 472 &&
        s.height == 4 && same_rgb(s.color, 26, 28, 32))
      track = true;
    if (s.kind == RecordingRenderer::ShapeCall::kOutline && s.x == kBarX - 1 && s.y == 49 &&
        s.width == 474 && s.height == 6 && s.thickness == 1 && same_rgb(s.color, 58, 61, 64))
      edge = true;
  }
  EXPECT_TRUE(track);
  EXPECT_TRUE(edge);
}

TEST_F(ClosingBanner, DetailKeepsItsFirstLineAndIsCutToTheWidth) {
  // Six pixels a byte: a line and "..." may take 476 pixels, 76 bytes and the dots.
  const std::string fits(76, 'a');
  const std::string wide(100, 'b');
  const std::string accents = "a" + [] {
    std::string s;
    for (int i = 0; i < 50; ++i) s += "\xC3\xA9";
    return s;
  }();
  // The leading "a" puts the two-byte letters at odd offsets: 1 + 37 * 2 = 75 bytes, and a 76th
  // would split the next letter.
  std::string accents_cut = "a";
  for (int i = 0; i < 37; ++i) accents_cut += "\xC3\xA9";
  // The dots count even for a line that might fit without them: 77 bytes are 462 pixels but 480
  // with the dots, so the line is cut. 76 bytes make 474 and stay whole. Text dropped after a line
  // break adds no dots.
  const struct {
    std::string detail;
    std::string shown;
  } cases[] = {
      {"Back at six.\nSecond line", "Back at six."},
      {fits, fits},
      {fits + "c", fits + "..."},
      {wide, std::string(76, 'b') + "..."},
      {wide + "\nmore", std::string(76, 'b') + "..."},
      // Whole characters only: never half of a two-byte letter.
      {accents, accents_cut + "..."},
  };
  for (const auto& c : cases) {
    draw(300, 600, "", c.detail);
    const auto* d = detail_line();
    ASSERT_NE(d, nullptr) << c.detail;
    EXPECT_EQ(d->text, c.shown);
    EXPECT_EQ(d->font, -4);
    EXPECT_EQ(d->size, 9);
    EXPECT_EQ(d->x, kBannerX);
    EXPECT_EQ(d->w, 500);
    EXPECT_TRUE(same_rgb(d->colour, 207, 200, 187));
  }
  draw(300, 600, "", "");
  EXPECT_EQ(detail_line(), nullptr);
}

TEST_F(ClosingBanner, WideCharactersTakeTheDefaultFont) {
  // Each line picks its font by its own text: 0 here in place of the title's -3 and the detail's
  // -4.
  draw(300, 600, "\xE3\x81\x82", "\xE6\x97\xA5\xE6\x9C\xAC");
  EXPECT_EQ(title()->font, 0);
  EXPECT_EQ(detail_line()->font, 0);
}

TEST_F(ClosingBanner, CentredOnAWiderLogicalScreen) {
  // (1000 - 500) / 2 = 250, and the bar starts 14 further in. The finders still match by height,
  // so only x may move.
  qm::shared::render::get_screen_layout().logical_width = 1000;
  draw(300, 600);
  EXPECT_EQ(title()->x, 250);
  EXPECT_EQ(columns().front().x, 264);
  qm::shared::render::get_screen_layout() = {};
}

}  // namespace
