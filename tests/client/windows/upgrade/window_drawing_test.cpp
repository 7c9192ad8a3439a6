// The shared window kit: tab widths and highlighting, the arrow under the
// selected tab, bar fills, header lines and the default text size.
#include "client/windows/upgrade/window_drawing.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/core/settings/config_manager.h"
#include "tests/client/game_fixture.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_text.h"

namespace {

using Shape = qm::test::RecordingRenderer::ShapeCall;

// Draws the shared window pieces through recorders, then compares what was recorded with expected
// numbers. Text ends up in `text`, rectangles and outlines in `renderer.shapes`, and renderer
// calls as readable lines in `record`, which the fixture shares with the renderer. The recorders
// keep adding up, so a test that draws repeatedly clears the ones it reads before the next draw.
// Colours are compared here without alpha, which the progress bar test checks separately.
bool same_rgb(qm::shared::render::RgbaColor c, int r, int g, int b) {
  return c.r == r && c.g == g && c.b == b;
}

class WindowKit : public ::testing::Test {
 protected:
  // The expectations are worked out for a setting of 15, which gives a tab size of 12; the size
  // test moves it to 30 in its last case.
  WindowKit() : record(std::make_shared<qm::test::CallRecord>()), renderer(record) {
    ConfigManager::get().display.uiFontSize = 15;
  }
  std::size_t arrows() const {
    return record->names_starting("renderer.draw_image sprites/effects/hrui_tab_arrow").size();
  }
  std::size_t glows() const {
    return record->names_starting("renderer.draw_image sprites/effects/hrui_tab_glow").size();
  }

  qm::test::SettingsHome home;
  qm::test::RecordingText text;
  // Must stay declared before `renderer`: members are initialised in declaration order, and the
  // renderer is built from this pointer.
  std::shared_ptr<qm::test::CallRecord> record;
  qm::test::RecordingRenderer renderer;
};

TEST_F(WindowKit, SizesFollowTheFontSetting) {
  // At 15 and 30 the sizes are the setting minus 4, minus 3 and plus 7. At 10 that would give 6, 7
  // and 17, but 8, 9 and 18 are expected: each size has its own lower bound.
  const struct {
    int font, small, tab, title;
  } cases[] = {{15, 11, 12, 22}, {10, 8, 9, 18}, {30, 26, 27, 37}};
  for (const auto& c : cases) {
    ConfigManager::get().display.uiFontSize = c.font;
    EXPECT_EQ(window_drawing::small_size(), c.small) << c.font;
    EXPECT_EQ(window_drawing::tab_size(), c.tab) << c.font;
    EXPECT_EQ(window_drawing::title_size(), c.title) << c.font;
  }
}

TEST_F(WindowKit, TabsShareTheStripAndTheSelectedOneGetsTheArrow) {
  const char* labels[] = {"A", "B", "C", "D", "E", "F", "G"};
  // The tabs divide 344 pixels in whole numbers: 344 / 3 gives 114 and 344 / 7 gives 49, with the
  // remainder left over at the right.
  const struct {
    int count;
    int width;
  } cases[] = {{4, 86}, {3, 114}, {7, 49}};
  for (const auto& c : cases) {
    text.clear();
    record->clear();
    window_drawing::draw_tab_strip(&renderer, 10, 20, labels, c.count, 1, -1, -1, 5, false);
    const auto drawn = text.texts();
    ASSERT_EQ(drawn.size(), static_cast<std::size_t>(c.count));
    for (int i = 0; i < c.count; ++i) {
      EXPECT_EQ(drawn[i].x, 18 + c.width * i) << c.count;
      EXPECT_EQ(drawn[i].w, c.width);
      EXPECT_EQ(drawn[i].y, 25);
      EXPECT_EQ(drawn[i].h, 19);
      EXPECT_EQ(drawn[i].flags, 5);
      EXPECT_EQ(drawn[i].font, -3);
      EXPECT_TRUE(i == 1 ? same_rgb(drawn[i].colour, 240, 232, 214)
                         : same_rgb(drawn[i].colour, 168, 164, 156));
    }
    // The mouse at -1,-1 is over no tab, so this one glow belongs to the selected tab.
    EXPECT_EQ(arrows(), 1u);
    EXPECT_EQ(glows(), 1u);
  }
}

TEST_F(WindowKit, LabelsWiderThanTheirTabsSetTheWholeStripSmaller) {
  // 6 pixels a byte: "UPGRADES" is 48 wide, which a 57-pixel tab holds and a
  // 49-pixel one (a pixel kept on each side) does not.
  const char* labels[] = {"INFO", "MEMBERS", "WAR", "LADDER", "CHAT", "UPGRADES", "BANK"};
  // UPGRADES is the sixth label, so the strips of 6 and 7 tabs both hold it and the tab width
  // alone decides; the strip of 2 leaves it out.
  const struct {
    int count;
    int width;
    bool smaller;
  } cases[] = {{6, 57, false}, {7, 49, true}, {2, 172, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    text.clear();
    window_drawing::draw_tab_strip(&renderer, 10, 20, labels, c.count, 0, -1, -1, 5, false);
    const auto drawn = text.texts();
    ASSERT_EQ(drawn.size(), static_cast<std::size_t>(c.count));
    const int size = drawn[0].size;
    EXPECT_EQ(window_drawing::tab_strip_size(labels, c.count, c.width), size);
    for (const auto& d : drawn) {
      EXPECT_EQ(d.size, size) << d.text << ": one size for the whole strip";
      EXPECT_EQ(d.w, c.width);
    }
    if (c.smaller) {
      EXPECT_LT(size, window_drawing::tab_size());
      EXPECT_GE(size, 7) << "never below 7";
    } else {
      EXPECT_EQ(size, window_drawing::tab_size()) << "labels that fit keep the tab size";
    }
  }
}

TEST_F(WindowKit, HoverLightsATabAndOutOfRangeSelectionNothing) {
  const char* labels[] = {"A", "B", "C", "D"};
  // One below the first index, one past the last, and far past it.
  for (int selected : {-1, 4, 9}) {
    text.clear();
    record->clear();
    // The mouse on the third tab (18 + 172 .. 18 + 258), inside the row.
    window_drawing::draw_tab_strip(&renderer, 10, 20, labels, 4, selected, 200, 30, 0, true);
    EXPECT_EQ(arrows(), 0u) << selected;
    EXPECT_EQ(glows(), 1u) << "the hovered tab glows";
    const auto drawn = text.texts();
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_TRUE(same_rgb(drawn[2].colour, 230, 214, 176));
    EXPECT_TRUE(same_rgb(drawn[0].colour, 168, 164, 156));
    const auto* baseline = record->find("renderer.fill_rect 18,40 344x1");
    EXPECT_NE(baseline, nullptr);
  }
  record->clear();
  text.clear();
  // Zero tabs leave no width to divide, and selected index 0 is then out of range as well.
  window_drawing::draw_tab_strip(&renderer, 10, 20, labels, 0, 0, 0, 0, 0, true);
  EXPECT_TRUE(text.texts().empty());
  EXPECT_EQ(record->names_starting("renderer.fill_rect").size(), 1u) << "only the baseline";
  EXPECT_EQ(arrows(), 0u);
}

TEST_F(WindowKit, ProgressBarClampsItsFillAndAlwaysOutlines) {
  const qm::shared::render::RgbaColor green{0, 200, 0, 255};
  const struct {
    // 1.5 is cut to the full 100 pixels and -0.2 to none. 0.999 gives 99.9, which is truncated to
    // 99, not rounded up to a full bar.
    float fraction;
    int filled;  // 0: no fill drawn
  } cases[] = {{1.5f, 100}, {-0.2f, 0}, {0.5f, 50}, {0.999f, 99}};
  for (const auto& c : cases) {
    renderer.shapes.clear();
    window_drawing::draw_progress_bar(&renderer, 5, 6, 100, 8, c.fraction, green);
    std::vector<Shape> fills;
    std::vector<Shape> outlines;
    // Order is kept within each group, so `fills[0]` is the dark background and `fills[1]`, if
    // present, the coloured part.
    for (const auto& s : renderer.shapes) {
      (s.kind == Shape::kFill ? fills : outlines).push_back(s);
    }
    ASSERT_GE(fills.size(), 1u);
    EXPECT_TRUE(same_rgb(fills[0].color, 30, 30, 30));
    EXPECT_EQ(fills[0].color.a, 230);
    EXPECT_EQ(fills.size(), c.filled > 0 ? 2u : 1u) << c.fraction;
    if (c.filled > 0) {
      EXPECT_EQ(fills[1].width, c.filled);
    }
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_EQ(outlines[0].width, 100);
    EXPECT_EQ(outlines[0].color.a, 150);
  }
}

TEST_F(WindowKit, HeadersAndTextsAtTheDefaultSize) {
  // Zero and negative sizes both reach the text recorder as 0.
  for (int size : {0, -3}) {
    text.clear();
    window_drawing::draw_text_colored(3, 4, "Hi", {1, 2, 3, 255}, size);
    ASSERT_EQ(text.texts().size(), 1u);
    EXPECT_EQ(text.texts()[0].size, 0) << size;
  }
  text.clear();
  renderer.shapes.clear();
  window_drawing::draw_section_header(&renderer, 10, 20, 200, "Stats", nullptr);
  ASSERT_EQ(text.texts().size(), 1u);
  EXPECT_EQ(text.texts()[0].x, 12);
  EXPECT_TRUE(same_rgb(text.texts()[0].colour, 212, 166, 74));
  ASSERT_EQ(renderer.shapes.size(), 1u);
  EXPECT_EQ(renderer.shapes[0].y, 37);
  EXPECT_EQ(renderer.shapes[0].width, 200);

  text.clear();
  // The right-hand text gets a box from x 10 that is 198 wide, ending 2 pixels inside the header
  // just as the title starts 2 pixels in. Its size 11 equals the small size at setting 15.
  window_drawing::draw_section_header(&renderer, 10, 20, 200, "Stats", "3 / 5");
  const auto* right = text.last("3 / 5");
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(right->x, 10);
  EXPECT_EQ(right->y, 21);
  EXPECT_EQ(right->w, 198);
  EXPECT_EQ(right->h, 16);
  EXPECT_EQ(right->flags, 2);
  EXPECT_EQ(right->size, 11);
}

}  // namespace
