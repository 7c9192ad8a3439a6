// A rare drop claimed the way a new player claims it: "/dev drop" in chat,
// one tap on the blinking "Item Drop" notice, one tap on the log's first
// row; the world takes the drop off its list and the item comes to the bag.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/ui/skin/window_skin.h"
#include "tests/support/xtest_driver.h"
#include "tests/tools/dev_world/road_fixture.h"
#include "tests/tools/dev_world/road_pictures.h"
#include "tools/dev_world/drop_log_service.h"
#include "tools/dev_world/stage_record.h"

namespace {

namespace dw = qm::dev_world;
using namespace std::chrono_literals;
using namespace dw::live;

// The drop log's corner, its sort label's colour and its first row.
constexpr int kLogX = 120;
constexpr int kLogY = 80;
constexpr ScreenPixel kSortLabel{68, 184, 204};
constexpr int kFirstRowX = kLogX + 60;
constexpr int kFirstRowY = kLogY + 26 + 8;
// The strip at the bottom right where the notice blinks above the HUD.
constexpr int kStripX = kScreenWidth - 110;
constexpr int kStripY = kScreenHeight - 200;
constexpr int kStripW = 110;
constexpr int kStripH = 200;

// The notice blinks in (c, c, 0); the screen's grading moves red and green a
// little apart.
bool blink_yellow(const ScreenPixel& p) { return p.b <= 8 && std::abs(p.r - p.g) <= 12 && p.r >= 30; }

class DropClaimRoadGl : public RoadFixture {
 protected:
  // Rows of the strip lit in the notice's yellow (the status prompts blink
  // in it too).
  std::vector<int> yellow_per_row(qm::test::XTestDriver& x) {
    const std::vector<ScreenPixel> strip = x.pixels(kStripX, kStripY, kStripW, kStripH);
    std::vector<int> rows(static_cast<std::size_t>(kStripH), 0);
    for (std::size_t i = 0; i < strip.size(); ++i) rows[i / kStripW] += blink_yellow(strip[i]);
    return rows;
  }
  bool log_shown(qm::test::XTestDriver& x) { return x.count_colour(kLogX + 8, kLogY, 80, 22, kSortLabel, 12) > 10; }
};

TEST_F(DropClaimRoadGl, OneTapOnALoggedDropClaimsItAndTheItemComesToTheBag) {
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;

  // The rows the prompts light, watched through their blinking.
  std::vector<bool> prompt_rows(static_cast<std::size_t>(kStripH), false);
  for (int frame = 0; frame < 40; ++frame) {
    const std::vector<int> rows = yellow_per_row(x);
    for (int row = 0; row < kStripH; ++row) {
      if (rows[static_cast<std::size_t>(row)] == 0) continue;
      for (int r = std::max(row - 1, 0); r <= std::min(row + 1, kStripH - 1); ++r) {
        prompt_rows[static_cast<std::size_t>(r)] = true;
      }
    }
    ASSERT_TRUE(wait_for_frame(x)) << context();
  }

  ASSERT_TRUE(send_chat_line(x, std::string(dw::kDropLine))) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kDropLogStage, "drop"); }, 5s))
      << "\"/dev drop\" never reached the server\n" << context();
  int notice_x = -1;
  int notice_y = -1;
  ASSERT_TRUE(qm::test::wait_until(
      [&] {
        const std::vector<ScreenPixel> strip = x.pixels(kStripX, kStripY, kStripW, kStripH);
        int lit = 0;
        long sum_x = 0;
        long sum_y = 0;
        for (std::size_t i = 0; i < strip.size(); ++i) {
          const int row = static_cast<int>(i / kStripW);
          if (prompt_rows[static_cast<std::size_t>(row)] || !blink_yellow(strip[i])) continue;
          ++lit;
          sum_x += static_cast<long>(i % kStripW);
          sum_y += row;
        }
        if (lit < 15) return false;
        notice_x = kStripX + static_cast<int>(sum_x / lit);
        notice_y = kStripY + static_cast<int>(sum_y / lit);
        return true;
      },
      6s))
      << "no drop notice at the right\n" << context();

  ASSERT_TRUE(tap(x, notice_x, notice_y)) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return log_shown(x); }, 3s))
      << "the notice at " << notice_x << "," << notice_y << " did not open the drop log\n" << context();
  // One tap, as a person gives it.
  ASSERT_TRUE(tap(x, kFirstRowX, kFirstRowY)) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kDropLogStage, "claim"); }, 3s))
      << "a tap on a drop never claimed it\n" << context();
  EXPECT_FALSE(record_has(dw::kDropLogStage, "not listed")) << context();
  EXPECT_TRUE(record_has(dw::kDropLogStage, "to bag slot")) << "the claimed item never came to the bag\n" << context();
  // The log's header close button, then the bag with the item in it.
  const auto close_box = window_close_button_rect(320, 22);
  ASSERT_TRUE(tap(x, kLogX + close_box.x + close_box.width / 2, kLogY + close_box.y + close_box.height / 2))
      << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return !log_shown(x); }, 5s)) << "the drop log stayed\n" << context();
  ASSERT_TRUE(open_bag(x)) << "F6 did not open the bag\n" << context();
  ASSERT_TRUE(wait_for_frame(x)) << context();
  keep_picture(x, "drop_claimed");
  std::string path = QM_ROAD_SCREENSHOT_PATH;
  path.replace(path.rfind('/') + 1, std::string::npos, "road_drop_claimed.png");
  save_window_picture(x, path.c_str());
}

}  // namespace
