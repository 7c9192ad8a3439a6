// Effects on the road: "/dev spell" has Fire Strike cast at the player from
// three tiles east, and its high-definition beam lights the ground between
// the two tiles in the pack's colour; "/dev magic" has the Slime attack the
// player, and its monster effect lights the screen in its page's green;
// "/dev strike" drops a lightning bolt two tiles east of the player, and a
// glowing fissure opens where it fell.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/xtest_driver.h"
#include "tests/tools/dev_world/road_fixture.h"
#include "tests/tools/dev_world/road_pictures.h"
#include "tools/dev_world/art_sheets.h"
#include "tools/dev_world/art_spell_hd.h"
#include "tools/dev_world/demo_map.h"
#include "tools/dev_world/effect_triggers.h"
#include "tools/dev_world/monster_magic.h"
#include "tools/dev_world/art_temple_scene.h"
#include "tools/dev_world/temple_scene_trigger.h"
#include "tools/dev_world/spell_service.h"
#include "tools/dev_world/stage_record.h"

namespace {

namespace dw = qm::dev_world;
using namespace std::chrono_literals;
using namespace dw::live;
using qm::test::ScreenPixel;

ScreenPixel pixel_of(const dw::Rgb8& c) { return {c.r, c.g, c.b}; }

class EffectsRoadGl : public RoadFixture {
 protected:
  // Takes shots until `count` of one reaches `goal` or 5 s pass; the most seen.
  int most_seen(qm::test::XTestDriver& x, const std::function<int(const Shot&)>& count, int goal, Shot& shot) {
    int most = 0;
    qm::test::wait_until(
        [&] {
          shot = Shot{x.pixels(0, 0, kScreenWidth, kScreenHeight)};
          most = std::max(most, count(shot));
          return most >= goal;
        },
        5s);
    return most;
  }
};

// The beam is added to the ground: green and blue near full, which no
// ground of the demo map comes close to.
int beam_pixels(const Shot& shot, int x, int y, int w, int h) {
  int n = 0;
  for (int py = std::max(y, 0); py < std::min(y + h, kScreenHeight); ++py) {
    for (int px = std::max(x, 0); px < std::min(x + w, kScreenWidth); ++px) {
      const ScreenPixel p = shot.at(px, py);
      n += p.g >= 200 && p.b >= 225 ? 1 : 0;
    }
  }
  return n;
}

TEST_F(EffectsRoadGl, ADevFireStrikeDrawsItsBeamBetweenTheCasterAndThePlayer) {
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;
  x.move_to(kParkA.x, kParkA.y);

  // Between the player's tile and the caster's, three tiles east.
  const int left = kPlayerScreenX + kTile / 2;
  const int top = kPlayerScreenY - 2 * kTile;
  const int width = (dw::kSpellHdCasterOffset - 1) * kTile;
  const int height = 3 * kTile;
  Shot shot{x.pixels(0, 0, kScreenWidth, kScreenHeight)};
  const int before = beam_pixels(shot, left, top, width, height);

  ASSERT_TRUE(send_chat_line(x, std::string(dw::kSpellHdLine))) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, "spell cast at "); }, 5s)) << context();
  const int most = most_seen(
      x, [&](const Shot& s) { return beam_pixels(s, left, top, width, height); }, before + 300, shot);
  const bool seen = most >= before + 300;
  const std::filesystem::path picture = std::filesystem::path(QM_ROAD_SCREENSHOT_PATH).parent_path() / "road_spell.png";
  save_window_picture(x, picture.string().c_str());
  EXPECT_TRUE(seen) << most << " beam pixels between the tiles (" << before << " before), see " << picture << "\n"
                    << context();
  EXPECT_EQ(record_count(dw::stage::kNotHandled), 0) << context();
}

// The Slime's attack effect is added to the ground in its page's green:
// green near full with red and blue well below, which neither grass nor
// trees reach.
int slime_green_pixels(const Shot& shot) {
  int n = 0;
  for (int py = 0; py < kScreenHeight - 100; ++py) {
    for (int px = 0; px < kScreenWidth; ++px) {
      const ScreenPixel p = shot.at(px, py);
      n += p.g >= 235 && p.r < 180 && p.b < 180 ? 1 : 0;
    }
  }
  return n;
}

TEST_F(EffectsRoadGl, ADevSlimeAttackShowsItsMonsterEffect) {
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;
  x.move_to(kParkA.x, kParkA.y);

  Shot shot{x.pixels(0, 0, kScreenWidth, kScreenHeight)};
  const int before = slime_green_pixels(shot);
  ASSERT_TRUE(send_chat_line(x, std::string(dw::kMonsterMagicLine))) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, "magic at "); }, 5s)) << context();
  const int most = most_seen(x, slime_green_pixels, before + 300, shot);
  const std::filesystem::path picture = std::filesystem::path(QM_ROAD_SCREENSHOT_PATH).parent_path() / "road_magic.png";
  save_window_picture(x, picture.string().c_str());
  EXPECT_GE(most, before + 300) << most << " green pixels (" << before << " before), see " << picture << "\n"
                                << context();
  EXPECT_EQ(record_count(dw::stage::kNotHandled), 0) << context();
}

TEST_F(EffectsRoadGl, ADevTempleSceneStandsItsHeadsNorthOfThePlayer) {
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;
  x.move_to(kParkA.x, kParkA.y);

  // The heads stand around the scene's centre, three tiles north.
  const int centre_y = kPlayerScreenY + dw::kTempleSceneOffsetY * kTile;
  const int reach = dw::kTempleHeadReach + dw::kTempleHeadSize;
  const ScreenPixel head{dw::kTempleHeadRed, dw::kTempleHeadGreen, dw::kTempleHeadBlue};
  const auto head_pixels = [&](const Shot& s) {
    return s.count(kPlayerScreenX - reach, centre_y - reach, 2 * reach, 2 * reach, head, 24);
  };
  Shot shot{x.pixels(0, 0, kScreenWidth, kScreenHeight)};
  const int before = head_pixels(shot);
  ASSERT_TRUE(send_chat_line(x, std::string(dw::kTempleSceneLine))) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, "temple"); }, 5s)) << context();
  // Four heads of 32 x 32: at least half of them, whatever stands in front.
  const int goal = before + 2 * dw::kTempleHeadSize * dw::kTempleHeadSize;
  const int most = most_seen(x, head_pixels, goal, shot);
  const std::filesystem::path picture = std::filesystem::path(QM_ROAD_SCREENSHOT_PATH).parent_path() / "road_temple.png";
  save_window_picture(x, picture.string().c_str());
  EXPECT_GE(most, goal) << most << " head pixels (" << before << " before), see " << picture << "\n" << context();
  EXPECT_EQ(record_count(dw::stage::kNotHandled), 0) << context();
}

// The bolt is added over the ground: its core white and its glow blue, so
// blue stays near full and above red, which the demo map's ground is not.
int bolt_pixels(const Shot& shot, int x, int y, int w, int h) {
  int n = 0;
  for (int py = std::max(y, 0); py < std::min(y + h, kScreenHeight); ++py) {
    for (int px = std::max(x, 0); px < std::min(x + w, kScreenWidth); ++px) {
      const ScreenPixel p = shot.at(px, py);
      n += p.b >= 220 && p.g >= 190 && p.r >= 150 && p.b >= p.r ? 1 : 0;
    }
  }
  return n;
}

// The fissure's glowing cracks and walls: red near full, blue far below it.
int glow_pixels(const Shot& shot, int x, int y, int w, int h) {
  int n = 0;
  for (int py = std::max(y, 0); py < std::min(y + h, kScreenHeight); ++py) {
    for (int px = std::max(x, 0); px < std::min(x + w, kScreenWidth); ++px) {
      const ScreenPixel p = shot.at(px, py);
      n += p.r >= 190 && p.r - p.b >= 110 && p.r - p.g >= 40 ? 1 : 0;
    }
  }
  return n;
}

TEST_F(EffectsRoadGl, ADevLightningStrikeFlashesItsBoltAndLeavesAGlowingFissure) {
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;
  x.move_to(kParkA.x, kParkA.y);

  // The strike's point on the screen, and a box of the same size far west
  // of it: the weather flash lights both, the bolt only the first.
  const int sx = kPlayerScreenX + dw::kStrikeOffsetX * kTile;
  const int sy = kPlayerScreenY;
  // A tile's point may be its corner or its middle: half a tile of slack.
  const int bolt_left = sx - 48;
  const int bolt_top = sy - 80;
  const int control_left = 24;
  const auto bolt_over_control = [&](const Shot& s) {
    return bolt_pixels(s, bolt_left, bolt_top, 96, 96) - bolt_pixels(s, control_left, bolt_top, 96, 96);
  };
  const auto glow = [&](const Shot& s) { return glow_pixels(s, sx - 56, sy - 40, 112, 80); };
  Shot shot{x.pixels(0, 0, kScreenWidth, kScreenHeight)};
  const int bolt_before = bolt_over_control(shot);
  const int glow_before = glow(shot);

  ASSERT_TRUE(send_chat_line(x, std::string(dw::kStrikeLine))) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, "strike "); }, 5s)) << context();
  // About 0.8 s to the strike, then the bolt for half a second.
  constexpr int kBoltGoal = 40;
  int bolt_most = 0;
  qm::test::wait_until(
      [&] {
        shot = Shot{x.pixels(0, 0, kScreenWidth, kScreenHeight)};
        bolt_most = std::max(bolt_most, bolt_over_control(shot) - bolt_before);
        return bolt_most >= kBoltGoal;
      },
      2500ms);
  keep_picture(x, "strike_bolt");
  EXPECT_GE(bolt_most, kBoltGoal) << "bluish-white pixels above the strike tile beyond the control box, see "
                                  << "road_world_strike_bolt.png\n" << context();

  constexpr int kGlowGoal = 30;
  int glow_most = 0;
  qm::test::wait_until(
      [&] {
        shot = Shot{x.pixels(0, 0, kScreenWidth, kScreenHeight)};
        glow_most = std::max(glow_most, glow(shot) - glow_before);
        return glow_most >= kGlowGoal;
      },
      4s);
  keep_picture(x, "strike_fissure");
  EXPECT_GE(glow_most, kGlowGoal) << "warm pixels in the fissure's opening, see road_world_strike_fissure.png\n"
                                  << context();
  EXPECT_EQ(record_count(dw::stage::kNotHandled), 0) << context();
}

// On the 3D copy of the demo map a fire beside the player keeps the map
// burning: flames stand in the windows of the houses near the player.
TEST_F(EffectsRoadGl, AFireOnThe3dMapSetsTheHousesWindowsBurning) {
  renderer_threads = k3dRendererThreads;
  // The flames' warm light is counted on the default HD picture.
  default_display = true;
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;
  x.move_to(kParkA.x, kParkA.y);
  ASSERT_TRUE(send_chat_line(x, "/dev map3d")) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return client_log().find(": 3D on (") != std::string::npos; }, 30s))
      << "the 3D copy never came on\n" << context();
  x.move_to(kParkA.x, kParkA.y);
  // Lava pits glow too: what counts is the warm light the fire adds.
  const auto warm = [&] {
    const Shot s{x.pixels(0, 0, kScreenWidth, kScreenHeight)};
    return glow_pixels(s, 0, 0, kScreenWidth, kScreenHeight - 80);
  };
  constexpr int kFlameGoal = 150;
  // The 3D picture in: its warm light steady over three frames, within a
  // third of what the flames must add, so no fade is still under way.
  int low = 0;
  int high = 0;
  ASSERT_TRUE(qm::test::wait_until(
      [&] {
        low = high = warm();
        for (int frame = 0; frame < 2; ++frame) {
          if (!wait_for_frame(x)) return false;
          const int now = warm();
          low = std::min(low, now);
          high = std::max(high, now);
        }
        return high - low < kFlameGoal / 3;
      },
      30s))
      << "the 3D picture's warm light never held steady: " << low << " to " << high << "\n" << context();
  x.move_to(kParkA.x, kParkA.y);
  int before = 0;
  for (int i = 0; i < 4; ++i) before = std::max(before, warm());

  ASSERT_TRUE(send_chat_line(x, std::string(dw::kBurnLine))) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, "burn "); }, 5s)) << context();
  int most = 0;
  qm::test::wait_until(
      [&] {
        most = std::max(most, warm() - before);
        return most >= kFlameGoal;
      },
      6s);
  keep_picture(x, "map3d_windows_burning");
  EXPECT_GE(most, kFlameGoal) << "warm pixels added by the burning windows (before " << before
                              << "), see road_world_map3d_windows_burning.png\n" << context();
  EXPECT_EQ(record_count(dw::stage::kNotHandled), 0) << context();
}

// The worn sword goes on the back once the player walks: its picture's
// colour shows above the shoulder, and none at the hand.
TEST_F(EffectsRoadGl, TheWornSwordRidesOnTheBackAfterAStep) {
  const dw::DemoMap map = dw::DemoMap::load(game_folder);
  const dw::StartTile start = dw::demo_start_tile(map);
  const std::vector<dw::NpcPlace> npcs = dw::place_npcs(map, {start.x, start.y});
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;

  // One step north or south by a click on that tile, where nobody stands.
  int step_y = 0;
  for (const int dy : {-1, 1}) {
    const dw::Tile target{start.x, start.y + dy};
    bool occupied = false;
    for (const dw::NpcPlace& npc : npcs) occupied = occupied || npc.tile == target;
    if (step_y == 0 && map.walkable(target.x, target.y) && !occupied) step_y = dy;
  }
  ASSERT_NE(step_y, 0) << "no open tile north or south of the start";
  x.click(kPlayerScreenX, kPlayerScreenY + step_y * kTile);
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kWalk); }, 5s)) << context();
  x.move_to(kParkA.x, kParkA.y);

  const ScreenPixel sword = pixel_of(dw::item_icon_colour(dw::ItemIcon::sword, kSeed));
  // The view follows the player, who stands at the screen's middle again.
  const auto shoulder = [&](const Shot& s) {
    return s.count(kPlayerScreenX - 24, kPlayerScreenY - 64, 48, 40, sword, 40);
  };
  const auto hand = [&](const Shot& s) {
    return s.count(kPlayerScreenX - 24, kPlayerScreenY - 20, 48, 20, sword, 40);
  };
  Shot shot;
  const int most = most_seen(x, shoulder, 40, shot);
  const std::filesystem::path picture = std::filesystem::path(QM_ROAD_SCREENSHOT_PATH).parent_path() / "road_stow.png";
  save_window_picture(x, picture.string().c_str());
  EXPECT_GE(most, 40) << most << " sword pixels above the shoulder, see " << picture << "\n" << context();
  EXPECT_LT(hand(shot), 10) << "the sword is still at the hand, see " << picture;
  EXPECT_EQ(record_count(dw::stage::kNotHandled), 0) << context();
}

}  // namespace
