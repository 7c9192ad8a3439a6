// The map model's records: frame stepping, slides, directions, new cells and
// the animation timing tables.
#include <gtest/gtest.h>

#include <memory>

#include "client/assets/clock.h"
#include "client/world/map/map_data.h"

namespace {

// Drives the small value records of the map model by hand and compares their fields, then checks a
// new map's starting state and its timing tables. Time is passed in as plain milliseconds, so the
// stepping and sliding tests need no clock; only the map's constructor reads the shared time
// source. The records depend on each other's conventions: timing entries give the last frame and
// the frame time that AnimationState steps by, and directions give the offset at which a slide
// starts.
TEST(AnimationStep, Table) {
  // A step is due once more than frame_ms has passed, and the number of frames is the elapsed time
  // divided by it, so 119 ms at 60 gives 1 and 120 gives 2. Long gaps are held back: 250 and 320
  // ms both advance 3, where division gives 4 and 5.
  struct Case {
    const char* what;
    std::int16_t frame_ms;
    std::int16_t max_frame;
    std::uint8_t loop;
    std::uint8_t frame;
    std::uint32_t last_step_ms;
    std::uint8_t finished;
    std::uint32_t now;
    bool changed;
    int frame_after;
    std::uint32_t last_after;
    int finished_after;
  };
  // last_step_ms 0 means not yet started, so such a call only stores the time. After a step it
  // becomes now itself, and the remainder is dropped. The wrap row relies on unsigned subtraction:
  // 0x40 - 0xFFFFFF00 is 0x140, or 320 ms. A looping one-frame animation goes from 0 back to 0, so
  // it reports no change although its clock moves on.
  const Case cases[] = {
      {"250 ms late advances 3, not 4", 60, 14, 1, 0, 1000, 0, 1250, true, 3, 1250, 0},
      {"100 ms after advances 1", 60, 14, 1, 0, 1000, 0, 1100, true, 1, 1100, 0},
      {"exactly one frame time is not yet a step", 60, 14, 1, 2, 1000, 0, 1060, false, 2, 1000, 0},
      {"just under two frame times: 1", 60, 14, 1, 2, 1000, 0, 1119, true, 3, 1119, 0},
      {"two frame times: 2", 60, 14, 1, 2, 1000, 0, 1120, true, 4, 1120, 0},
      {"the first call only starts the clock", 60, 14, 1, 0, 0, 0, 5000, false, 0, 5000, 0},
      {"no frame time: no animation", 0, 14, 1, 0, 1000, 0, 9000, false, 0, 1000, 0},
      {"a negative frame time", -5, 14, 1, 0, 1000, 0, 9000, false, 0, 1000, 0},
      {"finished stays", 60, 3, 0, 4, 1000, 1, 9000, false, 4, 1000, 1},
      {"past the end without looping", 60, 3, 0, 3, 1000, 0, 1100, true, 4, 1100, 1},
      {"past the end looping", 60, 3, 1, 3, 1000, 0, 1100, true, 0, 1100, 0},
      {"a skip past the end loops to 0", 60, 3, 1, 2, 1000, 0, 1300, true, 0, 1300, 0},
      {"the last frame itself", 60, 3, 0, 2, 1000, 0, 1100, true, 3, 1100, 0},
      {"the clock wraps", 60, 14, 1, 0, 0xFFFFFF00u, 0, 0x40, true, 3, 0x40, 0},
      {"a looping one-frame animation", 60, 0, 1, 0, 1000, 0, 1100, false, 0, 1100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AnimationState a;
    a.set(1, 3, c.max_frame, c.frame_ms, c.loop, c.frame);
    // These two must follow set, which puts both back to 0.
    a.last_step_ms = c.last_step_ms;
    a.finished = c.finished;
    EXPECT_EQ(a.step(c.now), c.changed);
    EXPECT_EQ(a.frame, c.frame_after);
    EXPECT_EQ(a.last_step_ms, c.last_after);
    EXPECT_EQ(a.finished, c.finished_after);
  }
}

TEST(AnimationStep, ANonLoopingActionReportsItsEndOnce) {
  AnimationState a;
  a.set(5, 2, 3, 75, 0, 0);
  std::uint32_t now = 1000;
  int changes = 0;
  // Starts the clock without advancing, so this call is not counted.
  a.step(now);
  for (int n = 0; n < 10; ++n) {
    // Slightly more than the 75 ms frame time, so a poll advances one frame until the end is
    // passed.
    now += 80;
    if (a.step(now)) ++changes;
  }
  EXPECT_EQ(changes, 4) << "frames 1, 2, 3 and the step past the end";
  EXPECT_EQ(a.finished, 1);
  EXPECT_EQ(a.frame, 4);
}

TEST(AnimationState, ClearAndSet) {
  AnimationState a;
  // The arguments are action, direction, last frame, frame time, loop and starting frame; starting
  // on the last frame is allowed.
  a.set(3, 4, 7, 78, 0, 7);
  EXPECT_EQ(a.action, 3);
  EXPECT_EQ(a.direction, 4);
  EXPECT_EQ(a.max_frame, 7);
  EXPECT_EQ(a.frame_ms, 78);
  EXPECT_EQ(a.loop, 0);
  EXPECT_EQ(a.frame, 7);
  EXPECT_EQ(a.previous_frame, 255);
  EXPECT_EQ(a.last_step_ms, 0u);
  // Leftovers of a finished run; setting a new action has to remove them, or step would refuse to
  // move it.
  a.finished = 1;
  a.last_step_ms = 5;
  a.set(1, 1, 7, 67, 0, 0);
  EXPECT_EQ(a.finished, 0);
  EXPECT_EQ(a.last_step_ms, 0u);
  a.clear();
  EXPECT_EQ(a.action, 0);
  EXPECT_EQ(a.direction, 0);
  EXPECT_EQ(a.max_frame, 0);
  EXPECT_EQ(a.frame_ms, 0);
  // A cleared state loops, but its frame time of 0 keeps step from advancing it.
  EXPECT_EQ(a.loop, 1);
  EXPECT_EQ(a.frame, 0);
  EXPECT_EQ(a.previous_frame, 255);
  EXPECT_EQ(a.finished, 0);
}

// The duration is the base scaled by the longer axis over a 32 px tile, rounded down: 536 * 16 /
// 32 = 268 and 296 * 31 / 32 = 286.75, kept as 286. More than a tile takes longer than the base,
// 670 for 40 px. No offset at all gives the full base rather than 0.
TEST(MotionOffset, SlideLengths) {
  struct Case {
    float x;
    float y;
    std::uint32_t base;
    std::uint32_t duration;
  };
  const Case cases[] = {
      {-16, 8, 536, 268}, {32, 0, 536, 536}, {0, 0, 536, 536},  {0, -32, 536, 536},
      {-32, 5, 536, 536}, {40, 0, 536, 670}, {0.5f, 0, 536, 8}, {-31, 31, 296, 286},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    MotionOffset m;
    // Values left from an earlier motion, which start_slide must reset.
    m.returning = 1;
    m.progress = 0.5f;
    m.start_slide(3, 7000, c.base, c.x, c.y);
    EXPECT_EQ(m.duration_ms, c.duration);
    EXPECT_EQ(m.active, 1);
    EXPECT_EQ(m.returning, 0);
    EXPECT_EQ(m.progress, 0.0f);
    EXPECT_EQ(m.start_ms, 7000u);
    EXPECT_EQ(m.start_x, c.x);
    EXPECT_EQ(m.offset_y, c.y);
  }
}

TEST(MotionOffset, StepRestartAndSnap) {
  MotionOffset m;
  // A step is drawn from the tile it leaves: moving east, direction 3, starts 32 px to the west.
  m.start_step(3, 100, 536);
  EXPECT_EQ(m.active, 1);
  EXPECT_EQ(m.direction, 3);
  EXPECT_EQ(m.duration_ms, 536u);
  EXPECT_EQ(m.start_x, -32.0f);
  EXPECT_EQ(m.start_y, 0.0f);
  EXPECT_EQ(m.offset_x, -32.0f);

  m.offset_x = 16;
  m.offset_y = -8;
  // Turns the motion back from wherever it now is. 16 px on the longer axis gives 60 ms and no
  // offset gives 120, which fits the slide rule with a base of 120.
  m.restart_from_current(400);
  EXPECT_EQ(m.returning, 1);
  EXPECT_EQ(m.start_x, 16.0f);
  EXPECT_EQ(m.start_y, -8.0f);
  EXPECT_EQ(m.start_ms, 400u);
  EXPECT_EQ(m.duration_ms, 60u);
  m.offset_x = 0;
  m.offset_y = 0;
  m.restart_from_current(500);
  EXPECT_EQ(m.duration_ms, 120u);

  m.draw_flag = 1;
  m.draw_value = 99;
  // Snapping ends the motion and zeroes its offset but keeps the direction and times, unlike
  // clear, which also resets direction and draw_value.
  m.snap_to_center();
  EXPECT_EQ(m.active, 0);
  EXPECT_EQ(m.returning, 0);
  EXPECT_EQ(m.start_x, 0.0f);
  EXPECT_EQ(m.draw_flag, 0);
  EXPECT_EQ(m.direction, 3) << "direction, times and draw value stay";
  EXPECT_EQ(m.start_ms, 500u);
  EXPECT_EQ(m.duration_ms, 120u);
  EXPECT_EQ(m.draw_value, 99u);
  m.clear();
  EXPECT_EQ(m.draw_value, 0u);
  EXPECT_EQ(m.direction, 0);

  // Direction 0 has no tile step, so the motion starts in the centre.
  m.start_step(0, 1, 10);
  EXPECT_EQ(m.start_x, 0.0f);
  EXPECT_EQ(m.start_y, 0.0f);
}

// Directions run clockwise from 1, north, to 8, north-west. The start offset is the tile step
// times -32, so direction 2 with step (1, -1) starts at (-32, 32). Values outside 1 to 8 give zero
// for both instead of reading past a table.
TEST(Directions, StepsAndStartOffsets) {
  struct Case {
    int direction;
    PixelOffset step;
    PixelOffset start;
  };
  const Case cases[] = {
      {0, {0, 0}, {0, 0}},    {1, {0, -1}, {0, 32}},  {2, {1, -1}, {-32, 32}},
      {3, {1, 0}, {-32, 0}},  {4, {1, 1}, {-32, -32}}, {5, {0, 1}, {0, -32}},
      {6, {-1, 1}, {32, -32}}, {7, {-1, 0}, {32, 0}},  {8, {-1, -1}, {32, 32}},
      {9, {0, 0}, {0, 0}},    {-1, {0, 0}, {0, 0}},   {255, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    EXPECT_EQ(direction_tile_step(c.direction), c.step);
    EXPECT_EQ(direction_pixel_offset(c.direction), c.start);
  }
}

TEST(MapCellRecord, NewCellDefaults) {
  const MapCell cell;
  EXPECT_EQ(cell.npc_type, -1);
  EXPECT_EQ(cell.corpse_npc_type, -1);
  EXPECT_EQ(cell.corpse_fade, 255);
  EXPECT_EQ(cell.object_type, 0);
  EXPECT_EQ(cell.text_slot, 0);
  EXPECT_TRUE(cell.name.empty());
  // The living and the corpse record must start out alike, and neither is plain zeros.
  for (const auto* record : {&cell.appearance, &cell.corpse_appearance}) {
    for (std::size_t n = 0; n < record->size(); ++n) {
      EXPECT_EQ((*record)[n], n == 39 || n == 62 ? 255 : 0) << "appearance byte " << n;
    }
  }
  for (const auto* block : {&cell.drawing, &cell.corpse_drawing}) {
    // In each group of four bytes from 28 on, the first two hold the equipment word and the last
    // two its companion, so 30 and 31 are 0xFF, as are 34 and 35, up to 58 and 59.
    for (std::size_t n = 0; n < block->size(); ++n) {
      // The eight equipment words at 28, 32, ..., 56 are 0; their companions -1.
      const bool companion = n >= 30 && n <= 59 && (n - 28) % 4 >= 2;
      EXPECT_EQ((*block)[n], companion ? 0xFF : 0) << "drawing byte " << n;
    }
  }
  EXPECT_EQ(cell.animation.loop, 1);
  EXPECT_EQ(cell.animation.previous_frame, 255);
  EXPECT_EQ(cell.motion.active, 0);
}

// A cell holds a living object, a corpse and a ground item side by side, so removing the living
// one must leave the other two. Its text slot goes with it, which keeps a later occupant from
// inheriting the text.
TEST(MapCellRecord, ClearingTheLivingOccupantKeepsTheRest) {
  MapCell cell;
  cell.object_id = 10001;
  cell.object_type = 12;
  cell.npc_type = 3;
  cell.name = "Orc";
  cell.status_kind = 2;
  cell.text_slot = 17;
  cell.corpse_id = 4;
  cell.corpse_name = "Hero";
  cell.ground_item_id = 90;
  cell.clear_living_occupant();
  EXPECT_EQ(cell.object_id, 0);
  EXPECT_EQ(cell.object_type, 0);
  EXPECT_EQ(cell.npc_type, -1);
  EXPECT_EQ(cell.name, "");
  EXPECT_EQ(cell.status_kind, 0);
  EXPECT_EQ(cell.text_slot, 0);
  EXPECT_EQ(cell.corpse_id, 4);
  EXPECT_EQ(cell.corpse_name, "Hero");
  EXPECT_EQ(cell.ground_item_id, 90);
}

TEST(MapData, Construction) {
  // Installed before the map is built, because the constructor takes its first times from this
  // source, and removed right after so the fixed time does not outlive the construction.
  qm::shared::set_time_ms_source([] { return std::int64_t{123456}; });
  auto map = std::make_unique<CMapData>(nullptr);
  qm::shared::set_time_ms_source(nullptr);
  EXPECT_EQ(map->frame_ms, 123456u);
  EXPECT_EQ(map->tick_ms, 123456u);
  EXPECT_EQ(map->local_step_ms, 0u);
  EXPECT_EQ(map->pivot_x, 0);
  EXPECT_EQ(map->pivot_y, 0);
  // 81 columns of 81 cells.
  EXPECT_EQ(map->cells.size(), 6561u);
  EXPECT_EQ(map->tiles.size(), 752u * 752u);
  EXPECT_EQ(map->tile_at(751, 0)->walkable, 1);
  EXPECT_EQ(map->tile_at(0, 751)->teleport, 0);
  EXPECT_EQ(map->cells[6560].corpse_fade, 255);
  EXPECT_EQ(map->x_by_id[29999], 0);
  EXPECT_EQ(map->map_size_x, 0);
  // Equal addresses show that frame_table is another name for action_timing, not a copy.
  EXPECT_EQ(&map->frame_table, &map->action_timing);
}

// The table is indexed by type, then action, and max_frame is the last frame's index, not a count.
// Some rows have a last frame but a frame time of 0, such as type 1 action 1 with 7 and 0;
// AnimationState::step does not advance those. Pairs without timing read 0 and 0.
TEST(MapData, ActionTimingTable) {
  struct Case {
    int type;
    int action;
    std::int16_t max_frame;
    std::int16_t frame_ms;
  };
  const Case cases[] = {
      {0, 1, 7, 0},      {0, 0, 0, 0},      {1, 1, 7, 0},      {9, 1, 7, 0},
      {151, 1, 7, 0},    {100, 0, 0, 0},    {10, 0, 3, 240},   {10, 1, 7, 63},
      {10, 3, 3, 90},    {10, 6, 7, 150},   {10, 10, 7, 240},  {10, 2, 0, 0},
      {10, 14, 0, 0},    {20, 0, 7, 250},   {23, 3, 3, 120},   {24, 1, 7, 0},
      {24, 3, 0, 0},     {93, 0, 7, 150},   {90, 0, 7, 250},   {35, 1, 3, 20},
      {41, 10, 6, 200},  {42, 10, 0, 200},  {36, 1, 0, 60},    {50, 6, 10, 120},
      {47, 1, 7, 55},    {51, 3, 4, 60},    {52, 10, 14, 100}, {53, 3, 12, 60},
      {64, 0, 40, 200},  {64, 1, 7, 160},   {66, 10, 18, 65},  {68, 1, 3, 70},
      {73, 0, 7, 250},   {80, 1, 7, 70},    {97, 10, 10, 150}, {72, 10, 10, 65},
      {81, 10, 18, 180}, {82, 10, 10, 180}, {89, 10, 10, 180}, {91, 3, 0, 0},
      {91, 6, 7, 100},   {92, 0, 15, 100},  {98, 10, 11, 100}, {99, 1, 7, 80},
      {110, 0, 7, 40},   {110, 10, 7, 180}, {111, 0, 0, 0},    {109, 1, 7, 0},
  };
  // One map serves the whole table because the rows only read it.
  CMapData map(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.action));
    const ActionTiming& t = map.action_timing[static_cast<std::size_t>(c.type)]
                                             [static_cast<std::size_t>(c.action)];
    EXPECT_EQ(t.max_frame, c.max_frame);
    EXPECT_EQ(t.frame_ms, c.frame_ms);
  }
}

// Actions outside the known range, here -1, 11 and 100, fall back to the values of action 0, so a
// caller gets a usable frame time for them.
TEST(MapData, PlayerActionTiming) {
  struct Case {
    int action;
    std::int16_t max_frame;
    std::int16_t frame_ms;
  };
  const Case cases[] = {{0, 14, 60}, {1, 7, 67},  {2, 7, 37},  {3, 7, 78},   {4, 15, 88},
                        {5, 3, 75},  {6, 7, 70},  {7, 3, 50},  {8, 7, 78},   {9, 14, 60},
                        {10, 7, 100}, {11, 14, 60}, {-1, 14, 60}, {100, 14, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    const ActionTiming t = player_action_timing(c.action);
    EXPECT_EQ(t.max_frame, c.max_frame);
    EXPECT_EQ(t.frame_ms, c.frame_ms);
  }
}

}  // namespace
