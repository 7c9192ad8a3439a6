// The creatures' flights over their maps on a fake frame clock and a scripted
// random source, and the landmark's hover and label in both views.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

#include "client/assets/clock.h"
#include "client/base/rand_source.h"
#include "client/map3d/scene/scene.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/input.h"
#include "client/render/view_projection.h"
#include "client/ui/dialogs/dialog_box.h"
#include "client/world/view/flyovers.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "client/world/screen/screen_update_rules.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/rand_script.h"
#include "tests/support/recording_sprite.h"

namespace {

using qm::test::RecordingSprite;

constexpr std::uint32_t kStart = 100000;
// The body sprites of the two creatures in the directions they fly.
constexpr int kBigSprite = 16440 + 73 * 56 + 4 - 1;
// The index combines the creature type with a direction counted from 1: type 97 flying in
// direction 3 here, and in direction 7 for the westward sprite. The flight tests expect the same
// types and directions in the slots.
constexpr int kFlockEast = 16440 + 97 * 56 + 3 - 1;
constexpr int kFlockWest = 16440 + 97 * 56 + 7 - 1;

// Drives update_flyovers() directly by setting game.now_ms, without the rest of the screen's
// update. The three recording sprites note each asynchronous load request, which is how the tests
// see a preload happen.
class Flyovers : public ::testing::Test {
 protected:
  Flyovers() {
    big = new RecordingSprite();
    flock_east = new RecordingSprite();
    flock_west = new RecordingSprite();
    game.sprites.set(kBigSprite, big);
    game.sprites.set(kFlockEast, flock_east);
    game.sprites.set(kFlockWest, flock_west);
    // One of the maps that has flyovers; on a map without them the update would set up no flight.
    game.map_key = "2ndmiddle";
  }

  // One frame of the update at `now`.
  void frame_at(std::uint32_t now) {
    game.now_ms = now;
    screen.update_flyovers();
  }
  // Frames every `step` ms until `until` (inclusive).
  void run_until(std::uint32_t until, std::uint32_t step = 100) {
    // Begins one step after the current frame, so it can be called again to carry on. The frame at
    // until is reached only if the distance is a multiple of step. The default step of 100 ms
    // stays below the 200 ms movement limit, so no flight time is lost.
    for (std::uint32_t t = game.now_ms + step; t <= until; t += step) frame_at(t);
  }

  // Members are built in this order and destroyed in reverse, so the screen, which holds a pointer
  // to game, goes before it.
  qm::test::FreshStatics statics;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  Screen_OnGame screen{&game};
  RecordingSprite* big = nullptr;
  RecordingSprite* flock_east = nullptr;
  RecordingSprite* flock_west = nullptr;
};

// The first flights come after fixed delays of 8 and 15 seconds. The minimum and maximum intervals
// apply only to the wait after a finished flight.
TEST_F(Flyovers, FirstUpdateOnTheMapSetsTheSchedule) {
  qm::test::SeededRand rand(7);
  frame_at(kStart);
  ASSERT_EQ(screen.flyovers_initialised, 1);
  const struct {
    int kind;
    int type;
    std::int32_t min_ms;
    std::int32_t max_ms;
    std::uint32_t next;
  } expected[2] = {{0, 73, 900000, 1000000, kStart + 8000},
                   {1, 97, 600000, 900000, kStart + 15000}};
  for (int i = 0; i < 2; ++i) {
    const FlyoverSlot& slot = screen.flyovers[i];
    EXPECT_EQ(slot.kind, expected[i].kind) << "slot " << i;
    EXPECT_EQ(slot.creature_type, expected[i].type) << "slot " << i;
    EXPECT_FLOAT_EQ(slot.param, 0.4f) << "slot " << i;
    EXPECT_EQ(slot.min_interval_ms, expected[i].min_ms) << "slot " << i;
    EXPECT_EQ(slot.max_interval_ms, expected[i].max_ms) << "slot " << i;
    EXPECT_EQ(slot.next_ms, expected[i].next) << "slot " << i;
    EXPECT_EQ(slot.active, 0) << "slot " << i;
  }
}

// The preload comes 3 seconds ahead of the flight. The flock is due at 15 seconds, so its own
// preload at 12 seconds lies beyond the 9 seconds run here.
TEST_F(Flyovers, TheBigCreatureIsPreloadedAtFiveSecondsAndFliesAtEight) {
  qm::test::SeededRand rand(11);
  frame_at(kStart);
  std::uint32_t preload_ms = 0;
  std::uint32_t flight_ms = 0;
  for (std::uint32_t t = kStart + 100; t <= kStart + 9000; t += 100) {
    frame_at(t);
    // Only the first frame that sees the change is kept, so the later equality checks the exact
    // moment and not just that it happened.
    if (preload_ms == 0 && !big->async_loads().empty()) preload_ms = t;
    if (flight_ms == 0 && screen.flyovers[0].active != 0) flight_ms = t;
  }
  EXPECT_EQ(preload_ms, kStart + 5000);
  EXPECT_EQ(flight_ms, kStart + 8000);
  ASSERT_EQ(big->async_loads().size(), 1u) << "one request for direction 4";
  EXPECT_FALSE(big->async_loads()[0]) << "the flat view asks without the 3D view";
  EXPECT_TRUE(flock_east->async_loads().empty()) << "the flock's turn is later";
}

TEST_F(Flyovers, APreloadCarriesThe3dViewSwitch) {
  qm::test::SeededRand rand(11);
  auto& view = qm::shared::render::view_projection_state();
  // The view state is shared by the whole process. It is put back before the first assertion,
  // because a failing ASSERT returns at once and would otherwise leave the 3D view on for later
  // tests.
  const bool saved = view.view_active;
  view.view_active = true;
  frame_at(kStart);
  run_until(kStart + 12000);
  view.view_active = saved;
  ASSERT_EQ(flock_east->async_loads().size(), 1u);
  ASSERT_EQ(flock_west->async_loads().size(), 1u) << "the flock may fly either way";
  EXPECT_TRUE(flock_east->async_loads()[0]);
  EXPECT_TRUE(big->async_loads()[0]);
}

TEST_F(Flyovers, TheBigCreatureCrossesTheScreenAndComesBackNineHundredToAThousandSecondsLater) {
  qm::test::SeededRand rand(3);
  frame_at(kStart);
  run_until(kStart + 8000);
  // A reference into the screen's own slot, so the checks in the loop below see each frame's new
  // values.
  const FlyoverSlot& slot = screen.flyovers[0];
  ASSERT_EQ(slot.active, 1);
  EXPECT_FLOAT_EQ(slot.x, -350.0f);
  EXPECT_FLOAT_EQ(slot.vx, 165.0f);
  EXPECT_FLOAT_EQ(slot.vy, 90.75f);
  EXPECT_FLOAT_EQ(slot.scale, 2.5f);
  EXPECT_EQ(slot.direction, 4);
  EXPECT_GE(slot.y, -200.0f);
  EXPECT_LE(slot.y, 19.0f);

  std::uint32_t t = kStart + 8000;
  while (slot.active != 0 && t < kStart + 60000) {
    t += 50;
    frame_at(t);
    if (slot.active != 0) {
      // The animation frame comes from the clock and not from the start of the flight: at t =
      // 108100, 108100 / 90 is 1201 in whole numbers, and 1201 % 8 is frame 1.
      EXPECT_EQ(slot.frame, static_cast<int>((t / 90) % 8));
    }
  }
  ASSERT_EQ(slot.active, 0);
  // 1599 pixels at 165 per second.
  EXPECT_NEAR(static_cast<double>(t - (kStart + 8000)), 1599.0 / 165.0 * 1000.0, 60.0);
  // Cleared with the flight, so that the sprites are requested again before the next one.
  EXPECT_EQ(slot.preloaded, 0);
  EXPECT_GE(slot.next_ms - t, 900000u);
  EXPECT_LE(slot.next_ms - t, 1000000u);
}

// The wait is 900000 plus the combined draw modulo 100001, which makes both ends of the range
// possible. Draws 3 and 1700 combine to 100004 and wrap to 3, so the wait is 900003 ms. The first
// draw is the high half.
TEST_F(Flyovers, TheWaitAfterAFlightTakesTheFullRange) {
  // Two draws make one value: 3 * 32768 + 5 = 98309 (below 100001) and a value
  // past a single draw's range.
  const struct {
    const char* what;
    std::vector<int> draws;
    std::uint32_t wait;
  } cases[] = {
      {"small draws", {0, 0}, 900000},
      {"draws that need two halves", {3, 5}, 900000 + 98309},
      {"draws past the range wrap", {3, 1700}, 900000 + (3u * 32768u + 1700u) % 100001u},
      {"the largest draws", {32767, 32767}, 900000 + (32767u * 32768u + 32767u) % 100001u},
  };
  for (const auto& c : cases) {
    frame_at(kStart);
    FlyoverSlot& slot = screen.flyovers[0];
    slot.active = 1;
    slot.vx = 165.0f;
    // Already past the right exit, so the next frame ends the flight and draws the new wait. The
    // script is installed only after the kStart frame and therefore serves just that wait.
    slot.x = 1300.0f;
    // Puts the flock far into the future, so that it takes no draws from the script.
    screen.flyovers[1].next_ms = kStart + 10000000;
    std::uint32_t now = game.now_ms + 16;
    qm::test::RandScript script(c.draws, 0);
    frame_at(now);
    EXPECT_EQ(slot.active, 0) << c.what;
    EXPECT_EQ(slot.next_ms - now, c.wait) << c.what;
    EXPECT_EQ(script.draws(), 2u) << c.what;
  }
}

// Movement time is capped at 200 ms a frame, so after a stall the creature does not jump across
// the screen: at 165 pixels per second both the 2 s and the 60 s gap move it 33 pixels. All four
// cases together add about 107 pixels, so it is still in flight at the end.
TEST_F(Flyovers, ALongFrameMovesACreatureByAtMostAFifthOfASecond) {
  qm::test::SeededRand rand(5);
  frame_at(kStart);
  run_until(kStart + 8000);
  const FlyoverSlot& slot = screen.flyovers[0];
  ASSERT_EQ(slot.active, 1);
  const struct {
    const char* what;
    std::uint32_t gap_ms;
    float seconds;
  } cases[] = {
      {"a 2 s stall", 2000, 0.2f},
      {"a 50 ms frame", 50, 0.05f},
      {"exactly 200 ms", 200, 0.2f},
      {"a 60 s stall", 60000, 0.2f},
  };
  for (const auto& c : cases) {
    const float x = slot.x;
    const float y = slot.y;
    frame_at(game.now_ms + c.gap_ms);
    ASSERT_EQ(slot.active, 1) << c.what;
    EXPECT_NEAR(slot.x - x, 165.0f * c.seconds, 0.01f) << c.what;
    EXPECT_NEAR(slot.y - y, 90.75f * c.seconds, 0.01f) << c.what;
  }
}

// The first draw gives the height and the second the side, so swapping them would change both.
// Height draw 5 gives 45 but 330 gives only 50, because the draw is wrapped into a range before
// the top margin is added.
TEST_F(Flyovers, TheFlockStartsOnEitherSideWithAnEvenDraw) {
  const struct {
    const char* what;
    int y_draw;
    int side_draw;
    float x;
    float vx;
    int direction;
    float y;
  } cases[] = {
      {"an even draw flies east from the left", 5, 4, -300.0f, 200.0f, 3, 45.0f},
      {"an odd draw flies west from the right", 330, 7, 1099.0f, -200.0f, 7, 50.0f},
  };
  game.map_key = "icebound";
  for (const auto& c : cases) {
    // Makes the next frame build the schedule afresh from kStart; otherwise the second case would
    // find the flags and times left by the first.
    screen.flyovers_initialised = 0;
    screen.flyovers[1] = FlyoverSlot{};
    frame_at(kStart);
    // The big creature would be due at 8 seconds and would use up draws meant for the flock at 15.
    screen.flyovers[0].next_ms = kStart + 10000000;
    qm::test::RandScript script({c.y_draw, c.side_draw});
    run_until(kStart + 15000);
    const FlyoverSlot& slot = screen.flyovers[1];
    ASSERT_EQ(slot.active, 1) << c.what;
    EXPECT_EQ(script.draws(), 2u) << c.what;
    EXPECT_EQ(slot.frame, 0) << c.what;
    EXPECT_FLOAT_EQ(slot.x, c.x) << c.what;
    EXPECT_FLOAT_EQ(slot.vx, c.vx) << c.what;
    EXPECT_FLOAT_EQ(slot.vy, 0.0f) << c.what;
    EXPECT_FLOAT_EQ(slot.scale, 1.4f) << c.what;
    EXPECT_EQ(slot.direction, c.direction) << c.what;
    EXPECT_FLOAT_EQ(slot.y, c.y) << c.what;
  }
}

// The direction of flight decides which edge counts, so a flock that has just entered from beyond
// the other edge is not ended. The exits lie between 1248 and 1250 on the right and between -449
// and -451 on the left.
TEST_F(Flyovers, TheFlockLeavesPastEitherEdge) {
  qm::test::SeededRand rand(9);
  frame_at(kStart);
  FlyoverSlot& slot = screen.flyovers[1];
  const struct {
    const char* what;
    float x;
    float vx;
    bool stays;
  } cases[] = {
      {"eastward just inside the exit", 1248.0f, 200.0f, true},
      {"eastward past the exit", 1250.0f, 200.0f, false},
      {"westward just inside the exit", -449.0f, -200.0f, true},
      {"westward past the exit", -451.0f, -200.0f, false},
  };
  for (const auto& c : cases) {
    slot.active = 1;
    slot.x = c.x;
    slot.vx = c.vx;
    slot.last_ms = 0;  // no movement this frame
    frame_at(game.now_ms + 10);
    EXPECT_EQ(slot.active != 0, c.stays) << c.what;
  }
}

// Leaving clears what belongs to a running flight but not next_ms or the initialised flag.
// Clearing last_ms keeps the time spent on another map from counting as movement later.
TEST_F(Flyovers, LeavingTheMapsStopsAFlightButKeepsTheSchedule) {
  qm::test::SeededRand rand(13);
  frame_at(kStart);
  run_until(kStart + 9000);
  ASSERT_EQ(screen.flyovers[0].active, 1);
  const std::uint32_t flock_next = screen.flyovers[1].next_ms;

  game.map_key = "aresden";
  frame_at(kStart + 9100);
  for (const FlyoverSlot& slot : screen.flyovers) {
    EXPECT_EQ(slot.active, 0);
    EXPECT_EQ(slot.last_ms, 0u);
    EXPECT_EQ(slot.preloaded, 0);
  }
  EXPECT_EQ(screen.flyovers[1].next_ms, flock_next);
  EXPECT_EQ(screen.flyovers_initialised, 1);

  // Back long after: the overdue flock is preloaded and flies 3 s later.
  game.map_key = "2ndmiddle";
  const std::uint32_t back = kStart + 200000;
  frame_at(back);
  EXPECT_EQ(screen.flyovers[1].preloaded, 1);
  // The flock was due at 115000 and it is now 300000. Starting at once would leave the sprites no
  // time to load, so the flight is moved to 3 seconds after the preload.
  EXPECT_EQ(screen.flyovers[1].next_ms, back + 3000);
  EXPECT_EQ(screen.flyovers[1].active, 0);
  run_until(back + 3000);
  EXPECT_EQ(screen.flyovers[1].active, 1);
}

// The preload is marked as done even though there is no sprite to ask, so the schedule does not
// hang on a missing one.
TEST_F(Flyovers, NoSpriteMeansNoPreloadButTheFlightGoesOn) {
  qm::test::SeededRand rand(21);
  game.sprites.erase(kBigSprite);
  frame_at(kStart);
  run_until(kStart + 8000);
  EXPECT_EQ(screen.flyovers[0].preloaded, 1);
  EXPECT_EQ(screen.flyovers[0].active, 1);
}

// ---- the landmark

// The view below: origin 0, view tiles (70, 90), no pixel offsets.
constexpr int kViewTileX = 70;
// With tile 70 across and 90 down at the top left, the camera sits at pixel (2240, 2880). The
// landmark's tiles around (81, 103) then fall on the screen.
constexpr int kViewTileY = 90;
constexpr int kCameraX = kViewTileX * 32;
constexpr int kCameraY = kViewTileY * 32;

// A mouse pixel over `tile` along one axis.
int pixel_over(int tile, int view_tile) {
  for (int p = 0; p < 800; ++p) {
    if (tile_under_pixel(p, 0, view_tile, 0) == tile) return p;
  }
  // No pixel shows the tile. The hover test checks for negative coordinates so that a tile off the
  // screen cannot pass as one that is not hovered.
  return -1;
}

class Landmark : public ::testing::Test {
 protected:
  void SetUp() override {
    // The mode manager gets the only owning pointer and the fixture keeps a plain one for access.
    // That pointer is usable only until TearDown resets the manager, which happens while game
    // still exists.
    qm::test::make_current(game, "Screen_OnGame", [this](CGame* g) {
      auto made = std::make_unique<Screen_OnGame>(g);
      screen = made.get();
      return made;
    });
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->dialogs(), nullptr);
    game.map_key = "2ndmiddle";
    screen->view_origin_x = 0;
    screen->view_origin_y = 0;
    screen->view_tile_x = kViewTileX;
    screen->view_tile_y = kViewTileY;
    screen->view_pixel_x = 0;
    screen->view_pixel_y = 0;
    game.camera.x = kCameraX;
    game.camera.y = kCameraY;
  }
  void TearDown() override {
    GameModeManager::instance().reset();
    game.player = nullptr;
  }

  void hover_tile(int x, int y) {
    screen->mouse_x = static_cast<std::int16_t>(pixel_over(x, kViewTileX));
    screen->mouse_y = static_cast<std::int16_t>(pixel_over(y, kViewTileY));
  }

  qm::test::FreshStatics statics;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  Screen_OnGame* screen = nullptr;
};

// The landmark covers the 3 by 3 block from (80, 102) to (82, 104), and the cases step just
// outside each side. The label position is worked out even when nothing is hovered: 2608 - 2240 =
// 368 and 3258 - 2880 = 378.
TEST_F(Landmark, ItsTilesAreHoveredInTheFlatView) {
  const struct {
    int x;
    int y;
    bool hovered;
  } cases[] = {
      {80, 102, true},  {81, 103, true},  {82, 104, true},  {79, 103, false},
      {83, 103, false}, {81, 101, false}, {81, 105, false}, {82, 102, true},
  };
  for (const auto& c : cases) {
    hover_tile(c.x, c.y);
    ASSERT_GE(screen->mouse_x, 0);
    ASSERT_GE(screen->mouse_y, 0);
    screen->update_landmark();
    EXPECT_EQ(screen->landmark_hovered, c.hovered ? 1 : 0) << c.x << "," << c.y;
    EXPECT_EQ(screen->landmark_label_visible, c.hovered ? 1 : 0) << c.x << "," << c.y;
    EXPECT_EQ(screen->landmark_label_x, 2608 - kCameraX);
    EXPECT_EQ(screen->landmark_label_y, 3258 - kCameraY);
  }
}

TEST_F(Landmark, OnlyItsOwnMapHasIt) {
  hover_tile(81, 103);
  // The map name has to match in full: a longer name with the same beginning and the empty name
  // are both refused.
  for (const char* map : {"icebound", "2ndmiddle2", "", "aresden"}) {
    game.map_key = map;
    // Both flags start set, so the test shows that the update clears them on another map and does
    // not merely leave them alone.
    screen->landmark_hovered = 1;
    screen->landmark_label_visible = 1;
    screen->update_landmark();
    EXPECT_EQ(screen->landmark_hovered, 0) << map;
    EXPECT_EQ(screen->landmark_label_visible, 0) << map;
  }
}

TEST_F(Landmark, AWindowOverTheMouseKeepsItFromBeingHovered) {
  hover_tile(81, 103);
  constexpr int kWindow = 4;
  if (screen->dialogs()->get_dialog(kWindow) == nullptr) {
    screen->dialogs()->register_dialog(std::make_unique<DialogBox_Placeholder>(kWindow, &game));
  }
  screen->dialogs()->enable_dialog(kWindow, 0, 0, 0, nullptr);
  IDialogBox* window = screen->dialogs()->get_dialog(kWindow);
  ASSERT_NE(window, nullptr);
  window->set_rect(static_cast<std::int16_t>(screen->mouse_x - 10),
                   static_cast<std::int16_t>(screen->mouse_y - 10), 40, 40);
  // Confirms that the window really covers the mouse; without this a misplaced window would make
  // the next checks fail for a misleading reason.
  ASSERT_TRUE(screen->dialogs()->is_point_over_dialog(screen->mouse_x, screen->mouse_y));
  screen->update_landmark();
  EXPECT_EQ(screen->landmark_hovered, 0);
  EXPECT_EQ(screen->landmark_label_visible, 0);

  screen->dialogs()->disable_dialog(kWindow);
  screen->update_landmark();
  EXPECT_EQ(screen->landmark_hovered, 1) << "uncovered, the same point hovers it";
}

// A camera looking straight down from height 724 with a focal length of 724:
// ground point (x, y) lands on screen at (x + 400 - 1000, y + 300 - 2000).
qm::shared::render::ViewProjectionState down_camera() {
  qm::shared::render::ViewProjectionState s;
  // Height and focal length are equal, so on the ground one unit is one pixel. Ground point (900,
  // 1950) lands at (300, 250), which is where the box test gets its numbers.
  s.eye_x = 1000.0f;
  s.eye_y = 2000.0f;
  s.eye_z = 724.0f;
  s.right = {1.0f, 0.0f, 0.0f};
  // Pointing up along negative y makes ground y grow downward on the screen, as pixel rows do.
  s.up = {0.0f, -1.0f, 0.0f};
  s.forward = {0.0f, 0.0f, -1.0f};
  s.focal_length = 724.0f;
  return s;
}

std::array<map3d::box_corner, 8> flat_box(float x0, float y0, float x1, float y1) {
  std::array<map3d::box_corner, 8> corners{};
  for (int i = 0; i < 8; ++i) {
    // Bit 0 of the index picks the x side and bit 1 the y side. Bit 2 is not used, so corners 4 to
    // 7 repeat corners 0 to 3 until a test moves them.
    corners[i] = {(i & 1) != 0 ? x1 : x0, (i & 2) != 0 ? y1 : y0, 0.0f};
  }
  return corners;
}

TEST(LandmarkBox, CornersBehindOrTooNearTheEyeAreLeftOut) {
  const auto view = down_camera();
  flyover::ScreenBox box;
  ASSERT_TRUE(flyover::landmark_screen_box(flat_box(900.0f, 1950.0f, 1100.0f, 2100.0f), view, box));
  EXPECT_NEAR(box.min_x, 300.0f, 0.01f);
  EXPECT_NEAR(box.max_x, 500.0f, 0.01f);
  EXPECT_NEAR(box.min_y, 250.0f, 0.01f);
  EXPECT_NEAR(box.max_y, 400.0f, 0.01f);

  // The upper corners sit 10 below the eye: too near; the box is the lower ones.
  auto corners = flat_box(900.0f, 1950.0f, 1100.0f, 2100.0f);
  for (int i = 4; i < 8; ++i) corners[i] = {1500.0f, 2500.0f, 714.0f};
  ASSERT_TRUE(flyover::landmark_screen_box(corners, view, box));
  // At a depth of 10 the upper corners would project 500 * 72.4 = 36200 pixels to the right of
  // centre, so a right edge still at 500 proves that they were left out.
  EXPECT_NEAR(box.max_x, 500.0f, 0.01f);

  for (auto& c : corners) c.height = 800.0f;  // all above the eye
  // With no corner left there is no box, and the caller has to check the result before using it.
  EXPECT_FALSE(flyover::landmark_screen_box(corners, view, box));
}

// The margin is added to the unrounded box: the left edge 300.2 reaches to 296.2, so 297 hovers
// and 295 does not, while the bottom edge 400 reaches to 404 inclusive. The label sits at the
// middle, 400.4 cut to 400, and 4 above the top, 246.4 cut to 246.
TEST(LandmarkBox, TheMouseWithinFourPixelsHoversAndTheLabelSitsAboveTheBox) {
  const flyover::ScreenBox box{300.2f, 500.6f, 250.4f, 400.0f};
  const struct {
    const char* what;
    int mouse_x;
    int mouse_y;
    bool hovered;
  } cases[] = {
      {"inside", 400, 300, true},
      {"four left of it", 297, 300, true},
      {"five left of it", 295, 300, false},
      {"four below it", 400, 404, true},
      {"five below it", 400, 405, false},
      {"four above it", 400, 247, true},
      {"past the right edge", 505, 300, false},
  };
  for (const auto& c : cases) {
    const flyover::LandmarkLook look = flyover::landmark_look(box, c.mouse_x, c.mouse_y, 800, 600);
    EXPECT_EQ(look.hovered, c.hovered) << c.what;
    EXPECT_EQ(look.label_x, 400) << c.what;
    EXPECT_EQ(look.label_y, 250 - 4) << c.what;
    EXPECT_TRUE(look.label_visible) << c.what;
  }
}

// A box that only meets the border does not count as reaching the screen: a right edge at 0 hides
// the label and one at 0.5 shows it. On the far sides the limit is the last pixel, 799 across and
// 599 down. The last box has coordinates far outside the range of an int.
TEST(LandmarkBox, TheLabelShowsOnlyWhileTheBoxReachesTheScreen) {
  const struct {
    const char* what;
    flyover::ScreenBox box;
    bool visible;
  } cases[] = {
      {"on screen", {10.0f, 20.0f, 10.0f, 20.0f}, true},
      {"left of it", {-50.0f, 0.0f, 10.0f, 20.0f}, false},
      {"touching the left edge", {-50.0f, 0.5f, 10.0f, 20.0f}, true},
      {"right of it", {799.0f, 900.0f, 10.0f, 20.0f}, false},
      {"above it", {10.0f, 20.0f, -40.0f, 0.0f}, false},
      {"below it", {10.0f, 20.0f, 599.0f, 700.0f}, false},
      {"far away", {-1.0e30f, -1.0e29f, 1.0e30f, 2.0e30f}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(flyover::landmark_look(c.box, 0, 0, 800, 600).label_visible, c.visible) << c.what;
  }
}

}  // namespace

namespace {

// The game screen's own frames on a fake clock: the flights and the landmark
// are stepped by the per-frame update.
class ScreenFrames : public ::testing::Test {
 protected:
  ScreenFrames() {
    // Here time comes through the clock source and on_update(), not from a game.now_ms set by the
    // test. The lambda reads now through this, so the destructor replaces it.
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return now; });
    qm::shared::render::install_input_without_window();
    qm::shared::render::get_input()->set_active(true);
    game.player = &player;
    game.in_world = 1;
    game.map_key = "2ndmiddle";
    game.camera.reset(kCameraX, kCameraY);
    screen = std::make_unique<Screen_OnGame>(&game);
  }
  ~ScreenFrames() override {
    // The screen goes first, while the player, the game and the input it was running with still
    // exist.
    screen.reset();
    game.player = nullptr;
    qm::shared::render::destroy_window();
    qm::shared::set_time_ms_source({});
  }

  void frame(std::int64_t advance_ms, int mouse_x, int mouse_y) {
    now += advance_ms;
    // The mouse position is fed after the new input frame has begun and before the update, so that
    // on_update() sees it as this frame's position.
    qm::shared::render::get_input()->begin_frame();
    qm::shared::render::get_input()->feed_mouse_position(mouse_x, mouse_y);
    screen->on_update();
  }

  std::int64_t now = 100000;
  qm::test::FreshStatics statics;
  qm::test::SettingsHome home;
  qm::test::SeededRand rand{17};
  qm::test::TestGame game;
  CPlayer player;
  std::unique_ptr<Screen_OnGame> screen;
};

TEST_F(ScreenFrames, TheUpdateStepsTheFlightsAndTheLandmark) {
  const int over_x = pixel_over(81, kViewTileX);
  const int over_y = pixel_over(103, kViewTileY);
  // The map's scene holds the landmark's model where the landmark stands.
  map3d::scene_t& scene = map3d::state();
  scene.name = "2ndmiddle";
  scene.models.resize(1);
  scene.models[0].name = flyover::kLandmarkObject;
  scene.model_index = {{flyover::kLandmarkObject, 0}};
  map3d::instance_t landmark;
  landmark.x = flyover::kLandmarkX;
  // The instance stands 20 units off the landmark's own y, so the lookup has to accept a model
  // near the spot and not only one exactly on it.
  landmark.y = flyover::kLandmarkY + 20.0f;
  scene.instances.push_back(landmark);

  frame(0, 5, 5);
  EXPECT_EQ(screen->flyovers_initialised, 1);
  // No time was added before this first update, so the schedule counts from the starting clock of
  // 100000.
  EXPECT_EQ(screen->flyovers[0].next_ms, 100000u + 8000u);
  EXPECT_EQ(screen->landmark_hovered, 0);
  EXPECT_EQ(scene.highlighted_instance(), -1);

  // 80 frames of 100 ms bring the clock to 108000, exactly when the big creature is due.
  for (int i = 0; i < 80; ++i) frame(100, over_x, over_y);
  EXPECT_EQ(screen->flyovers[0].active, 1) << "8 s after the first frame";
  EXPECT_EQ(screen->landmark_hovered, 1);
  EXPECT_EQ(screen->landmark_label_x, 2608 - kCameraX);
  EXPECT_EQ(scene.highlighted_instance(), 0) << "the hovered landmark lights up";

  frame(100, 5, 5);
  EXPECT_EQ(screen->landmark_hovered, 0);
  // Moving the mouse away has to take the highlight off again; -1 means that no instance is lit.
  EXPECT_EQ(scene.highlighted_instance(), -1);
}

}  // namespace
