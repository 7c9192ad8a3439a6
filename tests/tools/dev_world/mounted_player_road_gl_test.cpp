// The player on her own mount, on the road: ridden from the bag with a
// double click on the horse's item, or put on it with "/dev mount 1", the
// horse shows under her where the ground showed before; on the map's 3D copy
// the world pass composes her on it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "tests/support/xtest_driver.h"
#include "tests/tools/dev_world/road_fixture.h"
#include "tests/tools/dev_world/road_pictures.h"
#include "tools/dev_world/art_map3d.h"
#include "tools/dev_world/art_mounts.h"
#include "tools/dev_world/map3d_service.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/stage_record.h"
#include "tools/dev_world/world_view.h"

namespace {

namespace dw = qm::dev_world;
using namespace std::chrono_literals;
using namespace dw::live;

constexpr std::string_view kPlayerName = "Alba";
// The horse's item in the bag: an icon centred on (40, 34) of the bag's items.
constexpr int kHorseInBagX = kBagX + 32 + 40;
constexpr int kHorseInBagY = kBagY + 44 + 34;
// The horse's coat fills well over this many pixels of the box round her
// feet; on foot none show there. Risen whole, it shows in several hundred.
constexpr int kCoatGoal = 60;
constexpr int kWholeHorse = 500;

ScreenPixel coat_colour() {
  const dw::Rgb8 c = dw::mount_body_colour(dw::kDemoHorseType);
  return {c.r, c.g, c.b};
}

// Coat-coloured pixels in the mount's frame round the player's feet.
int coat_under_player(const Shot& shot) {
  constexpr int kTolerance = 12;
  return shot.count(kPlayerScreenX - dw::kMountFootX / 2, kPlayerScreenY - dw::kMountFootY, dw::kMountFootX,
                    dw::kMountFootY + kTile / 4, coat_colour(), kTolerance);
}

class MountedPlayerRoadGl : public RoadFixture {
 protected:
  void enter(qm::test::XTestDriver& x) {
    enter_world(x);
    if (HasFatalFailure()) return;
    close_class_offer(x);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(move_for_a_frame(x, kParkA.x, kParkA.y)) << context();
  }
  Shot shot(qm::test::XTestDriver& x) { return Shot{x.pixels(0, 0, kScreenWidth, kScreenHeight)}; }
  // F6, a double click on the horse's item (two taps a frame apart: in one
  // frame they would be one), the server's ride, and F6 again.
  void ride_from_the_bag(qm::test::XTestDriver& x) {
    ASSERT_TRUE(open_bag(x)) << "no bag after F6\n" << context();
    ASSERT_TRUE(move_for_a_frame(x, kHorseInBagX, kHorseInBagY)) << context();
    x.click(kHorseInBagX, kHorseInBagY);
    ASSERT_TRUE(wait_for_frame(x)) << context();
    x.click(kHorseInBagX, kHorseInBagY);
    ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kBag, "2577 type 1 riding"); }, 5s))
        << "the horse was not ridden\n" << context();
    x.press_chord({"F6"});
    ASSERT_TRUE(move_for_a_frame(x, kParkA.x, kParkA.y)) << context();
  }
  // Waits for `enough` over whole-window shots; `last` keeps the last count.
  template <typename Count>
  bool shows(qm::test::XTestDriver& x, Count count, int enough, int& last) {
    return qm::test::wait_until(
        [&] {
          last = count(shot(x));
          return last >= enough;
        },
        10s);
  }
  std::string picture_path(const char* name) const {
    return (std::filesystem::path(QM_ROAD_SCREENSHOT_PATH).parent_path() / name).string();
  }
};

TEST_F(MountedPlayerRoadGl, RidingTheHorseFromTheBagDrawsItUnderHer) {
  qm::test::XTestDriver x;
  enter(x);
  if (HasFatalFailure()) return;
  EXPECT_LT(coat_under_player(shot(x)), kCoatGoal / 4) << "she stands on foot first\n" << context();
  ride_from_the_bag(x);
  if (HasFatalFailure()) return;
  int coat = 0;
  const bool seen = shows(x, coat_under_player, kCoatGoal, coat);
  // The picture for a reader once the horse has risen under her.
  int risen = 0;
  if (seen) shows(x, coat_under_player, kWholeHorse, risen);
  save_window_picture(x, picture_path("road_mounted_player.png").c_str());
  EXPECT_TRUE(seen) << coat << " coat pixels under the player, see road_mounted_player.png\n" << context();
  EXPECT_EQ(record_count(dw::stage::kNotHandled), 0) << context();
}

// The default (HD) resolution composes the rider at twice the pixels.
TEST_F(MountedPlayerRoadGl, TheDevMountLineDrawsTheHorseUnderHerAtTheDefaultResolution) {
  default_display = true;
  qm::test::XTestDriver x;
  enter(x);
  if (HasFatalFailure()) return;
  EXPECT_LT(coat_under_player(shot(x)), kCoatGoal / 4) << "she stands on foot first\n" << context();
  ASSERT_TRUE(send_chat_line(x, "/dev mount 1")) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, "mount 1"); }, 5s)) << context();
  int coat = 0;
  const bool seen = shows(x, coat_under_player, kCoatGoal, coat);
  int risen = 0;
  if (seen) shows(x, coat_under_player, kWholeHorse, risen);
  save_window_picture(x, picture_path("road_mounted_player_dev_line.png").c_str());
  EXPECT_TRUE(seen) << coat << " coat pixels under the player, see road_mounted_player_dev_line.png\n" << context();
}

// The composed pictures "/mountdump" wrote of the rider named `rider`, one
// per direction drawn.
std::vector<std::string> dumped_pictures(const std::filesystem::path& folder, std::string_view rider) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(std::string(rider) + "_d") && name.ends_with("_resultado.png")) names.push_back(name);
  }
  return names;
}

// The 3D copy draws every figure projected. She gets on the horse on the
// flat map, where the frames are quick enough for a double click, and the
// map enter of the copy shows her riding; the game master's "/mountdump"
// writes the picture of every rider the world pass composes on the copy:
// hers and Cora's.
TEST_F(MountedPlayerRoadGl, OnTheThreeDCopyTheWorldPassComposesHerOnTheHorse) {
  renderer_threads = k3dRendererThreads;
  server_options = {"--game-master", kAccount};
  qm::test::XTestDriver x;
  enter(x);
  if (HasFatalFailure()) return;
  ride_from_the_bag(x);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(send_chat_line(x, std::string(dw::kMap3dLine))) << context();
  const std::string on = std::string("[map3d] ") + dw::kDemo3dMapKey + ": 3D on (";
  ASSERT_TRUE(qm::test::wait_until([&] { return client_log().find(on) != std::string::npos; }, 60s))
      << "the 3D copy never came on\n" << context();
  ASSERT_TRUE(wait_for_frame(x)) << context();
  const std::filesystem::path folder = game_folder / "logs" / "mountdump";
  ASSERT_TRUE(dumped_pictures(folder, kPlayerName).empty()) << "no dump before the command";
  ASSERT_TRUE(send_chat_line(x, "/mountdump")) << context();
  const bool dumped = qm::test::wait_until(
      [&] { return !dumped_pictures(folder, kPlayerName).empty() && !dumped_pictures(folder, dw::kRiderName).empty(); },
      10s);
  save_window_picture(x, picture_path("road_mounted_player_3d.png").c_str());
  EXPECT_TRUE(dumped) << dumped_pictures(folder, kPlayerName).size() << " of Alba's and "
                      << dumped_pictures(folder, dw::kRiderName).size() << " of Cora's pictures in " << folder
                      << ", see road_mounted_player_3d.png\n" << context();
}

}  // namespace
