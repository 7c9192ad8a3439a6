// The banner building blocks on an 800 x 600 screen: the two text splitters, the pen
// width with trailing blanks, the fading band, the warning banner's layout
// and the three-colour line.
#include <gtest/gtest.h>

#include <string>

#include "client/render/screen_layout.h"
#include "client/world/render/banner_text.h"
#include "tests/client/world/hud/hud_recorders.h"
#include "tests/support/recording_text.h"

namespace {

using qm::shared::render::RgbaColor;

// Serves both splitters, and `second` changes meaning between them: the value to put in for
// split_format_one, the words to look for in split_at_highlight.
struct SplitCase {
  const char* first;
  const char* second;
  HighlightParts expected;
};

// Checks the parts one by one so a failure names the wrong one. The trace carries the inputs,
// since failures from different cases would otherwise point at the same lines here.
void expect_parts(const HighlightParts& got, const HighlightParts& want, const std::string& trace) {
  EXPECT_EQ(got.before, want.before) << trace;
  EXPECT_EQ(got.highlight, want.highlight) << trace;
  EXPECT_EQ(got.after, want.after) << trace;
}

TEST(BannerTextSplit, FormatOneSplitsAtTheFirstPlaceholder) {
  // The first "{}" is replaced and a later one stays as plain text. A lone brace or "{ }" is no
  // placeholder; then the whole text goes to `before` and the value is dropped.
  const SplitCase cases[] = {
      {"A {} has", "Fire Wyvern", {"A ", "Fire Wyvern", " has"}},
      {"{}", "Wyvern", {"", "Wyvern", ""}},
      {"appeared {}", "in Middleland", {"appeared ", "in Middleland", ""}},
      {"{} and {}", "x", {"", "x", " and {}"}},
      {"no placeholder", "x", {"no placeholder", "", ""}},
      {"{", "x", {"{", "", ""}},
      {"", "x", {"", "", ""}},
      {"a { } b", "x", {"a { } b", "", ""}},
  };
  for (const SplitCase& c : cases) {
    expect_parts(split_format_one(c.first, c.second), c.expected,
                 std::string(c.first) + " / " + c.second);
  }
}

TEST(BannerTextSplit, AtHighlightFallsBackToTheFirstSpace) {
  // The first match wins. Without one, the text is cut after its first space, which stays in
  // `before`, and the rest becomes the highlight. Empty words to look for take this path too,
  // instead of matching at position 0.
  const SplitCase cases[] = {
      {"appeared in Middleland", "Middleland", {"appeared in ", "Middleland", ""}},
      {"in Middleland at dawn", "Middleland", {"in ", "Middleland", " at dawn"}},
      {"Middleland Middleland", "Middleland", {"", "Middleland", " Middleland"}},
      // The translation lost the place: split at the first space.
      {"erschien im Kerker", "Middleland", {"erschien ", "im Kerker", ""}},
      {"a b", "", {"a ", "b", ""}},
      {" lead", "x", {" ", "lead", ""}},
      // The only space is the last character, or there is none.
      {"appeared ", "x", {"appeared ", "", ""}},
      {"appeared", "x", {"appeared", "", ""}},
      {"", "", {"", "", ""}},
  };
  for (const SplitCase& c : cases) {
    expect_parts(split_at_highlight(c.first, c.second), c.expected,
                 std::string(c.first) + " / " + c.second);
  }
}

class BannerText : public ::testing::Test {
 protected:
  // The screen layout is shared through get_screen_layout(), so it is put back to its defaults; a
  // size set by another test would shift the positions checked here.
  BannerText() { qm::shared::render::get_screen_layout() = qm::shared::render::ScreenLayout{}; }
  qm::test::BoxRecorder boxes;
  qm::test::RecordingText text;
};

TEST_F(BannerText, AdvanceWidthKeepsTrailingBlanks) {
  EXPECT_EQ(text_advance_width(0, "ab", 14), 12);
  // Blanks count like letters, 4 x 6 = 24. The highlight line needs this: a width without the
  // trailing blank of "A " would pull the next part 6 px to the left.
  EXPECT_EQ(text_advance_width(0, "ab  ", 14), 24);
  EXPECT_EQ(text_advance_width(0, "  ", 14), 12);
  EXPECT_EQ(text_advance_width(0, "", 14), 0);
}

TEST_F(BannerText, FadeBandRisesToItsPeakInTheMiddle) {
  const RgbaColor red{120, 0, 0, 255};
  draw_fade_band(&boxes, 119, 22, 560, 64, red, 1.0f, 220.0f);
  const auto strips = boxes.of("fill");
  ASSERT_GT(strips.size(), 90u);
  ASSERT_LT(strips.size(), 100u) << "the outermost strips round to alpha 0 and are skipped";
  EXPECT_GT(strips.front().x, 119);
  EXPECT_LT(strips.back().x + strips.back().w, 119 + 560);
  int peak = 0;
  for (std::size_t i = 0; i < strips.size(); ++i) {
    EXPECT_EQ(strips[i].y, 22);
    EXPECT_EQ(strips[i].h, 64);
    EXPECT_EQ(strips[i].colour.r, 120);
    // Strips are 5.6 wide before rounding, so they come out 5 or 6 px. They must share their
    // rounded edges, or seams and darker overlaps would show in a translucent band.
    if (i > 0) {
      EXPECT_EQ(strips[i - 1].x + strips[i - 1].w, strips[i].x) << "no gap, no overlap";
    }
    peak = std::max(peak, static_cast<int>(strips[i].colour.a));
  }
  // The peak stays one short of the 220 asked for.
  EXPECT_EQ(peak, 219);
  // Strip 50 of 100 starts at x + round(50 x 5.6).
  bool middle = false;
  // The strip's edges are 50 x 5.6 = 280 and 51 x 5.6 = 285.6, rounded to 286, which makes it 6
  // wide.
  for (const auto& s : strips) {
    middle = middle || (s.x == 119 + 280 && s.w == 6 && s.colour.a == 219);
  }
  EXPECT_TRUE(middle);

  boxes.boxes.clear();
  draw_fade_band(&boxes, 119, 22, 560, 64, red, 0.5f, 220.0f);
  peak = 0;
  for (const auto& s : boxes.of("fill")) peak = std::max(peak, static_cast<int>(s.colour.a));
  EXPECT_EQ(peak, 109);

  boxes.boxes.clear();
  draw_fade_band(&boxes, 119, 22, 560, 64, red, 0.0f, 220.0f);
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(BannerText, WarningBannerStacksTitleBandAndLine) {
  const RgbaColor red{120, 0, 0, 255};
  const RgbaColor white{255, 255, 255, 255};
  draw_warning_banner(&boxes, "TITLE", "Main", "Below", red, white, white, 1.0f, 220.0f);
  // last() returns the text itself and not its shadow, because the shadow is drawn first.
  const qm::test::RecordedText* title = text.last("TITLE");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->font, 0);
  EXPECT_EQ(title->x, 119);
  EXPECT_EQ(title->y, 26);
  EXPECT_EQ(title->w, 560);
  EXPECT_EQ(title->h, 18);
  EXPECT_EQ(title->flags, 1);
  EXPECT_EQ(title->colour.g, 248);
  const qm::test::RecordedText* main_text = text.last("Main");
  ASSERT_NE(main_text, nullptr);
  EXPECT_EQ(main_text->font, -1);
  // The title's band is 22 high, so the main band starts at 22 + 22 = 44 and its text 4 px lower,
  // at 48. The line below follows at 48 + 32 + 2 = 82.
  EXPECT_EQ(main_text->y, 48);
  EXPECT_EQ(main_text->h, 32);
  EXPECT_EQ(main_text->flags, 5);
  const qm::test::RecordedText* line = text.last("Below");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->y, 82);
  // The shadow copy one pixel below-right comes first.
  EXPECT_EQ(text.all("Main").size(), 2u);

  int gold = 0, band = 0;
  for (const auto& s : boxes.of("fill")) {
    if (s.colour.r == 200 && s.y == 22 && s.h == 22) ++gold;
    if (s.colour.r == 120 && s.y == 44 && s.h == 64) ++band;
  }
  EXPECT_GT(gold, 0);
  EXPECT_GT(band, 0);
  // The two counts must add up to the number of boxes, so a strip with an unexpected colour, row
  // or height fails here.
  EXPECT_EQ(gold + band, static_cast<int>(boxes.boxes.size()));

  boxes.boxes.clear();
  text.clear();
  draw_warning_banner(&boxes, "", "Main", "", red, white, white, 1.0f, 200.0f);
  // Without a title the main band moves up by 22, which puts its text at 22 + 4 = 26. The empty
  // line below draws nothing, so one text remains.
  EXPECT_EQ(text.last("Main")->y, 26);
  EXPECT_EQ(text.texts().size(), 1u);
  for (const auto& s : boxes.of("fill")) EXPECT_EQ(s.y, 22);
}

TEST_F(BannerText, HighlightLineMovesItsPenOverLeadingBlanks) {
  const RgbaColor a{1, 1, 1, 255}, b{2, 2, 2, 255}, c{3, 3, 3, 255};
  // The pen keeps its fraction and is rounded for drawing: 100.4, then 112.4 after "A ", then
  // 178.4 after the 11 letters. The blank before "has" moves it to 184.4 and is not drawn itself.
  // The boxes are 4 px wider than their text, as in 66 + 4 = 70.
  draw_highlight_line(0, {"A ", "Fire Wyvern", " has"}, {a, b, c}, 100.4f, 14, 1.0f);
  const auto drawn = text.texts();
  ASSERT_EQ(drawn.size(), 3u);
  const struct {
    const char* text;
    int x;
    int w;
    int colour;
  } want[] = {{"A ", 100, 16, 1}, {"Fire Wyvern", 112, 70, 2}, {"has", 184, 22, 3}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(want[i].text);
    EXPECT_EQ(drawn[i].text, want[i].text);
    EXPECT_EQ(drawn[i].x, want[i].x);
    EXPECT_EQ(drawn[i].y, 82);
    EXPECT_EQ(drawn[i].w, want[i].w);
    EXPECT_EQ(drawn[i].h, 26);
    EXPECT_EQ(drawn[i].flags, 4);
    EXPECT_EQ(drawn[i].size, 14);
    EXPECT_EQ(drawn[i].colour.r, want[i].colour);
  }

  text.clear();
  draw_highlight_line(0, {"", "   ", "end"}, {a, b, c}, 10.0f, 12, 1.0f);
  ASSERT_EQ(text.texts().size(), 1u) << "empty and blank parts draw nothing";
  // The three blanks still move the pen, 10 + 3 x 6 = 28, although they draw nothing.
  EXPECT_EQ(text.texts()[0].x, 28);
}

}  // namespace
