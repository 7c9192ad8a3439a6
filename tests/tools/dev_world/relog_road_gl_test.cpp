// Three stays in one run of the program (Xvfb): a player logs in through the
// form, leaves the world with Alt+F4 back to the login form, logs in again as
// another account and then a third time, and each login enters the world.
// Nothing of a stay may reach the next one's connection ahead of its entry.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client/windows/social/dialog_box_patch_notes.h"
#include "tests/support/xtest_driver.h"
#include "tests/tools/dev_world/road_fixture.h"
#include "tests/tools/dev_world/road_pictures.h"
#include "tools/dev_world/accounts.h"
#include "tools/dev_world/art_palette.h"
#include "tools/dev_world/bar_art.h"
#include "tools/dev_world/stage_record.h"
#include "tools/dev_world/world_generator.h"
#include "tools/dev_world/world_view.h"

namespace {

namespace dw = qm::dev_world;
using namespace std::chrono_literals;
using dw::live::kAccountEdgeX;
using dw::live::kAccountEdgeY;
using dw::live::kPasswordEdgeY;
using dw::live::kScreenHeight;
using dw::live::kScreenWidth;
using qm::test::ScreenPixel;

// The world shows above the hotbar.
constexpr int kWorldBottom = kScreenHeight - dw::kBarHeight;

class RelogRoadGl : public dw::live::RoadFixture {
 protected:
  // As a new player has it: the tutorial guide on. This road only types and
  // taps keys, so its bubble over the top of the screen is in nobody's way.
  void SetUp() override {
    RoadFixture::SetUp();
    if (IsSkipped()) return;
    std::ofstream(settings_path()) << R"({
      "window": {"width": 800, "height": 600},
      "display": {"fullscreen": false, "borderless": false, "captureMouse": false,
                  "graphicsStyle": 0, "graphicsStyleRev": 1, "map3d": false,
                  "zoomMap": false, "hudStyle": 2},
      "interface": {"guideMapOpen": false}
    })";
  }

  // The ground of the demo map on screen beside the columns the windows of
  // the entry open over: far more of its shades than the front end or a
  // connection-lost card show. The release notes, the news, the character
  // window and the guide's bubble all stand within those columns, and on a
  // busy machine the first read of the screen may come after they opened.
  static constexpr int kNotesLeft = (kScreenWidth - DialogBox_PatchNotes::kWidth) / 2;
  static constexpr int kNotesRight = kNotesLeft + DialogBox_PatchNotes::kWidth;
  static constexpr int kSideArea = (kScreenWidth - DialogBox_PatchNotes::kWidth) * kWorldBottom;
  int ground_pixels(qm::test::XTestDriver& x) {
    const dw::live::Shot shot{x.pixels(0, 0, kScreenWidth, kScreenHeight)};
    int n = 0;
    for (int frame = 0; frame < dw::kGroundShades; ++frame) {
      const dw::Rgb8 c = dw::ground_shade(dw::kDemoGroundArchive, frame, dw::live::kSeed);
      const ScreenPixel shade{c.r, c.g, c.b};
      n += shot.count(0, 0, kNotesLeft, kWorldBottom, shade, 2) +
           shot.count(kNotesRight, 0, kScreenWidth - kNotesRight, kWorldBottom, shade, 2);
    }
    return n;
  }
  bool world_shown(qm::test::XTestDriver& x) { return ground_pixels(x) > kSideArea / 4; }

  // Logs `account` in through the form on the login screen and enters with
  // its character; `stay` counts the stays of this run from 1. Fails unless
  // the server put the character into the map and the world shows.
  void log_in(qm::test::XTestDriver& x, const std::string& account, int stay) {
    ASSERT_TRUE(qm::test::wait_until([&] { return dw::live::bright(x.pixel(kAccountEdgeX, kAccountEdgeY)); }, 30s))
        << "no login form for stay " << stay << "\n" << context();
    // The form fades in after a leave: its focused edge is read once it
    // holds still from one frame to the next.
    ScreenPixel focused = x.pixel(kAccountEdgeX, kAccountEdgeY);
    ASSERT_TRUE(qm::test::wait_until(
        [&] {
          const ScreenPixel before = x.pixel(kAccountEdgeX, kAccountEdgeY);
          if (!wait_for_frame(x) || !wait_for_frame(x)) return false;
          focused = x.pixel(kAccountEdgeX, kAccountEdgeY);
          return focused == before;
        },
        15s))
        << "the login form never settled on stay " << stay << "\n" << context();
    ASSERT_TRUE(type_as_player(x, account)) << context();
    // A tap, as a person's key arrives.
    x.press_chord({"Return"});
    ASSERT_TRUE(qm::test::wait_until([&] { return x.pixel(kAccountEdgeX, kPasswordEdgeY) == focused; }, 5s))
        << context();
    ASSERT_TRUE(type_as_player(x, account + dw::kDefaultPasswordSuffix)) << context();
    x.press_chord({"Return"});
    ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kCharacterList, account); }, 90s))
        << "no character list for " << account << "\n" << context();
    // The selection screen may still be on its way: Enter is tapped again
    // until the ticket of this stay is asked for.
    ASSERT_TRUE(qm::test::wait_until(
        [&] {
          x.press_chord({"Return"});
          return qm::test::wait_until([&] { return record_count(dw::stage::kTicket) >= stay; }, 1s);
        },
        30s))
        << context();
    ASSERT_TRUE(qm::test::wait_until([&] { return record_count(dw::stage::kMapEnter) >= stay; }, 60s))
        << account << " never entered the map on stay " << stay << "\n" << context();
    ASSERT_TRUE(qm::test::wait_until([&] { return world_shown(x); }, 30s))
        << "no world on screen on stay " << stay << " (ground pixels " << ground_pixels(x) << ")\n" << context();
  }

  // Alt+F4 in the world starts the logout countdown; at its end the client
  // closes the game connection and shows the login form again.
  void leave(qm::test::XTestDriver& x, int stay) {
    x.press_chord({"Alt_L", "F4"});
    ASSERT_TRUE(qm::test::wait_until([&] { return record_count(dw::stage::kClosed) >= stay; }, 30s))
        << "the stay " << stay << " did not end\n" << context();
    ASSERT_TRUE(qm::test::wait_until([&] { return dw::live::bright(x.pixel(kAccountEdgeX, kAccountEdgeY)); }, 15s))
        << "no login form after stay " << stay << "\n" << context();
  }
};

TEST_F(RelogRoadGl, ASecondAndAThirdLoginInOneRunEachEnterTheWorld) {
  qm::test::XTestDriver x;
  launch(x);
  if (HasFatalFailure()) return;
  const std::vector<std::string> accounts = {"alba", std::string(dw::kDemoGameMaster), "bram"};
  for (std::size_t i = 0; i < accounts.size(); ++i) {
    const int stay = static_cast<int>(i) + 1;
    log_in(x, accounts[i], stay);
    if (HasFatalFailure()) return;
    if (stay == 2) {
      dw::live::save_window_picture(
          x, (std::filesystem::path(QM_ROAD_SCREENSHOT_PATH).parent_path() / "road_second_entry.png").string().c_str());
    }
    if (stay < static_cast<int>(accounts.size())) {
      leave(x, stay);
      if (HasFatalFailure()) return;
    }
  }
  // Each stay's connection began with its entry and was served to the end.
  EXPECT_EQ(record_count(dw::stage::kGameEntry), 3) << context();
  EXPECT_EQ(record_count(dw::stage::kBadMessage), 0) << context();
  EXPECT_EQ(record_count(dw::stage::kNotHandled), 0) << context();
  EXPECT_EQ(client_log().find("ConnectionLost"), std::string::npos) << context();
}

}  // namespace
