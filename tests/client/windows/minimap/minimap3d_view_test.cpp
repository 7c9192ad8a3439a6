// The rotating minimap's layout, conversions, zoom steps and side buttons,
// laid out from chosen inputs.
#include <gtest/gtest.h>

#include <cmath>

#include <memory>

#include "client/core/settings/config_manager.h"
#include "client/render/screen_layout.h"
#include "client/windows/minimap/minimap3d/minimap_view.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/recording_backend.h"

namespace {

using namespace qm::client::minimap3d;

// The player at tile (px, py) with the view origin placing him on the centre
// column (the 800 x 600 screen puts him 12 tiles right and 9 down of it).
ViewInputs inputs_at(int map_w, int map_h, int px, int py, int zoom, float aspect = 1.0f) {
  ViewInputs in;
  in.map_w = map_w;
  in.map_h = map_h;
  in.aspect = aspect;
  in.window_x = 600;
  in.window_y = 20;
  // The origin is half a tile further left than the 12 whole tiles, since 400 pixels are 12.5
  // tiles. For px 100 it is 88 x 32 - 16 = 2800, and 2800 + 400 = 3200 is tile 100 exactly. Near
  // the map's left edge it goes negative.
  in.view_x = static_cast<float>((px - 12) * 32) - 16.0f;
  in.view_y = static_cast<float>((py - 9) * 32) - 16.0f;
  in.player_tile_x = px;
  in.player_tile_y = py;
  in.zoom_setting = zoom;
  return in;
}

class MinimapViewTest : public ::testing::Test {
 protected:
  qm::test::FreshStatics fresh_;
  MinimapView& view_ = minimap_view();
};

TEST_F(MinimapViewTest, RadiusIsHalfTheSmallerSideAndTheCentrePinsToTheEdge) {
  // The square is 150 pixels wide, so 75 pixels span the radius: 75 / 15 = 5 a tile. A map 30
  // tiles wide leaves 15 as the only centre with 15 tiles on both sides, while on the other axis
  // 50 lies between 15 and 85 and stands.
  lay_out_view(view_, inputs_at(30, 100, 3, 50, 40));
  ASSERT_TRUE(view_.valid);
  EXPECT_FLOAT_EQ(view_.pixels_per_tile, 5.0f);  // radius 15 of zoom 40
  EXPECT_FLOAT_EQ(view_.centre_x, 15.0f);
  EXPECT_FLOAT_EQ(view_.centre_y, 50.0f);
  EXPECT_FLOAT_EQ(view_.player_x, 3.0f);

  // The same map's middle at zoom 10 is not pinned.
  lay_out_view(view_, inputs_at(30, 100, 14, 50, 10));
  EXPECT_FLOAT_EQ(view_.pixels_per_tile, 7.5f);
  EXPECT_FLOAT_EQ(view_.centre_x, 14.0f);

  // The whole map: radius 15 and the map's middle whatever the zoom.
  view_.full_map_toggle = true;
  // Without the toggle, zoom 10 would give 7.5 pixels a tile and the player at (3, 10) a centre of
  // (10, 10).
  lay_out_view(view_, inputs_at(30, 100, 3, 10, 10));
  EXPECT_FLOAT_EQ(view_.pixels_per_tile, 5.0f);
  EXPECT_FLOAT_EQ(view_.centre_x, 15.0f);
  EXPECT_FLOAT_EQ(view_.centre_y, 50.0f);
}

TEST_F(MinimapViewTest, ThePlayerPositionStaysWithinATileOfHisRecord) {
  ViewInputs in = inputs_at(200, 200, 100, 100, 90);
  // Five tiles ahead would put the player at 105, which is held to 101. The half tile taken off y
  // is within the limit and passes through as 99.5.
  in.view_x += 32.0f * 5.0f;  // a view origin far ahead of the record
  in.view_y -= 16.0f;
  lay_out_view(view_, in);
  EXPECT_FLOAT_EQ(view_.player_x, 101.0f);
  EXPECT_FLOAT_EQ(view_.player_y, 99.5f);
}

TEST_F(MinimapViewTest, SquareAndColumnFollowTheAspect) {
  lay_out_view(view_, inputs_at(200, 200, 100, 100, 40, 0.75f));
  EXPECT_FLOAT_EQ(view_.width, 112.5f);
  EXPECT_FLOAT_EQ(view_.left, 616.0f);  // round(21 x 0.75) right of the window
  EXPECT_FLOAT_EQ(view_.top, 20.0f);
  int x = 0, y = 0, w = 0, h = 0;
  minimap_rect(x, y, w, h);
  EXPECT_EQ(x, 616);
  // 150 x 0.75 = 112.5 is rounded up for the rectangle. The aspect narrows widths only, so the
  // height stays 150.
  EXPECT_EQ(w, 113);
  EXPECT_EQ(h, 150);
  minimap_window_size(0.75f, w, h);
  // The side column and the square are rounded each on its own: 16 + 113 = 129, where rounding 171
  // x 0.75 = 128.25 in one go would give 128.
  EXPECT_EQ(w, 16 + 113);
  EXPECT_EQ(h, 150);
  minimap_window_size(1.0f, w, h);
  EXPECT_EQ(w, 171);
}

TEST_F(MinimapViewTest, TileConversionsPlaceAndBound) {
  lay_out_view(view_, inputs_at(200, 200, 100, 100, 40, 0.75f));  // 75 / 40 px a tile
  const float ppt = 75.0f / 40.0f;
  // The centre snapped to a whole pixel lies a little off the player's tile.
  const float cx = view_.left + (75.0f + (100.0f - view_.centre_x) * ppt) * 0.75f;
  const float cy = view_.top + 75.0f + (100.0f - view_.centre_y) * ppt;
  EXPECT_NEAR(view_.centre_x, 100.0f, 1.0f / ppt);
  struct Case {
    int dx, dy;
    bool inside;
  };
  // The bound holds for each axis by itself and before the aspect is applied: 38 tiles both ways
  // pass, though the corner is farther out than 40 tiles straight. 39 tiles are 73.1 pixels and
  // pass, 40 are 75 and do not.
  const Case cases[] = {{0, 0, true}, {10, 0, true}, {0, -30, true}, {38, 38, true}, {39, 0, true},
                        {40, 0, false}, {0, 40, false}, {-60, 5, false}};
  for (const Case& c : cases) {
    int px = 0, py = 0;
    EXPECT_EQ(tile_to_minimap_point(100 + c.dx, 100 + c.dy, px, py), c.inside) << c.dx << "," << c.dy;
    // The point is written even when the answer is false, and callers can rely on it: the cases
    // outside are checked here too.
    EXPECT_EQ(px, static_cast<int>(std::lround(cx + c.dx * ppt * 0.75f))) << c.dx;
    EXPECT_EQ(py, static_cast<int>(std::lround(cy + c.dy * ppt))) << c.dy;
    float fx = 0.0f, fy = 0.0f;
    EXPECT_EQ(world_to_minimap_point(100.0f + c.dx, 100.0f + c.dy, fx, fy), c.inside);
    EXPECT_NEAR(fx, cx + c.dx * ppt * 0.75f, 1e-3);
  }
}

TEST_F(MinimapViewTest, AnEdgePointFarRightLandsOnTheRing) {
  for (const float aspect : {1.0f, 0.75f}) {
    lay_out_view(view_, inputs_at(30, 200, 15, 100, 90, aspect));  // radius 15: 5 px a tile
    EXPECT_NEAR(view_.centre_x, 15.0f, 0.2f);  // pinned, then snapped to a pixel
    int px = 0, py = 0;
    // 40 tiles: 200 pixels right of the centre.
    EXPECT_FALSE(tile_to_minimap_edge_point(55, 100, px, py));
    // The point is pulled in to 66 pixels from the centre, and only then narrowed: 75 + 66 = 141
    // from the left, or 105.75 at aspect 0.75. False tells the caller that it was moved.
    EXPECT_EQ(px, static_cast<int>(std::lround(view_.left + (75.0f + 66.0f) * aspect)));
    EXPECT_EQ(py, static_cast<int>(view_.top + 75.0f));
    // Ten tiles are 50 pixels, short of the ring, so this point keeps its true place and the
    // answer is true.
    EXPECT_TRUE(tile_to_minimap_edge_point(25, 100, px, py));
    EXPECT_EQ(px, static_cast<int>(std::lround(view_.left + (75.0f + (25.0f - view_.centre_x) * 5.0f) * aspect)));
  }
}

TEST_F(MinimapViewTest, PointToTileBoundIsWiderThanTheTileBound) {
  lay_out_view(view_, inputs_at(150, 400, 75, 200, 90));  // radius 75: 1 px a tile
  int tx = 0, ty = 0;
  const int cx = static_cast<int>(view_.left + 75.0f);
  const int cy = static_cast<int>(view_.top + 75.0f);
  // At 74 pixels below the centre the point still gives tile 274, yet that tile has no point on
  // the minimap below. Near the rim the two conversions do not undo each other.
  ASSERT_TRUE(minimap_point_to_tile(cx, cy + 74, tx, ty));
  EXPECT_EQ(tx, 75);
  EXPECT_EQ(ty, 274);
  int px = 0, py = 0;
  EXPECT_FALSE(tile_to_minimap_point(tx, ty, px, py));
  EXPECT_FALSE(minimap_point_to_tile(cx, cy + 76, tx, ty));
  // The left and top edges belong to the square, the right and bottom ones do not.
  EXPECT_TRUE(minimap_square_contains(view_.left, view_.top));
  EXPECT_FALSE(minimap_square_contains(view_.left + view_.width, view_.top));
  EXPECT_FALSE(minimap_square_contains(view_.left, view_.top + 150.0f));
}

TEST_F(MinimapViewTest, TurnedViewRoundTripsThroughTheConversions) {
  // Zoom 28 gives about 2.7 pixels a tile, so rounding to a whole pixel moves a point by less than
  // half a tile and the way back finds the same tile.
  ViewInputs in = inputs_at(300, 300, 150, 150, 28);
  in.yaw_degrees = 90.0f;
  lay_out_view(view_, in);
  EXPECT_NEAR(view_.cos_yaw, 0.0f, 1e-6);
  for (const auto& [dx, dy] : {std::pair{5, 0}, std::pair{0, 7}, std::pair{-9, 4}}) {
    int px = 0, py = 0;
    ASSERT_TRUE(tile_to_minimap_point(150 + dx, 150 + dy, px, py));
    int tx = 0, ty = 0;
    ASSERT_TRUE(minimap_point_to_tile(px, py, tx, ty));
    EXPECT_EQ(tx, 150 + dx);
    EXPECT_EQ(ty, 150 + dy);
  }
  // A quarter turn: a tile east of the centre shows below it.
  int px = 0, py = 0;
  tile_to_minimap_point(160, 150, px, py);
  EXPECT_NEAR(px, view_.left + 75.0f, 1.0f);
  // Ten tiles are about 26.8 pixels, so a margin of 10 leaves room for rounding and snapping.
  EXPECT_GT(py, view_.top + 75.0f + 10.0f);
}

TEST_F(MinimapViewTest, SnappingKeepsTheCentreOnWholePixels) {
  ViewInputs in = inputs_at(300, 300, 150, 150, 28);
  in.yaw_degrees = 33.0f;
  lay_out_view(view_, in);
  // j and k are the centre turned by the yaw and measured in pixels. Snapping works on these, not
  // on the tile coordinates, which stay fractional.
  const float j = (view_.cos_yaw * view_.centre_x - view_.sin_yaw * view_.centre_y) * view_.pixels_per_tile;
  const float k = (view_.cos_yaw * view_.centre_y + view_.sin_yaw * view_.centre_x) * view_.pixels_per_tile;
  EXPECT_NEAR(j, std::round(j), 1e-2);
  EXPECT_NEAR(k, std::round(k), 1e-2);
  EXPECT_FLOAT_EQ(view_.rest_x, 0.0f);
  // With a pixel scale of 2 the remainder is kept in rest_x in steps of half a pixel, at most 0.5
  // either way; doubled, it is a whole number.
  in.pixel_sx = 2.0f;
  in.pixel_sy = 2.0f;
  lay_out_view(view_, in);
  EXPECT_TRUE(view_.snapped);
  EXPECT_LE(std::fabs(view_.rest_x), 0.5f);
  EXPECT_NEAR(view_.rest_x * 2.0f, std::round(view_.rest_x * 2.0f), 1e-3);
}

TEST_F(MinimapViewTest, NothingAnswersWhileTheViewIsInvalid) {
  lay_out_view(view_, inputs_at(0, 100, 1, 1, 40));
  EXPECT_FALSE(view_.valid);
  int a = 0, b = 0;
  float f = 0.0f, g = 0.0f;
  EXPECT_FALSE(tile_to_minimap_point(1, 1, a, b));
  EXPECT_FALSE(world_to_minimap_point(1, 1, f, g));
  EXPECT_FALSE(tile_to_minimap_edge_point(1, 1, a, b));
  EXPECT_FALSE(minimap_point_to_tile(1, 1, a, b));
  EXPECT_FALSE(minimap_square_contains(view_.left + 1, view_.top + 1));
  // At aspect 1 this is the middle of the first button, so on a valid view it would answer 0.
  EXPECT_EQ(minimap_button_at(view_.left - 12, view_.top + 29.8f), -1);
}

TEST(MinimapZoom, StepIndexIsTheNearestTableEntryFirstWins) {
  // The ties show which side wins: 24 lies midway between 20 and 28, 52 between 40 and 64, 77
  // between 64 and 90, and each goes to the smaller entry. Values past either end take the end
  // entry.
  const std::pair<int, int> cases[] = {{12, 0}, {17, 1}, {200, 6}, {5, 0}, {90, 6}, {40, 4},
                                       {52, 4}, {53, 5}, {77, 5}, {78, 6}, {24, 2}};
  for (const auto& [zoom, index] : cases) EXPECT_EQ(zoom_step_index(zoom), index) << zoom;
}

TEST(MinimapZoom, StepsClampToTheTableAndEndTheWholeMap) {
  qm::test::SettingsHome home;
  qm::test::FreshStatics fresh;
  auto& zoom = ConfigManager::get().display.minimap3dZoom;
  const int saved = zoom;
  struct Case {
    int start, delta, stored;
  };
  // A positive step zooms in, towards smaller settings. A start between entries is first moved to
  // its nearest one: 12 counts as entry 0, and two steps out from there give 20. Steps past either
  // end stop at 10 or 90.
  const Case cases[] = {{10, 1, 10}, {64, -3, 90}, {40, 1, 28}, {40, -1, 64}, {12, -2, 20}, {40, 0, 40}};
  for (const Case& c : cases) {
    zoom = c.start;
    minimap_view().full_map_toggle = true;
    step_minimap_zoom_by(c.delta);
    EXPECT_EQ(zoom, c.stored) << c.start << " " << c.delta;
    // Any real step ends the whole map, even one that the table's end holds at the same zoom; a
    // step of 0 leaves it on.
    EXPECT_EQ(minimap_view().full_map_toggle, c.delta == 0);
  }
  // A notch is 120. Smaller turns still count as one whole step in their direction, so 1 gives 1
  // and -30 gives -1.
  for (const auto& [wheel, steps] : {std::pair{120, 1}, std::pair{1, 1}, std::pair{360, 3}, std::pair{-120, -1},
                                     std::pair{-30, -1}, std::pair{-240, -2}}) {
    EXPECT_EQ(wheel_to_zoom_steps(wheel), steps) << wheel;
  }
  zoom = saved;
}

TEST_F(MinimapViewTest, SideButtonsHitWithinTheirRadius) {
  lay_out_view(view_, inputs_at(200, 200, 100, 100, 40, 0.75f));
  // The buttons' column lies 12 pixels left of the square before the aspect, with centres 17 apart
  // from 29.8 down. The hit radius falls between 7.1 and 7.3.
  const float column = view_.left - 12.0f * 0.75f;
  for (int i = 0; i < 4; ++i) {
    const float cy = view_.top + 29.8f + 17.0f * i;
    EXPECT_EQ(minimap_button_at(column, cy), i);
    EXPECT_EQ(minimap_button_at(column + 7.1f * 0.75f, cy), i);  // sideways distance / aspect
    EXPECT_EQ(minimap_button_at(column, cy + 7.1f), i);
    EXPECT_EQ(minimap_button_at(column + 7.3f * 0.75f, cy), -1);
  }
  EXPECT_EQ(minimap_button_at(column, view_.top + 29.8f + 8.5f), -1);  // between two
}

TEST(MinimapAspect, SixteenByNineStretchedIsThreeQuartersLetterboxedOne) {
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  qm::test::RecordingRenderer renderer(std::make_shared<qm::test::CallRecord>());
  game.renderer = &renderer;
  struct Case {
    bool stretch;
    int w, h;
    float scale;
  };
  // The scale is 4:3 divided by the window's own ratio: 1.333 / 1.778 = 0.75 for 1920 x 1080. The
  // upright window would give 2.37 and is held to 1.5.
  const Case cases[] = {{true, 1920, 1080, 0.75f}, {false, 1920, 1080, 1.0f}, {true, 1080, 1920, 1.5f},
                        {true, 1024, 768, 1.0f}};
  for (const Case& c : cases) {
    renderer.set_stretch(c.stretch);
    qm::shared::render::set_screen_layout(c.w, c.h);
    EXPECT_FLOAT_EQ(compute_view_aspect_scale(game), c.scale) << c.w << "x" << c.h << " " << c.stretch;
  }
  // The layout is shared by the whole process, and inputs_at counts on 800 x 600.
  qm::shared::render::set_screen_layout(800, 600);
}

}  // namespace
