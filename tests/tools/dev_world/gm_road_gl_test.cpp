// The game master on the road: Alba, made the game master by the server's
// switch, sees the blinking "Tester" prompt above the HUD at the right; a
// click opens the tester menu in the middle of the screen, whose Character
// tab gives her a million gold and sets her level through its field.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/xtest_driver.h"
#include "tests/tools/dev_world/road_fixture.h"
#include "tests/tools/dev_world/road_pictures.h"
#include "tools/dev_world/gm_service.h"

namespace {

namespace dw = qm::dev_world;
using namespace std::chrono_literals;
using namespace dw::live;
using qm::test::ScreenPixel;

// The tester menu's size and the Character tab's places within it: the tab's
// content starts 12 px in and 64 px down; cards of two columns, 46 px apart;
// the level field right of the 416-px track.
constexpr int kMenuWidth = 640;
constexpr int kMenuHeight = 446;
constexpr int kContentX = 12;
constexpr int kContentY = 64;
constexpr int kCardWidth = (kMenuWidth - 24 - 6) / 2;
constexpr int kGoldCardRow = 2;
constexpr int kCardPitch = 46;
constexpr int kLevelFieldX = kContentX + (kMenuWidth - 24 - 200) + 18 + 23;
constexpr int kLevelFieldY = kContentY + 212 + 8;

// The prompt blinks through dark to bright yellow: red and green equal, no blue.
bool prompt_yellow(const ScreenPixel& p) { return p.r >= 60 && std::abs(p.r - p.g) <= 8 && p.b <= 24; }

class GmRoadGl : public RoadFixture {
 protected:
  // The topmost label of the prompt stack at the right above the HUD, where
  // the "Tester" prompt stands: its middle, or nothing.
  bool find_tester_prompt(qm::test::XTestDriver& x, int& cx, int& cy) {
    constexpr int kLeft = 560;
    constexpr int kTop = 380;
    constexpr int kWidth = kScreenWidth - kLeft;
    constexpr int kHeight = 180;
    for (int tries = 0; tries < 20; ++tries) {
      const std::vector<ScreenPixel> shot = x.pixels(kLeft, kTop, kWidth, kHeight);
      int first = -1;
      for (int y = 0; y < kHeight && first < 0 && !shot.empty(); ++y) {
        int n = 0;
        for (int px = 0; px < kWidth; ++px) n += prompt_yellow(shot[static_cast<std::size_t>(y * kWidth + px)]) ? 1 : 0;
        if (n >= 3) first = y;
      }
      if (first >= 0) {
        long sx = 0;
        int n = 0;
        for (int y = first; y < std::min(first + 10, kHeight); ++y) {
          for (int px = 0; px < kWidth; ++px) {
            if (!prompt_yellow(shot[static_cast<std::size_t>(y * kWidth + px)])) continue;
            sx += px;
            ++n;
          }
        }
        cx = kLeft + static_cast<int>(sx / std::max(n, 1));
        cy = kTop + first + 6;
        return true;
      }
      // The prompt may be in the dark part of its blink.
      std::this_thread::sleep_for(150ms);
    }
    return false;
  }
  // The first row from the top where most of the menu's width changed
  // against `before`: the window's top edge.
  int menu_top(qm::test::XTestDriver& x, const std::vector<ScreenPixel>& before) {
    const std::vector<ScreenPixel> now = x.pixels(0, 0, kScreenWidth, kScreenHeight);
    const int left = (kScreenWidth - kMenuWidth) / 2;
    for (int y = 0; y < kScreenHeight / 2 && !now.empty() && !before.empty(); ++y) {
      int changed = 0;
      int seen = 0;
      for (int px = left + 20; px < left + kMenuWidth - 20; px += 8) {
        const std::size_t i = static_cast<std::size_t>(y * kScreenWidth + px);
        const int gap = std::abs(now[i].r - before[i].r) + std::abs(now[i].g - before[i].g) +
                        std::abs(now[i].b - before[i].b);
        changed += gap > 30 ? 1 : 0;
        ++seen;
      }
      if (changed * 10 >= seen * 8) return y;
    }
    return -1;
  }
};

TEST_F(GmRoadGl, TheTesterPromptOpensTheMenuWhoseCharacterTabGivesGoldAndSetsTheLevel) {
  server_options = {"--game-master", kAccount};
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;
  rest_at(x, 20, 300);

  int px = 0;
  int py = 0;
  ASSERT_TRUE(find_tester_prompt(x, px, py)) << "no blinking prompt above the HUD at the right\n" << context();
  keep_picture(x, "gm_prompt");
  const std::vector<ScreenPixel> before = x.pixels(0, 0, kScreenWidth, kScreenHeight);
  rest_at(x, px, py);
  x.click(px, py);
  int top = -1;
  ASSERT_TRUE(qm::test::wait_until([&] { return (top = menu_top(x, before)) >= 0; }, 5s))
      << "the prompt at " << px << "," << py << " opened no window in the middle\n" << context();
  const int left = (kScreenWidth - kMenuWidth) / 2;
  EXPECT_LE(top + kMenuHeight, kScreenHeight - 60) << "the menu reaches into the HUD: top " << top;
  keep_picture(x, "gm_tester_menu");

  // "+1M Gold", the left card of the third row.
  const int gold_x = left + kContentX + kCardWidth / 2;
  const int gold_y = top + kContentY + kCardPitch * kGoldCardRow + 20;
  rest_at(x, gold_x, gold_y);
  x.click(gold_x, gold_y);
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kGmStage, "tester 4"); }, 5s))
      << "the gold card sent nothing\n" << context();

  // The level field: 50, then Enter.
  const int field_x = left + kLevelFieldX;
  const int field_y = top + kLevelFieldY;
  rest_at(x, field_x, field_y);
  x.click(field_x, field_y);
  ASSERT_TRUE(wait_for_frame(x)) << context();
  // Her level is in the field: rubbed out a key a frame, as a hand does.
  for (int n = 0; n < 3; ++n) {
    x.press_chord({"BackSpace"});
    ASSERT_TRUE(wait_for_frame(x)) << context();
  }
  ASSERT_TRUE(type_as_player(x, "50")) << context();
  x.press_chord({"Return"});
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kGmStage, "tester 7 50"); }, 5s))
      << "Enter in the level field did not set level 50\n" << context();
  keep_picture(x, "gm_level_set");
}

}  // namespace
