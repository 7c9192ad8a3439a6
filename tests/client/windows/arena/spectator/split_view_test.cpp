// Split-screen spectating without a GPU: the camera spring and its bounds,
// the viewport layouts, where fighters are found, and whole frames of the
// game screen's render with the spectator watching a match and clicking.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "client/core/settings/config_manager.h"
#include "client/windows/arena/arena_records.h"
#include "client/windows/arena/arena_state.h"
#include "client/windows/arena/spectator/split_view.h"
#include "client/world/map/map_data.h"
#include "tests/client/windows/npc/npc_window_fixture.h"

namespace {

// The closed form of a critically damped spring toward a steady target.
float spring_at(float start, float target, float velocity, float omega, float t) {
  // At t = 0 this gives the start again. From 0 to 500 at rest with omega 6.67, after 0.3 seconds
  // the exponent is -2 and the result is 500 - 1500 * 0.135, about 297.
  const float c = start - target;
  return target + (c + (velocity + omega * c) * t) * std::exp(-omega * t);
}

TEST(SmoothDamp, FollowsTheClosedFormOfACriticallyDampedSpring) {
  const struct {
    float start, target, velocity, smooth_time, dt;
  } cases[] = {
      {0, 500, 0, 0.3F, 1.0F / 60}, {900, -100, 0, 0.3F, 1.0F / 60},
      {0, 200, -800, 0.3F, 1.0F / 120}, {40, 40, 300, 0.5F, 1.0F / 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    float x = c.start;
    float v = c.velocity;
    const float omega = 2.0F / c.smooth_time;
    // The tolerance grows with how far the spring can travel. For a distance of 200 and a velocity
    // of -800 the scale is 200 + 120 + 1, so an error of about 0.64 pixels is allowed.
    const float scale = std::fabs(c.start - c.target) + std::fabs(c.velocity) / omega + 1.0F;
    for (int step = 1; step <= 60; ++step) {
      // Position and velocity are fed back into the next step, as a camera does each frame, so
      // errors add up over 60 steps. The expected value is computed from the original start each
      // time.
      x = smooth_damp(x, c.target, v, c.smooth_time, c.dt);
      EXPECT_NEAR(x, spring_at(c.start, c.target, c.velocity, omega, c.dt * step), 0.002F * scale)
          << "step " << step;
    }
  }
}

TEST(SmoothDamp, NoTimeNoMoveAndALongStepLandsWithoutOvershoot) {
  float v = 0;
  // A frame without elapsed time must leave both values alone. The velocity is still 0 afterwards,
  // so the ten second step below also starts from rest.
  EXPECT_FLOAT_EQ(smooth_damp(100, 0, v, 0.3F, 0), 100);
  EXPECT_FLOAT_EQ(v, 0);
  const float x = smooth_damp(100, 0, v, 0.3F, 10);
  EXPECT_GE(x, 0);
  EXPECT_LT(x, 1);
}

// Own pixel centre and the full screen as the viewport, as the group camera.
constexpr float kOwnX = 3856;
// Tile 130 times 32 plus half a tile. In the same way, tile 120 gives 3856 for x.
constexpr float kOwnY = 4176;

void follow_full(SplitCamera& c, float tx, float ty, float dt, bool snap = false) {
  // The target is the wanted top left corner of the view, not the fighter. The dead zone is 24
  // pixels across and 16 down, and the last pairs are the viewport's centre and half size on an
  // 800 x 600 screen.
  c.follow(tx, ty, 24, 16, dt, snap, 400, 300, 400, 300, kOwnX, kOwnY);
}

TEST(SplitCameraFollow, DeadZoneSnapAndEasing) {
  SplitCamera c{3000, 3600, 0, 0};
  follow_full(c, 3020, 3610, 1.0F / 60);
  EXPECT_FLOAT_EQ(c.x, 3000) << "inside the dead zone the camera stays";
  EXPECT_FLOAT_EQ(c.y, 3600);
  // Now the target is 100 pixels away, outside the dead zone. The camera heads for 3076, which is
  // 3100 less 24, and a single frame covers only part of that.
  follow_full(c, 3100, 3600, 1.0F / 60);
  EXPECT_GT(c.x, 3000);
  EXPECT_LT(c.x, 3100 - 24) << "it eases toward the target less the dead zone";
  EXPECT_GT(c.velocity_x, 0);
  // The target is computed from the present camera before the call changes it, so the jump is 961
  // pixels exactly, one past the limit.
  follow_full(c, c.x + 961, 3600, 1.0F / 60);
  EXPECT_FLOAT_EQ(c.velocity_x, 0) << "a jump past 960 pixels snaps";
  const float far_x = c.x;
  // An explicit snap ignores the dead zone and needs no elapsed time, so the camera lands on the
  // target itself.
  follow_full(c, 3100, 3500, 0.0F, true);
  EXPECT_FLOAT_EQ(c.x, 3100);
  EXPECT_FLOAT_EQ(c.y, 3500);
  EXPECT_NE(far_x, c.x);
}

// The camera stores the origin of the whole screen, even for a viewport that covers only part of
// it. The bounds therefore have to take the viewport's own edges into account: the full screen may
// go left to 3856 - 1216 = 2640, the right half to 2240, because its picture starts 400 pixels
// further in.
TEST(SplitCameraFollow, TheVisiblePartStaysWithin1216PixelsOfTheSpectator) {
  struct Case {
    SpectatorRect viewport;
    float target_x, target_y;
    float x, y;  // expected origin after a snap
  };
  const Case cases[] = {
      // Full screen: the view's left edge no further than 1216 to the left,
      // its right edge (origin + 800) no further than 1216 to the right.
      {{0, 0, 800, 600}, -99999, -99999, kOwnX - 1216, kOwnY - 1216},
      {{0, 0, 800, 600}, 99999, 99999, kOwnX + 1216 - 800, kOwnY + 1216 - 600},
      // The right half: its screen left edge is at 400.
      {{400, 0, 400, 600}, -99999, 99999, kOwnX - 1216 - 400, kOwnY + 1216 - 600},
      {{400, 0, 400, 600}, 99999, -99999, kOwnX + 1216 - 800, kOwnY - 1216},
      // The bottom right quarter.
      {{400, 300, 400, 300}, 99999, 99999, kOwnX + 1216 - 800, kOwnY + 1216 - 600},
      // Wider than the reach on both sides: the middle.
      {{0, 0, 3000, 3000}, 99999, -99999, kOwnX - 1500, kOwnY - 1500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.viewport.x << "," << c.viewport.y << " " << c.target_x);
    // Centre and half size describe the rectangle's edges: the right half has centre 600 and half
    // width 200, so it reaches from 400 to 800.
    const float cx = static_cast<float>(c.viewport.x) + static_cast<float>(c.viewport.width) / 2;
    const float cy = static_cast<float>(c.viewport.y) + static_cast<float>(c.viewport.height) / 2;
    const float hw = static_cast<float>(c.viewport.width) / 2;
    const float hh = static_cast<float>(c.viewport.height) / 2;
    SplitCamera cam{};
    // Snapping with no elapsed time takes the easing out, so what remains is the target held
    // within the bounds. For the 3000 pixel viewport the reach of 2432 is too small, and the
    // spectator is centred: 3856 - 1500 = 2356.
    cam.follow(c.target_x, c.target_y, 24, 16, 0, true, cx, cy, hw, hh, kOwnX, kOwnY);
    EXPECT_FLOAT_EQ(cam.x, c.x);
    EXPECT_FLOAT_EQ(cam.y, c.y);
  }
}

TEST(SplitCameraFollow, PressingOnTheBoundDropsTheVelocityTowardIt) {
  // The camera already sits on the left bound at 2640 and still moves outward. If that velocity
  // were kept, the spring would have to work it off before the camera could turn back.
  SplitCamera c{kOwnX - 1216, 3900, -500, 0};
  follow_full(c, kOwnX - 1216 - 20, 3900, 1.0F / 60);
  EXPECT_FLOAT_EQ(c.x, kOwnX - 1216);
  EXPECT_FLOAT_EQ(c.velocity_x, 0);
}

TEST(SplitCameraFollow, NonFiniteValuesResetToTheSpectator) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const SplitCamera broken[] = {{nan, 0, 0, 0}, {0, inf, 0, 0}, {0, 0, nan, 0}, {0, 0, 0, -inf}};
  // One field is broken at a time, so each of the four has to be checked. A NaN makes every
  // ordered comparison false, so holding a value between two limits is not enough to catch it.
  for (SplitCamera c : broken) {
    follow_full(c, kOwnX - 400, kOwnY - 300, 1.0F / 60);
    EXPECT_FLOAT_EQ(c.x, kOwnX - 400);
    EXPECT_FLOAT_EQ(c.y, kOwnY - 300);
    EXPECT_FLOAT_EQ(c.velocity_x, 0);
    EXPECT_FLOAT_EQ(c.velocity_y, 0);
  }
  SplitCamera c{3000, 3000, 0, 0};
  // Here the camera is sound and only the target is NaN. The result moves from 3000 to 3456, the
  // origin that puts the spectator in the middle of the viewport.
  follow_full(c, nan, 3000, 1.0F / 60);
  EXPECT_FLOAT_EQ(c.x, kOwnX - 400) << "a broken target resets too";
}

// Fills the slots from 0 upward, one for each team number given, so the list may hold at most
// four. The names stay empty, as the layout goes by team and slot.
ArenaRoomRecord room_of(std::initializer_list<int> teams) {
  ArenaRoomRecord room{};
  int i = 0;
  for (int team : teams) {
    room.members[i].occupied = 1;
    room.members[i].team = static_cast<std::uint8_t>(team);
    ++i;
  }
  room.slot_count = static_cast<std::uint8_t>(i);
  return room;
}

// With two viewports the direction decides between side by side and one above the other. With four
// the rectangles are the same and only their order changes: column by column for 0, row by row for
// 1. The first two then share the left half or the top half, which is what keeps a team together.
TEST(SplitLayout, ViewportRectanglesForBothDirections) {
  struct Case {
    int count, dir;
    SpectatorRect rects[4];
  };
  const Case cases[] = {
      {2, -1, {{0, 0, 400, 600}, {400, 0, 400, 600}}},
      {2, 0, {{0, 0, 400, 600}, {400, 0, 400, 600}}},
      {2, 1, {{0, 0, 800, 300}, {0, 300, 800, 300}}},
      {4, 0, {{0, 0, 400, 300}, {0, 300, 400, 300}, {400, 0, 400, 300}, {400, 300, 400, 300}}},
      {4, 1, {{0, 0, 400, 300}, {400, 0, 400, 300}, {0, 300, 400, 300}, {400, 300, 400, 300}}},
  };
  const ArenaRoomRecord room = room_of({0, 0, 1, 1});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " dir " << c.dir);
    SplitViewState s;
    ASSERT_EQ(layout_split_viewports(room, c.count, 800, 600, c.dir, s), c.count);
    for (int k = 0; k < c.count; ++k) {
      EXPECT_EQ(s.viewport_rects[k].x, c.rects[k].x) << k;
      EXPECT_EQ(s.viewport_rects[k].y, c.rects[k].y) << k;
      EXPECT_EQ(s.viewport_rects[k].width, c.rects[k].width) << k;
      EXPECT_EQ(s.viewport_rects[k].height, c.rects[k].height) << k;
    }
  }
  SplitViewState odd;
  EXPECT_EQ(layout_split_viewports(room, 2, 801, 601, 0, odd), 2);
  EXPECT_EQ(odd.viewport_rects[1].x, 400);
  EXPECT_EQ(odd.viewport_rects[1].width, 401) << "the odd pixel goes to the second half";
}

// Viewports are filled with team 0 first and then team 1, each in slot order. For teams 1, 0, 1,
// 0, team 0 holds slots 1 and 3 and team 1 holds 0 and 2, which gives 1, 3, 0, 2.
TEST(SplitLayout, TeamsKeepTheirSideInSlotOrder) {
  const struct {
    ArenaRoomRecord room;
    int count;
    int fighters[4];
  } cases[] = {
      {room_of({1, 0}), 2, {1, 0}},
      {room_of({0, 1}), 2, {0, 1}},
      {room_of({1, 0, 1, 0}), 4, {1, 3, 0, 2}},
      {room_of({0, 1, 0, 1}), 4, {0, 2, 1, 3}},
  };
  for (const auto& c : cases) {
    SplitViewState s;
    ASSERT_EQ(layout_split_viewports(c.room, c.count, 800, 600, 0, s), c.count);
    for (int k = 0; k < c.count; ++k) EXPECT_EQ(s.viewport_fighters[k], c.fighters[k]) << k;
  }
}

TEST(SplitLayout, OnlyTwoOrFourFightersSplit) {
  const ArenaRoomRecord room = room_of({0, 1, 0, 1});
  // The room has four fighters in every round, so the count passed in alone decides. Zero means
  // that there is no split.
  for (int n : {0, 1, 3, 5}) {
    SplitViewState s;
    EXPECT_EQ(layout_split_viewports(room, n, 800, 600, 0, s), 0) << n;
  }
}

// A spectator of a running match on an arena map, with the game screen's
// whole render pass run for each frame.
class SplitView : public qm::test::NpcWindowFixture {
 protected:
  // Sets up a match of Alpha against Bravo on an arena map, with the player watching from tile
  // (120, 130). The shared arena, split and camera states are cleared first, and again in the
  // destructor.
  SplitView() {
    reset_arena_records();
    split_view_state() = SplitViewState{};
    spectator_camera_state() = SpectatorCameraState{};
    ConfigManager::get().display.arenaSplitDir = -1;
    game.map_key = "fightzone9";
    if (game.map_data == nullptr) game.map_data = std::make_unique<CMapData>(&game);
    map().map_size_x = 300;
    map().map_size_y = 300;
    map().set_pivot(80, 90);
    on_game->observer_mode = 1;
    ArenaRoomRecord& room = arena_state().room;
    room.own_slot = kArenaSpectatorSlot;
    room.phase = kArenaPhaseFighting;
    room.slot_count = 2;
    member(0, "Alpha", 0);
    member(1, "Bravo", 1);
  }
  ~SplitView() override {
    reset_arena_records();
    split_view_state() = SplitViewState{};
    spectator_camera_state() = SpectatorCameraState{};
  }

  CMapData& map() { return *game.map_data; }
  void member(int slot, const char* name, int team) {
    ArenaMemberRecord& m = arena_state().room.members[slot];
    m.occupied = 1;
    m.alive = 1;
    m.health = 100;
    m.team = static_cast<std::uint8_t>(team);
    // A shorter name is filled up with zeros. A name of the full length has no terminator, which
    // is why readers of the record must stop at kArenaNameBytes.
    std::strncpy(m.name, name, kArenaNameBytes);
  }
  // A character at world pixel (px, py): its tile and the rest as its slide.
  MapCell& put(const std::string& name, float px, float py, int type = 1) {
    // World x 3690 becomes tile 115, which starts at 3680, with a slide of 10. Rounding down keeps
    // the slide from 0 up to, but not including, 32.
    const int tx = static_cast<int>(std::floor(px / 32));
    const int ty = static_cast<int>(std::floor(py / 32));
    MapCell* cell = map().cell_at(tx, ty);
    EXPECT_NE(cell, nullptr) << name;
    cell->object_type = static_cast<std::int16_t>(type);
    cell->object_id = 7;
    cell->name = name;
    cell->motion.offset_x = px - static_cast<float>(tx * 32);
    cell->motion.offset_y = py - static_cast<float>(ty * 32);
    return *cell;
  }
  void clear_objects() {
    // put only adds objects. Without this sweep a fighter that moved would stand on the map twice
    // under the same name.
    for (MapCell& c : map().cells) {
      c.object_type = 0;
      c.name.clear();
      c.motion.offset_x = 0;
      c.motion.offset_y = 0;
    }
  }
  // The two fighters either side of the player's tile, `distance` apart
  // along the direction (ux, uy).
  void apart(float distance, float ux, float uy) {
    clear_objects();
    // The direction is scaled to length 1, so distance is the straight line between the two. At
    // 700 along (1, 1) they are about 495 apart on each axis. The direction must not be (0, 0).
    const float len = std::sqrt(ux * ux + uy * uy);
    const float hx = distance / 2 * ux / len;
    const float hy = distance / 2 * uy / len;
    put("Alpha", 3840 - hx, 4160 - hy);
    put("Bravo", 3840 + hx, 4160 + hy);
  }
  void hints(int ax, int ay, int bx, int by, std::uint32_t time) {
    ArenaFighterPositions& p = arena_state().positions;
    // The positions are tiles, not pixels, and -1 stands for no hint. The arrival time is kept
    // outside the record, and the search uses it to tell fresh hints from stale ones.
    p.sub_code = kArenaFighterPositionsCode;
    p.x[0] = static_cast<std::int16_t>(ax);
    p.y[0] = static_cast<std::int16_t>(ay);
    p.x[1] = static_cast<std::int16_t>(bx);
    p.y[1] = static_cast<std::int16_t>(by);
    arena_state().positions_time = time;
  }
  // One frame of the game screen with the mouse as given.
  void frame(int mx = 10, int my = 10, bool down = false) {
    // The clock moves by 16 ms, far below the 500 ms pause that resets the split. The mouse is fed
    // after begin_frame and before the render, since the render is where the click is handled.
    now += 16;
    input()->begin_frame();
    input()->feed_mouse_position(mx, my);
    if (down) input()->feed_mouse_down(0);
    else input()->feed_mouse_up(0);
    on_game->on_render();
  }
  void press_and_release(int x0, int y0, int x1, int y1) {
    // Takes two frames, one with the button down and one with it up, so while split the viewports
    // also move on by two turns.
    frame(x0, y0, true);
    frame(x1, y1, false);
  }
  // The split and the shared view exclude each other, but both can be off, as with three fighters
  // or while a single fighter is followed.
  bool split() const { return split_view_state().viewport_count != 0; }
  bool shared() const { return split_view_state().group_fits != 0; }
};

TEST_F(SplitView, ThreeFightersNeverSplit) {
  member(2, "Charlie", 1);
  arena_state().room.slot_count = 3;
  // At 900 pixels two fighters would split, so here the number of fighters is what prevents it.
  apart(900, 1, 0);
  put("Charlie", 3840, 4160);
  std::int32_t x = -1;
  std::int32_t y = -1;
  EXPECT_FALSE(game.update_split_view(x, y));
  frame();
  EXPECT_FALSE(split());
  EXPECT_FALSE(shared());
}

TEST_F(SplitView, NothingOutsideASpectatedMatch) {
  apart(900, 1, 0);
  on_game->observer_mode = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  EXPECT_FALSE(game.update_split_view(x, y));
  on_game->observer_mode = 1;
  game.map_key = "town";
  EXPECT_FALSE(game.update_split_view(x, y));
  game.map_key = "fightzone9";
  // With everything put back the update works again, which shows that the two refusals came from
  // observer mode and the map alone.
  EXPECT_TRUE(game.update_split_view(x, y));
}

TEST_F(SplitView, SplitsWhenApartAndJoinsOnlyWithTheWideMargin) {
  const struct {
    float distance, ux, uy;
    bool split;
  } steps[] = {
      // Across the screen's diagonal, as fighters run apart and back.
      {700, 1, 1, true},
      {520, 1, 1, true},
      {400, 1, 1, false},
      // Along x alone: the shared view holds up to 704 pixels, and once
      // split the fighters must come within 576 to share it again.
      {700, 1, 0, false},
      {720, 1, 0, true},
      {600, 1, 0, true},
      {577, 1, 0, true},
      {576, 1, 0, false},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(testing::Message() << s.distance << " along " << s.ux << "," << s.uy);
    // The split state carries over from row to row, so the order of the rows matters. At 700 along
    // x the view is still shared, but 600 stays split because it follows 720. On the diagonal the
    // height decides: 520 is about 368 on each axis, which would fit across but not down.
    apart(s.distance, s.ux, s.uy);
    frame();
    EXPECT_EQ(split(), s.split);
    EXPECT_EQ(shared(), !s.split);
  }
}

TEST_F(SplitView, TheSharedViewFramesTheGroup) {
  apart(300, 1, 0);
  frame();
  ASSERT_TRUE(shared());
  // Fighters at x 3690 and 3990, y 4160: centre 3840 + 16 - 400, 4160 - 16 - 300.
  EXPECT_EQ(game.camera.x, 3456);
  EXPECT_EQ(game.camera.y, 3844);
}

TEST_F(SplitView, ViewportsRotateAndEachFollowsItsFighter) {
  // Each frame draws one viewport, and game.camera holds the origin for that turn only. The first
  // turn of a camera snaps, so the positions can be checked exactly.
  apart(1000, 1, 0);  // Alpha at x 3340, Bravo at x 4340, both y 4160
  frame();
  ASSERT_TRUE(split());
  EXPECT_EQ(split_view_state().current_viewport, 0);
  // Alpha's tile centre in the middle of the left half (200, 300).
  EXPECT_EQ(game.camera.x, 3340 + 16 - 200);
  EXPECT_EQ(game.camera.y, 4160 + 16 - 300);
  frame();
  EXPECT_EQ(split_view_state().current_viewport, 1);
  // Bravo belongs in the middle of the right half, which is at 600 on the screen, not at 200,
  // because the origin is that of the whole screen.
  EXPECT_EQ(game.camera.x, 4340 + 16 - 600);
  EXPECT_EQ(game.camera.y, 4160 + 16 - 300);
  frame();
  EXPECT_EQ(split_view_state().current_viewport, 0);
}

TEST_F(SplitView, AHorizontalSplitPutsTeamsTopAndBottom) {
  ConfigManager::get().display.arenaSplitDir = 1;
  apart(900, 0, 1);  // Alpha above at y 3710, Bravo below at y 4610
  frame();
  ASSERT_TRUE(split());
  EXPECT_EQ(game.camera.x, 3840 + 16 - 400);
  // The middle of the top half is at 150 and that of the bottom half at 450, so each team's
  // fighter is centred in its own strip.
  EXPECT_EQ(game.camera.y, 3710 + 16 - 150);
  frame();
  EXPECT_EQ(game.camera.y, 4610 + 16 - 450);
}

TEST_F(SplitView, AnUnseenFighterWithoutHintCentresOnThePlayer) {
  member(2, "Charlie", 0);
  member(3, "Delta", 1);
  arena_state().room.slot_count = 4;
  apart(1000, 1, 0);
  put("Charlie", 3840 - 450, 4160);
  // Delta is nowhere in the object window and has no hint. Viewports by
  // team: Alpha, Charlie on the left, Bravo, Delta on the right.
  for (int i = 0; i < 4; ++i) frame();
  ASSERT_TRUE(split());
  EXPECT_EQ(split_view_state().current_viewport, 3);
  EXPECT_EQ(split_view_state().viewport_fighters[3], 3);
  // The player's own tile centre (3856, 4176) in the middle of the bottom
  // right quarter (600, 450).
  EXPECT_EQ(game.camera.x, 3856 - 600);
  EXPECT_EQ(game.camera.y, 4176 - 450);
}

TEST_F(SplitView, NobodySeenSplitsOnThePlayer) {
  // With no fighter found there is no distance to measure, and the match is shown split, with the
  // player's own tile centre in the middle of the viewport.
  clear_objects();
  frame();
  ASSERT_TRUE(split());
  EXPECT_EQ(game.camera.x, 3856 - 200);
  EXPECT_EQ(game.camera.y, 4176 - 300);
}

TEST_F(SplitView, AClickOnAViewportFollowsThatFighterAndTheNextReturns) {
  apart(1000, 1, 0);
  frame();
  ASSERT_TRUE(split());
  spectator_camera_state().free_camera = 1;
  // The point (600, 200) lies in the right half, which shows Bravo, so slot 1 is picked. The
  // choice takes effect in the frame of the release, and free camera ends with it.
  press_and_release(600, 200, 600, 200);
  EXPECT_EQ(arena_state().spectated_slot, 1);
  EXPECT_EQ(split_view_state().chosen_target, 1);
  EXPECT_EQ(spectator_camera_state().free_camera, 0);
  EXPECT_FALSE(split()) << "the single camera takes the frame";
  frame();
  EXPECT_FALSE(split());
  // A drift of 2 and 3 pixels still counts as a click. The point is on Alpha's side, but with a
  // fighter already chosen the click goes back to the split instead of picking anew.
  press_and_release(100, 100, 102, 97);
  EXPECT_EQ(split_view_state().chosen_target, 0);
  EXPECT_TRUE(split());
}

TEST_F(SplitView, ATapWithinOneFrameIsAClick) {
  apart(1000, 1, 0);
  frame();
  now += 16;
  input()->begin_frame();
  input()->feed_mouse_position(100, 100);
  input()->feed_mouse_down(0);
  // The button is already up when the render runs, so the click has to be found from the press and
  // release events and not from the button's state.
  input()->feed_mouse_up(0);
  on_game->on_render();
  frame(100, 100);
  EXPECT_EQ(arena_state().spectated_slot, 0);
  EXPECT_EQ(split_view_state().chosen_target, 1);
}

TEST_F(SplitView, PressesThatAreNoClicks) {
  const SpectatorPanelLayout panel = spectator_panel_layout();
  const struct {
    const char* what;
    int x0, y0, x1, y1;
  } cases[] = {
      {"moved 6 pixels", 600, 200, 606, 200},
      {"moved 5 pixels up", 600, 200, 600, 195},
      {"on the spectator panel", panel.panel.x + 4, panel.panel.y + 4, panel.panel.x + 4,
       panel.panel.y + 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh state for each row, so that a click wrongly taken in one does not turn the next into
    // a return to the split.
    split_view_state() = SplitViewState{};
    arena_state().spectated_slot = -1;
    apart(1000, 1, 0);
    frame();
    press_and_release(c.x0, c.y0, c.x1, c.y1);
    EXPECT_EQ(arena_state().spectated_slot, -1);
    EXPECT_EQ(split_view_state().chosen_target, 0);
    EXPECT_TRUE(split());
  }
}

TEST_F(SplitView, AClickOnTheSharedViewPicksNobody) {
  apart(300, 1, 0);
  frame();
  ASSERT_TRUE(shared());
  // The same point picks Bravo while the view is split. In the shared view there is no viewport to
  // tell whose side it is.
  press_and_release(600, 200, 600, 200);
  EXPECT_EQ(split_view_state().chosen_target, 0);
  EXPECT_EQ(arena_state().spectated_slot, -1);
}

TEST_F(SplitView, AGapOrAnotherMapStartsAfresh) {
  apart(1000, 1, 0);
  frame();
  frame();
  press_and_release(600, 200, 600, 200);
  ASSERT_EQ(split_view_state().chosen_target, 1);
  // The next frame adds its own 16 ms, so the gap is 616 ms. The fighter chosen before it is
  // forgotten and the split comes back.
  now += 600;
  frame();
  EXPECT_EQ(split_view_state().chosen_target, 0) << "a pause longer than 500 ms resets";
  EXPECT_TRUE(split());
}

TEST_F(SplitView, FightersAreFoundNearTheirHintsByName) {
  const std::uint32_t t = 50000;
  struct Case {
    const char* what;
    std::uint32_t age;
    int hint_x;  // tile; -1 none
    float object_x;  // world pixel x of an object named Alpha; < 0 none
    const char* object_name;
    int object_type;
    bool found;
    float x;
  };
  // Hint tiles 115 and 125 are world x 3680 and 4000. The object at 3700 is 20 pixels from the
  // first and is taken for its exact place. It is 300 from the second, so the fresh hint wins and
  // gives 4000. An age of 3000 ms is still fresh, 3001 is not, and then only the object counts.
  const Case cases[] = {
      {"object without hint", 0, -1, 3700, "Alpha", 1, true, 3700},
      {"object next to a fresh hint", 3000, 115, 3700, "Alpha", 1, true, 3700},
      {"object 300 px from a fresh hint", 0, 125, 3700, "Alpha", 1, true, 4000},
      {"stale hint, object seen", 3001, 125, 3700, "Alpha", 1, true, 3700},
      {"stale hint, nothing seen", 3001, 125, -1, "", 1, false, 0},
      {"no hint, nothing seen", 0, -1, -1, "", 1, false, 0},
      {"fresh hint, nothing seen", 10, 125, -1, "", 1, true, 4000},
      {"names compare without case", 0, -1, 3700, "aLPHA", 1, true, 3700},
      {"not an owner type", 0, -1, 3700, "Alpha", 7, false, 0},
      {"another name", 0, -1, 3700, "Alphas", 1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear_objects();
    if (c.object_x >= 0) put(c.object_name, c.object_x, 4160, c.object_type);
    hints(c.hint_x, 130, -1, -1, t);
    now = t + c.age;
    float x[4];
    float y[4];
    bool found[4];
    game.locate_fighters(arena_state().room, arena_state().positions, t, 2, x, y, found);
    EXPECT_EQ(found[0], c.found);
    // The position is compared only for a fighter who was found; the 0 in the other rows is a
    // filler.
    if (c.found) {
      EXPECT_FLOAT_EQ(x[0], c.x);
    }
    // Bravo has neither an object nor a hint in any row, so nothing of Alpha's may spill over to
    // him.
    EXPECT_FALSE(found[1]);
  }
}

TEST_F(SplitView, TheNearestNamesakeWinsAndBrokenSlidesCountAsNone) {
  clear_objects();
  put("Alpha", 3200, 4160);
  // This one is 32 pixels from the player's tile at 3840, the other 640, so distance and not the
  // order in the map has to decide.
  put("Alpha", 3808, 4160);
  MapCell& slid = put("Bravo", 3904, 4160);
  // A slide of 70 is more than a tile of 32 pixels, and the other is not a number. Both count as
  // 0, which leaves Bravo at his tile's corner, 3904.
  slid.motion.offset_x = 70;
  slid.motion.offset_y = std::numeric_limits<float>::quiet_NaN();
  float x[4];
  float y[4];
  bool found[4];
  game.locate_fighters(arena_state().room, arena_state().positions, 0, 2, x, y, found);
  ASSERT_TRUE(found[0]);
  EXPECT_FLOAT_EQ(x[0], 3808) << "nearest to the player's own tile";
  ASSERT_TRUE(found[1]);
  EXPECT_FLOAT_EQ(x[1], 3904);
  EXPECT_FLOAT_EQ(y[1], 4160);
}

TEST_F(SplitView, NamesCompareOverTheRecordsElevenCharacters) {
  // All eleven bytes are letters, so the comparison has to stop by length on both sides, and the
  // longer object name matches. "Alphas" does not match "Alpha" above, because there the record
  // ends within the eleven.
  std::memcpy(arena_state().room.members[0].name, "Abcdefghijk", kArenaNameBytes);  // no NUL
  clear_objects();
  put("abcdefghijkLonger", 3700, 4160);
  put("Bravo", 3904, 4160);
  float x[4];
  float y[4];
  bool found[4];
  game.locate_fighters(arena_state().room, arena_state().positions, 0, 2, x, y, found);
  EXPECT_TRUE(found[0]);
  EXPECT_FLOAT_EQ(x[0], 3700);
}

TEST_F(SplitView, ObjectsOutsideTheMapAreIgnored) {
  // The map now ends at column 109. The object still gets its cell through put, so the search
  // itself has to reject it by the map's size.
  map().map_size_x = 110;  // Alpha's tile 115 lies past the right edge
  clear_objects();
  put("Alpha", 3700, 4160);
  float x[4];
  float y[4];
  bool found[4];
  game.locate_fighters(arena_state().room, arena_state().positions, 0, 2, x, y, found);
  EXPECT_FALSE(found[0]);
}

}  // namespace
