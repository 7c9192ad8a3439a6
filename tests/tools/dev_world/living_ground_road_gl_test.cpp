// The living ground on the road: Alba walks beyond the hedge to the pond,
// where the water moves between two shots a second apart while the grass
// beside it stays still, and the lava strip and the canal show in their
// colours; "/dev ice" takes her onto the frozen field among two Slimes, and
// pale mist rises over them where plain ice shows none.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/xtest_driver.h"
#include "tests/tools/dev_world/road_fixture.h"
#include "tests/tools/dev_world/road_pictures.h"
#include "tests/tools/dev_world/road_walk.h"
#include "tools/dev_world/art_living_ground.h"
#include "tools/dev_world/icebound_map.h"
#include "tools/dev_world/stage_record.h"
#include "tools/dev_world/world_generator.h"

namespace {

namespace dw = qm::dev_world;
using namespace std::chrono_literals;
using namespace dw::live;
using qm::test::ScreenPixel;

// The world above the chat bar and the HUD.
constexpr int kWorldBottom = kParkA.y - 24;
// Where Alba stands to look at the pond: west of it, just north of the lava
// strip, with the canal's top still in sight above.
constexpr dw::Tile kPondLookout{dw::kDemoPondX - 2, dw::kDemoLavaY - 1};

struct Box {
  int x, y, w, h;
};

// The inner part of a tile (a margin off each edge) as the screen shows it
// with the player on `here`.
Box tile_box(dw::Tile tile, dw::Tile here, int margin) {
  const int cx = kPlayerScreenX + (tile.x - here.x) * kTile;
  const int cy = kPlayerScreenY + (tile.y - here.y) * kTile;
  return {cx - kTile / 2 + margin, cy - kTile / 2 + margin, kTile - 2 * margin, kTile - 2 * margin};
}
// Tiles from `a` to `b` (both included) as one box.
Box tiles_box(dw::Tile a, dw::Tile b, dw::Tile here, int margin) {
  const Box first = tile_box(a, here, margin);
  const Box last = tile_box(b, here, margin);
  return {first.x, first.y, last.x + last.w - first.x, last.y + last.h - first.y};
}
bool on_screen(const Box& b) { return b.x >= 0 && b.y >= 0 && b.x + b.w <= kScreenWidth && b.y + b.h <= kWorldBottom; }

// The share of the box's pixels `test` holds for.
float share(const Shot& shot, const Box& b, const std::function<bool(const ScreenPixel&)>& test) {
  int n = 0;
  int of = 0;
  for (int py = b.y; py < b.y + b.h; ++py) {
    for (int px = b.x; px < b.x + b.w; ++px) {
      n += test(shot.at(px, py)) ? 1 : 0;
      ++of;
    }
  }
  return of == 0 ? 0.0f : static_cast<float>(n) / static_cast<float>(of);
}
int count(const Shot& shot, const Box& b, const std::function<bool(const ScreenPixel&)>& test) {
  return static_cast<int>(std::lround(share(shot, b, test) * static_cast<float>(b.w * b.h)));
}
// Pixels that changed between two shots by more than a little noise.
float changed_share(const Shot& a, const Shot& b, const Box& box) {
  int n = 0;
  for (int py = box.y; py < box.y + box.h; ++py) {
    for (int px = box.x; px < box.x + box.w; ++px) {
      const ScreenPixel p = a.at(px, py);
      const ScreenPixel q = b.at(px, py);
      n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 6 ? 1 : 0;
    }
  }
  return static_cast<float>(n) / static_cast<float>(box.w * box.h);
}

bool bluish(const ScreenPixel& p) { return p.b > p.r + 40 && p.b > p.g; }
// Molten or crusted: the lava's heat ramp runs from dark red to yellow.
bool warm(const ScreenPixel& p) { return p.r > p.b + 40 && p.r >= p.g; }
bool icy(const ScreenPixel& p) { return p.b >= 120 && p.b - p.r >= p.b * 3 / 10 - 4 && p.g > p.r; }
bool snowy(const ScreenPixel& p) { return std::min({p.r, p.g, p.b}) >= 200; }

class LivingGroundRoadGl : public WalkingRoadFixture {
 protected:
  Shot shot(qm::test::XTestDriver& x) { return Shot{x.pixels(0, 0, kScreenWidth, kScreenHeight)}; }
};

TEST_F(LivingGroundRoadGl, ByThePondTheWaterMovesTheGrassStaysAndTheLavaAndTheCanalShowTheirColours) {
  const dw::DemoMap map = dw::DemoMap::load(game_folder);
  const dw::StartTile start_tile = dw::demo_start_tile(map);
  const dw::Tile start{start_tile.x, start_tile.y};
  std::set<std::pair<int, int>> taken;
  for (const dw::NpcPlace& npc : dw::place_npcs(map, start)) taken.insert({npc.tile.x, npc.tile.y});
  dw::Tile goal;
  ASSERT_TRUE(dw::nearest_open_tile(map, kPondLookout, goal));

  qm::test::XTestDriver x;
  enter_walking(x);
  if (HasFatalFailure()) return;
  const dw::Tile here = walk_to(x, map, start, goal, taken);
  ASSERT_TRUE(dw::chebyshev(here, goal) <= 1 && here.y >= goal.y)
      << "Alba never reached the pond: at " << here.x << "," << here.y << "\n" << context();
  x.move_to(kParkA.x, kParkA.y);
  ASSERT_TRUE(wait_for_frame(x)) << context();
  const dw::Tile pond_middle{dw::kDemoPondX + 1, dw::kDemoPondY + 1};
  const Box pond = tile_box(pond_middle, here, 4);
  // Still grass round the pond: no tree, its crown or shadow near, away from
  // Alba (and the pet beside her), off the water, the lava and the canal.
  std::vector<Box> grass;
  for (int y = dw::kDemoPondY - 2; y <= dw::kDemoPondY + dw::kDemoPondSize + 1; ++y) {
    for (int gx = dw::kDemoPondX - 1; gx <= dw::kDemoPondX + dw::kDemoPondSize + 1; ++gx) {
      if (!map.walkable(gx, y) || dw::chebyshev({gx, y}, here) < 3) continue;
      bool clear = true;
      for (int oy = y - 1; oy <= y + 3 && clear; ++oy) {
        for (int ox = gx - 2; ox <= gx + 2 && clear; ++ox) {
          clear = dw::demo_tile_object(ox, oy, kSeed).sprite == 0 && !dw::demo_lava_at(ox, oy) &&
                  !dw::demo_canal_at(ox, oy);
        }
      }
      if (clear && !dw::demo_pond_at(gx, y)) grass.push_back(tile_box({gx, y}, here, 6));
    }
  }
  ASSERT_FALSE(grass.empty()) << "no still grass tile by the pond";
  // Two frames on, with the pointer back where it stood.
  const auto two_frames = [&] { return wait_for_frame(x) && wait_for_frame(x); };
  // The first shot once her walk has ended and the view stands: the grass
  // drawn alike two frames running.
  Shot first = shot(x);
  ASSERT_TRUE(qm::test::wait_until(
      [&] {
        if (!two_frames()) return false;
        Shot now = shot(x);
        bool still = true;
        for (const Box& g : grass) still = still && changed_share(first, now, g) <= 0.02f;
        first = std::move(now);
        return still;
      },
      20s))
      << "the view by the pond never stood still\n" << context();
  keep_picture(x, "living_pond_a");
  // The second once the water has moved on from the first.
  Shot second = shot(x);
  qm::test::wait_until(
      [&] {
        if (!two_frames()) return false;
        second = shot(x);
        return changed_share(first, second, pond) >= 0.25f;
      },
      10s);
  keep_picture(x, "living_pond_b");

  // The sheets drawn where the map puts them, in their own colours.
  const Box lava = tiles_box({dw::kDemoLavaX, dw::kDemoLavaY}, {dw::kDemoLavaX + dw::kDemoLavaLength - 1, dw::kDemoLavaY},
                             here, 6);
  // The canal's water runs down the middle of its tiles, between stone banks.
  const Box canal_tiles = tiles_box({dw::kDemoCanalX, dw::kDemoCanalTop}, {dw::kDemoCanalX, dw::kDemoCanalBottom}, here, 0);
  const Box canal{canal_tiles.x + 10, canal_tiles.y + 4, kTile - 20, canal_tiles.h - 8};
  for (const Box& b : {pond, lava, canal}) ASSERT_TRUE(on_screen(b)) << b.x << "," << b.y << "\n" << context();
  EXPECT_GE(share(first, pond, bluish), 0.5f) << "the pond's water";
  EXPECT_GE(share(first, lava, warm), 0.5f) << "the lava strip";
  EXPECT_GE(share(first, canal, bluish), 0.5f) << "the canal's water";

  for (const Box& g : grass) {
    EXPECT_LE(changed_share(first, second, g), 0.02f) << "grass at " << g.x << "," << g.y << " changed";
  }
  // The water moves: a good part of the pond differs a little later.
  EXPECT_GE(changed_share(first, second, pond), 0.25f) << "the pond's water stood still";
}

TEST_F(LivingGroundRoadGl, TheIceLineTakesAlbaOntoTheFrozenFieldWhereMistRisesOverTheSlimes) {
  qm::test::XTestDriver x;
  enter_walking(x);
  if (HasFatalFailure()) return;
  const dw::Tile here = dw::kIceboundArrival;
  const Box plain_ice = tiles_box({here.x - 1, here.y - 7}, {here.x, here.y - 5}, here, 0);
  const Box drift = tile_box(dw::kIceDrifts[0], here, 2);
  ASSERT_TRUE(on_screen(plain_ice));
  ASSERT_TRUE(on_screen(drift));
  const Shot before = shot(x);
  EXPECT_LT(share(before, plain_ice, icy), 0.2f) << "the demo map's grass is no ice";

  ASSERT_TRUE(send_chat_line(x, "/dev ice")) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, "ice icebound 16 16"); }, 5s))
      << context();
  x.move_to(kParkA.x, kParkA.y);
  ASSERT_TRUE(wait_for_frame(x)) << context();

  // The Slimes' reach (two tiles round home) and the air up to two tiles
  // above it, where mist rises; all of it still frozen earth.
  std::vector<Box> over_slimes;
  for (const dw::Tile home : dw::kIceSlimeHomes) {
    const Box b = tiles_box({home.x - dw::kCrowdLeash, home.y - dw::kCrowdLeash - 2},
                            {home.x + dw::kCrowdLeash, home.y + dw::kCrowdLeash}, here, 2);
    ASSERT_TRUE(on_screen(b)) << b.x << "," << b.y;
    over_slimes.push_back(b);
  }
  // Pale: well above the dark earth, not the warmer colours of anything else.
  const int earth_level = std::max({dw::kFrozenEarth.r, dw::kFrozenEarth.g, dw::kFrozenEarth.b});
  const auto pale = [earth_level](const ScreenPixel& p) {
    return std::min({p.r, p.g, p.b}) >= earth_level + 45 && p.b >= p.r;
  };
  // A map just entered holds no mist yet; the Slimes' own frozen bodies are
  // as pale then as later.
  const Shot arrived = shot(x);
  std::vector<int> pale_at_arrival;
  for (const Box& b : over_slimes) pale_at_arrival.push_back(count(arrived, b, pale));
  // Two frames on, with the pointer back where it stood for the shots.
  const auto two_frames = [&] { return wait_for_frame(x) && wait_for_frame(x); };
  // The mist has risen once a shot shows it over every Slime.
  const auto mist_risen = [&] {
    if (!two_frames()) return false;
    const Shot now = shot(x);
    for (std::size_t i = 0; i < over_slimes.size(); ++i) {
      if (count(now, over_slimes[i], pale) - pale_at_arrival[i] < 60) return false;
    }
    return true;
  };
  EXPECT_TRUE(qm::test::wait_until(mist_risen, 30s)) << "no mist rose over the Slimes\n" << context();
  keep_picture(x, "living_ice");

  // The mist comes and goes in puffs: it counts over eight shots running,
  // looked at until such a run shows it over every Slime or the time is up.
  float ice_share = 0.0f;
  float snow_share = 0.0f;
  constexpr int kFrames = 8;
  std::vector<std::deque<int>> runs(over_slimes.size());
  std::vector<int> pale_later(over_slimes.size(), 0);
  const auto misty_run = [&] {
    const Shot now = shot(x);
    ice_share = std::max(ice_share, share(now, plain_ice, icy));
    snow_share = std::max(snow_share, share(now, drift, snowy));
    bool all = true;
    for (std::size_t i = 0; i < over_slimes.size(); ++i) {
      runs[i].push_back(count(now, over_slimes[i], pale));
      if (runs[i].size() > kFrames) runs[i].pop_front();
      pale_later[i] = 0;
      for (const int n : runs[i]) pale_later[i] += n;
      all = all && runs[i].size() == kFrames && pale_later[i] / kFrames - pale_at_arrival[i] >= 60;
    }
    return all || !two_frames();
  };
  qm::test::wait_until(misty_run, 30s);
  keep_picture(x, "living_ice_later");
  EXPECT_GE(ice_share, 0.5f) << "the field's ice\n" << context();
  EXPECT_GE(snow_share, 0.5f) << "a snow drift\n" << context();

  // Mist: pale pixels over each Slime beyond what its body showed on arrival.
  for (std::size_t i = 0; i < over_slimes.size(); ++i) {
    const int mist = pale_later[i] / kFrames - pale_at_arrival[i];
    std::printf("Slime %zu: %d pale pixels on arrival, %d later\n", i, pale_at_arrival[i], pale_later[i] / kFrames);
    EXPECT_GE(mist, 60) << "no mist over Slime " << i;
  }

  ASSERT_TRUE(send_chat_line(x, "/dev ice")) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, "ice huntzone1"); }, 5s)) << context();
}

}  // namespace
