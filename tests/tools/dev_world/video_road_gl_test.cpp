// The front end's background video through the program itself (Xvfb): a
// world without the login pictures opens on the login screen playing the
// generated clip, its colour over the screen and its bar moving, where the
// painting would otherwise stand. The moment is kept as a picture beside the
// road screenshot for a person to look at.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "client/ui/frontend/login_look/login_background.h"
#include "tests/support/xtest_driver.h"
#include "tests/tools/dev_world/road_fixture.h"
#include "tools/dev_world/art_front_videos.h"

namespace {

namespace dw = qm::dev_world;
using namespace std::chrono_literals;
using namespace dw::live;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// The clip fills the 800 x 600 screen at four times its size; its bar slides
// along the top rows.
constexpr int kBarBottom = dw::kFrontVideoBarHeight * kHeight / dw::kFrontVideoHeight;
// The login form darkens the screen's left side; the bottom bar runs along
// the last rows.
constexpr int kVideoLeft = 320;
constexpr int kBottomBarTop = 560;

class VideoRoadGl : public RoadFixture {
 protected:
  static bool clip_blue(const qm::test::ScreenPixel& p) {
    const dw::FrontVideoColour c = dw::kFrontVideoScreensColour;
    return std::abs(p.r - c.r) < 45 && std::abs(p.g - c.g) < 45 && std::abs(p.b - c.b) < 45;
  }
  int blue_percent(qm::test::XTestDriver& x, int px, int py, int w, int h) {
    const std::vector<qm::test::ScreenPixel> pixels = x.pixels(px, py, w, h);
    int n = 0;
    for (const qm::test::ScreenPixel& p : pixels) n += clip_blue(p) ? 1 : 0;
    return pixels.empty() ? 0 : n * 100 / static_cast<int>(pixels.size());
  }
};

TEST_F(VideoRoadGl, WithoutTheLoginPicturesTheLoginScreenPlaysTheVideo) {
  for (const char* clip : {dw::kFrontVideoScreens, dw::kFrontVideoAccount, dw::kFrontVideoExit}) {
    ASSERT_TRUE(std::filesystem::is_regular_file(game_folder / clip)) << clip << " was not generated";
  }
  for (int i = 0; i < kLoginBackgroundVariantCount; ++i) {
    std::filesystem::remove(game_folder / login_background_variant_path(i));
  }

  qm::test::XTestDriver x;
  launch(x);
  if (HasFatalFailure()) return;

  // The loading screen comes first and plays the same clip behind its panel.
  const auto screen_blue = [&] { return blue_percent(x, 0, kBarBottom, kWidth, kHeight - kBarBottom); };
  ASSERT_TRUE(qm::test::wait_until([&] { return screen_blue() > 40; }, 30s))
      << "no video colour on the loading screen: " << screen_blue() << "%\n" << context();
  keep_picture(x, "loading_video");

  // The login form: the account box's bright frame, not the clip's blue.
  const auto form_shown = [&] {
    const qm::test::ScreenPixel p = x.pixel(kAccountEdgeX, kAccountEdgeY);
    return bright(p) && !clip_blue(p);
  };
  ASSERT_TRUE(qm::test::wait_until(form_shown, 60s)) << "no login form\n" << context();
  // Beside the form's dark side the clip fills the screen.
  const auto video_beside_form = [&] {
    return blue_percent(x, kVideoLeft, kBarBottom, kWidth - kVideoLeft, kBottomBarTop - kBarBottom) > 90;
  };
  ASSERT_TRUE(qm::test::wait_until(video_beside_form, 10s))
      << "no video colour beside the login form: "
      << blue_percent(x, kVideoLeft, kBarBottom, kWidth - kVideoLeft, kBottomBarTop - kBarBottom) << "%\n"
      << context();
  keep_picture(x, "login_video");

  // The bar slides: the top rows change while the form stays up.
  const std::vector<qm::test::ScreenPixel> before = x.pixels(kVideoLeft, 0, kWidth - kVideoLeft, kBarBottom);
  const auto moved = [&] { return x.pixels(kVideoLeft, 0, kWidth - kVideoLeft, kBarBottom) != before; };
  EXPECT_TRUE(qm::test::wait_until(moved, 3s)) << "the video stands still";
  EXPECT_TRUE(form_shown());
  EXPECT_EQ(client_log().find("VideoPlayer:"), std::string::npos) << client_log();
}

}  // namespace
