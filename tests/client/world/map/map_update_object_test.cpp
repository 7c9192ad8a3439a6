// update_object for descriptions, removals and the local player: where an
// object ends up, what it takes along and what the server is asked again.
#include <gtest/gtest.h>

#include "tests/client/world/map/map_move_fixture.h"

namespace qm::test {
namespace {

using MapUpdateObjectTest = MapMoveTest;

// The floating-text slot and the status frame are written by hand between two descriptions with
// the same status. Finding both on the new cell shows that they were carried, not built afresh.
TEST_F(MapUpdateObjectTest, DescriptionPlacesAndMovesWithFloatingTexts) {
  EXPECT_TRUE(describe(10001, 140, 240, 10, drawing_with(0, 1), "wolf"));
  EXPECT_EQ(map->x_by_id[10001], 140);
  EXPECT_EQ(map->y_by_id[10001], 240);
  EXPECT_EQ(cell(140, 240).name, "wolf");
  EXPECT_EQ(cell(140, 240).status_kind, 1);
  EXPECT_EQ(cell(140, 240).status_frame_count, 13);
  EXPECT_EQ(map->last_seen_ms[10001], now);
  cell(140, 240).text_slot = 7;
  cell(140, 240).status_frame = 5;

  EXPECT_TRUE(describe(10001, 142, 240, 10, drawing_with(0, 1), "wolf"));
  EXPECT_EQ(cell(140, 240).object_type, 0);
  // The old cell must let go of the slot, or two cells would claim the same text.
  EXPECT_EQ(cell(140, 240).text_slot, 0);
  EXPECT_EQ(cell(142, 240).text_slot, 7);
  EXPECT_EQ(cell(142, 240).status_frame, 5);
  EXPECT_EQ(map->x_by_id[10001], 142);
  EXPECT_EQ(living(10001), std::vector<std::string>{"142,240"});
  EXPECT_TRUE(requests.empty());
}

// The 15 x 15 search finds an object whose index is lost; each column is
// clipped to the window, so this works at the window's top edge too.
TEST_F(MapUpdateObjectTest, SearchAroundTheDestinationCarriesTexts) {
  // A 15 x 15 search reaches 7 cells to each side of the destination. The largest shift here is 5
  // columns, so each old cell lies within reach.
  struct Case {
    const char* what;
    int old_x, old_y, new_x, new_y;
  };
  const Case cases[] = {
      {"in the middle", 140, 240, 145, 243},
      {"near the top edge", 140, kPivotY + 2, 141, kPivotY + 3},
      {"on the top row", 140, kPivotY, 138, kPivotY + 1},
      {"near the left edge", kPivotX + 1, 240, kPivotX + 3, 244},
      {"near the bottom right", kPivotX + 80, kPivotY + 80, kPivotX + 78, kPivotY + 76},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    map->reset_for_map_enter();
    map->set_pivot(kPivotX, kPivotY);
    ASSERT_TRUE(describe(10002, c.old_x, c.old_y));
    cell(c.old_x, c.old_y).text_slot = 31;
    // A zero index means the object's place is unknown, which leaves the search around the
    // destination as the way to find the old cell.
    map->x_by_id[10002] = 0;
    map->y_by_id[10002] = 0;
    const std::size_t ghost_lines = log.count_in("network.log", "[GHOST-FIX]");

    ASSERT_TRUE(describe(10002, c.new_x, c.new_y));
    EXPECT_EQ(cell(c.new_x, c.new_y).text_slot, 31);
    EXPECT_EQ(living(10002), std::vector<std::string>{std::to_string(c.new_x) + "," + std::to_string(c.new_y)});
    // The old copy was moved by the search, so nothing is left for the duplicate cleaning to
    // report.
    EXPECT_EQ(log.count_in("network.log", "[GHOST-FIX]"), ghost_lines);
  }
}

TEST_F(MapUpdateObjectTest, DescriptionTakesOverAFreshCorpseOfTheSameId) {
  map->add_corpse(42, 140, 240, 1, 5, nullptr, nullptr, "Rosa", -1);
  cell(140, 240).corpse_text_slot = 12;
  // A negative index says that the id lies on the map as a corpse. The description empties the
  // corpse part of that cell and takes its text slot along to the living part of the new one.
  ASSERT_EQ(map->x_by_id[42], -140);
  EXPECT_TRUE(describe(42, 141, 240, 1, drawing_with(0), "Rosa"));
  EXPECT_EQ(cell(140, 240).corpse_type, 0);
  EXPECT_EQ(cell(140, 240).corpse_id, 0);
  EXPECT_EQ(cell(141, 240).text_slot, 12);
  EXPECT_EQ(cell(141, 240).name, "Rosa");
}

// An index that points outside the window costs the object one update: the index is cleared and
// nothing is placed. The same description then succeeds, because it meets an object without an
// index.
TEST_F(MapUpdateObjectTest, StaleIndexOutsideTheWindowDropsTheUpdate) {
  map->x_by_id[10003] = 5;
  map->y_by_id[10003] = 5;
  EXPECT_FALSE(describe(10003, 140, 240));
  EXPECT_EQ(map->x_by_id[10003], 0);
  EXPECT_EQ(cell(140, 240).object_type, 0);
  EXPECT_TRUE(describe(10003, 140, 240));
}

TEST_F(MapUpdateObjectTest, NoViewPlacesNothing) {
  // The reset is not followed by set_pivot, so the window has no place on the map. The object is
  // not placed, but the time it was last mentioned is still recorded.
  map->reset_for_map_enter();
  EXPECT_FALSE(describe(10004, 0, 0));
  EXPECT_EQ(map->x_by_id[10004], 0);
  EXPECT_EQ(map->last_seen_ms[10004], now);
}

TEST_F(MapUpdateObjectTest, RemovalEmptiesTheLivingSlotOrStartsTheCorpseFade) {
  ASSERT_TRUE(describe(10005, 140, 240, 10, Drawing{}, "bat"));
  cell(140, 240).text_slot = 3;
  // A removal returns false even when it worked, so the checks go by the cell and the index.
  EXPECT_FALSE(remove(10005));
  EXPECT_EQ(cell(140, 240).object_type, 0);
  EXPECT_EQ(cell(140, 240).npc_type, -1);
  EXPECT_EQ(cell(140, 240).name, "");
  EXPECT_EQ(cell(140, 240).text_slot, 0);
  EXPECT_EQ(cell(140, 240).object_id, 10005) << "the id stays written in the emptied cell";
  EXPECT_EQ(map->x_by_id[10005], 0);

  map->add_corpse(77, 150, 250, 2, 1, nullptr, nullptr, "Dead", -1);
  cell(150, 250).corpse_text_slot = 4;
  at(now + 500);
  EXPECT_FALSE(remove(77));
  // 0 starts the fade here, while 255 stands for a corpse that is not fading. The body stays in
  // its cell for now and its time is restarted, but its text slot and index are given up at once.
  EXPECT_EQ(cell(150, 250).corpse_fade, 0);
  EXPECT_EQ(cell(150, 250).corpse_time_ms, static_cast<std::uint32_t>(now));
  EXPECT_EQ(cell(150, 250).corpse_text_slot, 0);
  EXPECT_EQ(map->x_by_id[77], 0);
}

// With a zero index the whole window is scanned for the object. With an index outside the window
// there is no scan: the index is cleared and the copy at (171, 270) stays.
TEST_F(MapUpdateObjectTest, RemovalWithoutIndexScansTheWindow) {
  ASSERT_TRUE(describe(10006, 170, 270));
  map->x_by_id[10006] = 0;
  map->y_by_id[10006] = 0;
  remove(10006);
  EXPECT_TRUE(living(10006).empty());

  // An index outside the window is only forgotten.
  ASSERT_TRUE(describe(10007, 171, 270));
  map->x_by_id[10007] = 3;
  map->y_by_id[10007] = 3;
  remove(10007);
  EXPECT_EQ(map->x_by_id[10007], 0);
  EXPECT_EQ(living(10007), std::vector<std::string>{"171,270"});
}

// An occupant already playing action 10 is not thrown out. It moves into the corpse part of the
// same cell with its name and text slot, its index changes sign to (-141, -240), and the newcomer
// takes the living part.
TEST_F(MapUpdateObjectTest, DyingOccupantBecomesTheCorpse) {
  ASSERT_TRUE(describe(10010, 141, 240, 10, Drawing{}, "orc", 10));
  ASSERT_EQ(cell(141, 240).animation.action, 10);
  cell(141, 240).text_slot = 9;
  cell(141, 240).status_kind = 2;
  // Shows that the corpse's time counts from the moment the cell was taken over, not from the
  // start of the dying animation.
  at(now + 40);

  EXPECT_TRUE(describe(10011, 141, 240, 11, Drawing{}, "troll"));
  const MapCell& c = cell(141, 240);
  EXPECT_EQ(c.object_id, 10011);
  EXPECT_EQ(c.name, "troll");
  EXPECT_EQ(c.corpse_id, 10010);
  EXPECT_EQ(c.corpse_type, 10);
  EXPECT_EQ(c.corpse_name, "orc");
  EXPECT_EQ(c.corpse_text_slot, 9);
  EXPECT_EQ(c.corpse_fade, 255);
  EXPECT_EQ(c.corpse_time_ms, static_cast<std::uint32_t>(now));
  EXPECT_EQ(map->x_by_id[10010], -141);
  EXPECT_EQ(map->y_by_id[10010], -240);
}

// A description may take an occupied cell just as a motion event does. The occupant loses its
// index and is asked for again, and the log line carries near=0 where the motion events write
// near=1.
TEST_F(MapUpdateObjectTest, LivingOccupantIsThrownOutByADescription) {
  enter_local_player(5, 160, 260);
  ASSERT_TRUE(describe(10012, 141, 240));
  EXPECT_TRUE(describe(10013, 141, 240));
  EXPECT_EQ(cell(141, 240).object_id, 10013);
  EXPECT_EQ(map->x_by_id[10012], 0);
  EXPECT_EQ(requests, std::vector<std::uint16_t>{10012});
  EXPECT_EQ(log.count_in("network.log", "near=0 dest=(141,240) occ=10012"), 1u);
}

TEST_F(MapUpdateObjectTest, LocalPlayerPositionBelongsToTheClient) {
  enter_local_player(5, 140, 240, drawing_with(300));
  ASSERT_TRUE(describe(5, 140, 240, 1, drawing_with(300), "me"));

  // The server's other position is refused while the player is alive and well: neither the cell
  // nor the player record moves.
  EXPECT_FALSE(describe(5, 150, 240, 1, drawing_with(300), "me"));
  EXPECT_EQ(living(5), std::vector<std::string>{"140,240"});
  EXPECT_EQ(player.tile_x, 140);

  // With action 10 the server's position is taken, and the player record follows the cell.
  EXPECT_TRUE(describe(5, 150, 240, 1, drawing_with(300), "me", 10));
  EXPECT_EQ(player.tile_x, 150);
  EXPECT_EQ(living(5), std::vector<std::string>{"150,240"});
}

// The first source with equipment wins: the description, then the cell worn before, then the
// player record. With 300 on the cell, 400 in the record and 0 coming in, the player keeps 300.
TEST_F(MapUpdateObjectTest, LocalPlayerIsNeverUndressed) {
  struct Case {
    const char* what;
    std::uint16_t earlier;   // equipment on the cell before (0: no cell)
    std::uint16_t record;    // equipment of the player record
    std::uint16_t incoming;  // equipment of the description
    std::uint16_t expected;
  };
  const Case cases[] = {
      {"keeps what the cell wore", 300, 400, 0, 300},
      {"falls back to the record", 0, 400, 0, 400},
      {"a dressed description is taken", 300, 400, 500, 500},
      {"nothing anywhere stays bare", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    map->reset_for_map_enter();
    map->set_pivot(kPivotX, kPivotY);
    enter_local_player(5, 140, 240, drawing_with(c.record));
    // With no earlier description the cell is empty, which leaves the player record to fall back
    // on.
    if (c.earlier != 0) {
      ASSERT_TRUE(describe(5, 140, 240, 1, drawing_with(c.earlier), "me"));
    }
    ASSERT_TRUE(describe(5, 140, 240, 1, drawing_with(c.incoming), "me"));
    Drawing worn = cell(140, 240).drawing;
    EXPECT_EQ(first_equipment(worn), c.expected);
  }

  // Another player's bare description is taken as it is.
  ASSERT_TRUE(describe(6, 141, 240, 1, drawing_with(300), "other"));
  ASSERT_TRUE(describe(6, 141, 240, 1, drawing_with(0), "other"));
  EXPECT_EQ(first_equipment(cell(141, 240).drawing), 0);
}

// The newcomer is refused and asked for again, so the server can say where it really belongs.
TEST_F(MapUpdateObjectTest, LocalPlayerIsNeverReplaced) {
  enter_local_player(5, 140, 240);
  ASSERT_TRUE(describe(5, 140, 240, 1, Drawing{}, "me"));
  EXPECT_FALSE(describe(10014, 140, 240));
  EXPECT_EQ(cell(140, 240).object_id, 5);
  EXPECT_EQ(requests, std::vector<std::uint16_t>{10014});
}

TEST_F(MapUpdateObjectTest, DuplicatesAreCleanedWithAGhostFixLine) {
  ASSERT_TRUE(describe(10015, 140, 240));
  // A second copy the index does not know.
  MapCell& copy = cell(160, 260);
  copy = cell(140, 240);
  // The copied cell brought no second claim on a text with it, so the cleaning is tested on the
  // object alone.
  copy.text_slot = 0;
  ASSERT_EQ(living(10015).size(), 2u);

  // The index leads to (140, 240), and that cell is moved in the normal way. The copy at (160,
  // 260) is too far away for the 15 x 15 search, so the cleaning has to find it, and counts 1.
  EXPECT_TRUE(describe(10015, 141, 240));
  EXPECT_EQ(living(10015), std::vector<std::string>{"141,240"});
  EXPECT_EQ(log.count_in("network.log",
                         "[GHOST-FIX] obj=10015 action=0 placed=(141,240) cleaned=1 stale tile(s)"),
            1u);
}

// The argument 1 after the four zeros writes the object straight into the corpse part. The living
// part stays empty, but the status belongs to the cell and is set all the same.
TEST_F(MapUpdateObjectTest, WrittenAsCorpse) {
  EXPECT_TRUE(map->update_object(43, 140, 240, 2, 7, drawing_with(0, 2).data(), nullptr, "Ana", 0,
                                 0, 0, 0, 1, 0, -1, 0, false));
  const MapCell& c = cell(140, 240);
  EXPECT_EQ(c.object_type, 0);
  EXPECT_EQ(c.corpse_id, 43);
  EXPECT_EQ(c.corpse_type, 2);
  EXPECT_EQ(c.corpse_direction, 7);
  EXPECT_EQ(c.corpse_name, "Ana");
  EXPECT_EQ(c.status_kind, 2);
  EXPECT_EQ(c.status_frame_count, 11);
}

// On the same cell a stand does not cut off an attack that is still running. A move to another
// cell takes the new action at once.
TEST_F(MapUpdateObjectTest, KeepRunningLeavesAnUnfinishedAnimation) {
  ASSERT_TRUE(describe(10016, 140, 240, 10, Drawing{}, "obj", 3));
  const AnimationState attack = cell(140, 240).animation;
  ASSERT_EQ(attack.action, 3);
  ASSERT_GE(attack.max_frame, 1);
  ASSERT_TRUE(describe(10016, 140, 240));
  EXPECT_EQ(cell(140, 240).animation.action, 3) << "still attacking";
  ASSERT_TRUE(describe(10016, 141, 240));
  EXPECT_EQ(cell(141, 240).animation.action, 0) << "a new cell stands";
}

TEST_F(MapUpdateObjectTest, OutOfRangeIdsAndTypesStayInsideTheTables) {
  enter_local_player(5, 140, 240);
  // A removal, a cell inside the window, one step past each of two opposite corners, and the
  // limits of 16 bits. The window runs from (100, 200) to (180, 280).
  const int positions[][2] = {{-1, -1}, {140, 240}, {99, 199}, {181, 281}, {32767, -32768}};
  // The loop checks no result; it passes when no call breaks down. The id also serves as type and,
  // cut to 8 bits, as direction, so these leave their ranges together.
  for (int id = 30000; id <= 65535; id += 97) {
    for (const auto& p : positions) {
      map->update_object(static_cast<std::uint16_t>(id), p[0], p[1], static_cast<std::uint16_t>(id),
                         static_cast<std::uint8_t>(id), nullptr, nullptr, "x",
                         static_cast<std::int16_t>(id % 12), 0, 0, 0, 0, 0, -1, 0, id % 2 == 0);
    }
  }
  map->update_object(65535, 140, 241, 65535, 255, nullptr, nullptr, "x", 32767, 0, 0, 0, 0, 255,
                     -1, 0, true);
  map->update_object(29999, 140, 242, 65535, 9, nullptr, nullptr, "x", -5, 0, 0, 0, 0, 255, -1, 0,
                     true);
  // Id 29999 is still stored although its type and action are out of range. The unknown type gives
  // a frame time of 0 instead of a read past the timing table.
  EXPECT_EQ(cell(140, 242).object_id, 29999);
  EXPECT_EQ(cell(140, 242).animation.frame_ms, 0) << "no timing for an unknown type";
}

}  // namespace
}  // namespace qm::test
