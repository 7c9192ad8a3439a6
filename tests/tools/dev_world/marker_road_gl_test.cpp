// The quest officer's badge on the turning minimap, through the program
// itself (Xvfb): on the 2D demo map the guide map marks the officer with its
// dot; "/dev map3d" takes the player onto the map's 3D copy, whose minimap
// shows the officer as a gold badge with a face instead.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/xtest_driver.h"
#include "tests/tools/dev_world/road_fixture.h"
#include "tests/tools/dev_world/road_pictures.h"
#include "tools/dev_world/art_map3d.h"
#include "tools/dev_world/art_quest_faces.h"
#include "tools/dev_world/map3d_service.h"
#include "tools/dev_world/stage_record.h"

namespace {

namespace dw = qm::dev_world;
using namespace std::chrono_literals;
using namespace dw::live;
using qm::test::ScreenPixel;

// The guide map stays in the screen's upper half.
constexpr int kSearchH = 300;
// The 2D guide map's dot for a plain quest officer.
constexpr ScreenPixel kOfficerDot{255, 92, 170};

int count_near(const std::vector<ScreenPixel>& pixels, ScreenPixel colour, int tolerance) {
  int n = 0;
  for (const ScreenPixel& p : pixels) n += near(p, colour, tolerance) ? 1 : 0;
  return n;
}

class MarkerRoadGl : public RoadFixture {
 protected:
  void SetUp() override {
    RoadFixture::SetUp();
    renderer_threads = k3dRendererThreads;
  }
};

TEST_F(MarkerRoadGl, TheQuestOfficerIsAGoldBadgeOnTheTurningMinimapAndADotOnTheFlatOne) {
  // The guide map open on entry.
  std::ofstream(settings_path()) << R"({
    "window": {"width": 800, "height": 600},
    "display": {"fullscreen": false, "borderless": false, "captureMouse": false,
                "graphicsStyle": 0, "graphicsStyleRev": 1, "map3d": false,
                "zoomMap": false, "hudStyle": 2, "navi_enabled": false},
    "interface": {"guideMapOpen": true}
  })";
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(wait_for_frame(x)) << context();
  const ScreenPixel gold{dw::kQuestBadgeGold.r, dw::kQuestBadgeGold.g, dw::kQuestBadgeGold.b};
  const std::vector<ScreenPixel> flat = x.pixels(0, 0, kScreenWidth, kSearchH);
  const int flat_dots = count_near(flat, kOfficerDot, 30);
  const int flat_gold = count_near(flat, gold, 40);

  ASSERT_TRUE(send_chat_line(x, "/dev map3d")) << context();
  const std::regex on("\\[map3d\\] " + std::string(dw::kDemo3dMapKey) + ": 3D on");
  ASSERT_TRUE(qm::test::wait_until([&] { return std::regex_search(client_log(), on); }, 30s))
      << "the 3D map never came on\n" << context();
  // The badge: a few frames for the minimap image and the faces to load.
  int turned_gold = 0;
  qm::test::wait_until(
      [&] {
        if (!wait_for_frame(x)) return false;
        turned_gold = count_near(x.pixels(0, 0, kScreenWidth, kSearchH), gold, 40);
        return turned_gold >= flat_gold + 6;
      },
      20s);
  save_window_picture(x, QM_ROAD_SCREENSHOT_PATH);
  std::cout << "officer: flat map " << flat_dots << " dot pixels, " << flat_gold << " gold; turning minimap "
            << turned_gold << " gold\n";
  EXPECT_GT(flat_dots, 0) << "the flat guide map's dot\n" << context();
  EXPECT_GE(turned_gold, flat_gold + 6) << "the officer's gold badge on the turning minimap\n" << context();
}

}  // namespace
