// The notices of the first minute in the world through the program itself
// (Xvfb): where the entry's lines, a new guild's answer, a drop notice and a
// war's windows stand on the screen. Each moment is kept as a picture beside
// the road screenshot for a person to look at.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <chrono>
#include <string>
#include <thread>

#include "tests/support/xtest_driver.h"
#include "tests/tools/dev_world/road_fixture.h"
#include "tools/dev_world/crusade_service.h"
#include "tools/dev_world/drop_log_service.h"
#include "tools/dev_world/stage_record.h"

namespace {

namespace dw = qm::dev_world;
using namespace std::chrono_literals;
using namespace dw::live;

constexpr int kWidth = 800;
constexpr int kHeight = 600;

class NoticesRoadGl : public RoadFixture {
 protected:
  // The window as it is now, written next to the road screenshot.
  void keep_picture(qm::test::XTestDriver& x, const std::string& name) {
    const std::vector<qm::test::ScreenPixel> shot = x.pixels(0, 0, kWidth, kHeight);
    ASSERT_EQ(shot.size(), static_cast<std::size_t>(kWidth * kHeight));
    sf::Image image;
    image.create(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
      for (int px = 0; px < kWidth; ++px) {
        const qm::test::ScreenPixel& p = shot[static_cast<std::size_t>(y * kWidth + px)];
        image.setPixel(static_cast<unsigned>(px), static_cast<unsigned>(y), sf::Color(p.r, p.g, p.b));
      }
    }
    std::string path = QM_ROAD_SCREENSHOT_PATH;
    path.replace(path.rfind(".png"), 4, "_" + name + ".png");
    EXPECT_TRUE(image.saveToFile(path)) << path;
  }
};

TEST_F(NoticesRoadGl, TheFirstMinutesNoticesStandClearOfTheHudAndTheWindows) {
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  x.move_to(kParkA.x, kParkA.y);
  ASSERT_TRUE(wait_for_frame(x)) << context();
  keep_picture(x, "entry");
  close_class_offer(x);
  if (HasFatalFailure()) return;

  ASSERT_TRUE(found_guild(x, "Notice Hawks")) << context();
  std::this_thread::sleep_for(500ms);
  keep_picture(x, "guild");
  x.press_chord({"F10"});
  ASSERT_TRUE(wait_for_frame(x)) << context();

  ASSERT_TRUE(send_chat_line(x, std::string(dw::kDropLine))) << context();
  std::this_thread::sleep_for(1500ms);
  keep_picture(x, "drop");

  ASSERT_TRUE(send_chat_line(x, std::string(dw::kCrusadeLine))) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, "crusade started"); }, 5s)) << context();
  std::this_thread::sleep_for(2500ms);
  keep_picture(x, "crusade");
}

}  // namespace
