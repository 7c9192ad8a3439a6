// Walking Alba across the map as a person does with WASD: the shortest open
// way on the server's map, a held key a step, looked for afresh after each.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/xtest_driver.h"
#include "tests/tools/dev_world/road_fixture.h"
#include "tools/dev_world/demo_map.h"
#include "tools/dev_world/stage_record.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world::live {

class WalkingRoadFixture : public RoadFixture {
 protected:
  // Where the record last put Alba.
  dw::Tile standing(dw::Tile start) const {
    dw::Tile here = start;
    for (const std::string& line : record()) {
      int wx = 0;
      int wy = 0;
      if (std::sscanf(line.c_str(), "walk %d %d", &wx, &wy) == 2) here = {wx, wy};
    }
    return here;
  }
  // Waits until no step has come for a while: the client's steps under way
  // have all reached the server.
  void settle() {
    int steps = record_count(dw::stage::kWalk);
    for (int quiet = 0; quiet < 4;) {
      std::this_thread::sleep_for(300ms);
      const int now = record_count(dw::stage::kWalk);
      quiet = now == steps ? quiet + 1 : 0;
      steps = now;
    }
  }
  // Walks Alba next to `goal`, on its row or the one below, holding W, A, S
  // or D along the shortest open way on the server's map, looked for afresh
  // after each step (a held key may carry her a step or two further); a step
  // that never comes marks its tile as taken (a pet or a neighbour there).
  dw::Tile walk_to(qm::test::XTestDriver& x, const dw::DemoMap& map, dw::Tile start, dw::Tile goal,
                   std::set<std::pair<int, int>> taken) {
    const auto near_goal = [&](dw::Tile t) { return dw::chebyshev(t, goal) <= 1 && t.y >= goal.y; };
    dw::Tile here = standing(start);
    for (int turn = 0; turn < 60 && !near_goal(here); ++turn) {
      const std::vector<dw::Tile> way = shortest_way(map, here, goal, taken);
      if (way.size() < 2) break;
      const dw::Tile next = way[1];
      const char* key = next.x > here.x ? "d" : next.x < here.x ? "a" : next.y > here.y ? "s" : "w";
      const int before = record_count(dw::stage::kWalk);
      const bool stepped = x.hold_keys_until({key}, [&] { return record_count(dw::stage::kWalk) > before; }, 4s);
      settle();
      if (!stepped) taken.insert({next.x, next.y});
      here = standing(start);
    }
    return here;
  }
  static std::vector<dw::Tile> shortest_way(const dw::DemoMap& map, dw::Tile from, dw::Tile to,
                                            const std::set<std::pair<int, int>>& taken) {
    std::map<std::pair<int, int>, std::pair<int, int>> came;
    std::deque<dw::Tile> open{from};
    came[{from.x, from.y}] = {from.x, from.y};
    while (!open.empty()) {
      const dw::Tile t = open.front();
      open.pop_front();
      if (t == to) break;
      for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
        const dw::Tile n{t.x + dx, t.y + dy};
        if (!map.walkable(n.x, n.y) || taken.count({n.x, n.y}) != 0 || came.count({n.x, n.y}) != 0) continue;
        came[{n.x, n.y}] = {t.x, t.y};
        open.push_back(n);
      }
    }
    if (came.count({to.x, to.y}) == 0) return {};
    std::vector<dw::Tile> way{to};
    while (!(way.back() == from)) {
      const auto [px, py] = came[{way.back().x, way.back().y}];
      way.push_back({px, py});
    }
    std::reverse(way.begin(), way.end());
    return way;
  }
  // In the world with WASD walking on and the guide map shut, the pointer
  // parked off the figures.
  void enter_walking(qm::test::XTestDriver& x) {
    write_walking_settings();
    enter_world(x);
    if (HasFatalFailure()) return;
    close_class_offer(x);
    if (HasFatalFailure()) return;
    x.move_to(kParkA.x, kParkA.y);
    ASSERT_TRUE(wait_for_frame(x)) << context();
  }
};

}  // namespace qm::dev_world::live
