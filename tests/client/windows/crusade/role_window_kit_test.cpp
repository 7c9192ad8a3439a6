// The role windows' tab strip: how labels shrink and tabs share the strip,
// and where a tab takes the mouse.
#include "client/windows/crusade/role_window_kit.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// Gives the layout labels of made-up widths, so expected tab positions are plain arithmetic, then
// probes the result with mouse points. The layout starts at font size 11 and steps down until the
// padded labels fit between x 15 and 317. What is left over is split evenly, and the last tab also
// takes the rounding remainder. The hit test reads the same layout, shifted by the window's
// corner.
const RoleTab kFour[4] = {{"Map", nullptr, nullptr},
                          {"Teleport", nullptr, nullptr},
                          {"Troops", nullptr, nullptr},
                          {"Works", nullptr, nullptr}};

// Ignores the text and the font size, so a layout measured with it gains no room by shrinking.
RoleTextMeasure fixed(int width) {
  return [width](const std::string&, int) { return width; };
}

TEST(RoleTabs, OneTabSpansTheWholeStrip) {
  const RoleTabLayout layout = layout_role_tabs(kFour, 1, fixed(40));
  ASSERT_EQ(layout.count, 1);
  EXPECT_EQ(layout.tab_x[0], 15);
  EXPECT_EQ(layout.tab_x[0] + layout.tab_w[0], 317);
  EXPECT_EQ(layout.labels[0], "MAP");
  EXPECT_EQ(layout.font_size, 11);
}

TEST(RoleTabs, LabelsShrinkUntilTheyFitOrReachSizeEight) {
  struct Case {
    const char* name;
    RoleTextMeasure measure;
    int size;
    std::array<int, 4> widths;
  };
  const Case cases[] = {
      // 4 x (50 + 17) = 268: the 34 left over is shared, 8 each.
      {"fits at once", fixed(50), 11, {8 + 67, 75, 75, 317 - (15 + 3 * 75)}},
      // 77 each at 11 is 308; at 10 they are 67.
      {"one step smaller", [](const std::string&, int s) { return s >= 11 ? 60 : 50; }, 10,
       {75, 75, 75, 317 - (15 + 3 * 75)}},
      // Never fits: size 8, no share, label width + 17, the last cut to end at 317.
      {"too wide even at size 8", fixed(200), 8, {217, 217, 217, 317 - (15 + 3 * 217)}},
  };
  for (const Case& c : cases) {
    const RoleTabLayout layout = layout_role_tabs(kFour, 4, c.measure);
    EXPECT_EQ(layout.font_size, c.size) << c.name;
    // A tab must begin where the one before it ended, so a gap or an overlap shows in tab_x.
    int x = 15;
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(layout.tab_x[i], x) << c.name << " tab " << i;
      EXPECT_EQ(layout.tab_w[i], c.widths[i]) << c.name << " tab " << i;
      x += layout.tab_w[i];
    }
    EXPECT_EQ(layout.tab_x[3] + layout.tab_w[3], 317) << c.name;
  }
}

TEST(RoleTabs, MoreThanFourRowsAreCutToFour) {
  const RoleTab many[6] = {kFour[0], kFour[1], kFour[2], kFour[3], kFour[0], kFour[1]};
  EXPECT_EQ(layout_role_tabs(many, 6, fixed(10)).count, 4);
  // A null table counts as no tabs, whatever row count comes with it.
  EXPECT_EQ(layout_role_tabs(nullptr, 3, fixed(10)).count, 0);
}

TEST(RoleTabs, HitsOnlyInTheTabRow) {
  const RoleTabLayout layout = layout_role_tabs(kFour, 4, fixed(50));
  const int wx = 20;
  const int wy = 20;
  struct Case {
    int mx, my;
    int tab;
  };
  // Both ranges are half open: rows 38 to 61 and columns 15 to 316 from the corner count. Tab 0 is
  // 75 wide, so column 89 is its last and 90 belongs to tab 1.
  const Case cases[] = {
      {wx + 15, wy + 38, 0},       {wx + 15, wy + 61, 0},   {wx + 15, wy + 37, -1},
      {wx + 15, wy + 62, -1},      {wx + 14, wy + 50, -1},  {wx + 15 + 74, wy + 50, 0},
      {wx + 15 + 75, wy + 50, 1},  {wx + 316, wy + 50, 3},  {wx + 317, wy + 50, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hit_role_tab_at(wx, wy, layout, c.mx, c.my), c.tab) << c.mx << "," << c.my;
  }
}

}  // namespace
