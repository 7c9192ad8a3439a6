// Combat feedback on the road: "/dev hit", "/dev lunge" and "/dev spell166"
// at the player, and Ctrl+B through the button bar designs to the arcs.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/support/xtest_driver.h"
#include "tests/tools/dev_world/road_fixture.h"
#include "tests/tools/dev_world/road_pictures.h"
#include "tools/dev_world/stage_record.h"

namespace {

namespace dw = qm::dev_world;
using namespace std::chrono_literals;
using namespace dw::live;

class CombatRoadGl : public RoadFixture {
 protected:
  void enter(qm::test::XTestDriver& x) {
    enter_world(x);
    if (HasFatalFailure()) return;
    close_class_offer(x);
    if (HasFatalFailure()) return;
    x.move_to(kParkA.x, kParkA.y);
  }
  void pictures(qm::test::XTestDriver& x, const std::string& name, int count, std::chrono::milliseconds gap) {
    for (int n = 1; n <= count; ++n) {
      keep_picture(x, name + "_" + std::to_string(n));
      std::this_thread::sleep_for(gap);
    }
  }
};

TEST_F(CombatRoadGl, LinesAndArcsForAReader) {
  qm::test::XTestDriver x;
  enter(x);
  if (HasFatalFailure()) return;
  keep_picture(x, "combat_before");
  ASSERT_TRUE(send_chat_line(x, "/dev hit")) << context();
  pictures(x, "combat_hit", 6, 60ms);
  ASSERT_TRUE(send_chat_line(x, "/dev lunge")) << context();
  pictures(x, "combat_lunge", 6, 80ms);
  ASSERT_TRUE(send_chat_line(x, "/dev spell166")) << context();
  pictures(x, "combat_spell", 8, 150ms);
  for (int n = 0; n < 3; ++n) {
    x.press_chord({"Control_L", "b"});
    ASSERT_TRUE(wait_for_frame(x)) << context();
    std::this_thread::sleep_for(300ms);
    keep_picture(x, "combat_bar_" + std::to_string(n + 1));
  }
  EXPECT_EQ(record_count(dw::stage::kNotHandled), 0) << context();
}

}  // namespace
