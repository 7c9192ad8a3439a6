// The notices of the first minute in the world through the program itself
// (Xvfb): a line of the lower list stands above the hotbar, a new guild's
// answer beside the character window, the mail envelope stays whole beside
// a drop notice, and a war opens with its banner at the screen's centre and
// its duty notice beside the war's page, where its OK leads on to the duties.
// Each moment is kept as a picture beside the road screenshot for a person
// to look at.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <chrono>
#include <cstdlib>
#include <string>

#include "tests/support/xtest_driver.h"
#include "tests/tools/dev_world/road_fixture.h"
#include "tools/dev_world/art_event_banner.h"
#include "tools/dev_world/crusade_post_service.h"
#include "tools/dev_world/crusade_service.h"
#include "tools/dev_world/drop_log_service.h"
#include "tools/dev_world/stage_record.h"

namespace {

namespace dw = qm::dev_world;
using namespace std::chrono_literals;
using namespace dw::live;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// The lower list's colour (code 10) and the upper list's (code 0).
constexpr qm::test::ScreenPixel kLowerLine{150, 255, 150};
constexpr qm::test::ScreenPixel kUpperLine{232, 232, 232};
// The new character's small hotbar: 512 x 77 at the bottom centre; its orb
// and the left of its bars, where a long line from the left used to run.
constexpr int kBarLeft = (kWidth - 512) / 2;
constexpr int kBarTop = kHeight - 77;
// The character window's right edge (360 wide, scaled), and the row of the
// newest upper line.
constexpr int kCharacterRight = kCharacterX + static_cast<int>(360 * kCharacterScale + 0.5f);
constexpr int kNewestUpperY = 10 + 15 * 5;
// The envelope's grey fill in the bottom-right corner.
constexpr qm::test::ScreenPixel kEnvelope{180, 180, 180};
constexpr int kEnvelopeX = kWidth - 70;
constexpr int kEnvelopeY = kHeight - 30;

// The drop notice's blinking line, drawn in (c, c, 0), stands above the
// status prompts at the right, over the grass.
constexpr int kDropNoticeX = kWidth - 110;
constexpr int kDropNoticeY = kHeight - 120;
// The duty chooser, centred in front: its HELP button (60 x 20) at (446, 306).
constexpr int kChooserHelpX = kSoldierCardX - 75 - 21 + 446;
constexpr int kChooserHelpY = kDutyCardY - 85 - 80 + 306;

class NoticesRoadGl : public RoadFixture {
 protected:
  bool drop_notice_shown(qm::test::XTestDriver& x) {
    int lit = 0;
    for (const qm::test::ScreenPixel& p : x.pixels(kDropNoticeX, kDropNoticeY, 110, 25)) {
      lit += p.b <= 8 && std::abs(p.r - p.g) <= 12 && p.r >= 30 ? 1 : 0;
    }
    return lit > 15;
  }
  // A skinned button drawn in the rectangle: most of it shows its face,
  // plain or lit (under the mouse), around its label.
  static bool button_shown(qm::test::XTestDriver& x, int left, int top, int width, int height) {
    constexpr qm::test::ScreenPixel kFace{53, 58, 60};
    constexpr qm::test::ScreenPixel kLitFace{74, 78, 80};
    return x.count_colour(left, top, width, height, kFace, 4) + x.count_colour(left, top, width, height, kLitFace, 4) >
           width * height / 2;
  }
  // The war notice's OK, its right half: the war's banner may still cover
  // the left one.
  static bool war_notice_shown(qm::test::XTestDriver& x) {
    return button_shown(x, kWarNoticeOkX + 1, kWarNoticeOkY - 9, 34, 18);
  }
  static bool duty_chooser_shown(qm::test::XTestDriver& x) {
    return button_shown(x, kChooserHelpX + 1, kChooserHelpY + 1, 58, 18);
  }
};

TEST_F(NoticesRoadGl, TheFirstMinutesNoticesStandClearOfTheHudAndTheWindows) {
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;

  // A refused command answers in the lower list; its long line stands above
  // the bar's orb and bars, not across them.
  ASSERT_TRUE(send_chat_line(x, "/luz")) << context();
  const auto line_above_bar = [&] { return x.count_colour(10, kBarTop - 60, 200, 60, kLowerLine, 24) > 40; };
  EXPECT_TRUE(qm::test::wait_until(line_above_bar, 5s)) << "no lower line above the bar\n" << context();
  EXPECT_EQ(x.count_colour(kBarLeft, kBarTop, 160, 40, kLowerLine, 24), 0) << "a line runs across the bar";
  keep_picture(x, "entry");

  // The guild's answer arrives while its tab is shown: it stands right of
  // the window, on its row.
  ASSERT_TRUE(found_guild(x, "Notice Hawks")) << context();
  const auto answer_beside = [&] {
    return x.count_colour(kCharacterRight, kNewestUpperY, 200, 15, kUpperLine, 10) > 40;
  };
  EXPECT_TRUE(qm::test::wait_until(answer_beside, 5s)) << "the guild's answer is not beside the window\n" << context();
  keep_picture(x, "guild");
  x.press_chord({"F10"});
  ASSERT_TRUE(wait_for_frame(x)) << context();

  // Rare drops while the envelope blinks: the drop notice leaves the
  // envelope whole (its grey fill but where the flap's lines cross it).
  ASSERT_TRUE(send_chat_line(x, std::string(dw::kDropLine))) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kDropLogStage); }, 5s)) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return drop_notice_shown(x); }, 10s)) << "no drop notice\n" << context();
  const auto envelope_whole = [&] {
    return x.count_colour(kEnvelopeX, kEnvelopeY, 19, 12, kEnvelope, 8) > 19 * 12 * 2 / 3;
  };
  EXPECT_TRUE(qm::test::wait_until(envelope_whole, 5s)) << "the envelope is covered\n" << context();
  // In its lit phase, for the picture.
  ASSERT_TRUE(qm::test::wait_until(envelope_whole, 5s)) << context();
  keep_picture(x, "drop");

  // A war: its page at the left below the war bar, the duty notice at the
  // right; the notice's OK leads to the duties and a card takes one.
  ASSERT_TRUE(send_chat_line(x, std::string(dw::kCrusadeLine))) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, "crusade started"); }, 5s)) << context();
  // The war's banner comes up over the middle of the screen.
  const qm::test::ScreenPixel plate{dw::kEventBannerPlate.r, dw::kEventBannerPlate.g, dw::kEventBannerPlate.b};
  EXPECT_TRUE(qm::test::wait_until([&] { return x.count_colour(390, 290, 20, 20, plate, 24) > 300; }, 4s))
      << "the war's banner never showed at the screen's centre\n" << context();
  keep_picture(x, "crusade_banner");
  ASSERT_TRUE(qm::test::wait_until([&] { return war_notice_shown(x); }, 10s)) << "no war notice\n" << context();
  keep_picture(x, "crusade");
  ASSERT_TRUE(tap(x, kWarNoticeOkX, kWarNoticeOkY)) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return duty_chooser_shown(x); }, 10s))
      << "the notice's OK did not lead to the duties\n" << context();
  ASSERT_TRUE(tap(x, kSoldierCardX, kDutyCardY)) << context();
  EXPECT_TRUE(qm::test::wait_until([&] { return record_has(dw::kCrusadeStage, "duty soldier"); }, 5s))
      << "the notice's OK did not lead to the duties\n" << context();
  EXPECT_TRUE(qm::test::wait_until([&] { return !duty_chooser_shown(x) && war_notice_shown(x); }, 10s))
      << "no confirming notice\n" << context();
  keep_picture(x, "duty");
}

}  // namespace
