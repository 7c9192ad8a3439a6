// Summons on the road: "/dev mount 3" has the mount rise under the character
// and stay, and "/dev pet" has the equipped pet leave and rise into view
// again beside the character. Each compares the picture there with the one
// before the line.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "tests/support/xtest_driver.h"
#include "tests/tools/dev_world/road_fixture.h"
#include "tests/tools/dev_world/road_pictures.h"
#include "tools/dev_world/stage_record.h"
#include "tools/dev_world/summon_lines.h"

namespace {

namespace dw = qm::dev_world;
using namespace std::chrono_literals;
using namespace dw::live;

// Wide enough for a mount under the character; the pet stands a tile up
// and left, inside it too.
constexpr int kAreaLeft = kPlayerScreenX - 80;
constexpr int kAreaTop = kPlayerScreenY - 128;
constexpr int kAreaWidth = 160;
constexpr int kAreaHeight = 150;

// Pixels of the area clearly unlike the same pixel of `before`.
int changed(const Shot& before, const Shot& now) {
  int n = 0;
  for (int y = std::max(kAreaTop, 0); y < std::min(kAreaTop + kAreaHeight, kScreenHeight); ++y) {
    for (int x = std::max(kAreaLeft, 0); x < std::min(kAreaLeft + kAreaWidth, kScreenWidth); ++x) {
      const auto a = before.at(x, y);
      const auto b = now.at(x, y);
      n += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 90 ? 1 : 0;
    }
  }
  return n;
}

class SummonRoadGl : public RoadFixture {
 protected:
  void enter(qm::test::XTestDriver& x) {
    enter_world(x);
    if (HasFatalFailure()) return;
    close_class_offer(x);
    if (HasFatalFailure()) return;
    x.move_to(kParkA.x, kParkA.y);
  }
  Shot shot(qm::test::XTestDriver& x) { return Shot{x.pixels(0, 0, kScreenWidth, kScreenHeight)}; }
  // A few pictures through the reveal, some frames apart, for a reader to
  // look at.
  void keep_pictures(qm::test::XTestDriver& x, const std::string& name) {
    constexpr int kFramesApart = 5;
    for (int n = 1; n <= 4; ++n) {
      keep_picture(x, name + "_" + std::to_string(n));
      for (int frame = 0; frame < kFramesApart; ++frame) ASSERT_TRUE(wait_for_frame(x)) << context();
    }
  }
  // The reveal is over once the area stands still from one frame to the
  // next: its glows change it every frame while it runs.
  bool reveal_over(qm::test::XTestDriver& x) {
    constexpr int kStill = 30;
    return qm::test::wait_until(
        [&] {
          const Shot first = shot(x);
          return wait_for_frame(x) && changed(first, shot(x)) < kStill;
        },
        15s);
  }
};

TEST_F(SummonRoadGl, TheMountRisesUnderTheCharacterAndStays) {
  qm::test::XTestDriver x;
  enter(x);
  if (HasFatalFailure()) return;
  const Shot before = shot(x);
  keep_picture(x, "mount_before");
  ASSERT_TRUE(send_chat_line(x, "/dev mount 3")) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, "mount 3"); }, 5s)) << context();
  // The reveal takes a second from the answer's arrival; the mount stays
  // after it.
  constexpr int kArrivedGoal = 150;
  qm::test::wait_until([&] { return changed(before, shot(x)) >= kArrivedGoal; }, 1500ms);
  keep_pictures(x, "mount_rising");
  if (HasFatalFailure()) return;
  EXPECT_TRUE(reveal_over(x)) << "the mount's reveal never ended\n" << context();
  const int after = changed(before, shot(x));
  keep_picture(x, "mount");
  // A mount's body covers a couple of thousand pixels of the area.
  constexpr int kMountGoal = 600;
  EXPECT_GE(after, kMountGoal) << "pixels changed at the character, see road_world_mount.png, "
                                  "road_world_mount_rising_N.png and road_world_mount_before.png\n"
                               << context();
  EXPECT_EQ(record_count(dw::stage::kNotHandled), 0) << context();
}

TEST_F(SummonRoadGl, ThePetIsCalledOutBesideTheCharacter) {
  qm::test::XTestDriver x;
  enter(x);
  if (HasFatalFailure()) return;
  // The reveal's glows and the pet standing anew change the area.
  constexpr int kRevealGoal = 150;
  const Shot before = shot(x);
  keep_picture(x, "pet_before");
  ASSERT_TRUE(send_chat_line(x, std::string(dw::kPetLine))) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, "pet Azzy called at"); }, 5s))
      << context();
  int rising = 0;
  qm::test::wait_until(
      [&] {
        rising = std::max(rising, changed(before, shot(x)));
        return rising >= kRevealGoal;
      },
      1500ms);
  keep_pictures(x, "pet_rising");
  if (HasFatalFailure()) return;
  EXPECT_TRUE(reveal_over(x)) << "the pet's reveal never ended\n" << context();
  keep_picture(x, "pet");
  EXPECT_GE(rising, kRevealGoal) << "pixels changed beside the character, see road_world_pet_rising_N.png and "
                                    "road_world_pet_before.png\n"
                                 << context();
  EXPECT_EQ(record_count(dw::stage::kNotHandled), 0) << context();
}

}  // namespace
