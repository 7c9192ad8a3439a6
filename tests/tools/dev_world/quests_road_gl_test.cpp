// Through the program itself (Xvfb): the officer's NEW QUEST accepted and its
// chain window opened, and in a war joined through the duty chooser a meteor
// strike's result shown; the server's record shows each step.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/support/xtest_driver.h"
#include "tests/tools/dev_world/road_fixture.h"
#include "tools/dev_world/crusade_post_service.h"
#include "tools/dev_world/crusade_service.h"
#include "tools/dev_world/quest_giver_service.h"
#include "tools/dev_world/quest_officer_service.h"
#include "tools/dev_world/stage_record.h"

namespace {

namespace dw = qm::dev_world;
using namespace std::chrono_literals;
using namespace dw::live;

// The officer's window stands centred as its 520 x 440 board, 20 px up;
// the NEW QUEST pane's "Accept Quest" (130 x 24) at (70, 243) in it.
constexpr int kOfficerX = (800 - 520) / 2;
constexpr int kOfficerY = (600 - 440) / 2 - 20;
constexpr int kOfferAcceptX = kOfficerX + 70 + 65;
constexpr int kOfferAcceptY = kOfficerY + 243 + 12;
// The chain window at (150, 80): the first step's box (12 x 12 at 34, 45,
// its edge outlined) filled with the current step's gold.
constexpr int kChainStepX = 150 + 34;
constexpr int kChainStepY = 80 + 45;
constexpr qm::test::ScreenPixel kCurrentStep{200, 168, 55};
// The strike's result (380 x 260) across the middle, a third down less 90:
// its close box (16 x 16 at 360, 4), red while the mouse is on it.
constexpr int kResultX = (800 - 380) / 2;
constexpr int kResultY = 600 / 3 - 90;
constexpr int kResultCloseX = kResultX + 360;
constexpr int kResultCloseY = kResultY + 4;
constexpr qm::test::ScreenPixel kResultCloseHovered{220, 70, 70};
// The war's notice (its OK button's middle at kWarNoticeOk) and the duty
// chooser centred in front, whose HELP button (60 x 20) stands at (446, 306).
constexpr int kChooserHelpX = kSoldierCardX - 75 - 21 + 446;
constexpr int kChooserHelpY = kDutyCardY - 85 - 80 + 306;

// A skinned button drawn in the rectangle: most of it shows its face, plain
// or lit (under the mouse, or the active one), around its label.
bool button_shown(qm::test::XTestDriver& x, int left, int top, int width, int height) {
  constexpr qm::test::ScreenPixel kFace{53, 58, 60};
  constexpr qm::test::ScreenPixel kLitFace{74, 78, 80};
  return x.count_colour(left, top, width, height, kFace, 4) + x.count_colour(left, top, width, height, kLitFace, 4) >
         width * height / 2;
}
// The notice's OK, its right half: the war's banner may still cover the
// left one.
bool war_notice_shown(qm::test::XTestDriver& x) {
  return button_shown(x, kWarNoticeOkX + 1, kWarNoticeOkY - 9, 34, 18);
}
bool duty_chooser_shown(qm::test::XTestDriver& x) {
  return button_shown(x, kChooserHelpX + 1, kChooserHelpY + 1, 58, 18);
}

class QuestsRoadGl : public RoadFixture {
 protected:
  // "/dev officer", then a tap on the offer's "Accept Quest".
  void accept_officer_quest(qm::test::XTestDriver& x) {
    ASSERT_TRUE(send_chat_line(x, std::string(dw::kOfficerOfferLine))) << context();
    ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kQuestStage, "offer hunt 8"); }, 5s))
        << "\"/dev officer\" never reached the server\n" << context();
    ASSERT_TRUE(qm::test::wait_until(
        [&] { return button_shown(x, kOfferAcceptX - 63, kOfferAcceptY - 10, 126, 20); }, 10s))
        << "the NEW QUEST pane's Accept never showed\n" << context();
    bool taken = false;
    for (int attempt = 0; attempt < 3 && !taken; ++attempt) {
      ASSERT_TRUE(tap(x, kOfferAcceptX, kOfferAcceptY)) << context();
      taken = qm::test::wait_until([&] { return record_has(dw::kQuestStage, "2594 hunt slot 6"); }, 3s);
    }
    ASSERT_TRUE(taken) << "the NEW QUEST pane's Accept never reached the server\n" << context();
  }
};

TEST_F(QuestsRoadGl, TheOfficersNewQuestIsAccepted) {
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  accept_officer_quest(x);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(record_has(dw::kQuestStage, "2594 hunt slot 6 chain step 1 of 3")) << context();
}

TEST_F(QuestsRoadGl, TheTakenQuestOpensTheOfficersChainOnItsFirstStep) {
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  accept_officer_quest(x);
  if (HasFatalFailure()) return;
  x.move_to(kParkA.x, kParkA.y);
  const auto step_shown = [&] { return x.count_colour(kChainStepX, kChainStepY, 12, 12, kCurrentStep, 4) > 80; };
  EXPECT_TRUE(qm::test::wait_until(step_shown, 5s)) << "the chain window never showed its current step\n" << context();
}

TEST_F(QuestsRoadGl, AMeteorStrikeInAWarShowsItsResult) {
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  // Alba joins the war as a soldier: the notice's OK, the Soldier card, the
  // confirming notice's OK.
  ASSERT_TRUE(send_chat_line(x, std::string(dw::kCrusadeLine))) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, "crusade started"); }, 5s))
      << "\"/dev crusade\" never reached the server\n" << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return war_notice_shown(x); }, 10s)) << "no war notice\n" << context();
  ASSERT_TRUE(tap(x, kWarNoticeOkX, kWarNoticeOkY)) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return duty_chooser_shown(x); }, 10s)) << "no duty chooser\n" << context();
  ASSERT_TRUE(tap(x, kSoldierCardX, kDutyCardY)) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kCrusadeStage, "duty soldier"); }, 5s))
      << "the Soldier card never reached the server\n" << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return !duty_chooser_shown(x) && war_notice_shown(x); }, 10s))
      << "no confirming notice\n" << context();
  ASSERT_TRUE(tap(x, kWarNoticeOkX, kWarNoticeOkY)) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return !war_notice_shown(x); }, 10s)) << "the notice stays\n" << context();

  ASSERT_TRUE(send_chat_line(x, std::string(dw::kCrusadeMeteorLine))) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kCrusadeStage, "meteor on zazuvi"); }, 5s))
      << "\"/dev crusade meteor\" never reached the server\n" << context();
  // The result stays 8 s: its close box turns red under the mouse.
  ASSERT_TRUE(move_for_a_frame(x, kResultCloseX + 2, kResultCloseY + 14)) << context();
  const auto result_shown = [&] {
    return x.count_colour(kResultCloseX, kResultCloseY, 16, 16, kResultCloseHovered, 4) > 120;
  };
  EXPECT_TRUE(qm::test::wait_until(result_shown, 5s)) << "the strike's result never showed\n" << context();
}

}  // namespace
