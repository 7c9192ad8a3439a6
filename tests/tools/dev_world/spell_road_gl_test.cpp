// A spell's high-definition effect on the road: "/dev spell" has Fire Strike
// cast at the player from three tiles east, and its beam lights the ground
// between the two tiles in the pack's colour.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/xtest_driver.h"
#include "tests/tools/dev_world/road_fixture.h"
#include "tests/tools/dev_world/road_pictures.h"
#include "tools/dev_world/art_spell_hd.h"
#include "tools/dev_world/spell_service.h"
#include "tools/dev_world/stage_record.h"

namespace {

namespace dw = qm::dev_world;
using namespace std::chrono_literals;
using namespace dw::live;
using qm::test::ScreenPixel;

class SpellRoadGl : public RoadFixture {};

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

TEST_F(SpellRoadGl, ADevFireStrikeDrawsItsBeamBetweenTheCasterAndThePlayer) {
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
  int most = 0;
  const bool seen = qm::test::wait_until(
      [&] {
        shot = Shot{x.pixels(0, 0, kScreenWidth, kScreenHeight)};
        most = std::max(most, beam_pixels(shot, left, top, width, height));
        return most >= before + 300;
      },
      5s);
  const std::filesystem::path picture = std::filesystem::path(QM_ROAD_SCREENSHOT_PATH).parent_path() / "road_spell.png";
  save_window_picture(x, picture.string().c_str());
  EXPECT_TRUE(seen) << most << " beam pixels between the tiles (" << before << " before), see " << picture << "\n"
                    << context();
  EXPECT_EQ(record_count(dw::stage::kNotHandled), 0) << context();
}

}  // namespace
