// The client's own calls for the frame's first world steps: every object's
// slide moves on to the frame time, then the camera is placed on the local
// player (following that slide) and the screen's view offsets follow it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "client/assets/clock.h"
#include "client/core/settings/config_manager.h"
#include "client/effects/items/potion_fx.h"
#include "client/effects/world_fx/click_mark_fx.h"
#include "client/map3d/view/camera.h"
#include "client/render/screen_layout.h"
#include "client/world/view/camera_placement.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/render_pass_calls.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"

namespace {

constexpr int kPivotX = 100;
constexpr int kPivotY = 200;
constexpr std::uint16_t kPlayerId = 42;
constexpr std::uint32_t kFrameMs = 50000;

class RenderPassCallsTest : public ::testing::Test {
 protected:
  RenderPassCallsTest() : screen(&game), calls(screen) {
    // The placement reads the logical screen size, which other tests change.
    qm::shared::render::get_screen_layout() = qm::shared::render::ScreenLayout{};
    qm::shared::set_time_ms_source([] { return std::int64_t{kFrameMs}; });
    // No shake, so each placement is exactly the player's.
    ConfigManager::get().display.screenShake = false;
    game.map_data = std::make_unique<CMapData>(&game);
    game.map_data->set_pivot(kPivotX, kPivotY);
    game.now_ms = kFrameMs;
    player.object_id = kPlayerId;
    player.hp = 10;
    game.player = &player;
    screen.view_origin_x = kPivotX;
    screen.view_origin_y = kPivotY;
  }
  ~RenderPassCallsTest() override {
    map3d::set_focus_offset(0.0f, 0.0f);
    game.player = nullptr;
    qm::shared::set_time_ms_source({});
  }

  // A slide of `duration` ms from (sx, sy) that started `ago` ms before the frame.
  static void slide(MapCell& cell, float sx, float sy, std::uint32_t duration, std::uint32_t ago) {
    cell.motion.active = 1;
    cell.motion.start_x = sx;
    cell.motion.start_y = sy;
    cell.motion.offset_x = sx;
    cell.motion.offset_y = sy;
    cell.motion.duration_ms = duration;
    cell.motion.start_ms = kFrameMs - ago;
  }

  qm::test::SettingsHome home;
  qm::test::TestGame game;
  CPlayer player;
  Screen_OnGame screen;
  RenderPassCalls calls;
};

TEST_F(RenderPassCallsTest, SlidesOfTheWholeWindowAdvanceToTheFrameTime) {
  struct Case {
    int dx, dy;
    float start_x, start_y;
    std::uint32_t duration, ago;
    float want_x, want_y;
    std::uint8_t want_active;
  };
  const Case cases[] = {
      {0, 0, -32.0f, 0.0f, 400, 100, -24.0f, 0.0f, 1},
      {80, 80, 0.0f, 32.0f, 400, 300, 0.0f, 8.0f, 1},
      {40, 7, 32.0f, -32.0f, 200, 200, 0.0f, 0.0f, 0},
      {12, 79, 32.0f, 32.0f, 0, 0, 32.0f, 32.0f, 0},
  };
  for (const Case& c : cases) slide(*game.map_data->cell_at_offset(c.dx, c.dy), c.start_x,
                                    c.start_y, c.duration, c.ago);
  calls.call(RenderCall::kMotionOffsets);
  for (const Case& c : cases) {
    const MotionOffset& m = game.map_data->cell_at_offset(c.dx, c.dy)->motion;
    EXPECT_FLOAT_EQ(m.offset_x, c.want_x) << c.dx << "," << c.dy;
    EXPECT_FLOAT_EQ(m.offset_y, c.want_y) << c.dx << "," << c.dy;
    EXPECT_EQ(m.active, c.want_active) << c.dx << "," << c.dy;
  }
}

TEST_F(RenderPassCallsTest, CameraFollowsThePlayersSlideAndTheViewFollowsTheCamera) {
  player.x = 140;
  player.y = 230;
  MapCell& own = *game.map_data->cell_at(140, 230);
  own.object_id = kPlayerId;
  // Half way through a slide in from one tile to the left.
  slide(own, -32.0f, 0.0f, 400, 200);

  calls.call(RenderCall::kMotionOffsets);
  calls.call(RenderCall::kCameraPlacement);

  EXPECT_EQ(game.camera.x, (140 - 12) * 32 - 16 - 16);
  EXPECT_EQ(game.camera.y, (230 - 8) * 32 - 48);
  const qm::client::WorldViewOffsets want =
      qm::client::view_offsets_of(game.camera.x, game.camera.y, kPivotX, kPivotY);
  EXPECT_EQ(screen.view_tile_x, want.view_tile_x);
  EXPECT_EQ(screen.view_pixel_x, want.view_pixel_x);
  EXPECT_EQ(screen.view_tile_y, want.view_tile_y);
  EXPECT_EQ(screen.view_pixel_y, want.view_pixel_y);
  EXPECT_EQ(screen.view_tile_x, 27);
  EXPECT_EQ(screen.view_pixel_x, 0);
}

// While the player walks, the 2D camera moves in whole pixels and the 3D
// camera aims at the player's exact place: it takes the slide's fractions,
// frame after frame, so the figure it follows keeps still on the screen.
TEST_F(RenderPassCallsTest, WalkingThe3dCameraFocusFollowsThePlayerSubPixel) {
  std::int64_t now = kFrameMs;
  qm::shared::set_time_ms_source([&now] { return now; });
  player.x = 140;
  player.y = 230;
  MapCell& own = *game.map_data->cell_at(140, 230);
  own.object_id = kPlayerId;
  // A diagonal step in from the north-west, 300 ms long.
  slide(own, -32.0f, -32.0f, 300, 0);
  int fractional_frames = 0;
  float last_x = -1.0e9f;
  for (std::uint32_t t = 0; t <= 300; t += 17) {
    now = kFrameMs + t;
    game.now_ms = static_cast<std::uint32_t>(now);
    calls.call(RenderCall::kMotionOffsets);
    calls.call(RenderCall::kCameraPlacement);
    const float exact_x = 140.0f * 32.0f + own.motion.offset_x;
    const float exact_y = 230.0f * 32.0f + own.motion.offset_y;
    float dx = 0.0f;
    float dy = 0.0f;
    map3d::focus_offset(dx, dy);
    EXPECT_LT(std::fabs(dx), 1.0f) << t;
    EXPECT_LT(std::fabs(dy), 1.0f) << t;
    if (dx != 0.0f) ++fractional_frames;
    // The frame driver builds the 3D camera from the placed 2D camera.
    map3d::setup_view_camera(static_cast<float>(game.camera.x), static_cast<float>(game.camera.y), 800.0f, 600.0f,
                             1.0f);
    const map3d::camera_t& cam = map3d::camera();
    EXPECT_NEAR(cam.view_x + cam.focus_x, exact_x, 1e-3f) << t;
    EXPECT_NEAR(cam.view_y + cam.focus_y, exact_y, 1e-3f) << t;
    EXPECT_GT(cam.view_x + cam.focus_x, last_x) << "the focus moves on with the walk at " << t;
    last_x = cam.view_x + cam.focus_x;
  }
  EXPECT_GT(fractional_frames, 5) << "the walk was not sliding between whole pixels";
  // Standing again, no fraction is left on the view.
  now = kFrameMs + 400;
  game.now_ms = static_cast<std::uint32_t>(now);
  calls.call(RenderCall::kMotionOffsets);
  calls.call(RenderCall::kCameraPlacement);
  float dx = 1.0f;
  float dy = 1.0f;
  map3d::focus_offset(dx, dy);
  EXPECT_EQ(dx, 0.0f);
  EXPECT_EQ(dy, 0.0f);
}

TEST_F(RenderPassCallsTest, CameraAndViewStayWithoutAPlaceToGo) {
  struct Case {
    const char* what;
    int player_x, player_y;
    std::uint8_t spectator;
  };
  const Case cases[] = {
      {"player one past the window", kPivotX + 81, kPivotY + 10, 0},
      {"player before the window", kPivotX - 1, kPivotY + 10, 0},
      // Observer mode outside a match and without a spectate command:
      // neither spectator camera answers.
      {"spectating", kPivotX + 40, kPivotY + 40, 1},
  };
  for (const Case& c : cases) {
    player.x = static_cast<std::int16_t>(c.player_x);
    player.y = static_cast<std::int16_t>(c.player_y);
    screen.spectator_mode = c.spectator;
    game.camera.reset(1234, 5678);
    screen.view_tile_x = 3;
    screen.view_pixel_x = 4;
    screen.view_tile_y = 5;
    screen.view_pixel_y = 6;
    calls.call(RenderCall::kCameraPlacement);
    EXPECT_EQ(game.camera.x, 1234) << c.what;
    EXPECT_EQ(game.camera.y, 5678) << c.what;
    EXPECT_EQ(screen.view_tile_x, 3) << c.what;
    EXPECT_EQ(screen.view_pixel_x, 4) << c.what;
    EXPECT_EQ(screen.view_tile_y, 5) << c.what;
    EXPECT_EQ(screen.view_pixel_y, 6) << c.what;
  }
}

TEST_F(RenderPassCallsTest, WithoutAMapTheSlideStepDoesNothing) {
  game.map_data.reset();
  player.x = 140;
  player.y = 230;
  game.camera.reset(10, 20);
  calls.call(RenderCall::kMotionOffsets);
  calls.call(RenderCall::kCameraPlacement);
  EXPECT_EQ(game.camera.x, 10);
  EXPECT_EQ(game.camera.y, 20);
}

}  // namespace

namespace {

// The click mark is drawn (and so ended once its time is over) with the
// ground's effects, before the portals and the world effects; the potion
// burst steps with the world's effects, before the weather and the lights,
// not with the bars drawn last.
TEST_F(RenderPassCallsTest, TheClickMarkDrawsWithTheGroundAndTheBurstBeforeTheWeather) {
  std::int64_t now = kFrameMs;
  qm::shared::set_time_ms_source([&now] { return now; });
  ClickMarkTextures& marks = ClickMarkFx::textures();
  marks.attempted = true;
  marks.all_loaded = true;
  ClickMarkFx::set(game, kPivotX + 3, kPivotY + 4);
  ASSERT_TRUE(ClickMarkFx::state().active);
  now += 2000;
  calls.call(RenderCall::kAgeClickMarks);
  EXPECT_TRUE(ClickMarkFx::state().active);
  calls.call(RenderCall::kParticleEffects);
  EXPECT_FALSE(ClickMarkFx::state().active);

  PotionFx::start(0, static_cast<std::uint32_t>(now));
  now += 100;
  calls.call(RenderCall::kCompactHud);
  EXPECT_EQ(potion_fx::state().simulated, 0.0f);
  calls.call(RenderCall::kEffects);
  EXPECT_GT(potion_fx::state().simulated, 0.09f);
  potion_fx::state() = {};
  marks.all_loaded = false;
}

}  // namespace
