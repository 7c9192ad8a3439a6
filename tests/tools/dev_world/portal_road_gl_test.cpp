// The map portal on the road: "/dev portal" opens an animated Abyss Rift
// portal beside Alba, its violet rim glowing over the grass; she walks into
// it, the button held as a player holds it, and arrives on the arena copy of
// the ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include "tests/support/xtest_driver.h"
#include "tests/tools/dev_world/road_fixture.h"
#include "tests/tools/dev_world/road_pictures.h"
#include "tools/dev_world/arena_room_service.h"
#include "tools/dev_world/demo_map.h"
#include "tools/dev_world/portal_line.h"
#include "tools/dev_world/stage_record.h"

namespace {

namespace dw = qm::dev_world;
using namespace std::chrono_literals;
using namespace dw::live;
using qm::test::ScreenPixel;

// Half the box round the portal's point that its sheets cover, and a little.
constexpr int kReachX = 56;
constexpr int kReachY = 40;

// Light added in the rim's violet: bluer by far, and blue above green.
bool violet_added(const ScreenPixel& before, const ScreenPixel& now) {
  return now.b >= before.b + 50 && now.b >= now.g + 40 && now.r >= now.g;
}

class PortalRoadGl : public RoadFixture {
 protected:
  Shot shot(qm::test::XTestDriver& x) { return Shot{x.pixels(0, 0, kScreenWidth, kScreenHeight)}; }
  int count_dev(std::string_view detail) const {
    int n = 0;
    for (const std::string& line : record()) n += line_is(line, dw::stage::kDev, detail) ? 1 : 0;
    return n;
  }
  static int violet_pixels(const Shot& before, const Shot& now, int cx, int cy) {
    int n = 0;
    for (int py = std::max(cy - kReachY, 0); py < std::min(cy + kReachY, kScreenHeight); ++py) {
      for (int px = std::max(cx - kReachX, 0); px < std::min(cx + kReachX, kScreenWidth); ++px) {
        n += violet_added(before.at(px, py), now.at(px, py)) ? 1 : 0;
      }
    }
    return n;
  }
};

TEST_F(PortalRoadGl, ThePortalGlowsBesideAlbaAndAWalkInArrivesOnTheArenaCopy) {
  const dw::DemoMap map = dw::DemoMap::load(game_folder);
  const dw::StartTile start = dw::demo_start_tile(map);
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;
  // Two frames more with the pointer aside, the offer gone from them.
  rest_at(x, 20, 580);
  rest_at(x, 20, 580);
  const Shot before = shot(x);

  const int lines_before = count_dev("portal at ");
  ASSERT_TRUE(send_chat_line(x, dw::kPortalLine)) << context();
  rest_at(x, 20, 580);
  ASSERT_TRUE(qm::test::wait_until([&] { return count_dev("portal at ") > lines_before; }, 5s)) << context();
  std::optional<dw::Tile> corner;
  for (const std::string& line : record()) {
    int px = 0;
    int py = 0;
    if (std::sscanf(line.c_str(), "dev portal at %d,%d", &px, &py) == 2) corner = dw::Tile{px, py};
  }
  ASSERT_TRUE(corner.has_value()) << context();
  ASSERT_EQ(corner->y, start.y) << context();
  ASSERT_TRUE((corner->x >= start.x + dw::kPortalDistance && corner->x <= start.x + dw::kPortalFarthest) ||
              (corner->x + 1 <= start.x - dw::kPortalDistance && corner->x + 1 >= start.x - dw::kPortalFarthest))
      << "not on her row a few tiles away\n" << context();

  // The 2×2 block's middle, where the one portal stands.
  const int cx = kPlayerScreenX + (corner->x - start.x) * kTile + kTile / 2;
  const int cy = kPlayerScreenY + (corner->y - start.y) * kTile + kTile / 2;
  constexpr int kGoal = 120;
  int most = 0;
  qm::test::wait_until(
      [&] {
        most = std::max(most, violet_pixels(before, shot(x), cx, cy));
        return most >= kGoal;
      },
      5s);
  keep_picture(x, "portal_open");
  std::printf("portal: %d violet pixels round (%d, %d)\n", most, cx, cy);
  EXPECT_GE(most, kGoal) << "no portal glow beside Alba, see road_world_portal_open.png\n" << context();

  // She steps as a player does, the button held on the tile beside her
  // until the step lands, toward one of the block's tiles; a figure standing
  // on a tile of the block sends her to the next one.
  const int before_enters = record_count(dw::stage::kMapEnter);
  const auto player_tile = [&] {
    dw::Tile at{start.x, start.y};
    for (const std::string& line : record()) {
      int px = 0;
      int py = 0;
      if (std::sscanf(line.c_str(), "walk %d %d", &px, &py) == 2) at = dw::Tile{px, py};
    }
    return at;
  };
  const auto arrived = [&] { return record_count(dw::stage::kMapEnter) > before_enters; };
  const dw::Tile block[4] = {{corner->x, corner->y}, {corner->x + 1, corner->y}, {corner->x, corner->y + 1},
                             {corner->x + 1, corner->y + 1}};
  // Near column first; steps go straight, never across a corner.
  const bool east = corner->x > start.x;
  const std::size_t order[4] = {east ? 0u : 1u, east ? 2u : 3u, east ? 1u : 0u, east ? 3u : 2u};
  std::size_t goal = 0;
  bool entered = false;
  for (int steps = 0; steps < 16 && !entered && goal < 4; ++steps) {
    const dw::Tile at = player_tile();
    const dw::Tile target = block[order[goal]];
    int sx = (target.x > at.x) - (target.x < at.x);
    const int sy = (target.y > at.y) - (target.y < at.y);
    if (sy != 0 && std::abs(target.x - at.x) <= 1) sx = 0;
    if (sx != 0 && sy != 0) sx = 0;
    if (sx == 0 && sy == 0) break;
    const int walks = record_count(dw::stage::kWalk);
    const bool stepped = x.hold_button_until(
        kPlayerScreenX + sx * kTile, kPlayerScreenY + sy * kTile - kTile / 4,
        [&] { return record_count(dw::stage::kWalk) > walks || arrived(); }, 2s);
    // The next look at where she stands comes after a frame that has seen
    // the button up.
    ASSERT_TRUE(wait_for_frame(x)) << context();
    entered = arrived();
    if (!stepped) ++goal;
  }
  entered = entered || qm::test::wait_until(arrived, 3s);
  x.move_to(kParkA.x, kParkA.y);
  ASSERT_TRUE(entered) << "no map enter after the walk in\n" << context();
  EXPECT_TRUE(record_has(dw::stage::kMapEnter, dw::kArenaMapKey)) << context();
  // Frames on the arena copy have run, and sent what its entry asks for,
  // before its picture is kept and the record read for messages the world
  // left unanswered.
  for (int frame = 0; frame < 8; ++frame) ASSERT_TRUE(wait_for_frame(x)) << context();
  keep_picture(x, "portal_arrival");
  EXPECT_EQ(record_count(dw::stage::kNotHandled), 0) << context();
}

}  // namespace
