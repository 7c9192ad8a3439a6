// The spectator's and the observer's camera with the window-less input, a
// fake clock and a filled object window: following, panning, dragging,
// bounds, resets, finding names and the observer's walk after the view.
#include "client/windows/arena/spectator/spectator_camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/core/game_mode_manager.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/input.h"
#include "client/render/screen_layout.h"
#include "client/ui/dialogs/dialog_box.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/arena/arena_state.h"
#include "client/windows/arena/spectator/spectator_camera_neighbours.h"
#include "client/windows/arena/spectator/spectator_view_state.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/world/commands/player_input.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/render_pass_calls.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"

namespace {

constexpr int kKeyA = 'A';
constexpr int kKeyD = 'D';
constexpr int kKeyW = 'W';
constexpr int kKeyRight = 39;
// 360 pixels a second shared over two axes, about 254.6 on each, so a diagonal is no faster than a
// straight pan.
constexpr float kDiagonal = 360.0F * 0.70710678F;
// The view centre offsets of the 800 x 600 screen.
constexpr float kCx = 400.0F;
constexpr float kCy = 304.0F;
constexpr int kPlayerTile = 100;
// The player's own tile as the camera's view origin.
constexpr float kOwnX = kPlayerTile * 32 - kCx;
// With the player on tile 100, at pixel 3200, the view's origin is 2800 in x and 2896 in y.
constexpr float kOwnY = kPlayerTile * 32 - kCy;

// A game on its own game screen with a 200 x 200 map and the player on tile 100. Tests set up a
// mode with observe() or spectate(), feed input and advance the clock through frame(), then read
// the camera state or the placed x and y.
class SpectatorCamera : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::render::install_input_without_window();
    qm::shared::render::get_screen_layout() = qm::shared::render::ScreenLayout{};
    // The clock source captures this fixture, so TearDown has to remove it before the fixture goes
    // away.
    qm::shared::set_time_ms_source([this] { return clock_ms; });
    qm::test::make_current(game, "Screen_OnGame",
                           [](CGame* g) { return std::make_unique<Screen_OnGame>(g); });
    screen = get_game_screen();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(game.player, nullptr);
    game.player->x = kPlayerTile;
    game.player->y = kPlayerTile;
    game.map_data = std::make_unique<CMapData>(nullptr);
    map().map_size_x = 200;
    map().map_size_y = 200;
    // The window of loaded tiles starts 40 tiles before the player, at tile 60. Objects can be put
    // only on tiles that this window covers.
    map().set_pivot(kPlayerTile - 40, kPlayerTile - 40);
    game.map_key = "middleland";
  }
  void TearDown() override {
    // The input object outlives the test, so a key or button left down, as after a failed
    // assertion, would reach the next test.
    for (int k : {kKeyA, kKeyD, kKeyW, kKeyRight}) input()->feed_key_up(k);
    input()->feed_mouse_up(0);
    input()->begin_frame();
    GameModeManager::instance().reset();
    qm::shared::set_time_ms_source({});
  }

  static qm::shared::render::IInput* input() { return qm::shared::render::get_input(); }
  CMapData& map() { return *game.map_data; }
  static SpectatorCameraState& cam() { return spectator_camera_state(); }

  // The observer's camera needs both flags: the screen's observer mode and the mark that a command
  // switched it on.
  void observe() {
    screen->observer_mode = 1;
    game.observer_by_command = 1;
  }
  // A 1 VS 1 match seen by a spectator, the fighters in slots 0 and 1.
  void spectate(const char* first = "Alba", const char* second = "Bram") {
    // The spectator's camera depends on observer mode, an arena map and the spectator's slot
    // together, so all three are set here.
    screen->observer_mode = 1;
    game.map_key = "fightzone5";
    ArenaRoomRecord& room = arena_state().room;
    room.own_slot = kArenaSpectatorSlot;
    room.phase = kArenaPhaseFighting;
    room.slot_count = 2;
    const char* names[] = {first, second};
    for (int i = 0; i < 2; ++i) {
      room.members[i].occupied = 1;
      room.members[i].alive = 1;
      room.members[i].team = static_cast<std::uint8_t>(i);
      std::strncpy(room.members[i].name, names[i], kArenaNameBytes);
    }
  }
  void hint(int slot, int tile_x, int tile_y, std::uint32_t at) {
    ArenaState& arena = arena_state();
    arena.positions.sub_code = kArenaFighterPositionsCode;
    // An x of -1 marks a slot without a known position. Only the given slot gets a hint; the y of
    // the others is left alone because their x already rules them out.
    for (int i = 0; i < 4; ++i) arena.positions.x[i] = -1;
    arena.positions.x[slot] = static_cast<std::int16_t>(tile_x);
    arena.positions.y[slot] = static_cast<std::int16_t>(tile_y);
    arena.positions_time = at;
  }
  // Places an object by writing its map cell. Type 1 counts as a character. The cell's motion
  // offset is not touched, so a slide set earlier on the same tile remains.
  MapCell& put(const std::string& name, int tile_x, int tile_y, int type = 1) {
    MapCell* cell = map().cell_at(tile_x, tile_y);
    EXPECT_NE(cell, nullptr) << tile_x << "," << tile_y;
    cell->object_type = static_cast<std::int16_t>(type);
    cell->name = name;
    return *cell;
  }
  // One frame after `ms` milliseconds; the input closes its frame after.
  bool frame(int ms = 16) {
    // Time moves before the update, and the input frame ends after it, so whatever a test feeds
    // between two calls is seen by the next update.
    clock_ms += ms;
    const bool placed = game.update_spectator_camera(x, y);
    input()->begin_frame();
    return placed;
  }
  void frames(int count, int ms = 16) {
    for (int i = 0; i < count; ++i) frame(ms);
  }
  // The position goes first so that the press happens at the new point and a drag starts from
  // there.
  void press_at(int px, int py) {
    input()->feed_mouse_position(px, py);
    input()->feed_mouse_down(0);
  }

  qm::test::FreshStatics statics;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  Screen_OnGame* screen = nullptr;
  // Starts far from zero because a last_update of 0 means that the camera has not run; tests write
  // that 0 to force a fresh jump onto the target.
  std::int64_t clock_ms = 100000;
  std::int32_t x = 0;
  std::int32_t y = 0;
};

TEST_F(SpectatorCamera, AnswersOnlyInOneOfTheTwoModes) {
  cam().last_update = 1234;
  EXPECT_FALSE(frame()) << "neither mode";
  // Declining also forgets the last update, so returning to a camera mode starts afresh instead of
  // resuming an old view.
  EXPECT_EQ(cam().last_update, 0u);

  game.observer_by_command = 1;
  EXPECT_FALSE(frame()) << "observer mode flag off";
  observe();
  game.map_data.reset();
  EXPECT_FALSE(frame()) << "no map data";
  game.map_data = std::make_unique<CMapData>(nullptr);
  map().map_size_x = 200;
  map().map_size_y = 200;
  // An improbable start value shows that the update really writes both results.
  x = y = -7;
  ASSERT_TRUE(frame());
  EXPECT_EQ(x, static_cast<int>(kOwnX));
  EXPECT_EQ(y, static_cast<int>(kOwnY));
}

TEST_F(SpectatorCamera, KeysPanDiagonallyAtFullSpeedThenTheViewCoastsToAStop) {
  observe();
  // The first frame only jumps onto the target and does not pan, so the keys are fed after it.
  ASSERT_TRUE(frame());
  input()->feed_key_down(kKeyW);
  input()->feed_key_down(kKeyD);
  // 125 frames of 16 ms are long enough for the eased speed to settle at its limit.
  frames(125);  // two seconds
  EXPECT_EQ(cam().free_camera, 1);
  EXPECT_NEAR(cam().velocity_x, kDiagonal, 0.01);
  EXPECT_NEAR(cam().velocity_y, -kDiagonal, 0.01);
  const float held_x = cam().camera_x;
  frame();
  // At full speed one frame moves the view 254.6 * 0.016, about 4.07 pixels, on each axis.
  EXPECT_NEAR(cam().camera_x - held_x, kDiagonal * 0.016F, 0.01);

  input()->feed_key_up(kKeyW);
  input()->feed_key_up(kKeyD);
  const float released_x = cam().camera_x;
  frame();
  EXPECT_GT(cam().camera_x, released_x) << "it glides on";
  // Four more seconds let the glide die out. At about 254.6 pixels a second it covers roughly 42
  // pixels in all.
  frames(250);
  EXPECT_NEAR(cam().velocity_x, 0.0F, 0.01);
  EXPECT_NEAR(cam().velocity_y, 0.0F, 0.01);
  // The glide covers about v / 6 pixels.
  EXPECT_NEAR(cam().camera_x - released_x, kDiagonal / 6.0F, 5.0);
  // The placed whole-pixel x is compared, because a tiny remaining speed may still change the
  // float without moving the picture.
  const int stopped = x;
  frames(10);
  EXPECT_EQ(x, stopped);
  EXPECT_EQ(cam().free_camera, 1) << "the view stays where it glided to";
}

TEST_F(SpectatorCamera, KeysTypedIntoATextBoxDoNotPan) {
  observe();
  ASSERT_TRUE(frame());
  // While a text box takes the typing, D is a letter and not a pan key. The key is never released,
  // so the later frame sees it as still held.
  text_input_manager::instance().active = true;
  input()->feed_key_down(kKeyD);
  frames(10);
  text_input_manager::instance().active = false;
  EXPECT_EQ(cam().free_camera, 0);
  EXPECT_FLOAT_EQ(cam().camera_x, kOwnX);
  frame();
  EXPECT_EQ(cam().free_camera, 1) << "the held key pans once the box is gone";
}

TEST_F(SpectatorCamera, SmallJitterKeepsFollowingALargerDragFreesTheView) {
  struct Case {
    int moved;
    bool frees;
  };
  for (const Case c : {Case{3, false}, Case{4, false}, Case{5, true}}) {
    SCOPED_TRACE(c.moved);
    cam() = SpectatorCameraState{};
    observe();
    ASSERT_TRUE(frame());
    press_at(400, 300);
    frame();
    EXPECT_EQ(cam().dragging, 1);
    // The pointer moves by the same amount on both axes: 4 and 4 still counts as jitter, 5 and 5
    // frees the view.
    input()->feed_mouse_position(400 + c.moved, 300 - c.moved);
    frame();
    EXPECT_EQ(cam().free_camera, c.frees ? 1 : 0);
    EXPECT_FLOAT_EQ(cam().camera_x, kOwnX) << "freeing re-anchors: no jump";
    if (c.frees) {
      // The drag is measured from where the view came free, not from the press. The world follows
      // the pointer, so 30 pixels left and 20 down move the view 30 right and 20 up.
      input()->feed_mouse_position(400 + c.moved - 30, 300 - c.moved + 20);
      frame();
      EXPECT_FLOAT_EQ(cam().camera_x, kOwnX + 30);
      EXPECT_FLOAT_EQ(cam().camera_y, kOwnY - 20);
    }
    input()->feed_mouse_up(0);
    frame();
    EXPECT_EQ(cam().dragging, 0);
  }
}

TEST_F(SpectatorCamera, SpectatorDragsStartOnlyInTheWorldObserverDragsStartAnywhere) {
  auto window = std::make_unique<DialogBox_Placeholder>(150, &game);
  // The window covers x 100 to 300 and y 100 to 250, so the point 150, 150 lies on it. That 150 is
  // also the window's id is a coincidence.
  window->set_rect(100, 100, 200, 150);
  screen->dialogs()->register_dialog(std::move(window));
  screen->dialogs()->enable_dialog(150, 0, 0, 0, nullptr);
  ASSERT_TRUE(screen->dialogs()->is_point_over_dialog(150, 150));
  struct Case {
    const char* what;
    bool spectating;
    int px, py;
    bool drags;
  };
  const Case cases[] = {
      {"spectator on the panel", true, 400, 515, false},
      {"spectator on a window", true, 150, 150, false},
      {"spectator in the world", true, 400, 300, true},
      {"observer on the panel's place", false, 400, 515, true},
      {"observer on a window", false, 150, 150, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cam() = SpectatorCameraState{};
    if (c.spectating) {
      spectate();
      // A spectator needs a fighter to follow, or the update would decline and there would be no
      // view to drag.
      put("Alba", 104, 100);
    } else {
      // The previous case may have left the spectator's slot and an arena map behind, and the
      // observer's camera would then not be the one tested.
      arena_state().room.own_slot = kArenaNoSlot;
      game.map_key = "middleland";
      observe();
    }
    ASSERT_TRUE(frame());
    const float before = cam().camera_x;
    press_at(c.px, c.py);
    frame();
    input()->feed_mouse_position(c.px - 40, c.py);
    frame();
    EXPECT_EQ(cam().free_camera, c.drags ? 1 : 0);
    input()->feed_mouse_position(c.px - 80, c.py);
    frame();
    if (c.drags) {
      // The first 40 pixels free the view and set a new anchor; only the second 40 move it.
      EXPECT_FLOAT_EQ(cam().camera_x, before + 40);
    } else {
      EXPECT_NEAR(cam().camera_x, before, 1.0F) << "the view keeps following";
    }
    input()->feed_mouse_up(0);
    frame();
  }
}

TEST_F(SpectatorCamera, AQuickTapDoesNotLeaveFollowing) {
  observe();
  ASSERT_TRUE(frame());
  input()->feed_mouse_position(400, 300);
  input()->feed_mouse_down(0);
  // Press and release fall into the same input frame, so the button is already up when the camera
  // looks at it and no drag may begin.
  input()->feed_mouse_up(0);
  frame();
  frame();
  EXPECT_EQ(cam().free_camera, 0);
  EXPECT_EQ(cam().dragging, 0);
}

TEST_F(SpectatorCamera, FighterHintsExpireAndOutweighAFarNamesake) {
  spectate();
  struct Case {
    const char* what;
    std::uint32_t hint_age;
    int object_dx;       // object tile offset from the hint, in tiles
    float object_slide;  // its motion offset in x
    bool placed;
    float at_x;  // expected followed pixel x
  };
  // The hint sits on tile 110; the player stands on 100.
  const Case cases[] = {
      {"fresh hint, object near", 0, 2, 0.0F, true, 112 * 32},
      {"fresh hint, object 192 px off", 0, 6, 0.0F, true, 116 * 32},
      {"fresh hint, object 300 px off", 0, 9, 12.0F, true, 110 * 32},
      {"hint 3000 ms old", 3000, 9, 12.0F, true, 110 * 32},
      {"hint 3001 ms old: the object counts", 3001, 9, 12.0F, true, 119 * 32 + 12},
      {"stale hint and no object", 3001, -99, 0.0F, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Objects of the previous case must go, or the name search would find a second Alba.
    map().cells.assign(map().cells.size(), MapCell{});
    // The stored name is in capitals while the room says Alba, so each case also needs the
    // case-blind match. An offset of -99 means that there is no such object.
    if (c.object_dx != -99) put("ALBA", 110 + c.object_dx, 100).motion.offset_x = c.object_slide;
    // Someone else stands on the hint.
    put("Bram", 110, 100);
    cam().last_update = 0;
    // The hint's age has to be exact at the update. The clock is moved to the time of the coming
    // frame to stamp the hint, then put back because frame() adds the same 16 ms.
    clock_ms += 16;
    hint(0, 110, 100, static_cast<std::uint32_t>(clock_ms) - c.hint_age);
    clock_ms -= 16;
    ASSERT_EQ(frame(), c.placed);
    if (c.placed) {
      // Beside a fresh hint an object 6 * 32 = 192 pixels away is still believed, but one 9 * 32 +
      // 12 = 300 pixels away is taken for a namesake and the hint's tile is followed.
      EXPECT_FLOAT_EQ(cam().camera_x, c.at_x - kCx);
      EXPECT_FLOAT_EQ(cam().camera_y, 100 * 32 - kCy);
    }
  }
}

TEST_F(SpectatorCamera, FollowsTheNextLivingFighterWhenTheWatchedOneFalls) {
  spectate();
  put("Alba", 104, 100);
  put("Bram", 96, 100);
  arena_state().spectated_slot = 0;
  ASSERT_TRUE(frame());
  EXPECT_FLOAT_EQ(cam().camera_x, 104 * 32 - kCx);
  arena_state().room.members[0].alive = 0;
  // Forces a fresh start, so the view lands on the next fighter at once and the position can be
  // compared exactly.
  cam().last_update = 0;
  ASSERT_TRUE(frame());
  EXPECT_EQ(arena_state().spectated_slot, 1);
  EXPECT_FLOAT_EQ(cam().camera_x, 96 * 32 - kCx);
  arena_state().room.members[0].occupied = 0;
  arena_state().room.members[1].occupied = 0;
  // With no occupied slot there is no target, and the update leaves the placement to others by
  // returning false.
  EXPECT_FALSE(frame()) << "nobody to follow";
}

TEST_F(SpectatorCamera, FollowingEasesPastTheDeadZoneAndJumpsOverLongDistances) {
  spectate();
  MapCell& alba = put("Alba", 104, 100);
  ASSERT_TRUE(frame());
  const float start = cam().camera_x;
  // A slide of 20 pixels stays below the 24 that the target may move before the view reacts.
  alba.motion.offset_x = 20.0F;  // inside the 24-pixel dead zone
  frames(30);
  EXPECT_FLOAT_EQ(cam().camera_x, start);
  alba.motion.offset_x = 0.0F;
  // Type 0 takes the object out of the search even though its name remains in the cell.
  map().cell_at(104, 100)->object_type = 0;
  put("Alba", 110, 100);
  frames(5);
  EXPECT_GT(cam().camera_x, start);
  // The target moved 6 * 32 = 192 pixels. The view stops 24 short of it, so it may travel at most
  // 168.
  EXPECT_LT(cam().camera_x, start + 6 * 32 - 24) << "eased, not jumped";
  frames(200);
  EXPECT_NEAR(cam().camera_x, start + 6 * 32 - 24, 0.5) << "trails by the dead zone";

  map().cell_at(110, 100)->object_type = 0;
  // The view trails 24 pixels behind tile 110, so the target is now 1120 - 24 = 1096 pixels away,
  // past the limit for easing. The view lands right on it, without the dead zone's remainder.
  put("Alba", 75, 100);  // 35 tiles back: beyond 960 pixels
  frame();
  EXPECT_FLOAT_EQ(cam().camera_x, 75 * 32 - kCx);
  EXPECT_FLOAT_EQ(cam().velocity_x, 0.0F);
}

TEST_F(SpectatorCamera, ObserverFollowsTheNamedPlayerOnlyNearTheOwnCharacter) {
  observe();
  struct Case {
    const char* what;
    const char* target;
    int tile_x;
    float followed_x;
  };
  // The limit is measured from the own character and includes 6 * 32 = 192 pixels; one tile more
  // and the view falls back to the own character. The first two cases differ only in the case of
  // the typed name.
  const Case cases[] = {
      {"near", "cid", 106, 106 * 32},
      {"192 px away", "Cid", 106, 106 * 32},
      {"224 px away", "Cid", 107, kPlayerTile * 32},
      {"no target", "", 106, kPlayerTile * 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    map().cells.assign(map().cells.size(), MapCell{});
    put("CID", c.tile_x, kPlayerTile);
    set_observer_target(c.target);
    cam().last_update = 0;
    ASSERT_TRUE(frame());
    EXPECT_FLOAT_EQ(cam().camera_x, c.followed_x - kCx);
  }
}

TEST_F(SpectatorCamera, PausesMapChangesAndTeleportsStartAfresh) {
  struct Case {
    const char* what;
    int pause_ms;
    const char* map;
    int moved_tiles;
    bool free_before;
    bool resets;
  };
  const Case cases[] = {
      {"a frame", 16, "middleland", 0, true, false},
      {"500 ms", 500, "middleland", 0, true, false},
      {"501 ms", 501, "middleland", 0, true, true},
      {"another map", 16, "aresden", 0, true, true},
      {"9 tiles while free", 16, "middleland", 9, true, false},
      {"a teleport while following", 16, "middleland", 9, false, true},
      {"8 tiles while following", 16, "middleland", 8, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a clean camera, since the frames of the previous one may have left it
    // free or displaced.
    cam() = SpectatorCameraState{};
    game.map_key = "middleland";
    game.player->x = kPlayerTile;
    observe();
    ASSERT_TRUE(frame());
    if (c.free_before) {
      // Panning left moves the view away from the player, so a view that was not reset differs
      // from the player's position afterwards.
      input()->feed_key_down(kKeyA);
      frames(20);
      input()->feed_key_up(kKeyA);
      frame();
    }
    game.map_key = c.map;
    game.player->x = static_cast<std::int16_t>(kPlayerTile + c.moved_tiles);
    // The pause, the new map or the move takes effect in this one frame, which must still place
    // the view.
    ASSERT_TRUE(frame(c.pause_ms));
    const float own = (kPlayerTile + c.moved_tiles) * 32 - kCx;
    if (c.resets) {
      EXPECT_EQ(cam().free_camera, 0);
      // Nine tiles are 288 pixels, far below the 960 at which easing jumps, so an exact landing
      // can come only from the reset.
      EXPECT_FLOAT_EQ(cam().camera_x, own) << "jumps onto the target";
    } else {
      // After 8 tiles the view has merely begun to ease towards the player, so it is not there
      // yet.
      EXPECT_NE(cam().camera_x, own);
    }
  }
}

TEST_F(SpectatorCamera, AKeyHeldIntoAResetWaitsUntilTheViewHasJumped) {
  observe();
  input()->feed_key_down(kKeyD);
  // The first frame places the view and ignores the held key. Panning in that same frame would
  // free the camera before it had reached its target.
  ASSERT_TRUE(frame());
  EXPECT_EQ(cam().free_camera, 0);
  EXPECT_FLOAT_EQ(cam().camera_x, kOwnX);
  frame();
  EXPECT_EQ(cam().free_camera, 1);
}

TEST_F(SpectatorCamera, TheViewStaysWithinTheLoadedTilesAndAnObserverOnTheMap) {
  struct Case {
    const char* what;
    bool spectating;
    int player_x;
    int map_w;
    int key;
    float pinned_x;
  };
  // Two limits work together and the tighter one wins. Around the player the view centre may move
  // 26 tiles, to 3216 + 832. At the map's edge an observer's whole 800-pixel view stays on the
  // map, so the origin ends at 95 * 32 = 3040, while a spectator's view centre may reach the edge
  // itself, 3840 - 400 = 3440.
  const Case cases[] = {
      // Player centre 3216: the view centre stays within 832 pixels.
      {"observer, right", false, 100, 200, kKeyD, 3216 + 832 - kCx},
      {"spectator, right", true, 100, 200, kKeyRight, 3216 + 832 - kCx},
      {"spectator, left", true, 100, 200, kKeyA, 3216 - 832 - kCx},
      {"observer at the right edge", false, 110, 120, kKeyD, (120 - 25) * 32},
      {"spectator at the right edge", true, 110, 120, kKeyD, 120 * 32 - kCx},
      {"observer at the left edge", false, 5, 200, kKeyA, 0},
      {"spectator at the left edge", true, 5, 200, kKeyA, -kCx},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cam() = SpectatorCameraState{};
    game.player->x = static_cast<std::int16_t>(c.player_x);
    map().map_size_x = static_cast<std::int16_t>(c.map_w);
    // The loaded window follows the player, so the spectated fighter's tile exists in each case.
    // For a player on tile 5 the window begins at -35, outside the map.
    map().set_pivot(c.player_x - 40, kPlayerTile - 40);
    map().cells.assign(map().cells.size(), MapCell{});
    if (c.spectating) {
      spectate();
      put("Alba", c.player_x, kPlayerTile);
    } else {
      arena_state().room.own_slot = kArenaNoSlot;
      game.map_key = "middleland";
      observe();
    }
    ASSERT_TRUE(frame());
    input()->feed_key_down(c.key);
    // 400 frames are 6.4 seconds, at full speed more than 2000 pixels and enough to reach each
    // limit in the table.
    frames(400);
    EXPECT_FLOAT_EQ(cam().camera_x, c.pinned_x);
    // The key is still held here. Speed kept up against the edge would delay the turn when the
    // player pans back.
    EXPECT_FLOAT_EQ(cam().velocity_x, 0.0F) << "no push against the edge";
    input()->feed_key_up(c.key);
    frame();
  }
}

TEST_F(SpectatorCamera, ObserverNeverScrollsPastTheBottomEdge) {
  observe();
  map().map_size_y = 110;
  ASSERT_TRUE(frame());
  input()->feed_key_down('S');
  frames(400);
  input()->feed_key_up('S');
  // The division is in whole tiles: 600 / 32 gives 18, not 18.75, so the limit is 92 * 32 = 2944.
  EXPECT_FLOAT_EQ(cam().camera_y, (110 - 600 / 32) * 32);
}

TEST_F(SpectatorCamera, ADragAgainstTheEdgeTurnsBackAtOnce) {
  observe();
  map().map_size_x = 120;
  game.player->x = 110;
  map().set_pivot(70, 60);
  ASSERT_TRUE(frame());
  // The player's own view would begin at 110 * 32 - 400 = 3120, but the map's edge holds the
  // observer at 3040 from the first frame.
  const float edge = (120 - 25) * 32;
  EXPECT_FLOAT_EQ(cam().camera_x, edge);
  press_at(700, 300);
  frame();
  // Six pixels are enough to free the view, and the drag is then measured from 706.
  input()->feed_mouse_position(706, 300);
  frame();
  ASSERT_EQ(cam().free_camera, 1);
  input()->feed_mouse_position(306, 300);  // pulls the view 400 px past the edge
  frame();
  EXPECT_FLOAT_EQ(cam().camera_x, edge);
  input()->feed_mouse_position(316, 300);
  frame();
  // Ten pixels back move the view ten pixels at once, to 3030. With an unmoved base the pointer
  // would first have to make up the 400 pixels it was pulled past the edge.
  EXPECT_FLOAT_EQ(cam().camera_x, edge - 10) << "the drag base moved with the edge";
}

TEST_F(SpectatorCamera, BrokenCameraValuesReturnToThePlayer) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The player's pixel centre, or the followed tile when the easing
  // already jumped there.
  const float centre = kPlayerTile * 32 + 16 - kCx;
  struct Case {
    const char* what;
    bool free;
    float camera_x;
    float after;
  };
  // NaN makes each comparison false, so no distance test can catch it and the view returns to the
  // player's centre, 3216 - 400 = 2816. When following, an infinite distance does exceed the jump
  // limit, so the view lands on the tile at 2800 instead.
  const Case cases[] = {
      {"free, NaN", true, nan, centre},
      {"free, infinite", true, -inf, centre},
      {"following, NaN", false, nan, centre},
      {"following, infinite", false, inf, kOwnX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cam() = SpectatorCameraState{};
    observe();
    ASSERT_TRUE(frame());
    cam().free_camera = c.free ? 1 : 0;
    cam().camera_x = c.camera_x;
    // A speed other than zero shows that the recovery also stops the view, rather than only moving
    // it.
    cam().velocity_x = 5.0F;
    ASSERT_TRUE(frame());
    EXPECT_FLOAT_EQ(cam().camera_x, c.after);
    EXPECT_FLOAT_EQ(cam().velocity_x, 0.0F);
    EXPECT_EQ(x, static_cast<int>(c.after));
  }
}

TEST_F(SpectatorCamera, NamesMatchCaseBlindOverElevenCharactersOnCharactersInsideTheMap) {
  struct Case {
    const char* what;
    const char* cell_name;
    int type;
    int tile_x;
    const char* wanted;
    bool found;
  };
  // Names are compared over their first 11 characters, so a twelfth on either side is ignored, but
  // a shorter name is not a prefix match. Types 1 and 6 count as characters, 0 and 7 do not, and
  // an empty name finds nothing even where a cell's name is empty too.
  const Case cases[] = {
      {"case", "ALBA", 1, 100, "alba", true},
      {"type 6", "Alba", 6, 100, "Alba", true},
      {"type 0", "Alba", 0, 100, "Alba", false},
      {"a monster", "Alba", 7, 100, "Alba", false},
      {"longer name", "Albatross", 1, 100, "Alba", false},
      {"shorter name", "Alb", 1, 100, "Alba", false},
      {"twelve wanted", "Abcdefghijk", 1, 100, "abcdefghijkl", true},
      {"twelve stored", "abcdefghijkXYZ", 1, 100, "ABCDEFGHIJK", true},
      {"ten of eleven", "abcdefghij", 1, 100, "abcdefghijk", false},
      {"empty name", "", 1, 100, "", false},
      {"outside the map", "Alba", 1, 130, "Alba", false},
  };
  // Tile 130 lies in the loaded window but past this width, so its cell can be filled and must
  // still be passed over.
  map().map_size_x = 120;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    map().cells.assign(map().cells.size(), MapCell{});
    put(c.cell_name, c.tile_x, 100, c.type);
    float ox = 0;
    float oy = 0;
    std::int32_t tx = 0;
    std::int32_t ty = 0;
    // The reference point 0, 0 does not matter here, as there is a single candidate at most.
    EXPECT_EQ(game.find_named_object(c.wanted, 0, 0, ox, oy, tx, ty), c.found);
    if (c.found) {
      EXPECT_EQ(tx, c.tile_x);
      EXPECT_EQ(ty, 100);
      EXPECT_FLOAT_EQ(ox, c.tile_x * 32);
    }
  }
}

TEST_F(SpectatorCamera, TheNearestNamesakeWinsAndBrokenSlidesCountAsNone) {
  put("Alba", 90, 100);
  put("Alba", 110, 100);
  float ox = 0;
  float oy = 0;
  std::int32_t tx = 0;
  std::int32_t ty = 0;
  // From tile 108 the namesake on 110 is 2 tiles away and the one on 90 is 18; from tile 92 it is
  // the other way round.
  ASSERT_TRUE(game.find_named_object("Alba", 108 * 32, 100 * 32, ox, oy, tx, ty));
  EXPECT_EQ(tx, 110);
  ASSERT_TRUE(game.find_named_object("Alba", 92 * 32, 100 * 32, ox, oy, tx, ty));
  EXPECT_EQ(tx, 90);
  ASSERT_TRUE(game.find_named_object("Alba", 100 * 32, 100 * 32, ox, oy, tx, ty));
  EXPECT_EQ(tx, 90) << "a tie goes to the first in the window";

  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Each pair holds the slide in the cell and the part of it that counts. Up to 64 pixels either
  // way are added to the tile's position; anything beyond, or NaN, is treated as no slide at all.
  const std::pair<float, float> slides[] = {
      {10.0F, 10.0F}, {-64.0F, -64.0F}, {64.5F, 0.0F}, {-65.0F, 0.0F}, {nan, 0.0F}};
  map().cells.assign(map().cells.size(), MapCell{});
  MapCell& cell = put("Alba", 110, 100);
  for (const auto& [slide, counted] : slides) {
    cell.motion.offset_x = slide;
    cell.motion.offset_y = slide;
    ASSERT_TRUE(game.find_named_object("Alba", 0, 0, ox, oy, tx, ty));
    EXPECT_FLOAT_EQ(ox, 110 * 32 + counted) << slide;
    EXPECT_FLOAT_EQ(oy, 100 * 32 + counted) << slide;
  }
}

TEST(StepTowardViewCentre, StepsOneTileAndKeepsOffTheEdges) {
  CMapData map(nullptr);
  map.map_size_x = 100;
  map.map_size_y = 80;
  struct Case {
    int x, y, tx, ty;
    int direction, dx, dy;
  };
  // Directions run clockwise from 1 for up to 8 for up and left, with 0 for no step. From 86 a
  // target of 99 is pulled in to 88, two tiles away, so a step is made; from 87 it is one tile
  // away and none is.
  const Case cases[] = {
      {50, 40, 50, 30, 1, 0, -1},
      {50, 40, 60, 30, 2, 1, -1},
      {50, 40, 60, 40, 3, 1, 0},
      {50, 40, 60, 50, 4, 1, 1},
      {50, 40, 50, 50, 5, 0, 1},
      {50, 40, 40, 50, 6, -1, 1},
      {50, 40, 40, 40, 7, -1, 0},
      {50, 40, 40, 30, 8, -1, -1},
      // Within one tile on both axes.
      {50, 40, 51, 41, 0, 0, 0},
      {50, 40, 49, 40, 0, 0, 0},
      // Targets beyond the margins are pulled in to 12..88 and 9..71.
      {13, 40, 0, 40, 0, 0, 0},
      {86, 40, 99, 40, 3, 1, 0},
      {87, 40, 99, 40, 0, 0, 0},
      {50, 71, 60, 79, 3, 1, 0},
      {50, 70, 60, 79, 4, 1, 1},
      // A walk tile already in the margin does not step further out.
      {88, 40, 99, 60, 5, 0, 1},
      {11, 40, 0, 40, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Starting at 7 shows that both steps are written even when the answer is to stay.
    int dx = 7;
    int dy = 7;
    EXPECT_EQ(step_toward_view_centre(map, c.x, c.y, c.tx, c.ty, dx, dy), c.direction)
        << c.x << "," << c.y << " -> " << c.tx << "," << c.ty;
    EXPECT_EQ(dx, c.dx);
    EXPECT_EQ(dy, c.dy);
  }
  // A map smaller than the margins: nowhere to go.
  map.map_size_x = 20;
  map.map_size_y = 15;
  int dx = 0;
  int dy = 0;
  // A width of 20 would need x to be at least 12 and at most 8, and a height of 15 leaves no valid
  // y either. The function has to answer 0 for such an empty range.
  EXPECT_EQ(step_toward_view_centre(map, 12, 9, 30, 30, dx, dy), 0);
}

// The command processor's side: a recorder stands in for the network.
class StepSends : public IPlayerInputCalls {
 public:
  // The step and click calls do nothing, so what a test finds in sent came through send() alone.
  void step_action(CGame&, std::uint16_t) override {}
  std::uint8_t left_click_target(CGame&, int, int, int, int, std::uint32_t,
                                 std::uint16_t&) override {
    return 0;
  }
  std::uint8_t right_click_target(CGame&, int, int, int, int, std::uint32_t,
                                  std::uint16_t&) override {
    return 0;
  }
  void give_item_to(Screen_OnGame&, int, int, int) override {}
  bool send(CGame&, const std::uint8_t* bytes, std::size_t length) override {
    // The bytes are copied, because the pointer need not stay valid after the call.
    sent.emplace_back(bytes, bytes + length);
    return true;
  }
  std::vector<std::vector<std::uint8_t>> sent;
};

TEST_F(SpectatorCamera, ObserverWalksAfterTheFreeViewTheFirstStepAfterATargetWaits) {
  StepSends sends;
  // Only the address is handed over, so it is taken out again at the end of the test, before the
  // recorder is destroyed.
  player_input::set_calls(&sends);
  observe();
  set_observer_target("Cid");
  ASSERT_TRUE(frame());
  // Not while following.
  game.process_player_input(400, 300, 0, 0, 0, 0);
  EXPECT_TRUE(sends.sent.empty());

  // Pan ten tiles to the right.
  input()->feed_key_down(kKeyD);
  // One frame with the key held is enough to free the view; the distance is then set by hand to
  // have an exact one.
  frame();
  ASSERT_EQ(cam().free_camera, 1);
  input()->feed_key_up(kKeyD);
  // 320 pixels are ten tiles, far enough that the few steps below do not bring the walk to its
  // goal.
  cam().camera_x = kOwnX + 320;
  cam().velocity_x = 0;

  struct Step {
    int after_ms;
    int direction;
  };
  // The target is dropped with the first step; then 600 ms, then 40 ms.
  const Step steps[] = {{0, 3}, {40, 0}, {559, 0}, {1, 3}, {39, 0}, {1, 3}, {40, 3}};
  for (const Step& s : steps) {
    clock_ms += s.after_ms;
    // Emptied per entry, so the size check below counts the messages of this moment only.
    sends.sent.clear();
    game.process_player_input(400, 300, 0, 0, 0, 0);
    if (s.direction == 0) {
      EXPECT_TRUE(sends.sent.empty()) << s.after_ms;
      continue;
    }
    ASSERT_EQ(sends.sent.size(), 1u) << s.after_ms;
    ASSERT_EQ(sends.sent[0].size(), 7u);
    // The direction is the last of the message's seven bytes.
    EXPECT_EQ(sends.sent[0][6], s.direction);
    EXPECT_EQ(cam().observer_target, "");
  }
  // One step, then after the long wait three from the character's own tile.
  EXPECT_EQ(cam().walk_tile_x, kPlayerTile + 3);
  player_input::set_calls(nullptr);
}

TEST_F(SpectatorCamera, ThePlacementTakesTheSpectatorCameraInObserverMode) {
  observe();
  SpectatorCameraNeighbours neighbours(game);
  qm::client::CameraPlacementInput in;
  // Without this flag the placement would not be asking for the spectator's view.
  in.spectator_mode = true;
  qm::client::WorldViewOffsets view;
  qm::client::place_camera(game, in, view, neighbours);
  EXPECT_EQ(game.camera.x, static_cast<int>(kOwnX));
  EXPECT_EQ(game.camera.y, static_cast<int>(kOwnY));

  spectate();
  put("Alba", 104, 100);
  // The placement is called directly and not through frame(), so the clock has to be moved by
  // hand.
  clock_ms += 16;
  // A 1 VS 1 match: the split view's shared camera answers first, centred
  // on the tile's middle.
  qm::client::place_camera(game, in, view, neighbours);
  // The shared view centres on the middle of the tile, 3328 + 16 - 400 = 2944, which is 16 more
  // than the single camera gives for the same fighter.
  EXPECT_EQ(game.camera.x, 104 * 32 + 16 - 400);

  // Three fighters never split: the single spectator camera follows.
  ArenaRoomRecord& room = arena_state().room;
  room.slot_count = 3;
  room.members[2].occupied = 1;
  room.members[2].alive = 1;
  std::strncpy(room.members[2].name, "Cora", kArenaNameBytes);
  clock_ms += 16;
  qm::client::place_camera(game, in, view, neighbours);
  // The single camera uses the tile's own pixel position without the half tile: 3328 - 400 = 2928.
  EXPECT_EQ(game.camera.x, 104 * 32 - 400);
  // Only one update a frame: the second neighbour declines for a spectator.
  EXPECT_FALSE(neighbours.free_spectator_camera().has_value());
}

TEST_F(SpectatorCamera, TheGameScreensRenderPassPlacesTheViewOnTheObservedPlayer) {
  observe();
  put("Cid", 106, kPlayerTile);
  set_observer_target("Cid");
  // The screen's origin must match the map's loaded window, since the tile and pixel offsets
  // checked below are measured from it.
  screen->view_origin_x = static_cast<std::int16_t>(map().pivot_x);
  screen->view_origin_y = static_cast<std::int16_t>(map().pivot_y);
  RenderPassCalls calls(*screen);
  // Runs just the camera step of the render pass, which must reach the same camera as the direct
  // calls in the other tests: 3392 - 400 = 2992 in x.
  calls.call(RenderCall::kCameraPlacement);
  EXPECT_EQ(game.camera.x, 106 * 32 - 400);
  EXPECT_EQ(game.camera.y, kPlayerTile * 32 - 304);
  // The expected offsets are derived from the placed camera, so this checks that the pass also
  // stored them on the screen.
  const qm::client::WorldViewOffsets want = qm::client::view_offsets_of(
      game.camera.x, game.camera.y, screen->view_origin_x, screen->view_origin_y);
  EXPECT_EQ(screen->view_tile_x, want.view_tile_x);
  EXPECT_EQ(screen->view_pixel_y, want.view_pixel_y);
}

}  // namespace
