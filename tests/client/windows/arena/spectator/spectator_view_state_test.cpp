// The spectator panel and the view geometry follow the logical screen size.
#include "client/windows/arena/spectator/spectator_view_state.h"

#include <gtest/gtest.h>

namespace {

TEST(SpectatorViewGeometry, CentreAndReachForScreenSizes) {
  struct Case {
    int w, h, cx, cy, rx, ry;
  };
  const Case cases[] = {
      {800, 600, 400, 304, 832, 928},
      {1024, 768, 528, 400, 704, 832},
      // Wide enough that the loaded tiles no longer reach past the screen.
      {2560, 2600, 1296, 1296, 0, 0},
  };
  for (const Case& c : cases) {
    const SpectatorViewGeometry g = spectator_view_geometry(c.w, c.h);
    EXPECT_EQ(g.centre_x, c.cx) << c.w << "x" << c.h;
    EXPECT_EQ(g.centre_y, c.cy) << c.w << "x" << c.h;
    EXPECT_EQ(g.reach_x, c.rx) << c.w << "x" << c.h;
    EXPECT_EQ(g.reach_y, c.ry) << c.w << "x" << c.h;
  }
}

TEST(SpectatorPanelLayout, ButtonsSitInsideThePanelAtTheBottomCentre) {
  const SpectatorPanelLayout l = spectator_panel_layout(800, 600);
  EXPECT_EQ(l.panel.x, 230);
  EXPECT_EQ(l.panel.y, 506);
  EXPECT_EQ(l.exit_button.x, 478);
  EXPECT_EQ(l.exit_button.y, 510);
  for (const SpectatorRect& r : {l.previous_target, l.next_target, l.split_toggle, l.exit_button}) {
    EXPECT_TRUE(l.panel.contains(r.x, r.y));
    EXPECT_TRUE(l.panel.contains(r.x + r.width - 1, r.y + r.height - 1));
  }
  EXPECT_FALSE(l.panel.contains(l.panel.x + l.panel.width, l.panel.y));
}

}  // namespace
