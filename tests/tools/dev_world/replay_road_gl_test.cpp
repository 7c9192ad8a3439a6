// The death replay through the program itself (Xvfb): the player kills Bram
// ("/dev kill") and its client uploads the kill clip when the server asks;
// then Bram kills the player ("/dev die"), F opens the replay between black
// bars, the killer's camera arrives and V switches between it and the own
// camera, and S saves the shown clip as a video under save/Videos.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "tests/support/xtest_driver.h"
#include "tests/tools/dev_world/road_fixture.h"
#include "tools/dev_world/kill_replay_demo.h"
#include "tools/dev_world/stage_record.h"

namespace {

namespace dw = qm::dev_world;
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace dw::live;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// The letterbox bars once they are in.
constexpr int kBar = 56;
// The killer's name beside the camera label: red on the enemy camera only
// (the own camera names the map there in grey).
constexpr qm::test::ScreenPixel kKillerRed{216, 69, 63};
constexpr int kLabelLeft = 100;
constexpr int kLabelWidth = 300;

// A port nothing listens on just now, for the world's kill-replay service.
int free_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(fd);
  return port;
}

class ReplayRoadGl : public RoadFixture {
 protected:
  void point_client_at_service(int port) {
    nlohmann::json settings = nlohmann::json::parse(read_file(settings_path()), nullptr, false);
    ASSERT_TRUE(settings.is_object());
    settings["login"]["killReplayUrl"] = "http://127.0.0.1:" + std::to_string(port);
    std::ofstream(settings_path()) << settings.dump(2);
    server_options = {"--kill-replay-port", std::to_string(port)};
  }
  static bool bars_in(qm::test::XTestDriver& x) {
    const qm::test::ScreenPixel black{0, 0, 0};
    return x.count_colour(0, 2, kWidth, 10, black, 4) > kWidth * 10 * 9 / 10 &&
           x.count_colour(0, kHeight - 8, kWidth, 6, black, 4) > kWidth * 6 * 8 / 10;
  }
  static int killer_red(qm::test::XTestDriver& x) {
    return x.count_colour(kLabelLeft, 18, kLabelWidth, 20, kKillerRed, 12);
  }
  std::vector<fs::path> videos() const {
    std::vector<fs::path> out;
    std::error_code error;
    for (fs::recursive_directory_iterator it(root.path(), error), end; it != end; it.increment(error)) {
      if (error) break;
      if (it->is_regular_file(error) && it->path().extension() == ".mp4" &&
          it->path().parent_path().filename() == "Videos") {
        out.push_back(it->path());
      }
    }
    return out;
  }
};

TEST_F(ReplayRoadGl, AKillIsUploadedThenTheDeathReplayShowsBothCamerasAndSavesAVideo) {
  const int port = free_port();
  ASSERT_GT(port, 0);
  point_client_at_service(port);
  if (HasFatalFailure()) return;
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;
  // Some frames of the world in the ring before the kill: the recorder
  // keeps a picture of each frame that ran.
  for (int frame = 0; frame < 12; ++frame) ASSERT_TRUE(wait_for_frame(x)) << context();

  ASSERT_TRUE(send_chat_line(x, std::string(dw::kKillLine))) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kKillReplay, "upload"); }, 40s))
      << "the kill clip was not uploaded\n" << context();

  ASSERT_TRUE(send_chat_line(x, std::string(dw::kDieLine))) << context();
  // The clip is cut a second after the death, once the encoder has drained;
  // till then F on the death screen opens nothing, so F is pressed again
  // until the replay opens.
  ASSERT_TRUE(wait_for_frame(x)) << context();
  keep_picture(x, "dead");
  const bool opened = qm::test::wait_until(
      [&] {
        x.press_chord({"f"});
        return wait_for_frame(x) && qm::test::wait_until([&] { return bars_in(x); }, 1s);
      },
      30s);
  keep_picture(x, "replay");
  ASSERT_TRUE(opened) << "F did not open the replay\n" << context();

  // The killer's camera is fetched from the service and shown by itself.
  const bool enemy = qm::test::wait_until([&] { return killer_red(x) > 25; }, 40s);
  keep_picture(x, "enemy_camera");
  ASSERT_TRUE(enemy) << "the enemy camera never came\n" << context();
  x.press_chord({"v"});
  EXPECT_TRUE(qm::test::wait_until([&] { return killer_red(x) < 5; }, 5s)) << "V kept the enemy camera";
  keep_picture(x, "own_camera");
  x.press_chord({"v"});
  EXPECT_TRUE(qm::test::wait_until([&] { return killer_red(x) > 25; }, 5s)) << "V did not come back";

  x.press_chord({"s"});
  ASSERT_TRUE(qm::test::wait_until([&] { return !videos().empty(); }, 10s))
      << "S started no video under save/Videos\n" << context();
  const fs::path video = videos().front();
  EXPECT_EQ(video.filename().string().rfind("killreplay_", 0), 0u) << video;
  // A finished video has its index in front of the pictures.
  const auto finished = [&] { return read_file(video).substr(0, 64).find("moov") != std::string::npos; };
  const bool saved = qm::test::wait_until(finished, 150s);
  keep_picture(x, "saved");
  EXPECT_TRUE(saved) << "the video was not finished: " << video << "\n" << context();
}

}  // namespace
