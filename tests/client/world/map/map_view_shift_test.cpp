// shift_view and reset_for_map_enter: objects keep their map tiles while the
// window follows the player, the outer rings come back empty, slow shifts
// are reported.
#include <gtest/gtest.h>

#include "tests/client/world/map/map_move_fixture.h"

namespace qm::test {
namespace {

// Drives CMapData::shift_view with a fake clock and checks where cells, pivot and log lines end
// up. Most tests place objects through the inherited fixture, shift, then look them up by map tile
// or by window offset. The clock, its counters and the shift statistics are static, so the
// constructor clears them before each test, and a test that wants a slow call sets slow_call
// before it shifts.
class MapViewShiftTest : public MapMoveTest {
 protected:
  MapViewShiftTest() {
    CMapData::reset_shift_statistics();
    clock_us = 0;
    reads = 0;
    slow_call = -1;
    calls = 0;
    CMapData::set_shift_clock(&fake_micros);
  }
  ~MapViewShiftTest() override {
    // Without this, CMapData would keep calling fake_micros in later tests of the same process.
    CMapData::set_shift_clock(nullptr);
    CMapData::reset_shift_statistics();
  }

  // Each shift reads the clock twice; the call numbered `slow_call` takes
  // 2500 us, every other one 10 us.
  static std::int64_t fake_micros() {
    // Parity tells the two reads of a shift apart: the first returns the time unchanged, the
    // second advances it before returning, so the difference is exactly 10 or 2500 us. An extra
    // clock read anywhere would swap the roles.
    const bool second_read = reads % 2 == 1;
    ++reads;
    if (second_read) {
      ++calls;
      clock_us += calls == slow_call ? 2500 : 10;
    }
    return clock_us;
  }

  // The limits are fixed numbers, not derived from kObjectWindowSize, so they have to change
  // together with it.
  static bool ring_offset(int o) { return o <= 1 || o >= 79; }

  // True when every cell of the two outer rings is empty.
  bool rings_empty() const {
    for (int dx = 0; dx < kObjectWindowSize; ++dx) {
      for (int dy = 0; dy < kObjectWindowSize; ++dy) {
        // One ring coordinate is enough to be checked: (1, 40) is examined, (2, 78) is interior
        // and skipped.
        if (!ring_offset(dx) && !ring_offset(dy)) continue;
        const MapCell& c = *map->cell_at_offset(dx, dy);
        if (c.object_type != 0 || c.corpse_type != 0 || !c.name.empty() ||
            c.ground_item_id != 0 || c.ground_object_kind != 0)
          return false;
      }
    }
    return true;
  }

  // Something in every cell, so the rings have something to lose.
  void fill_window() {
    for (int dx = 0; dx < kObjectWindowSize; ++dx) {
      for (int dy = 0; dy < kObjectWindowSize; ++dy) {
        MapCell& c = *map->cell_at_offset(dx, dy);
        // rings_empty looks at both the item id and the corpse type. object_type is left alone, so
        // living objects come only from describe.
        c.ground_item_id = 1;
        c.corpse_type = 3;
        c.corpse_name = "c";
      }
    }
  }

  static inline std::int64_t clock_us = 0;
  static inline std::int64_t reads = 0;
  static inline std::int64_t calls = 0;
  static inline std::int64_t slow_call = -1;
};

TEST_F(MapViewShiftTest, EastMovesObjectsOneOffsetWestOnTheSameTile) {
  fill_window();
  ASSERT_TRUE(describe(10001, kPivotX + 40, kPivotY + 40, 10, Drawing{}, "a long enough name"));
  // Written straight to the cell, not through describe, so finding it after the shift shows that
  // the cell's own state travelled along.
  cell(kPivotX + 40, kPivotY + 40).text_slot = 14;
  map->shift_view(3);
  EXPECT_EQ(map->pivot_x, kPivotX + 1);
  EXPECT_EQ(map->pivot_y, kPivotY);
  // The tile is unchanged but pivot_x is one higher, so the offset drops from 40 to 39.
  const MapCell& moved = *map->cell_at_offset(39, 40);
  EXPECT_EQ(moved.object_id, 10001);
  EXPECT_EQ(moved.name, "a long enough name");
  EXPECT_EQ(moved.text_slot, 14);
  EXPECT_EQ(map->cell_at(kPivotX + 40, kPivotY + 40), &moved);
  EXPECT_TRUE(rings_empty());
  // Offset 40 now shows the next tile east, which fill_window gave an item and a corpse but no
  // living object.
  EXPECT_EQ(map->cell_at_offset(40, 40)->object_type, 0);
}

TEST_F(MapViewShiftTest, EveryDirectionKeepsTheTile) {
  for (int direction = 1; direction <= 8; ++direction) {
    SCOPED_TRACE(direction);
    // Discards the previous direction's shift. The reset leaves the pivot at kNoView, so set_pivot
    // has to come after it.
    map->reset_for_map_enter();
    map->set_pivot(kPivotX, kPivotY);
    fill_window();
    ASSERT_TRUE(describe(10001, kPivotX + 40, kPivotY + 40));
    // From offset (3, 77) a one-tile step ends within 2..4 by 76..78, still inside the rings, so
    // no direction may erase this object.
    ASSERT_TRUE(describe(10002, kPivotX + 3, kPivotY + 77));
    map->shift_view(static_cast<std::uint8_t>(direction));
    const PixelOffset step = direction_tile_step(direction);
    EXPECT_EQ(map->pivot_x, kPivotX + step.x);
    EXPECT_EQ(map->pivot_y, kPivotY + step.y);
    EXPECT_EQ(living(10001).size(), 1u);
    EXPECT_EQ(map->cell_at(kPivotX + 40, kPivotY + 40)->object_id, 10001);
    EXPECT_EQ(map->cell_at(kPivotX + 3, kPivotY + 77)->object_id, 10002);
    EXPECT_TRUE(rings_empty());
  }
}

TEST_F(MapViewShiftTest, UnknownDirectionOnlyEmptiesTheRings) {
  for (int direction : {0, 9, 255}) {
    SCOPED_TRACE(direction);
    map->reset_for_map_enter();
    map->set_pivot(kPivotX, kPivotY);
    fill_window();
    // Offset 2 is the first column inside the ring; a step east would push the object to offset 1,
    // where it would be wiped.
    ASSERT_TRUE(describe(10001, kPivotX + 2, kPivotY + 40));
    map->shift_view(static_cast<std::uint8_t>(direction));
    EXPECT_EQ(map->pivot_x, kPivotX);
    EXPECT_EQ(map->pivot_y, kPivotY);
    EXPECT_EQ(cell(kPivotX + 2, kPivotY + 40).object_id, 10001);
    EXPECT_EQ(cell(kPivotX + 2, kPivotY + 40).corpse_name, "c");
    EXPECT_TRUE(rings_empty());
  }
}

TEST_F(MapViewShiftTest, ResetCellIsZeroedUnlikeANewOne) {
  MapCell c;
  c.name = "x";
  c.appearance[39] = 255;
  c.drawing[30] = 0xFF;
  c.corpse_fade = 3;
  c.ground_object_start_ms = 77;
  c.item_label_start_ms = 88;
  c.corpse_direction = 4;
  c.ground_object_drift = {1, 2, 3, 4};
  c.motion.active = 1;
  c.reset();
  EXPECT_EQ(c.name, "");
  EXPECT_EQ(c.appearance[39], 0);
  EXPECT_EQ(c.corpse_appearance[62], 0);
  EXPECT_EQ(c.drawing[30], 0);
  // Reset does not mean zero for these two fields: they go to 255 and -1.
  EXPECT_EQ(c.corpse_fade, 255);
  EXPECT_EQ(c.npc_type, -1);
  EXPECT_EQ(c.motion.active, 0);
  // The two start times, the corpse direction and the drift survive a reset, so code that reuses a
  // cell still finds the old values.
  EXPECT_EQ(c.ground_object_start_ms, 77u);
  EXPECT_EQ(c.item_label_start_ms, 88u);
  EXPECT_EQ(c.corpse_direction, 4);
  EXPECT_EQ(c.ground_object_drift[3], 4);
}

TEST_F(MapViewShiftTest, SummaryEveryTwoHundredCallsAndEverySlowCall) {
  struct Case {
    const char* what;
    int shifts;
    int slow;
    std::size_t slow_lines, summary_lines;
  };
  const Case cases[] = {
      {"199 fast calls write nothing", 199, -1, 0, 0},
      {"the fast 200th writes the summary", 200, -1, 0, 1},
      {"a slow 200th writes only the slow line", 200, 200, 1, 0},
      {"a slow 7th writes at once", 7, 7, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMapData::reset_shift_statistics();
    // Zero restores the read parity, and clearing calls makes slow_call count from this case's
    // first shift. clock_us may run on, since only differences matter.
    reads = 0;
    calls = 0;
    slow_call = c.slow;
    // The log accumulates over the cases, so each one compares against its own starting count.
    const std::size_t slow_before = log.count_in("client.log", "[PERF-SHIFT] slow=");
    const std::size_t summary_before = log.count_in("client.log", "[PERF-SHIFT] resumen");
    for (int i = 0; i < c.shifts; ++i) map->shift_view(i % 2 == 0 ? 3 : 7);
    EXPECT_EQ(log.count_in("client.log", "[PERF-SHIFT] slow=") - slow_before, c.slow_lines);
    EXPECT_EQ(log.count_in("client.log", "[PERF-SHIFT] resumen") - summary_before, c.summary_lines);
    // The count runs on through a summary: it is still 200 right after one was written.
    EXPECT_EQ(CMapData::shift_count, c.shifts);
  }
  EXPECT_EQ(log.count_in("client.log", "[PERF-SHIFT] resumen n=200 avg=10us max=10us ultimo=10us"), 1u);
}

TEST_F(MapViewShiftTest, SlowLineCountsWhatTheWindowHolds) {
  ASSERT_TRUE(describe(10001, kPivotX + 40, kPivotY + 40, 10, Drawing{}, "a"));
  ASSERT_TRUE(describe(10002, kPivotX + 41, kPivotY + 40, 10, Drawing{}, "b"));
  map->add_corpse(3, kPivotX + 42, kPivotY + 40, 1, 1, nullptr, nullptr, "dead", -1);
  std::array<std::uint8_t, kMapGroundItemBytes> item{};
  map->set_ground_item(kPivotX + 43, kPivotY + 40, 12, item.data(), 0, 0);
  reads = 0;
  calls = 0;
  slow_call = 1;
  // Direction 0 leaves the pivot alone but is timed and reported like a real shift, and the four
  // occupied cells at offsets 40 to 43 stay in view to be counted.
  map->shift_view(0);
  EXPECT_EQ(log.count_in("client.log",
                         "[PERF-SHIFT] slow=2500us vivos=2 cadaveres=1 items=1 (max=2500us avg=2500us n=1)"),
            1u);
}

TEST_F(MapViewShiftTest, MapEntryEmptiesTheWindowAndTheIndex) {
  ASSERT_TRUE(describe(10001, 140, 240));
  map->sweep_ghosts(140, 240);
  // Time moves on after the object was described, so the old last-seen time (now - 50) can be told
  // apart from the fresh local_step_ms (now).
  at(now + 50);
  map->frame_ms = 5;
  map->local_step_lag_ms = 9;
  map->reset_for_map_enter();
  EXPECT_EQ(map->pivot_x, kNoView);
  EXPECT_EQ(map->pivot_y, kNoView);
  EXPECT_EQ(map->x_by_id[10001], 0);
  EXPECT_EQ(map->last_seen_ms[10001], now - 50) << "last-seen times stay";
  EXPECT_EQ(map->local_step_ms, static_cast<std::uint32_t>(now));
  EXPECT_EQ(map->local_step_lag_ms, 0);
  EXPECT_EQ(map->frame_ms, 5u);
  EXPECT_EQ(map->sweep_call_ms, 0u);
  EXPECT_EQ(map->sweep_reset_ms, 0u);

  std::string name = "kept?";
  std::int16_t type = 5;
  std::uint16_t id = 5;
  std::array<std::uint8_t, kMapAppearanceBytes> appearance{};
  EXPECT_FALSE(map->get_object_at(140, 240, name, type, appearance.data(), id));
  // With the pivot back in place, an empty result proves that the cells were cleared and not
  // merely hidden by the missing view.
  map->set_pivot(kPivotX, kPivotY);
  EXPECT_TRUE(living(10001).empty());
}

}  // namespace
}  // namespace qm::test
