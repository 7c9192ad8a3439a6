// Character effects on the road: "/dev freeze" ices the character over,
// "/dev shock" tints it electric blue with a white flash and sparks, and
// "/dev links" has a mana stone strike the collector within its reach with a
// bluish-white bolt. Each case compares the picture at the character (or
// between the objects) with the one before the line.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "tests/support/xtest_driver.h"
#include "tests/tools/dev_world/road_fixture.h"
#include "tests/tools/dev_world/road_pictures.h"
#include "tools/dev_world/demo_map.h"
#include "tools/dev_world/effect_triggers.h"
#include "tools/dev_world/stage_record.h"

namespace {

namespace dw = qm::dev_world;
using namespace std::chrono_literals;
using namespace dw::live;
using qm::test::ScreenPixel;

// The character's figure: feet on the player's screen point, head about
// two and a half tiles up.
constexpr int kBodyLeft = kPlayerScreenX - 32;
constexpr int kBodyTop = kPlayerScreenY - 96;
constexpr int kBodyWidth = 64;
constexpr int kBodyHeight = 104;

int count_in(const Shot& shot, int x, int y, int w, int h, const std::function<bool(const ScreenPixel&)>& is) {
  int n = 0;
  for (int py = std::max(y, 0); py < std::min(y + h, kScreenHeight); ++py) {
    for (int px = std::max(x, 0); px < std::min(x + w, kScreenWidth); ++px) n += is(shot.at(px, py)) ? 1 : 0;
  }
  return n;
}

// Ice: pale blue to white, blue the strongest channel and everything bright;
// the demo's clothes, skin and grass are warmer or darker.
bool icy(const ScreenPixel& p) { return p.b >= 190 && p.g >= 160 && p.b >= p.r + 10 && p.b >= p.g; }
// The shock's tint and sparks: blue well above red, or the flash's white.
bool electric(const ScreenPixel& p) {
  return (p.b >= 180 && p.b >= p.r + 40 && p.b >= p.g) || (p.r >= 235 && p.g >= 235 && p.b >= 235);
}
// A bolt's white core and blue glow, added over the ground.
bool bolt(const ScreenPixel& p) { return p.b >= 220 && p.g >= 190 && p.r >= 150 && p.b >= p.r; }

class CharacterEffectsRoadGl : public RoadFixture {
 protected:
  void enter(qm::test::XTestDriver& x) {
    enter_world(x);
    if (HasFatalFailure()) return;
    close_class_offer(x);
    if (HasFatalFailure()) return;
    x.move_to(kParkA.x, kParkA.y);
  }
  // The most `count` rises above `before` in shots taken until it reaches
  // `goal` or `span` passes.
  int most_added(qm::test::XTestDriver& x, const std::function<int(const Shot&)>& count, int before, int goal,
                 std::chrono::milliseconds span) {
    int most = 0;
    qm::test::wait_until(
        [&] {
          const Shot shot{x.pixels(0, 0, kScreenWidth, kScreenHeight)};
          most = std::max(most, count(shot) - before);
          return most >= goal;
        },
        span);
    return most;
  }
};

TEST_F(CharacterEffectsRoadGl, ADevFreezeIcesTheCharacterOver) {
  qm::test::XTestDriver x;
  enter(x);
  if (HasFatalFailure()) return;
  const auto ice = [](const Shot& s) { return count_in(s, kBodyLeft, kBodyTop, kBodyWidth, kBodyHeight, icy); };
  const int before = ice(Shot{x.pixels(0, 0, kScreenWidth, kScreenHeight)});
  keep_picture(x, "freeze_before");
  ASSERT_TRUE(send_chat_line(x, std::string(dw::kFreezeLine))) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, "freeze on"); }, 5s)) << context();
  // The iced figure gains about two hundred such pixels under Xvfb; the
  // figure before the line has a few dozen.
  constexpr int kIceGoal = 120;
  const int most = most_added(x, ice, before, kIceGoal, 4s);
  keep_picture(x, "freeze");
  EXPECT_GE(most, kIceGoal) << "icy pixels added at the character (" << before
                            << " before), see road_world_freeze.png and road_world_freeze_before.png\n"
                            << context();
  EXPECT_EQ(record_count(dw::stage::kNotHandled), 0) << context();
}

TEST_F(CharacterEffectsRoadGl, ADevShockTurnsTheCharacterElectricBlue) {
  qm::test::XTestDriver x;
  enter(x);
  if (HasFatalFailure()) return;
  const auto sparks = [](const Shot& s) {
    // The sparks fall and bounce a little beyond the figure.
    return count_in(s, kBodyLeft - 16, kBodyTop, kBodyWidth + 32, kBodyHeight + 16, electric);
  };
  const int before = sparks(Shot{x.pixels(0, 0, kScreenWidth, kScreenHeight)});
  keep_picture(x, "shock_before");
  ASSERT_TRUE(send_chat_line(x, std::string(dw::kShockLine))) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, "shock "); }, 5s)) << context();
  // The tint and sparks add about a hundred under Xvfb, twice what the
  // figure had.
  constexpr int kShockGoal = 60;
  // The effect lasts about nine seconds; the first flash comes at once.
  const int most = most_added(x, sparks, before, kShockGoal, 6s);
  keep_picture(x, "shock");
  EXPECT_GE(most, kShockGoal) << "blue or flash-white pixels added at the character (" << before
                              << " before), see road_world_shock.png and road_world_shock_before.png\n"
                              << context();
  EXPECT_EQ(record_count(dw::stage::kNotHandled), 0) << context();
}

TEST_F(CharacterEffectsRoadGl, ADevManaStoneStrikesTheCollectorInItsReach) {
  qm::test::XTestDriver x;
  enter(x);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(send_chat_line(x, std::string(dw::kLinksLine))) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, "links "); }, 5s)) << context();
  // The record names the stone's tile; the player stands on the start tile.
  const dw::StartTile start = dw::demo_start_tile(dw::DemoMap::load(game_folder));
  int stone_x = 0;
  int stone_y = 0;
  for (const std::string& line : record()) {
    if (std::sscanf(line.c_str(), "dev links %d %d", &stone_x, &stone_y) == 2) break;
  }
  // The stone's row on the screen, and the bolt's ends: 70 and about 80
  // pixels above the stone and the near collector. Half a tile of slack for
  // a tile's point being its corner or its middle; a box of the same size
  // west of the stone, where no bolt goes, takes out the weather's flashes.
  const int row = kPlayerScreenY + (stone_y - start.y) * kTile;
  const int left = kPlayerScreenX + (stone_x - start.x) * kTile - kTile / 2;
  const int width = dw::kLinkCollectorOffsetsX[0] * kTile + kTile;
  const int top = row - 80 - kTile;
  const int height = 2 * kTile;
  const int control_left = left - width - kTile;
  const auto bolt_over_control = [&](const Shot& s) {
    return count_in(s, left, top, width, height, bolt) - count_in(s, control_left, top, width, height, bolt);
  };
  // The least of shots on a few frames spanning more than two strikes'
  // length (the stone's own 210 ms a strike): a strike that happens to be
  // on in some of them does not count as the ground's.
  constexpr std::chrono::milliseconds kStrikeLength{210};
  int before = bolt_over_control(Shot{x.pixels(0, 0, kScreenWidth, kScreenHeight)});
  const auto first_shot = std::chrono::steady_clock::now();
  for (int shots = 1; shots < 5 || std::chrono::steady_clock::now() - first_shot <= 2 * kStrikeLength; ++shots) {
    ASSERT_TRUE(wait_for_frame(x)) << context();
    before = std::min(before, bolt_over_control(Shot{x.pixels(0, 0, kScreenWidth, kScreenHeight)}));
  }
  keep_picture(x, "links_before");
  // A strike lasts 210 ms in every period of at most 1.2 s.
  constexpr int kBoltGoal = 40;
  const int most = most_added(x, bolt_over_control, before, kBoltGoal, 5s);
  keep_picture(x, "links");
  EXPECT_GE(most, kBoltGoal) << "bluish-white pixels between the stone and the near collector beyond the control "
                             << "box, see road_world_links.png and road_world_links_before.png\n"
                             << context();
  EXPECT_EQ(record_count(dw::stage::kNotHandled), 0) << context();
}

}  // namespace
