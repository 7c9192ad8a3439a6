// The per-frame camera placement on the local player or a spectator camera,
// the view offsets it leaves for the drawing, and the fading correction
// offset.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/settings/config_manager.h"
#include "client/render/screen_layout.h"
#include "client/world/view/camera_placement.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "tests/client/game_fixture.h"
#include "tests/support/rand_script.h"

namespace {

using qm::client::CameraPlacementInput;
using qm::client::CameraPoint;
using qm::client::ICameraNeighbours;
using qm::client::place_camera;
using qm::client::view_offsets_of;
using qm::client::WorldViewOffsets;

// The pivot is the tile that camera positions are measured from. At 32 pixels a tile it lies at
// pixel (3200, 6400), so a camera at x 4080 leaves 880 pixels to split into view tiles and pixels.
constexpr int kPivotX = 100;
constexpr int kPivotY = 200;
constexpr std::uint16_t kPlayerId = 42;

// Answers as scripted and records what the placement asked.
class ScriptedNeighbours : public ICameraNeighbours {
 public:
  std::optional<CameraPoint> arena_spectator_camera() override {
    calls.push_back("arena");
    return arena;
  }
  std::optional<CameraPoint> free_spectator_camera() override {
    calls.push_back("free");
    return free;
  }
  std::optional<CameraPoint> begin_boss_pan() override {
    calls.push_back("pan");
    return pan;
  }
  void set_subpixel_offset(float fx, float fy) override {
    calls.push_back("subpixel");
    subpixel_x = fx;
    subpixel_y = fy;
  }

  std::optional<CameraPoint> arena;
  std::optional<CameraPoint> free;
  std::optional<CameraPoint> pan;
  // Starts at a value the tests never expect, so a later reading of 0 proves that the placement
  // really passed a zero.
  float subpixel_x = -1.0f;
  float subpixel_y = -1.0f;
  std::vector<std::string> calls;
};

// Tests set up the player, the scripted neighbours and the clock, call place(), then read
// game.camera, view and neighbours.calls. The decay tests skip place() and call
// game.decay_view_error() directly on the same clock.
class CameraPlacementTest : public ::testing::Test {
 protected:
  CameraPlacementTest() {
    // The placement reads the logical screen size, which other tests change.
    qm::shared::render::get_screen_layout() = qm::shared::render::ScreenLayout{};
    // The lambda reads the fixture's now on each call, so a test moves time by assigning now. It
    // captures this, so the destructor has to take it out again.
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return now; });
    ConfigManager::get().display.screenShake = true;
    // The decay tests work out their numbers from this half-life: 70 ms halves the offset and 420
    // ms leaves 1/64 of it.
    ConfigManager::get().movementLab.errHalfLifeMs = 70;
    game.map_data = std::make_unique<CMapData>(&game);
    game.map_data->set_pivot(kPivotX, kPivotY);
    player.object_id = kPlayerId;
    player.hp = 10;
    game.player = &player;
  }
  ~CameraPlacementTest() override {
    // player is declared after game and so is destroyed before it; clearing the pointer keeps game
    // from holding a dead player while it is torn down.
    game.player = nullptr;
    qm::shared::set_time_ms_source({});
  }

  // The player standing at (x, y), its own cell holding it.
  void stand_at(int x, int y) {
    player.x = static_cast<std::int16_t>(x);
    player.y = static_cast<std::int16_t>(y);
    // The occupant id matters as much as the coordinates, because the slide offset is followed
    // only when the cell holds this player. A position without a cell just moves the player.
    if (MapCell* cell = game.map_data->cell_at(x, y)) cell->object_id = kPlayerId;
  }

  void place(bool spectator = false) {
    CameraPlacementInput input;
    input.spectator_mode = spectator;
    input.view_origin_x = origin_x;
    input.view_origin_y = origin_y;
    place_camera(game, input, view, neighbours);
  }

  qm::test::SettingsHome home;
  qm::test::TestGame game;
  CPlayer player;
  ScriptedNeighbours neighbours;
  WorldViewOffsets view;
  std::int16_t origin_x = kPivotX;
  std::int16_t origin_y = kPivotY;
  std::int64_t now = 50000;
};

// Tile and pixel come from division and remainder that both round toward zero, so they share a
// sign. A camera 40 pixels left of the origin gives tile -1 and pixel -8, where rounding down
// would give -2 and 24. Drawing code that adds the two back together gets the same position either
// way, but the separate values differ.
TEST(CameraViewOffsets, TruncateTowardZero) {
  struct Case {
    std::int32_t cam_x, cam_y;
    std::int16_t origin_x, origin_y;
    std::int16_t tile_x, pixel_x, tile_y, pixel_y;
  };
  const Case cases[] = {
      {3200 + 70, 6400 + 5, 100, 200, 2, 6, 0, 5},
      {3200 - 16, 6400 - 48, 100, 200, 0, -16, -1, -16},
      {3200 - 40, 6400 - 64, 100, 200, -1, -8, -2, 0},
      {0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const WorldViewOffsets v = view_offsets_of(c.cam_x, c.cam_y, c.origin_x, c.origin_y);
    EXPECT_EQ(v.view_tile_x, c.tile_x) << c.cam_x;
    EXPECT_EQ(v.view_pixel_x, c.pixel_x) << c.cam_x;
    EXPECT_EQ(v.view_tile_y, c.tile_y) << c.cam_y;
    EXPECT_EQ(v.view_pixel_y, c.pixel_y) << c.cam_y;
  }
}

TEST_F(CameraPlacementTest, CentresOnThePlayerOnAnEightHundredBySixHundredScreen) {
  stand_at(140, 230);
  place();
  // Half of 800 is 400 pixels, or 12 tiles and 16 pixels, so x is 4480 - 400 = 4080. Less the
  // pivot's 3200 that leaves 880, which is 27 tiles and 16 pixels in the view.
  EXPECT_EQ(game.camera.x, (140 - 12) * 32 - 16);
  EXPECT_EQ(game.camera.y, (230 - 8) * 32 - 48);
  EXPECT_EQ(game.camera.target_x, game.camera.x);
  EXPECT_EQ(game.camera.target_y, game.camera.y);
  EXPECT_EQ(game.camera.ease_ms, 0u);
  EXPECT_EQ(view.view_tile_x, 27);
  EXPECT_EQ(view.view_pixel_x, 16);
  EXPECT_EQ(view.view_tile_y, 20);
  EXPECT_EQ(view.view_pixel_y, 16);
  // The subpixel offset is set twice when the player is followed but once in spectator mode, so
  // one call is common to both modes and the other belongs to following. The boss pan is asked
  // last.
  EXPECT_EQ(neighbours.calls, (std::vector<std::string>{"subpixel", "subpixel", "pan"}));
  EXPECT_EQ(neighbours.subpixel_x, 0.0f);
}

// The window runs from the pivot to 80 tiles beyond it on each axis, both ends included. The cases
// step out by one tile on each of its four sides.
TEST_F(CameraPlacementTest, PlayerOneBeyondTheWindowKeepsTheCameraButShakes) {
  struct Case {
    int x, y;
  };
  const Case cases[] = {{kPivotX + 81, kPivotY + 10}, {kPivotX + 10, kPivotY + 81},
                        {kPivotX - 1, kPivotY}, {kPivotX, kPivotY - 1}};
  for (const Case& c : cases) {
    game.camera.reset(1000, 2000);
    view = WorldViewOffsets{};
    // A marker value: if it is still there after place(), the view offsets were not rewritten for
    // a camera that did not move.
    view.view_tile_x = 77;
    stand_at(c.x, c.y);
    place();
    EXPECT_EQ(game.camera.x, 1000) << c.x << "," << c.y;
    EXPECT_EQ(game.camera.y, 2000) << c.x << "," << c.y;
    EXPECT_EQ(view.view_tile_x, 77);

    // With a jitter of 1 these two draws push x by one pixel and leave y alone. That small move is
    // enough to have the view offsets worked out again, here from 1001 - 3200 = -2199, giving tile
    // -68 and pixel -23.
    qm::test::RandScript rand({0, 1});
    game.camera.jitter = 1;
    place();
    EXPECT_EQ(game.camera.x, 1001);
    EXPECT_EQ(game.camera.y, 2000);
    EXPECT_EQ(view.view_tile_x, (1001 - kPivotX * 32) / 32);
    EXPECT_EQ(view.view_pixel_x, (1001 - kPivotX * 32) % 32);
  }
  // Offset 80 still lies in the window.
  stand_at(kPivotX + 80, kPivotY + 80);
  place();
  EXPECT_EQ(game.camera.x, (kPivotX + 80 - 12) * 32 - 16);
}

TEST_F(CameraPlacementTest, NoMapDataLeavesTheCamera) {
  game.camera.reset(5, 6);
  // Offset (20, 20) lies well inside the window, so the missing map is the only reason for the
  // camera to stay.
  player.x = 120;
  player.y = 220;
  game.map_data.reset();
  place();
  EXPECT_EQ(game.camera.x, 5);
  EXPECT_EQ(game.camera.y, 6);
}

TEST_F(CameraPlacementTest, FollowsThePlayersSlideWithTheFractionToTheSubpixelOffset) {
  stand_at(140, 230);
  MotionOffset& motion = game.map_data->cell_at(140, 230)->motion;
  // The slide is split toward zero: -12.75 becomes -12 whole pixels for the camera and -0.75 for
  // the subpixel offset, and 20.25 becomes 20 and 0.25. The fraction keeps the sign of the slide.
  motion.offset_x = -12.75f;
  motion.offset_y = 20.25f;
  place();
  EXPECT_EQ(game.camera.x, (140 - 12) * 32 - 12 - 16);
  EXPECT_EQ(game.camera.y, (230 - 8) * 32 + 20 - 48);
  EXPECT_FLOAT_EQ(neighbours.subpixel_x, -0.75f);
  EXPECT_FLOAT_EQ(neighbours.subpixel_y, 0.25f);
}

TEST_F(CameraPlacementTest, DeadPlayerOrAnotherOccupantIsNotFollowed) {
  stand_at(140, 230);
  MapCell* cell = game.map_data->cell_at(140, 230);
  // A slide that would show at once in the camera if it were used. Both halves of the test leave
  // it in the cell and expect the plain centred position with a zero fraction.
  cell->motion.offset_x = 9.5f;
  cell->motion.offset_y = 9.5f;

  player.hp = 0;
  place();
  EXPECT_EQ(game.camera.x, (140 - 12) * 32 - 16);
  EXPECT_EQ(neighbours.subpixel_x, 0.0f);

  player.hp = 5;
  cell->object_id = kPlayerId + 1;
  place();
  EXPECT_EQ(game.camera.x, (140 - 12) * 32 - 16);
  EXPECT_EQ(neighbours.subpixel_y, 0.0f);
}

TEST_F(CameraPlacementTest, CorrectionOffsetIsAddedTruncatedAfterItsDecay) {
  stand_at(140, 230);
  // Opposite signs show that the offset is cut toward zero on both axes: 10.9 adds 10 and -10.9
  // takes away 10. After one half-life 5.45 gives 5 in the same way.
  game.camera.error_x = 10.9f;
  game.camera.error_y = -10.9f;
  game.camera.error_ms = static_cast<std::uint32_t>(now);  // no time passed: no decay
  place();
  EXPECT_EQ(game.camera.x, (140 - 12) * 32 - 16 + 10);
  EXPECT_EQ(game.camera.y, (230 - 8) * 32 - 48 - 10);

  now += 70;  // one half-life
  place();
  EXPECT_NEAR(game.camera.error_x, 5.45f, 1e-4f);
  EXPECT_EQ(game.camera.x, (140 - 12) * 32 - 16 + 5);
  EXPECT_EQ(game.camera.y, (230 - 8) * 32 - 48 - 5);
}

// The free camera is asked only when the arena camera has no answer, as the recorded calls show.
// The correction offset keeps its value and takes no part in the position.
TEST_F(CameraPlacementTest, SpectatorTakesArenaThenFreeCameraElseKeepsPosition) {
  stand_at(140, 230);
  game.camera.reset(1, 2);
  game.camera.error_x = 3.0f;  // not decayed while spectating
  game.camera.error_ms = 1;

  neighbours.arena = CameraPoint{640, 960};
  neighbours.free = CameraPoint{7, 8};
  place(true);
  EXPECT_EQ(game.camera.x, 640);
  EXPECT_EQ(game.camera.y, 960);
  EXPECT_EQ(game.camera.error_x, 3.0f);
  EXPECT_EQ(view.view_tile_x, (640 - kPivotX * 32) / 32);
  EXPECT_EQ(neighbours.calls, (std::vector<std::string>{"subpixel", "arena", "pan"}));

  neighbours.calls.clear();
  neighbours.arena.reset();
  place(true);
  EXPECT_EQ(game.camera.x, 7);
  EXPECT_EQ(game.camera.y, 8);
  EXPECT_EQ(neighbours.calls, (std::vector<std::string>{"subpixel", "arena", "free", "pan"}));

  neighbours.free.reset();
  // With neither camera available the position stays at (7, 8) and this marker survives, so the
  // view offsets are left as they were too.
  view.view_tile_y = 99;
  place(true);
  EXPECT_EQ(game.camera.x, 7);
  EXPECT_EQ(game.camera.y, 8);
  EXPECT_EQ(view.view_tile_y, 99);
}

TEST_F(CameraPlacementTest, BossPanMovesOnlyThePosition) {
  stand_at(140, 230);
  // The pan is a displacement added to the placed camera, not a position: x goes from 4080 to 4120
  // while target_x stays 4080. The view offsets follow the panned position, so 4120 - 3200 = 920
  // gives pixel 24.
  neighbours.pan = CameraPoint{40, -8};
  place();
  EXPECT_EQ(game.camera.x, (140 - 12) * 32 - 16 + 40);
  EXPECT_EQ(game.camera.y, (230 - 8) * 32 - 48 - 8);
  EXPECT_EQ(game.camera.target_x, (140 - 12) * 32 - 16);
  EXPECT_EQ(view.view_pixel_x, (game.camera.x - kPivotX * 32) % 32);
  EXPECT_EQ(view.view_tile_y, (game.camera.y - kPivotY * 32) / 32);
}

TEST_F(CameraPlacementTest, DecayZeroesSmallOffsetsTogether) {
  struct Case {
    float ex, ey;
    bool zeroed;
  };
  const Case cases[] = {{0.3f, -0.4f, true}, {0.6f, -0.4f, false}, {0.1f, 0.6f, false}};
  for (const Case& c : cases) {
    game.camera.error_x = c.ex;
    game.camera.error_y = c.ey;
    game.camera.error_ms = static_cast<std::uint32_t>(now) - 1;
    game.decay_view_error();
    const float f = std::pow(0.5f, 1.0f / 70.0f);
    if (c.zeroed) {
      EXPECT_EQ(game.camera.error_x, 0.0f) << c.ex;
      EXPECT_EQ(game.camera.error_y, 0.0f) << c.ex;
    } else {
      EXPECT_FLOAT_EQ(game.camera.error_x, c.ex * f) << c.ex;
      EXPECT_FLOAT_EQ(game.camera.error_y, c.ey * f) << c.ex;
    }
    EXPECT_EQ(game.camera.error_ms, static_cast<std::uint32_t>(now));
  }
}

// With both offsets at zero the call returns without stamping, so error_ms may be old. Code that
// sets a new offset has to set the stamp as well, or the first decay counts the whole gap.
TEST_F(CameraPlacementTest, DecayWithNothingToDecayTouchesNothing) {
  game.camera.error_ms = 123;
  game.decay_view_error();
  EXPECT_EQ(game.camera.error_ms, 123u);
}

TEST_F(CameraPlacementTest, DecayStampsTimeButWaitsWhenNoTimePassedOrClockIsEarlier) {
  // A stamp 500 ms ahead would look like an elapsed time of almost 2^32 ms in plain unsigned
  // arithmetic and wipe the offset. It counts as no time passed, and the stamp is pulled back to
  // now so that the next call decays normally.
  for (const std::int64_t stamp : {now, now + 500}) {
    game.camera.error_x = 20.0f;
    game.camera.error_y = 0.0f;
    game.camera.error_ms = static_cast<std::uint32_t>(stamp);
    game.decay_view_error();
    EXPECT_EQ(game.camera.error_x, 20.0f);
    EXPECT_EQ(game.camera.error_ms, static_cast<std::uint32_t>(now));
  }
}

TEST_F(CameraPlacementTest, FirstDecayAfterLongPauseRemovesAlmostAll) {
  game.camera.error_x = 60.0f;
  game.camera.error_y = 2.0f;
  game.camera.error_ms = static_cast<std::uint32_t>(now) - 420;  // six half-lives
  game.decay_view_error();
  EXPECT_NEAR(game.camera.error_x, 60.0f / 64.0f, 1e-3f);
  // 0.03125 is tiny but survives because x is still 0.9375. The 5000 ms that follow shrink both,
  // and they are cleared together.
  EXPECT_NEAR(game.camera.error_y, 2.0f / 64.0f, 1e-4f);
  game.camera.error_ms = static_cast<std::uint32_t>(now) - 5000;
  game.decay_view_error();
  EXPECT_EQ(game.camera.error_x, 0.0f);
  EXPECT_EQ(game.camera.error_y, 0.0f);
}

TEST_F(CameraPlacementTest, DecayUsesTheHalfLifeSetting) {
  ConfigManager::get().movementLab.errHalfLifeMs = 200;
  game.camera.error_x = 40.0f;
  game.camera.error_ms = static_cast<std::uint32_t>(now) - 200;
  game.decay_view_error();
  EXPECT_FLOAT_EQ(game.camera.error_x, 20.0f);

  // A half-life of zero removes the offset at the first decay with any time passed, so the setting
  // must not reach the division in the exponent.
  ConfigManager::get().movementLab.errHalfLifeMs = 0;
  game.camera.error_ms = static_cast<std::uint32_t>(now) - 10;
  game.decay_view_error();
  EXPECT_EQ(game.camera.error_x, 0.0f);
}

TEST_F(CameraPlacementTest, DecayCountsTimeAcrossTheClockWrap) {
  now = 40;
  game.camera.error_x = 40.0f;
  // The stamp is 30 ms before the 32-bit clock wraps and now is 40 ms after it, so the unsigned
  // difference is 70, one half-life.
  game.camera.error_ms = 0xFFFFFFFFu - 29u;  // 70 ms before the wrapped clock
  game.decay_view_error();
  EXPECT_FLOAT_EQ(game.camera.error_x, 20.0f);
}

}  // namespace
