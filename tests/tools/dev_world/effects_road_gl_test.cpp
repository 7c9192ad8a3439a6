// Effects on the road: "/dev spell" has Fire Strike cast at the player from
// three tiles east, and its high-definition beam lights the ground between
// the two tiles in the pack's colour; "/dev magic" has the Slime attack the
// player, and its monster effect lights the screen in its page's green.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/xtest_driver.h"
#include "tests/tools/dev_world/road_fixture.h"
#include "tests/tools/dev_world/road_pictures.h"
#include "tools/dev_world/art_sheets.h"
#include "tools/dev_world/art_spell_hd.h"
#include "tools/dev_world/demo_map.h"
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
