// The development world's art through the program itself (Xvfb): after a
// short walk into the world the client's log names no missing sprite, and
// the names of the NPCs around the arrival tile stand apart on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/xtest_driver.h"
#include "tests/tools/dev_world/road_fixture.h"
#include "tools/dev_world/demo_map.h"
#include "tools/dev_world/world_view.h"

namespace {

namespace dw = qm::dev_world;
using namespace std::chrono_literals;
using namespace dw::live;

constexpr char kMissingSpriteLine[] = "[NullSprite::draw] sprite missing";
// A name is drawn in one line this far above the feet of its NPC.
constexpr int kNameBandTop = 84;
constexpr int kNameBandBottom = 58;
// Name pixels are near white; the ground, trees and figures never are.
bool name_pixel(const qm::test::ScreenPixel& p) { return p.r > 200 && p.g > 200 && p.b > 200; }

class ArtRoadGl : public RoadFixture {
 protected:
  // The tile of the record's last step, or `start` before any.
  dw::Tile last_step(dw::Tile start) const {
    dw::Tile at = start;
    for (const std::string& line : record()) {
      int wx = 0;
      int wy = 0;
      if (std::sscanf(line.c_str(), "walk %d %d", &wx, &wy) == 2) at = {wx, wy};
    }
    return at;
  }
};

TEST_F(ArtRoadGl, AWalkIntoTheWorldDrawsNoMissingSprite) {
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;
  // A few steps to the right and back on the open ground of the arrival,
  // each walk over once its last step reaches the tapped tile.
  const dw::StartTile start = dw::demo_start_tile(dw::DemoMap::load(game_folder));
  const dw::Tile there{start.x + 2, start.y + 1};
  ASSERT_TRUE(tap(x, kPlayerScreenX + 2 * kTile, kPlayerScreenY + kTile)) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return last_step({start.x, start.y}) == there; }, 30s))
      << "the walk right never reached " << there.x << "," << there.y << "\n" << context();
  const dw::Tile back{there.x - 1, there.y};
  ASSERT_TRUE(tap(x, kPlayerScreenX - kTile, kPlayerScreenY)) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return last_step({start.x, start.y}) == back; }, 30s))
      << "the walk back never reached " << back.x << "," << back.y << "\n" << context();
  // The frames at the end of the walk have drawn her there.
  ASSERT_TRUE(wait_for_frame(x)) << context();
  ASSERT_TRUE(wait_for_frame(x)) << context();
  const std::string log = client_log();
  std::string missing;
  for (std::size_t at = log.find(kMissingSpriteLine); at != std::string::npos;
       at = log.find(kMissingSpriteLine, at + 1)) {
    missing += log.substr(at, log.find('\n', at) - at) + "\n";
  }
  EXPECT_EQ(missing, "") << context();
}

TEST_F(ArtRoadGl, TheNamesOfNeighbouringNpcsDoNotRunTogether) {
  const dw::DemoMap map = dw::DemoMap::load(game_folder);
  const dw::StartTile start = dw::demo_start_tile(map);
  std::vector<dw::NpcPlace> npcs = dw::place_npcs(map, {start.x, start.y});
  std::sort(npcs.begin(), npcs.end(), [](const dw::NpcPlace& a, const dw::NpcPlace& b) {
    return a.tile.y != b.tile.y ? a.tile.y < b.tile.y : a.tile.x < b.tile.x;
  });
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;
  // The pointer off the figures, and a frame drawn without its hover.
  ASSERT_TRUE(wait_for_frame(x)) << context();
  int pairs = 0;
  int names = 0;
  for (std::size_t i = 0; i + 1 < npcs.size(); ++i) {
    const dw::Tile a = npcs[i].tile;
    const dw::Tile b = npcs[i + 1].tile;
    if (a.y != b.y) continue;
    const int feet = kPlayerScreenY + (a.y - start.y) * kTile;
    const int left = kPlayerScreenX + (a.x - start.x) * kTile;
    const int right = kPlayerScreenX + (b.x - start.x) * kTile;
    const int top = feet - kNameBandTop;
    const int height = kNameBandTop - kNameBandBottom;
    const std::vector<qm::test::ScreenPixel> band = x.pixels(left, top, right - left, height);
    ASSERT_EQ(band.size(), static_cast<std::size_t>((right - left) * height)) << "the pair is on the screen";
    ++pairs;
    names += static_cast<int>(std::count_if(band.begin(), band.end(), name_pixel));
    // Some column between the two is clear of both names.
    bool gap = false;
    for (int column = 0; column < right - left && !gap; ++column) {
      bool clear = true;
      for (int row = 0; row < height && clear; ++row) {
        clear = !name_pixel(band[static_cast<std::size_t>(row * (right - left) + column)]);
      }
      gap = clear;
    }
    EXPECT_TRUE(gap) << "kinds " << npcs[i].kind << " and " << npcs[i + 1].kind << " on row " << a.y;
  }
  EXPECT_GT(pairs, 0) << "no two NPCs share a row, so nothing was compared";
  EXPECT_GT(names, 0) << "the band holds no names: it is not where they are drawn";
}

}  // namespace
