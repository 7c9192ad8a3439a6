// The cursor on the 3D ground: the flat map's ground plane, the reach held
// at 4000 pixels from the focus, the relief's ray march kept for the frame,
// and the tile a click picks, which is the tile whose sprite stands there.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "client/map3d/map3d.h"
#include "client/map3d/view/camera.h"
#include "client/render/view_projection.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_update_rules.h"
#include "client/world/screen/screen_update_steps.h"
#include "client/world/view/camera_placement.h"
#include "tests/client/game_fixture.h"
#include "tests/client/map3d/query/ground_scenes.h"
#include "tests/support/fresh_statics.h"

namespace {

namespace render = qm::shared::render;

constexpr int kPlayerTile = 16;

class GroundPick : public ::testing::Test {
 protected:
  // A hill of 20 m on 2 m ground, 40 m across its slope, centred on the
  // player's tile, in 1-metre cells of the height grid.
  static void hill() {
    map3d::height_grid_t& grid = map3d::state().height_grid;
    grid.cell_size = 1.0f;
    grid.width = 256;
    grid.height = 256;
    grid.samples.clear();
    const float centre = 32.0f * kPlayerTile * qm::test::kExactScale;
    float high = 0.0f;
    for (std::uint32_t j = 0; j < grid.height; ++j) {
      for (std::uint32_t i = 0; i < grid.width; ++i) {
        const float d = std::hypot(static_cast<float>(i) + 0.5f - centre, static_cast<float>(j) + 0.5f - centre);
        const float metres = 2.0f + 18.0f * std::max(0.0f, 1.0f - d / 40.0f);
        high = std::max(high, metres);
        grid.samples.push_back(static_cast<std::uint16_t>(std::lround(100.0f * metres)));
      }
    }
    grid.max_height = high;
    grid.min_height = 2.0f;
  }

  // The frame's camera, as the driver builds it while the view is drawn.
  void frame() { player_.frame(100, 0.0f); }

  // The tile the game screen takes under a view point.
  int tile_x(int view_x) const {
    const auto v = qm::client::view_offsets_of(game_.camera.x, game_.camera.y, 0, 0);
    return tile_under_pixel(view_x, 0, v.view_tile_x, v.view_pixel_x);
  }
  int tile_y(int view_y) const {
    const auto v = qm::client::view_offsets_of(game_.camera.x, game_.camera.y, 0, 0);
    return tile_under_pixel(view_y, 0, v.view_tile_y, v.view_pixel_y);
  }

  qm::test::FreshStatics statics_;
  qm::test::SettingsHome home_;
  qm::test::TestGame game_;
  qm::test::PlayerOnTile player_{game_, kPlayerTile};
};

TEST_F(GroundPick, NothingChangesWhileTheViewIsNotDrawn) {
  frame();
  int x = 123;
  int y = 456;
  map3d::pick_ground(x, y);
  EXPECT_EQ(x, 123);
  EXPECT_EQ(y, 456);
}

TEST_F(GroundPick, AFlatMapMeetsTheCameraGroundPlane) {
  const qm::test::ViewDrawn drawn;
  frame();
  const map3d::camera_t& c = map3d::camera();
  for (const auto& p : {std::array<float, 2>{512.0f, 512.0f}, {400.0f, 300.0f}, {700.0f, 640.0f}}) {
    float sx = 0.0f, sy = 0.0f, depth = 0.0f;
    ASSERT_TRUE(map3d::project_point(p[0], p[1], c.ground_z, sx, sy, depth));
    int x = static_cast<int>(std::lround(sx));
    int y = static_cast<int>(std::lround(sy));
    map3d::pick_ground(x, y);
    EXPECT_NEAR(static_cast<float>(x), p[0] - c.view_x, 2.0f) << p[0] << "," << p[1];
    EXPECT_NEAR(static_cast<float>(y), p[1] - c.view_y, 2.0f) << p[0] << "," << p[1];
  }
}

TEST_F(GroundPick, AboveTheHorizonThePickIsHeldFourThousandPixelsAlongTheView) {
  const qm::test::ViewDrawn drawn;
  // Nearly level: the upper rows look over the horizon.
  map3d::setup_camera(1000.0f, 2000.0f, 400.0f, 304.0f, 0.0f, 800.0f, 600.0f, map3d::scale(), 89.0f, 1.0f, 0.0f);
  const map3d::camera_t& c = map3d::camera();
  int x = 400;
  int y = 0;
  map3d::pick_ground(x, y);
  // At yaw 0 the view looks toward -y.
  EXPECT_EQ(x, 400);
  EXPECT_EQ(y, 304 - 4000);

  x = 0;
  y = 0;
  map3d::pick_ground(x, y);
  const float px = (0.0f - c.half_width) / c.focal;
  const float dx = c.forward[0] + px * c.right[0];
  const float dy = c.forward[1] + px * c.right[1];
  const float length = std::hypot(dx, dy);
  EXPECT_EQ(x, std::lround(400.0f + 4000.0f * dx / length));
  EXPECT_EQ(y, std::lround(304.0f + 4000.0f * dy / length));
  EXPECT_NEAR(std::hypot(x - 400.0f, y - 304.0f), 4000.0f, 1.0f);

  // A focus far out: the answer stays within 30000 either way.
  map3d::setup_camera(0.0f, 0.0f, 29000.0f, -29000.0f, 0.0f, 800.0f, 600.0f, map3d::scale(), 89.0f, 1.0f, 0.0f);
  x = 400;
  y = 0;
  map3d::pick_ground(x, y);
  EXPECT_EQ(x, 29000);
  EXPECT_EQ(y, -30000);
  map3d::setup_camera(0.0f, 0.0f, 40000.0f, 40000.0f, 90.0f, 800.0f, 600.0f, map3d::scale(), 89.0f, 1.0f, 0.0f);
  x = 400;
  y = 0;
  map3d::pick_ground(x, y);
  EXPECT_EQ(x, 30000);
  EXPECT_EQ(y, 30000);
}

TEST_F(GroundPick, OnReliefTheRayRunsOncePerFrameAndCursor) {
  const qm::test::ViewDrawn drawn;
  qm::test::level_grid(map3d::state(), 8.0f);
  frame();
  int x = 400;
  int y = 420;
  map3d::pick_ground(x, y);
  const int first_x = x;
  const int first_y = y;

  // Raised ground in the same frame: the kept answer for the same cursor.
  qm::test::level_grid(map3d::state(), 80.0f);
  x = 400;
  y = 420;
  map3d::pick_ground(x, y);
  EXPECT_EQ(x, first_x);
  EXPECT_EQ(y, first_y);
  // Another cursor position casts again.
  x = 401;
  y = 420;
  map3d::pick_ground(x, y);
  EXPECT_NE(y, first_y);
  // So does the next frame.
  map3d::advance_fade_frame(0.016f, 1.0f);
  x = 400;
  y = 420;
  map3d::pick_ground(x, y);
  EXPECT_NE(y, first_y);
  // Raised ground seen from above lies farther up the screen's rows, so the
  // same cursor meets it nearer the eye (larger y at yaw 0).
  EXPECT_GT(y, first_y);
}

TEST_F(GroundPick, AClickOnATilesGroundPicksThatTileWhereItsSpriteStands) {
  const struct {
    const char* what;
    bool relief;
  } maps[] = {{"flat", false}, {"hill", true}};
  for (const auto& m : maps) {
    if (m.relief) hill();
    const qm::test::ViewDrawn drawn;
    frame();
    const int tiles[][2] = {{16, 16}, {16, 18}, {14, 17}, {18, 19}, {16, 22}, {10, 16}, {21, 15}, {13, 12}, {16, 10}};
    for (const auto& t : tiles) {
      const float wx = 32.0f * static_cast<float>(t[0]);
      const float wy = 32.0f * static_cast<float>(t[1]);
      const float h = map3d::ground_height(wx, wy);
      float sx = 0.0f, sy = 0.0f, depth = 0.0f;
      ASSERT_TRUE(map3d::project_point(wx, wy, h, sx, sy, depth)) << m.what;
      // The world pass draws the tile's sprite at its view point; the 2D
      // renderer places it on the ground there.
      const float vx = wx - static_cast<float>(game_.camera.x);
      const float vy = wy - static_cast<float>(game_.camera.y);
      render::ViewProjection sprite;
      ASSERT_TRUE(render::project_world_point(vx, vy, sprite)) << m.what;
      ASSERT_TRUE(sprite.valid) << m.what;
      EXPECT_NEAR(sprite.map_x(vx, vy), sx, 0.01f) << m.what << " " << t[0] << "," << t[1];
      EXPECT_NEAR(sprite.map_y(vx, vy), sy, 0.01f) << m.what << " " << t[0] << "," << t[1];
      // The game screen's update step: the pick, then its one tile conversion.
      int x = static_cast<int>(std::lround(sx));
      int y = static_cast<int>(std::lround(sy));
      update_steps::map3d_pick_ground(game_, x, y);
      EXPECT_EQ(tile_x(x), t[0]) << m.what << " " << t[0] << "," << t[1];
      EXPECT_EQ(tile_y(y), t[1]) << m.what << " " << t[0] << "," << t[1];
    }
  }
}

TEST_F(GroundPick, CursorsFarOffStayWithinReach) {
  const qm::test::ViewDrawn drawn;
  hill();
  frame();
  const int cursors[][2] = {{std::numeric_limits<int>::max(), std::numeric_limits<int>::min()},
                            {-40000, 40000},
                            {400, -32768},
                            {0, 0}};
  for (const auto& k : cursors) {
    int x = k[0];
    int y = k[1];
    map3d::pick_ground(x, y);
    EXPECT_LE(std::abs(x), 30000) << k[0] << "," << k[1];
    EXPECT_LE(std::abs(y), 30000) << k[0] << "," << k[1];
    EXPECT_LE(std::hypot(x - map3d::camera().focus_x, y - map3d::camera().focus_y), 4001.0f);
  }
}

}  // namespace
