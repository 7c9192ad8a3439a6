/*
 * Checks the pass that walks the map's tiles and draws what lies on them, together with the
 * helpers it relies on. A trace set by the fixture reports each drawing step, and the tests
 * compare those events, the map cells and the game's focus fields after a draw. Before drawing,
 * the pass also repairs the player's cell when map and player record disagree, so many tests place
 * objects first and read the cells afterwards. The last tests call the projection anchor and the
 * motion offset directly. Trace, clock, settings and frame timings outlive a single test and are
 * put back when it ends.
 */
#include "client/world/render/world_pass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/frame_sections.h"
#include "client/core/settings/config_manager.h"
#include "client/effects/sprite_fx/viderid_rift.h"
#include "client/effects/sprite_fx/viderid_rift_figure.h"
#include "client/render/view_projection.h"
#include "client/world/map/map_data.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/commands/object_picking.h"
#include "client/world/map/object_record.h"
#include "client/world/player/player_record.h"
#include "client/world/render/appearance_overrides.h"
#include "client/world/render/render_state_blocks.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/recording_sprite.h"
#include "tests/support/recording_text.h"

namespace {

// Cells are addressed relative to the pivot, so world tile 135 is column 35 of the map window.
constexpr int kPivot = 100;
constexpr int kViewTile = 30;  // camera tile 130
constexpr int kPixelX = 8;
constexpr int kPixelY = 4;
constexpr int kSectionPlayer = 0;
constexpr int kSectionObject = 1;
constexpr int kSectionLabel = 11;

using Step = WorldPassStep;

// Builds a small world with one player, a map window starting at tile 100 and a recording trace.
// Tests fill cells with put_living, call draw, and then read events_ for the steps and loaded_ for
// the object records as they were drawn.
class WorldPassTest : public ::testing::Test {
 protected:
  WorldPassTest() : screen_(&game_) {}

  void SetUp() override {
    mouse_cursor::reset();
    game_.map_data = std::make_unique<CMapData>(&game_);
    game_.map_data->set_pivot(kPivot, kPivot);
    player_.name = "Hero";
    player_.object_id = 7;
    player_.appearance_type = 1;
    // The player's record says tile (135, 136), which is cell (35, 36). Tests that put the hero
    // elsewhere therefore create a cell that contradicts the record.
    player_.x = 135;
    player_.y = 136;
    player_.hp = 10;
    player_.direction = 3;
    game_.player = &player_;
    game_.now_ms = 50000;
    set_world_pass_trace([this](const WorldPassEvent& e) {
      events_.push_back(e);
      // current_object is one shared record that is filled again for the next object, so it has to
      // be copied at the moment of the event.
      if (e.step == Step::kLivingObject) loaded_.push_back(game_.current_object);
    });
    average_frame_sections(0);
  }
  void TearDown() override {
    // The trace holds a pointer to this fixture, so it must be removed before the fixture is
    // destroyed.
    set_world_pass_trace({});
    // Drops the clock function of the test, which may refer to a variable of the finished test
    // body.
    qm::shared::set_time_ms_source({});
    game_.player = nullptr;
    average_frame_sections(0);
    // The setting is global, and the label test changes it.
    ConfigManager::get().display.namePlateStyle = 0;
  }

  // Turns a world tile into a cell of the window. The tile must lie inside the window, because the
  // result is used without a check.
  MapCell& cell_of_tile(int x, int y) {
    return *game_.map_data->cell_at_offset(x - kPivot, y - kPivot);
  }

  // Fills the living object's fields of a cell and leaves body and ground fields alone, so a test
  // can add those to the same cell. The returned reference is the map's own cell, and further
  // changes to it reach the drawing.
  MapCell& put_living(int x, int y, std::uint16_t id, std::int16_t type, const std::string& name,
                      std::uint8_t motion = 0) {
    MapCell& c = cell_of_tile(x, y);
    c.object_id = id;
    c.object_type = type;
    c.npc_type = -1;
    c.name = name;
    c.animation.action = motion;
    c.animation.direction = 1;
    return c;
  }

  // Forgets the events of the last draw first, so each check covers a single pass. The mouse rests
  // at (5, 5), in a corner of the screen.
  void draw(int view_tile_x = kViewTile, int view_tile_y = kViewTile) {
    events_.clear();
    loaded_.clear();
    screen_.draw_world_objects(kPivot, kPivot, view_tile_x, view_tile_y, kPixelX, kPixelY, 5, 5);
  }

  // The screen point of a tile under the test's camera.
  static int point_x(int tile_x) { return (tile_x - kPivot - kViewTile) * 32 - kPixelX; }
  static int point_y(int tile_y) { return (tile_y - kPivot - kViewTile) * 32 - kPixelY; }

  std::vector<WorldPassEvent> living_of(std::uint16_t id) const {
    std::vector<WorldPassEvent> out;
    for (const WorldPassEvent& e : events_) {
      if (e.step == Step::kLivingObject && e.object_id == id) out.push_back(e);
    }
    return out;
  }

  // Averages over a single frame, so calls_per_frame is the plain number of calls that were timed.
  static double section_calls(int section) {
    average_frame_sections(1);
    return frame_section_average(section).calls_per_frame;
  }

  qm::test::FreshStatics statics_;
  qm::test::SettingsHome home_;
  qm::test::TestGame game_;
  // The screen keeps the address of game_, so game_ must stay declared above it: members are built
  // in this order and destroyed in reverse.
  Screen_OnGame screen_;
  CPlayer player_;
  std::vector<WorldPassEvent> events_;
  std::vector<CEntityRenderState> loaded_;
};

// ---- visit order and layers

TEST_F(WorldPassTest, OneTileDrawsItsLayersInOrder) {
  put_living(135, 136, 7, 1, "Hero");
  MapCell& cell = put_living(134, 137, 51, 10, "Orc");
  cell.corpse_id = 50;
  cell.corpse_type = 10;
  cell.corpse_name = "Body";
  cell.ground_object_kind = 3;
  // The map object belongs to the tile, while the item, the body and the living object belong to
  // the cell. The test has to fill both to get all five layers.
  game_.map_data->tile_at(134, 137)->object_sprite = 100;

  draw();
  std::vector<WorldPassEvent> on_tile;
  for (const WorldPassEvent& e : events_) {
    // The pass reports many tiles, so the events of the one under test are picked out before the
    // order is compared.
    if (e.tile_x == 134 && e.tile_y == 137) on_tile.push_back(e);
  }
  const std::vector<Step> order = {Step::kGroundItem, Step::kDeadBody, Step::kLivingObject,
                                   Step::kMapObject, Step::kDynamicObject};
  ASSERT_EQ(on_tile.size(), order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(on_tile[i].step, order[i]) << i;
    EXPECT_EQ(on_tile[i].x, point_x(134));
    EXPECT_EQ(on_tile[i].y, point_y(137));
  }
  EXPECT_EQ(on_tile[1].object_id, 50);
  EXPECT_EQ(on_tile[2].object_id, 51);

  // Tiles come row by row; the first on screen lies four tiles up and left
  // of the camera tile (128 pixels of margin).
  std::vector<WorldPassEvent> items;
  for (const WorldPassEvent& e : events_) {
    // The ground item step is reported for tiles on screen even when they hold no item, which
    // makes it a record of the order in which tiles are visited.
    if (e.step == Step::kGroundItem) items.push_back(e);
  }
  ASSERT_GE(items.size(), 2u);
  EXPECT_EQ(items[0].tile_x, 126);
  EXPECT_EQ(items[0].tile_y, 126);
  EXPECT_EQ(items[1].tile_x, 127);
  EXPECT_EQ(items[1].tile_y, 126);
}

TEST_F(WorldPassTest, FarTilesKeepTheirMapObjectsButNotTheirObjects) {
  put_living(135, 136, 7, 1, "Hero");
  // Column 36 of the list lies past the right margin of the screen.
  const int far_x = kPivot + kViewTile + 36;
  // The point of this tile is 36 * 32 - 8 = 1144 pixels across. The living object and the map
  // object stand on the same tile, so the test shows that the two kinds have different limits.
  put_living(far_x, 131, 60, 10, "Far");
  game_.map_data->tile_at(far_x, 131)->object_sprite = 120;
  draw();
  EXPECT_TRUE(living_of(60).empty());
  int map_objects = 0;
  for (const WorldPassEvent& e : events_) {
    if (e.step == Step::kMapObject && e.tile_x == far_x && e.tile_y == 131) ++map_objects;
    EXPECT_FALSE(e.step == Step::kGroundItem && e.tile_x == far_x) << "outside the screen";
  }
  EXPECT_EQ(map_objects, 1);
}

TEST_F(WorldPassTest, TheRiftsRingIsDrawnOnceAtTheRiftsTile) {
  namespace fx = qm::client::viderid_fx;
  put_living(135, 136, 7, 1, "Hero");
  // The ring's frame and places depend on the time, so the clock is held at 1000 and the same
  // value goes to ring_layout below.
  qm::shared::set_time_ms_source([] { return 1000; });
  fx::RiftState& rift = fx::rift_state();
  rift.active = true;
  rift.kind = fx::kRiftSink;
  rift.tile_x = 133;
  rift.tile_y = 134;
  rift.envelope = fx::RiftEnvelope{};
  auto* seat = new qm::test::RecordingSprite;
  game_.effect_sprites.set(154, seat);
  draw();
  // The rift is global state. Ending it before the first assertion keeps it from reaching later
  // tests even when that assertion fails.
  fx::stop_rift();
  const fx::RingLayout ring = fx::ring_layout(point_x(133), point_y(134), 0.0f, 133, 1000);
  // Exactly one picture is drawn, although the pass visits many tiles: the ring belongs to the
  // rift's tile alone.
  ASSERT_EQ(seat->draws().size(), 1u);
  EXPECT_EQ(seat->draws()[0].x, ring.entries[0].x);
  EXPECT_EQ(seat->draws()[0].y, ring.entries[0].y);
  EXPECT_EQ(seat->draws()[0].frame, ring.frame);
}

// ---- the player's cell

TEST_F(WorldPassTest, AStalePlayerCellIsMovedOnceAndDrawnAtItsTile) {
  qm::test::LogCapture log;
  // The hero's cell is (20, 20), while the player's record says (35, 36). The record counts as
  // right, and the cell is moved to it.
  MapCell& stale = put_living(120, 120, 7, 1, "Hero");
  // One value from each group of the cell is set to something other than its default, so a move
  // that forgets a group is noticed.
  stale.text_slot = 12;
  stale.action_args = {1, 2, 3, 4};
  stale.motion.offset_x = 3.0f;
  stale.drawing[5] = 77;
  stale.appearance[17] = 9;

  draw();
  const MapCell& now = cell_of_tile(135, 136);
  EXPECT_EQ(now.object_id, 7);
  EXPECT_EQ(now.object_type, 1);
  EXPECT_EQ(now.name, "Hero");
  EXPECT_EQ(now.text_slot, 12);
  EXPECT_EQ(now.action_args[2], 3);
  EXPECT_FLOAT_EQ(now.motion.offset_x, 3.0f);
  EXPECT_EQ(now.drawing[5], 77);
  EXPECT_EQ(now.appearance[17], 9);
  // The old cell must be emptied, or the hero would exist twice. An empty cell has type -1 for
  // npc_type, not 0.
  const MapCell& old = cell_of_tile(120, 120);
  EXPECT_EQ(old.object_id, 0);
  EXPECT_TRUE(old.name.empty());
  EXPECT_EQ(old.npc_type, -1);
  EXPECT_EQ(old.text_slot, 0);

  const auto drawn = living_of(7);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].tile_x, 135);
  EXPECT_EQ(drawn[0].tile_y, 136);
  EXPECT_EQ(drawn[0].x, point_x(135));
  EXPECT_EQ(drawn[0].y, point_y(136));

  EXPECT_EQ(log.count("[DispBugFix]"), 1u);
  EXPECT_EQ(log.count("stale=(20,20) -> correct=(35,36) pivot=(100,100) world=(135,136)"), 1u);
  // After the repair cell and record agree, so a second pass logs nothing more and still draws the
  // hero once.
  draw();
  EXPECT_EQ(log.count("[DispBugFix]"), 1u) << "nothing left to repair";
  EXPECT_EQ(living_of(7).size(), 1u);
}

TEST_F(WorldPassTest, OnlyTheFirstCellInColumnOrderIsMoved) {
  put_living(140, 110, 8, 1, "Hero");  // column 40
  // A search row by row would meet (40, 10) before (20, 50). Moving this one shows that columns
  // are searched first, and the different ids tell the two apart.
  put_living(120, 150, 7, 1, "Hero");  // column 20: found first
  draw();
  EXPECT_EQ(cell_of_tile(135, 136).object_id, 7);
  EXPECT_EQ(cell_of_tile(120, 150).object_id, 0);
  // One cell is moved in a pass, so the other hero stays where it was.
  EXPECT_EQ(cell_of_tile(140, 110).object_id, 8);
}

// One situation in which the hero is in no cell at all, and whether the pass may create the object
// again from the player's record.
struct ReinsertCase {
  const char* what;
  int hp;
  const char* body_name;  // dead body in the player's cell; null none
  bool reinserted;
};

TEST_F(WorldPassTest, AMissingPlayerIsPutBackOnlyAliveAndNotOverItsBody) {
  const std::vector<ReinsertCase> cases = {
      {"alive", 10, nullptr, true},
      {"zero hit points", 0, nullptr, false},
      {"negative hit points", -5, nullptr, false},
      {"over its own body", 10, "Hero", false},
      {"over another's body", 10, "Other", true},
  };
  for (const ReinsertCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a new map, because a hero put back by the case before would otherwise still
    // be in its cell.
    game_.map_data = std::make_unique<CMapData>(&game_);
    game_.map_data->set_pivot(kPivot, kPivot);
    player_.hp = c.hp;
    if (c.body_name != nullptr) {
      MapCell& own = cell_of_tile(135, 136);
      own.corpse_id = 90;
      own.corpse_type = 1;
      // The body's name decides: under "Hero" it is taken for the player's own and blocks the
      // return, under another name it does not.
      own.corpse_name = c.body_name;
    }
    draw();
    const MapCell& cell = cell_of_tile(135, 136);
    if (c.reinserted) {
      EXPECT_EQ(cell.object_id, 7);
      EXPECT_EQ(cell.object_type, 1);
      EXPECT_EQ(cell.name, "Hero");
      EXPECT_EQ(living_of(7).size(), 1u);
    } else {
      EXPECT_EQ(cell.object_id, 0);
      EXPECT_TRUE(cell.name.empty());
      EXPECT_TRUE(living_of(7).empty());
    }
  }
}

TEST_F(WorldPassTest, APlayerTileOutsideTheWindowIsLeftAlone) {
  player_.x = 300;  // column 200 of the window: outside
  put_living(120, 120, 7, 1, "Hero");
  draw();
  // There is no cell for column 200, so the hero keeps the old one. Clearing it without a target
  // would lose the object.
  EXPECT_EQ(cell_of_tile(120, 120).object_id, 7);
}

TEST_F(WorldPassTest, ObserverModeNeitherRepairsNorDrawsThePlayer) {
  qm::test::LogCapture log;
  screen_.spectator_mode = 1;
  // This tile is on screen, so the missing event below comes from observer mode and not from the
  // tile's place.
  put_living(130, 130, 7, 1, "Hero");  // stale, and on screen
  put_living(133, 133, 51, 10, "Orc");
  draw();
  EXPECT_EQ(cell_of_tile(130, 130).object_id, 7);
  EXPECT_EQ(cell_of_tile(135, 136).object_id, 0);
  EXPECT_TRUE(living_of(7).empty());
  // Other objects are still drawn, which shows that the pass itself has run.
  EXPECT_EQ(living_of(51).size(), 1u);
  EXPECT_EQ(log.count("[DispBugFix]"), 0u);
}

TEST_F(WorldPassTest, TheLocalPlayerLeavesItsRectangleForTreesAndRoofs) {
  put_living(135, 136, 7, 1, "Hero");
  // The negative values mark a rectangle that has not been written, so that any copy into it can
  // be seen.
  game_.player_rect = {-5, -5, -5, -5};
  game_.last_drawn_rect = {11, 22, 33, 44};
  draw();
  // The player is the only object: its rectangle is the last one drawn.
  EXPECT_EQ(game_.player_rect.x, game_.last_drawn_rect.x);
  EXPECT_EQ(game_.player_rect.y, game_.last_drawn_rect.y);
  EXPECT_EQ(game_.player_rect.width, game_.last_drawn_rect.width);
  EXPECT_EQ(game_.player_rect.height, game_.last_drawn_rect.height);

  screen_.spectator_mode = 1;
  // Marked again, because the first draw has overwritten the rectangle.
  game_.player_rect = {-5, -5, -5, -5};
  draw();
  EXPECT_EQ(game_.player_rect.x, -5) << "not drawn: the last rectangle stays";
  EXPECT_EQ(game_.player_rect.height, -5);
}

TEST_F(WorldPassTest, ClearingAnObjectRecordKeepsTheBodyAndTheGround) {
  // A copy of the cell, so the map keeps its own and just this record is cleared.
  MapCell c = put_living(125, 125, 33, 12, "Wolf", 3);
  c.npc_type = 17;
  c.appearance.fill(4);
  c.drawing.fill(5);
  c.text_slot = 9;
  c.status_start_ms = 1234;
  c.status_kind = 1;
  c.status_frame = 2;
  c.status_frame_count = 13;
  c.action_args = {1, 2, 3, 4};
  c.animation.frame = 6;
  c.motion.active = 1;
  c.motion.offset_x = 7.0f;
  c.corpse_id = 44;
  c.corpse_name = "Bones";
  c.corpse_text_slot = 3;
  c.ground_item_id = 99;
  c.ground_object_kind = 2;

  // Ends the living object and resets its fields to zero or empty, apart from npc_type, which
  // becomes -1. The body and the ground fields share the cell but have their own life, so they
  // must survive.
  clear_object_record(c);
  EXPECT_EQ(c.object_id, 0);
  EXPECT_EQ(c.object_type, 0);
  EXPECT_EQ(c.npc_type, -1);
  EXPECT_TRUE(c.name.empty());
  for (std::uint8_t b : c.appearance) EXPECT_EQ(b, 0);
  for (std::uint8_t b : c.drawing) EXPECT_EQ(b, 0);
  EXPECT_EQ(c.text_slot, 0);
  EXPECT_EQ(c.status_start_ms, 0u);
  EXPECT_EQ(c.status_kind, 0);
  EXPECT_EQ(c.status_frame_count, 0);
  for (std::int16_t a : c.action_args) EXPECT_EQ(a, 0);
  EXPECT_EQ(c.animation.frame, 0);
  EXPECT_EQ(c.motion.active, 0);
  EXPECT_EQ(c.motion.offset_x, 0.0f);
  EXPECT_EQ(c.corpse_id, 44);
  EXPECT_EQ(c.corpse_name, "Bones");
  EXPECT_EQ(c.corpse_text_slot, 3);
  EXPECT_EQ(c.ground_item_id, 99);
  EXPECT_EQ(c.ground_object_kind, 2);
}

// ---- labels and focus

TEST_F(WorldPassTest, ADyingObjectGetsNoLabelAndNoFocus) {
  // Labels are seen by their texts: the label section also times the
  // floating-text anchors every drawn object sets.
  qm::test::RecordingText text;
  ConfigManager::get().display.namePlateStyle = 1;
  put_living(135, 136, 7, 1, "Hero");
  put_living(132, 131, 20, 2, "Friend", 0);
  // Motion 10 is dying. "Friend" has the same type but stands still, so a missing label on "Dying"
  // can only come from the motion.
  put_living(133, 131, 21, 2, "Dying", 10);
  put_living(134, 131, 22, 12, "Beast", 10);
  // The mouse on the dying player's point.
  screen_.draw_world_objects(kPivot, kPivot, kViewTile, kViewTile, kPixelX, kPixelY, point_x(133),
                             point_y(131) - 20);
  auto drawn = [&](const std::string& needle) {
    for (const auto& t : text.draws) {
      if (t.text.find(needle) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(drawn("Friend"));
  EXPECT_FALSE(drawn("Dying"));
  EXPECT_FALSE(drawn("Beast"));
  // Another target would be accepted here; it just must not be object 21. The first half of the
  // condition keeps the target from being read when there is none.
  EXPECT_FALSE(mouse_cursor::has_hover_target() && mouse_cursor::hover_target().id == 21);
}

TEST_F(WorldPassTest, PlayersAndOtherObjectsAreTimedInTheirOwnSections) {
  put_living(135, 136, 7, 1, "Hero");
  put_living(132, 131, 20, 2, "Friend");
  draw();
  average_frame_sections(1);
  // Types 1 and 2 both count as players, so two calls are expected at least. The object section
  // must stay at zero until the type 12 beast is added.
  EXPECT_GE(frame_section_average(kSectionPlayer).calls_per_frame, 2.0);
  EXPECT_EQ(frame_section_average(kSectionObject).calls_per_frame, 0.0);

  put_living(133, 131, 30, 12, "Beast");
  draw();
  average_frame_sections(1);
  EXPECT_GE(frame_section_average(kSectionObject).calls_per_frame, 1.0);
}

TEST_F(WorldPassTest, TheObjectLabelNeedsAName) {
  CEntityRenderState state;
  state.owner_type = 2;
  screen_.draw_object_label(state, 10, 10);
  // Without a name the label returns before its timing starts, so the section shows no call at
  // all.
  EXPECT_EQ(section_calls(kSectionLabel), 0.0);
  // The rest of the name array is filled with zeros by this assignment, so the name is terminated.
  state.name = {'A', 'b'};
  screen_.draw_object_label(state, 10, 10);
  // The second call uses an object that is not a player, so both kinds of label must be timed for
  // the count to reach two.
  state.owner_type = 12;
  screen_.draw_object_label(state, 10, 10);
  EXPECT_GE(section_calls(kSectionLabel), 2.0);
}

TEST_F(WorldPassTest, WithoutAFocusTheFocusedTileNameAndLabelAreCleared) {
  put_living(135, 136, 7, 1, "Hero");
  // Leftovers of an earlier focus are put in by hand, since the zeros checked below would
  // otherwise be there from the start.
  game_.hover_tile_x = 5;
  game_.hover_tile_y = 6;
  game_.hover_name = "Old";
  game_.label_focus_id = 9;
  // The mouse over the HUD line: nothing of the world takes the focus.
  screen_.draw_world_objects(kPivot, kPivot, kViewTile, kViewTile, kPixelX, kPixelY, 400, 590);
  EXPECT_FALSE(mouse_cursor::has_hover_target());
  EXPECT_EQ(game_.hover_tile_x, 0);
  EXPECT_EQ(game_.hover_tile_y, 0);
  EXPECT_TRUE(game_.hover_name.empty());
  EXPECT_EQ(game_.label_focus_id, 0);
}

// A locked target of a given age and the result after one pass. The limit is exclusive: 10000 ms
// keeps the lock, 10001 ms ends it.
struct TimedTargetCase {
  const char* what;
  std::uint16_t id;
  std::uint32_t age_ms;
  bool cleared;
};

TEST_F(WorldPassTest, ATimedTargetExpiresWhenItsObjectIsDrawnAfterTenSeconds) {
  put_living(135, 136, 7, 1, "Hero");
  put_living(133, 133, 51, 10, "Orc");
  // Its point is 40 * 32 - 8 = 1272 pixels across. The expiry is checked while an object is drawn,
  // so this target stays locked even after 20 seconds.
  put_living(170, 133, 52, 10, "Away");  // off screen: not drawn
  const std::vector<TimedTargetCase> cases = {
      {"old and drawn", 51, 10001, true},
      {"exactly ten seconds", 51, 10000, false},
      {"fresh", 51, 5000, false},
      {"old but not drawn", 52, 20000, false},
  };
  for (const TimedTargetCase& c : cases) {
    SCOPED_TRACE(c.what);
    game_.lock_id = c.id;
    game_.lock_x = 133;
    game_.lock_y = 133;
    // The game time is 50000 and the highest age 20000, so the subtraction stays above zero.
    game_.lock_ms = game_.now_ms - c.age_ms;
    draw();
    EXPECT_EQ(game_.lock_id, c.cleared ? 0 : c.id);
    // A cleared lock has id 0 but the place (-1, -1), because 0 is a possible coordinate.
    EXPECT_EQ(game_.lock_x, c.cleared ? -1 : 133);
    EXPECT_EQ(game_.lock_y, c.cleared ? -1 : 133);
  }
}

// ---- nothing to draw

TEST_F(WorldPassTest, ANegativeViewTileDrawsNothing) {
  put_living(120, 120, 7, 1, "Hero");
  put_living(133, 133, 51, 10, "Orc");
  // One negative coordinate is enough to stop the pass. It stops before the player's cell is
  // repaired, so the stale hero stays at (120, 120).
  for (const auto& [vx, vy] : std::vector<std::pair<int, int>>{{-1, kViewTile}, {kViewTile, -1}}) {
    draw(vx, vy);
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(cell_of_tile(120, 120).object_id, 7) << "no repair";
  }
}

TEST_F(WorldPassTest, NoPlayerRecordOrNoMapDrawsNothing) {
  put_living(133, 133, 51, 10, "Orc");
  game_.player = nullptr;
  draw();
  // The trace is empty in both cases, although an object stands in the map for the first. Neither
  // missing part may be touched by the pass.
  EXPECT_TRUE(events_.empty());
  game_.player = &player_;
  game_.map_data.reset();
  draw();
  EXPECT_TRUE(events_.empty());
}

// ---- what is loaded for drawing

TEST_F(WorldPassTest, ServerFedStatesAreLoadedWithoutOverrunningTheRecord) {
  put_living(135, 136, 7, 1, "Hero");
  // Name, type, motion, direction and frame are all beyond what normal play uses. The pass must
  // draw the object once and keep every copy within its field.
  MapCell& odd = put_living(132, 132, 40, -3, "ABCDEFGHIJKLMNOPQRST", 200);
  odd.npc_type = 30000;
  odd.animation.direction = 99;
  odd.animation.frame = 250;
  // The explicit length keeps the zero byte inside the string. Without it the text would end at
  // "Tw" before it reached the cell.
  put_living(133, 132, 41, 10, std::string("Tw\0o", 4), 7);
  draw();
  ASSERT_EQ(living_of(40).size(), 1u);
  const CEntityRenderState* odd_state = nullptr;
  const CEntityRenderState* zero_state = nullptr;
  for (const CEntityRenderState& s : loaded_) {
    if (s.object_id == 40) odd_state = &s;
    if (s.object_id == 41) zero_state = &s;
  }
  ASSERT_NE(odd_state, nullptr);
  // The record holds 11 letters and a closing zero, so the 20 letters of the cell are cut.
  EXPECT_EQ(std::string(odd_state->name.data()), "ABCDEFGHIJK");
  EXPECT_EQ(odd_state->name[11], '\0');
  EXPECT_EQ(odd_state->owner_type, -3);
  EXPECT_EQ(odd_state->npc_table_id, 30000);
  EXPECT_EQ(odd_state->motion, 200);
  ASSERT_NE(zero_state, nullptr);
  // The record's name ends at the first zero byte, so the letter after it is not seen.
  EXPECT_EQ(std::string(zero_state->name.data()), "Tw");
}

TEST_F(WorldPassTest, TheLocalPlayerIsDrawnWithItsOwnRecord) {
  put_living(135, 136, 7, 1, "Hero");
  CEntityRenderState look;
  look.hair_style = 5;
  look.hair_colour = 2;
  look.invisible = 1;
  // Writes the look into the player's own blocks. The cell keeps its zeros, so drawing from the
  // cell would give a different look.
  store_render_state_blocks(look, player_.drawing, player_.status);
  draw();
  ASSERT_EQ(living_of(7).size(), 1u);
  // Whatever the cell says, the player's own look comes from its record.
  CEntityRenderState expected;
  // The expected look is read back from the same blocks, so whatever the packed form does to a
  // value applies to both sides.
  load_render_state_blocks(expected, player_.drawing, player_.status);
  const CEntityRenderState& drawn = loaded_.front();
  EXPECT_EQ(drawn.hair_style, expected.hair_style);
  EXPECT_EQ(drawn.hair_colour, expected.hair_colour);
  EXPECT_EQ(drawn.invisible, expected.invisible);
}

// ---- projection anchor

TEST(WorldAnchor, AnchorsAndGivesTheStateBack) {
  namespace render = qm::shared::render;
  qm::test::FreshStatics statics;
  render::SpriteDrawState before = render::save_sprite_draw_state();
  // The state before the scope is set to unusual values, so that both their reset inside it and
  // their return after it can be seen.
  before.options.height_ramp = true;
  before.options.raised_height = 5.0f;
  render::restore_sprite_draw_state(before);
  {
    const WorldAnchorScope anchor(12.0f, 34.0f, true, 0.25f, 0.5f);
    const render::ViewOptions& o = render::view_projection_state().options;
    EXPECT_TRUE(o.anchor_locked);
    EXPECT_FLOAT_EQ(o.anchor_x, 12.0f);
    EXPECT_FLOAT_EQ(o.anchor_y, 34.0f);
    EXPECT_FLOAT_EQ(o.point_offset_x, 0.25f);
    EXPECT_FLOAT_EQ(o.point_offset_y, 0.5f);
    EXPECT_TRUE(o.depth_refinement);
    EXPECT_TRUE(o.terrain_lift);
    // Height ramp and raised height are switched off inside the scope, although the caller had
    // them set.
    EXPECT_FALSE(o.height_ramp);
    EXPECT_FLOAT_EQ(o.raised_height, 0.0f);
  }
  // The anchor's destructor ran at the end of the block above, and it must bring back the complete
  // state, not just the fields it changed.
  EXPECT_TRUE(render::save_sprite_draw_state() == before);
}

// ---- motion offset

class MotionOffsetTest : public WorldPassTest {
 protected:
  // Fills the outputs with 99 before the call, so a zero in the result must have been written by
  // get_motion_offset and not left alone.
  void offset(int cell_x, int cell_y, int& x, int& y, float& fx, float& fy) {
    x = y = 99;
    fx = fy = 99.0f;
    game_.get_motion_offset(cell_x, cell_y, x, y, fx, fy);
  }
};

TEST_F(MotionOffsetTest, WholePixelsAndFractionsOfSlidingMotions) {
  MapCell& cell = *game_.map_data->cell_at_offset(10, 12);
  // The whole part is cut toward zero and the rest keeps its sign: 12.75 gives 12 and 0.75, -5.5
  // gives -5 and -0.5.
  cell.motion.offset_x = 12.75f;
  cell.motion.offset_y = -5.5f;
  // The name differs from the player's, which keeps the correction easing out of these results.
  game_.current_object.name = {'O', 'r', 'c'};
  struct Case {
    int motion;
    int cell_x;
    int cell_y;
    int x, y;
    float fx, fy;
  };
  // Motions 0, 1, 2 and 7 use the cell's offset; 3, 8 and 255 give zero. The last three cases use
  // cells outside the window, which must give zero instead of reading past the map.
  const std::vector<Case> cases = {
      {0, 10, 12, 12, -5, 0.75f, -0.5f}, {1, 10, 12, 12, -5, 0.75f, -0.5f},
      {2, 10, 12, 12, -5, 0.75f, -0.5f}, {7, 10, 12, 12, -5, 0.75f, -0.5f},
      {3, 10, 12, 0, 0, 0.0f, 0.0f},     {8, 10, 12, 0, 0, 0.0f, 0.0f},
      {255, 10, 12, 0, 0, 0.0f, 0.0f},   {0, 81, 12, 0, 0, 0.0f, 0.0f},
      {0, 10, -1, 0, 0, 0.0f, 0.0f},     {0, -40000, 80, 0, 0, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "motion " << c.motion << " cell " << c.cell_x << "," << c.cell_y);
    game_.current_object.motion = static_cast<std::uint8_t>(c.motion);
    int x, y;
    float fx, fy;
    offset(c.cell_x, c.cell_y, x, y, fx, fy);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    EXPECT_FLOAT_EQ(fx, c.fx);
    EXPECT_FLOAT_EQ(fy, c.fy);
  }
}

TEST_F(MotionOffsetTest, BrokenOffsetsAndAMissingMapGiveNothing) {
  MapCell& cell = *game_.map_data->cell_at_offset(3, 3);
  game_.current_object.motion = 1;
  // The last value is finite but far beyond the range of int, where C++ leaves the conversion
  // undefined. It must be refused like the NaN and the infinity.
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -3.0e38f}) {
    cell.motion.offset_x = bad;
    cell.motion.offset_y = 1.0f;
    int x, y;
    float fx, fy;
    offset(3, 3, x, y, fx, fy);
    EXPECT_EQ(x, 0);
    // The y offset of 1.0 was valid, yet it is dropped as well: one broken axis makes the whole
    // offset zero.
    EXPECT_EQ(y, 0);
    EXPECT_EQ(fx, 0.0f);
    EXPECT_EQ(fy, 0.0f);
  }
  game_.map_data.reset();
  int x, y;
  float fx, fy;
  offset(3, 3, x, y, fx, fy);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(fx, 0.0f);
}

TEST_F(MotionOffsetTest, ACorrectionEasesThePlayerOverItsCubicCurve) {
  std::int64_t clock = 100000;
  qm::shared::set_time_ms_source([&clock] { return clock; });
  // The player's record already holds the landing tile. The easing draws the hero back toward the
  // start, 2 tiles or 64 pixels, and lets that distance shrink to nothing.
  player_.x = 12;
  player_.y = 10;
  game_.blink_start_x = 10;  // shown before the correction
  game_.blink_start_y = 10;
  game_.blink_landing_x = 12;  // after it
  game_.blink_landing_y = 10;
  game_.blink_ms = 100000;
  game_.current_object.name = {'H', 'e', 'r', 'o'};

  struct Case {
    const char* what;
    int motion;
    int elapsed;
    int x;
  };
  // (B - player) * 32 + (A - B) * 32 * k^3 with k = 1 - elapsed / 385.
  const std::vector<Case> cases = {
      {"at once", 0, 0, -64}, {"half way", 1, 192, -8}, {"late", 0, 300, 0},
      {"over", 0, 385, 0},    {"running", 2, 0, 0},     {"attacking", 3, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clock = 100000 + c.elapsed;
    game_.current_object.motion = static_cast<std::uint8_t>(c.motion);
    int x, y;
    float fx, fy;
    offset(5, 5, x, y, fx, fy);
    const double k = 1.0 - c.elapsed / 385.0;
    // Easing needs motion 0 or 1 and less than 385 ms. At 192 ms k is about 0.501, its cube about
    // 0.126, and -64 times that is -8.06, cut to -8. At 300 ms less than a pixel remains, which
    // gives 0.
    const int expected = c.elapsed < 385 && c.motion <= 1 ? static_cast<int>(-64 * k * k * k) : 0;
    EXPECT_EQ(x, expected);
    if (c.elapsed == 0 && c.motion <= 1) {
      EXPECT_EQ(x, c.x);
    }
    EXPECT_EQ(y, 0);
  }

  // Another object, no correction, or a correction that went nowhere: no easing.
  clock = 100000;
  game_.current_object.motion = 0;
  // Clock and correction would still give -64 here, so the zero shows that the name must match the
  // player's.
  game_.current_object.name = {'O', 't', 'h', 'e', 'r'};
  int x, y;
  float fx, fy;
  offset(5, 5, x, y, fx, fy);
  EXPECT_EQ(x, 0);
  game_.current_object.name = {'H', 'e', 'r', 'o'};
  // Start and landing are now the same tile, so there is no distance to ease.
  game_.blink_landing_x = 10;
  offset(5, 5, x, y, fx, fy);
  EXPECT_EQ(x, 0);
  // A landing of -1 means that there is no correction. Taken as a tile, it would throw the hero
  // far to the left.
  game_.blink_landing_x = -1;
  offset(5, 5, x, y, fx, fy);
  EXPECT_EQ(x, 0);
  // The player already stood a tile further: the slide still ends on B.
  game_.blink_landing_x = 12;
  player_.x = 13;
  offset(5, 5, x, y, fx, fy);
  // The first part, (12 - 13) * 32 = -32, leads from the player's tile back to the landing. The
  // second, (10 - 12) * 32 = -64, is the slide itself at its start.
  EXPECT_EQ(x, -32 - 64);
}

}  // namespace
