// The 3D map switch through the program itself (Xvfb): "/dev map3d" in chat
// takes the player onto the demo map's 3D copy, whose scene the client reads
// in the background; with no 3D drawing on the graphics card yet the client
// logs the read and its switch-off once each, keeps drawing the 2D map, and
// "/dev map3d back" brings the player home, a map with no scene, silently.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/xtest_driver.h"
#include "tests/tools/dev_world/road_fixture.h"
#include "tools/dev_world/art_map3d.h"
#include "tools/dev_world/stage_record.h"
#include "tools/dev_world/world_generator.h"

namespace {

namespace dw = qm::dev_world;
using namespace std::chrono_literals;
using namespace dw::live;
using qm::test::ScreenPixel;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// The world around the player, clear of the hotbar at the bottom and of the
// lists and badges along the top.
constexpr int kWorldX = 100;
constexpr int kWorldY = 110;
constexpr int kWorldW = 600;
constexpr int kWorldH = 370;

// The client's lines for one map: the background read, and the switch-off
// that follows a read that gave no 3D.
std::regex read_line(const std::string& map) {
  return std::regex("\\[map3d\\] " + map +
                    ": read in the background in -?[0-9]+ ms, last step -?[0-9]+ ms \\[[^\\n]*\\] \\(no 3D\\) "
                    "lectura \\[archivo [0-9]+, piso [0-9]+, terreno [0-9]+, imagenes [0-9]+ \\([0-9]+ en [0-9]+ hilos\\)\\]");
}
std::regex off_line(const std::string& map) {
  return std::regex("\\[map3d\\] " + map +
                    ": 3D off \\(option=true depth_buffer=true depth_bits=-?[0-9]+ map_data=true "
                    "load_error='[^'\\n]*' gl_failed=true\\)");
}
int count_of(const std::string& text, const std::regex& pattern) {
  return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator()));
}
// Where the first match starts; npos when none.
std::size_t first_at(const std::string& text, const std::regex& pattern) {
  std::smatch m;
  return std::regex_search(text, m, pattern) ? static_cast<std::size_t>(m.position(0)) : std::string::npos;
}

bool dark(const ScreenPixel& p) { return p.r + p.g + p.b < 60; }
bool alike(const ScreenPixel& a, const ScreenPixel& b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= 48;
}

class Map3dRoadGl : public RoadFixture {
 protected:
  std::vector<ScreenPixel> world_area(qm::test::XTestDriver& x) {
    return x.pixels(kWorldX, kWorldY, kWorldW, kWorldH);
  }
  // The screen as it stands, beside the road's own picture.
  void keep_picture(qm::test::XTestDriver& x, const std::string& name) {
    const std::vector<ScreenPixel> shot = x.pixels(0, 0, kWidth, kHeight);
    ASSERT_EQ(shot.size(), static_cast<std::size_t>(kWidth * kHeight));
    sf::Image image;
    image.create(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
      for (int px = 0; px < kWidth; ++px) {
        const ScreenPixel& p = shot[static_cast<std::size_t>(y * kWidth + px)];
        image.setPixel(static_cast<unsigned>(px), static_cast<unsigned>(y), sf::Color(p.r, p.g, p.b));
      }
    }
    std::string path = QM_ROAD_SCREENSHOT_PATH;
    path.replace(path.rfind(".png"), 4, "_" + name + ".png");
    EXPECT_TRUE(image.saveToFile(path)) << path;
  }
};

TEST_F(Map3dRoadGl, TheThreeDCopyIsReadInTheBackgroundSwitchedOffOnceAndDrawnIn2D) {
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;
  x.move_to(kParkA.x, kParkA.y);
  ASSERT_TRUE(wait_for_frame(x)) << context();
  const std::vector<ScreenPixel> before = world_area(x);
  ASSERT_EQ(before.size(), static_cast<std::size_t>(kWorldW * kWorldH));

  ASSERT_TRUE(send_chat_line(x, "/dev map3d")) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, "map3d huntzone3d"); }, 10s))
      << "the line never reached the server\n" << context();

  const std::regex read = read_line(dw::kDemo3dMapKey);
  const std::regex off = off_line(dw::kDemo3dMapKey);
  const bool logged = qm::test::wait_until(
      [&] {
        const std::string log = client_log();
        return count_of(log, read) > 0 && count_of(log, off) > 0;
      },
      30s);
  EXPECT_TRUE(logged) << "no background read and switch-off for " << dw::kDemo3dMapKey << "\n" << context();
  // Further frames write neither line again.
  std::this_thread::sleep_for(2s);
  x.move_to(kParkA.x, kParkA.y);
  ASSERT_TRUE(wait_for_frame(x)) << context();
  const std::string log = client_log();
  if (logged) {
    EXPECT_EQ(count_of(log, read), 1) << context();
    EXPECT_EQ(count_of(log, off), 1) << context();
    EXPECT_LT(first_at(log, read), first_at(log, off)) << "the read ends before the switch-off";
  }

  // The 3D copy's 2D map is the demo map and the player stands on the same
  // tile: the world looks as it did, and not black as while the scene loads.
  keep_picture(x, "map3d");
  const std::vector<ScreenPixel> after = world_area(x);
  ASSERT_EQ(after.size(), before.size());
  int same = 0;
  int black = 0;
  for (std::size_t i = 0; i < after.size(); ++i) {
    same += alike(before[i], after[i]) ? 1 : 0;
    black += dark(after[i]) ? 1 : 0;
  }
  const int area = kWorldW * kWorldH;
  EXPECT_LT(black, area / 10) << "the world is dark after the map change";
  EXPECT_GT(same, area * 7 / 10) << "the 2D map is not drawn as before: " << same << " of " << area;

  ASSERT_TRUE(send_chat_line(x, "/dev map3d back")) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, "map3d huntzone1"); }, 10s))
      << context();
  std::this_thread::sleep_for(2s);
  ASSERT_TRUE(wait_for_frame(x)) << context();
  EXPECT_EQ(client_log().find(std::string("[map3d] ") + dw::kDemoMapKey + ":"), std::string::npos)
      << "the demo map has no scene: it switches off silently\n" << context();
  // Home again, the world looks as it did before the trip.
  x.move_to(kParkA.x, kParkA.y);
  ASSERT_TRUE(wait_for_frame(x)) << context();
  const std::vector<ScreenPixel> home = world_area(x);
  ASSERT_EQ(home.size(), before.size());
  int home_same = 0;
  for (std::size_t i = 0; i < home.size(); ++i) home_same += alike(before[i], home[i]) ? 1 : 0;
  EXPECT_GT(home_same, area * 7 / 10) << home_same << " of " << area;
}

}  // namespace
