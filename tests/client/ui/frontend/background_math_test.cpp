// The selection backdrop's geometry and enter-animation curves.
#include <gtest/gtest.h>

#include <algorithm>

#include "client/ui/frontend/background_math.h"

namespace {

using namespace qm::client::frontend;

// Pins the numbers for one screen size. The grid covers the whole canvas: 43 columns of 32 pixels
// make 1376 for a width of 1312, and 32 rows make 1024 for a height of 984.
TEST(BackgroundGeometry, An800By600ScreenGivesTheCanvasesGridAndHeroPoint) {
  const BackgroundGeometry g = background_geometry(800, 600);
  EXPECT_EQ(g.canvas_width, 1312);
  EXPECT_EQ(g.canvas_height, 984);
  EXPECT_EQ(g.blur_width, 218);
  EXPECT_EQ(g.blur_height, 164);
  EXPECT_EQ(g.columns, 43);
  EXPECT_EQ(g.rows, 32);
  EXPECT_EQ(g.hero_x, 400);
  EXPECT_EQ(g.hero_y, 304);
  EXPECT_EQ(g.canvas_hero_x, 656);
  EXPECT_EQ(g.canvas_hero_y, 496);

  int x0 = 0;
  int y0 = 0;
  background_first_tile(800, 600, 100, 50, x0, y0);
  EXPECT_EQ(x0, 100 - 12 - 8);
  EXPECT_EQ(y0, 50 - 8 - 7);
  // The hero tile's column and row in the canvas hold its centre.
  EXPECT_EQ(32 * (100 - x0) + 16, g.canvas_hero_x);
  // The first row is 35, so the hero's row starts at 32 * 15 = 480 and its centre is 496. If the
  // first tile and the canvas point disagreed, the hero would stand off the tile's centre.
  EXPECT_EQ(32 * (50 - y0) + 16, g.canvas_hero_y);
}

// The layer's origin must shift as the zoom changes. At 0.78 the x origin is 400 - 0.78 * 656 =
// -111.68, which keeps the hero at 400.
TEST(BackgroundLayer, TheHeroPointStaysPutAtEveryZoom) {
  const BackgroundGeometry g = background_geometry(800, 600);
  for (const double zoom : {0.78, 0.9, 1.0}) {
    double x = 0;
    double y = 0;
    background_layer_origin(g, zoom, x, y);
    EXPECT_DOUBLE_EQ(x + zoom * g.canvas_hero_x, 400.0);
    EXPECT_DOUBLE_EQ(y + zoom * g.canvas_hero_y, 304.0);
  }
}

// Progress is -1 when not entering, otherwise elapsed time over 1600 ms held between 0 and 1. The
// ease is 2q² in the first half and mirrored in the second, so 0.25 gives 0.125 and 0.75 gives
// 0.875.
TEST(EnterAnimation, ProgressAndEaseFollowTheClock) {
  EXPECT_EQ(enter_progress(false, 5000, 1000), -1.0);
  EXPECT_EQ(enter_progress(true, 900, 1000), 0.0);
  EXPECT_DOUBLE_EQ(enter_progress(true, 1800, 1000), 0.5);
  EXPECT_EQ(enter_progress(true, 9000, 1000), 1.0);
  EXPECT_DOUBLE_EQ(ease_in_out(0.25), 0.125);
  EXPECT_DOUBLE_EQ(ease_in_out(0.5), 0.5);
  EXPECT_DOUBLE_EQ(ease_in_out(0.75), 0.875);
  EXPECT_DOUBLE_EQ(ease_in_out(1.0), 1.0);
}

TEST(EnterAnimation, TilePictureReachesFullFocusAt1376Ms) {
  struct Case {
    long long elapsed;
    double zoom, alpha, brightness;
  };
  const Case cases[] = {{-1, 0.78, 0.40, 0.74},  // not entering
                        {0, 0.78, 0.40, 0.74},
                        {1376, 1.0, 1.0, 1.0},
                        {1500, 1.0, 1.0, 1.0},
                        {5000, 1.0, 1.0, 1.0}};
  for (const Case& c : cases) {
    // The row with -1 uses the start time as its clock, so the flag alone makes it count as not
    // entering. Focus is complete at 0.86 of the run, and 0.86 * 1600 = 1376.
    const double q = enter_progress(c.elapsed >= 0, 1000 + std::max(c.elapsed, 0LL), 1000);
    const TileBackgroundLook look = tile_background_look(q);
    EXPECT_NEAR(look.zoom, c.zoom, 1e-9) << c.elapsed;
    EXPECT_NEAR(look.sharp_alpha, c.alpha, 1e-9) << c.elapsed;
    EXPECT_NEAR(look.brightness, c.brightness, 1e-9) << c.elapsed;
  }
  // Just before, it is not there yet; the sharp layer is opaque earlier.
  const TileBackgroundLook before = tile_background_look(enter_progress(true, 1000 + 1370, 1000));
  EXPECT_LT(before.zoom, 1.0);
  EXPECT_LT(before.brightness, 1.0);
  EXPECT_DOUBLE_EQ(before.sharp_alpha, 1.0);
  // Halfway through the focus share: m = 0.5.
  const TileBackgroundLook half = tile_background_look(0.43);
  EXPECT_NEAR(half.zoom, 0.89, 1e-9);
  // Alpha rises by 0.84 * m from 0.40 and is capped at 1. It is therefore full at about m = 0.71,
  // before zoom and brightness arrive.
  EXPECT_NEAR(half.sharp_alpha, 0.82, 1e-9);
  EXPECT_NEAR(half.brightness, 0.87, 1e-9);
}

// Uses the same focus share as the tile picture. Halfway, at 0.43, the zoom is 0.9 + 0.5 * (1.3 -
// 0.9) = 1.1, and from 0.86 on it stays at the player's value.
TEST(EnterAnimation, SceneZoomMovesFromChoosingToThePlayersZoom) {
  EXPECT_DOUBLE_EQ(background_scene_zoom(-1.0, 1.3), 0.9);
  EXPECT_DOUBLE_EQ(background_scene_zoom(0.0, 1.3), 0.9);
  EXPECT_NEAR(background_scene_zoom(0.43, 1.3), 1.1, 1e-9);
  EXPECT_DOUBLE_EQ(background_scene_zoom(0.86, 1.3), 1.3);
  EXPECT_DOUBLE_EQ(background_scene_zoom(1.0, 1.3), 1.3);
}

}  // namespace
