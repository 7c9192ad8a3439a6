// sweep_ghosts: monsters and NPCs the server stopped naming go, at most eight
// a call, from an area that shrinks with the player's drift.
#include <gtest/gtest.h>

#include <algorithm>

#include "client/world/hud/floating_text_list.h"
#include "tests/client/world/map/map_move_fixture.h"

namespace qm::test {
namespace {

// Places monsters whose last mention by the server lies far back, calls sweep_ghosts at chosen
// times and tiles, and reads the result from the recorded object requests, the living cells and
// the log. The sweep keeps state between calls: a reference tile, the time of its last reset and
// the largest drift seen since. A single call therefore proves little, and the tests send a
// series. The clock must be moved before a call, since both the interval and a monster's age are
// measured from it.
class MapSweepTest : public MapMoveTest {
 protected:
  // A monster the server described at `seen_ms`.
  void stale_npc(std::uint16_t id, int x, int y, std::int64_t seen_ms, std::uint16_t type = 10) {
    // Only the clock is turned back, not the map's frame_ms, because the time of last mention
    // comes from the clock. It is then put back so the test goes on from its own time.
    const std::int64_t keep = now;
    now = seen_ms;
    ASSERT_TRUE(describe(id, x, y, type));
    now = keep;
  }

  // Sweep calls every 300 ms from t0 to t0 + 1500 at the reference tile,
  // the one at t0 + 600 `drift` tiles east of it.
  void sweep_series(std::int64_t t0, int x, int y, int drift) {
    // The gaps of 300 ms keep the interval from restarting. The third call steps away and the
    // fourth is back on the tile, so the drift has to be remembered, not read from the last
    // position.
    for (int step = 0; step <= 5; ++step) {
      at(t0 + 300 * step);
      map->sweep_ghosts(static_cast<std::int16_t>(step == 2 ? x + drift : x),
                        static_cast<std::int16_t>(y));
    }
  }
};

TEST_F(MapSweepTest, AreaWithDriftThreeIsTwentyThreeByFifteen) {
  const int x = 140;
  const int y = 240;
  const std::int64_t t0 = 200000;
  // Inside: the four corners of x +- 11, y +- 7; outside: one tile beyond.
  stale_npc(10001, x - 11, y - 7, 1000);
  stale_npc(10002, x + 11, y + 7, 1000);
  stale_npc(10003, x - 11, y + 7, 1000);
  stale_npc(10004, x + 11, y - 7, 1000);
  stale_npc(10005, x - 12, y, 1000);
  stale_npc(10006, x + 12, y, 1000);
  stale_npc(10007, x, y - 8, 1000);
  stale_npc(10008, x, y + 8, 1000);
  cell(x - 11, y - 7).text_slot = 4;

  sweep_series(t0, x, y, 3);
  std::vector<std::uint16_t> swept = requests;
  // Sorted because this test is about which ids go; the order is checked in the next one.
  std::sort(swept.begin(), swept.end());
  // A swept id is also requested from the server, so one that still exists can be described again.
  EXPECT_EQ(swept, (std::vector<std::uint16_t>{10001, 10002, 10003, 10004}));
  EXPECT_TRUE(living(10001).empty());
  EXPECT_EQ(cell(x - 11, y - 7).text_slot, 0);
  EXPECT_EQ(map->x_by_id[10001], 0);
  EXPECT_EQ(living(10005).size(), 1u);
  EXPECT_EQ(living(10008).size(), 1u);
  // The age is 201500 - 1000 = 200500 ms, which shows that the last call of the series did the
  // sweeping; (129,233) is x - 11, y - 7.
  EXPECT_EQ(log.count_in("network.log",
                         "[GHOST-SWEEP] obj=10001 type=10 en (129,233): el server no lo nombra hace "
                         "200500 ms, se saca"),
            1u);
  // The call that swept starts the next interval at its own tile.
  EXPECT_EQ(map->sweep_reset_ms, static_cast<std::uint32_t>(t0 + 1500));
  EXPECT_EQ(map->sweep_drift, 0);
}

TEST_F(MapSweepTest, AtMostEightInExaminationOrder) {
  // Ten stale monsters in one row, with ids rising with x, so the request order shows the order of
  // examination and the last two are left for a later sweep.
  for (int i = 0; i < 10; ++i) stale_npc(static_cast<std::uint16_t>(10010 + i), 135 + i, 240, 1000);
  sweep_series(300000, 140, 240, 0);
  EXPECT_EQ(requests, (std::vector<std::uint16_t>{10010, 10011, 10012, 10013, 10014, 10015,
                                                  10016, 10017}));
  EXPECT_EQ(living(10018).size(), 1u);
  EXPECT_EQ(living(10019).size(), 1u);
}

TEST_F(MapSweepTest, OnlyUnnamedMonstersAndNpcsGo) {
  const std::int64_t t0 = 400000;
  stale_npc(9999, 140, 241, 1000, 10);    // a player id
  stale_npc(10020, 141, 241, 1000, 10);   // stale
  stale_npc(10021, 142, 241, 1000, 10);   // named again below
  stale_npc(10022, 143, 241, 1000, 10);   // type cleared below
  // Leaves the id in the cell but no type, which the sweep must not take for a monster.
  cell(143, 241).object_type = 0;
  at(t0);
  map->sweep_ghosts(140, 240);
  at(t0 + 600);
  // Renews the time of last mention, so this monster is no longer stale when the sweep comes.
  ASSERT_TRUE(describe(10021, 142, 241));
  at(t0 + 1200);
  map->sweep_ghosts(140, 240);
  at(t0 + 1300);
  map->sweep_ghosts(140, 240);
  EXPECT_EQ(requests, std::vector<std::uint16_t>{10020});
  EXPECT_EQ(living(9999).size(), 1u);
  EXPECT_EQ(living(10021).size(), 1u);
}

TEST_F(MapSweepTest, WhenTheSweepOnlyRestarts) {
  struct Case {
    const char* what;
    std::vector<std::int64_t> times;
    int drift;
    bool no_view;
  };
  // The pause row leaves 1501 ms between its last two calls, 300 and 1801, just over the limit.
  const Case cases[] = {
      {"a drift of ten", {0, 300, 600, 900, 1200, 1500}, 10, false},
      {"a pause over 1500 ms", {0, 300, 1801}, 0, false},
      {"calls within 1100 ms of the reset", {0, 300, 600, 900, 1000}, 0, false},
      {"no view", {0, 300, 600, 900, 1200, 1500}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows share one map, so the sweep state and objects of the previous row must go before
    // the window is placed again.
    map->reset_for_map_enter();
    map->set_pivot(kPivotX, kPivotY);
    requests.clear();
    stale_npc(10030, 140, 240, 1000);
    // Taken away only after the monster is placed, since its tile is located through the pivot.
    if (c.no_view) map->pivot_x = kNoView;
    const std::int64_t t0 = 500000;
    for (std::size_t i = 0; i < c.times.size(); ++i) {
      at(t0 + c.times[i]);
      map->sweep_ghosts(static_cast<std::int16_t>(i == 2 ? 140 + c.drift : 140), 240);
    }
    EXPECT_TRUE(requests.empty());
    if (c.no_view) map->pivot_x = kPivotX;
    EXPECT_EQ(living(10030).size(), 1u);
  }
}

TEST_F(MapSweepTest, FirstCallAfterMapEntryOnlyRecordsItsTile) {
  stale_npc(10040, 140, 240, 1000);
  at(600000);
  map->reset_for_map_enter();
  map->set_pivot(kPivotX, kPivotY);
  ASSERT_TRUE(describe(10040, 140, 240));
  // Makes the freshly described monster look 599 seconds old, so its survival is due to the
  // first-call rule and not to its age.
  map->last_seen_ms[10040] = 1000;
  map->sweep_ghosts(141, 242);
  EXPECT_EQ(map->sweep_x, 141);
  EXPECT_EQ(map->sweep_y, 242);
  EXPECT_EQ(map->sweep_reset_ms, 600000u);
  EXPECT_TRUE(requests.empty());
}

}  // namespace
}  // namespace qm::test
