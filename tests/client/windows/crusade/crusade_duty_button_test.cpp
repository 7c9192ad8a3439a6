// The HUD's crusade button in the running game screen: the duty comes in the
// crusade-mode notification through the dispatcher, and a person's tap on the
// button (classic bar and movable piece) opens the post that serves it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/core/settings/config_manager.h"
#include "client/render/screen_layout.h"
#include "client/ui/hud/dialog_box_hud_panel.h"
#include "client/windows/crusade/crusade_duties.h"
#include "client/windows/crusade/dialog_box_commander.h"
#include "client/windows/crusade/dialog_box_constructor.h"
#include "client/windows/crusade/dialog_box_soldier.h"
#include "client/world/player/player_record.h"
#include "tests/client/windows/crusade/crusade_role_fixture.h"
#include "tests/support/message_builder.h"
#include "tests/support/net_log_capture.h"

namespace {

using qm::test::MessageBuilder;

// Sends crusade notifications through the game's dispatcher, taps the HUD button at its place on
// the screen and reads back which post windows are open. A notification sets the player's duty and
// may open windows of its own, so the windows are closed before each tap. A post left open from an
// earlier step would otherwise pass for the result of the tap. The HUD settings live in one shared
// ConfigManager, so the fixture puts them back when a test ends.
constexpr std::uint16_t kCrusadeMode = 2964;
constexpr int kCrusadePiece = 109;
constexpr int kDutyWindow = 33;
constexpr int kTextWindow = 18;
constexpr int kPosts[] = {DialogBox_Commander::kId, DialogBox_Constructor::kId, DialogBox_Soldier::kId};

class CrusadeDutyButton : public qm::test::CrusadeRoleFixture {
 protected:
  CrusadeDutyButton() {
    ConfigManager& config = ConfigManager::get();
    saved_style_ = config.display.hudStyle;
    saved_locked_ = config.display.hudLocked;
    config.display.hudLocked = true;
    // The war starts with the notification, not with the fixture.
    on_game->crusade_active = 0;
  }
  ~CrusadeDutyButton() override {
    ConfigManager& config = ConfigManager::get();
    config.display.hudStyle = saved_style_;
    config.display.hudLocked = saved_locked_;
  }

  // The body holds four 32-bit values at offsets 6, 10, 14 and 18, the last two left at zero. The
  // assertion here ends only this helper, so a test goes on after a refused message.
  void crusade_mode(std::int32_t running, std::int32_t duty) {
    const MessageBuilder m =
        MessageBuilder(qm::test::kNotifyId, kCrusadeMode).i32(6, running).i32(10, duty).i32(14, 0).i32(18, 0);
    ASSERT_TRUE(game.notify_dispatch(qm::test::kNotifyId, m.data(), m.size()));
  }
  // What the war's start opened, and any post, closed: the tap alone opens.
  void close_windows() {
    for (const int id : {kDutyWindow, kTextWindow}) dialogs().disable_dialog(id);
    for (const int id : kPosts) dialogs().disable_dialog(id);
  }
  std::vector<int> open_posts() const {
    std::vector<int> out;
    for (const int id : kPosts) {
      if (window_open(id)) out.push_back(id);
    }
    return out;
  }
  // One frame runs after the switch, so whatever follows meets a screen that has already been
  // through a frame in the new style.
  void use_style(int style) {
    ConfigManager::get().display.hudStyle = style;
    frame(0, 0, false, false);
  }
  // Measured from the bar's left edge and up from the bottom: at a logical height of 600 the tap
  // lands on y 580.
  void tap_classic_button() {
    tap_on(qm::hud::classic_bar_left() + 340, qm::shared::render::get_screen_layout().logical_height - 20);
  }
  void tap_crusade_piece() {
    const IDialogBox& piece = box(kCrusadePiece);
    tap_on(piece.x + piece.w / 2, piece.y + piece.h / 2);
  }

  int saved_style_ = 1;
  bool saved_locked_ = true;
};

struct DutyCase {
  const char* what;
  std::int32_t duty;
  int post;
};
const DutyCase kDuties[] = {
    {"soldier", 1, DialogBox_Soldier::kId},
    {"commander", 2, DialogBox_Commander::kId},
    {"constructor", 3, DialogBox_Constructor::kId},
};

TEST_F(CrusadeDutyButton, ATapOnTheClassicBarsButtonOpensThePostOfTheDuty) {
  use_style(0);
  // The war starts before the loop, so the first pass repeats duty 1 in a running war and the next
  // two change the duty within it.
  crusade_mode(1, kDuties[0].duty);
  for (const DutyCase& c : kDuties) {
    SCOPED_TRACE(c.what);
    crusade_mode(1, c.duty);
    ASSERT_EQ(player().crusade_role, c.duty);
    close_windows();
    tap_classic_button();
    EXPECT_EQ(open_posts(), std::vector<int>{c.post});
  }
}

TEST_F(CrusadeDutyButton, ATapOnTheMovableCrusadePieceOpensThePostOfTheDuty) {
  use_style(1);
  crusade_mode(1, kDuties[0].duty);
  for (const DutyCase& c : kDuties) {
    SCOPED_TRACE(c.what);
    crusade_mode(1, c.duty);
    close_windows();
    // The piece is checked and its rectangle read right after this, so a frame has to pass first
    // with the new duty.
    frame(0, 0, false, false);
    ASSERT_TRUE(window_open(kCrusadePiece));
    tap_crusade_piece();
    EXPECT_EQ(open_posts(), std::vector<int>{c.post});
  }
}

TEST_F(CrusadeDutyButton, ADutyOutsideTheKnownOnesIsLoggedAndLeavesTheButtonIdle) {
  qm::test::LogCapture log;
  use_style(0);
  for (const std::int32_t duty : {4, -1, 0x7FFFFFFF}) {
    SCOPED_TRACE(duty);
    // Ending the war makes each pass a new start. The log text carries the duty's number, so lines
    // from earlier passes don't add to the count of one.
    crusade_mode(0, 0);
    crusade_mode(1, duty);
    EXPECT_EQ(player().crusade_role, kCrusadeDutyNone);
    EXPECT_EQ(log.count_in("client.log", "crusade duty " + std::to_string(duty) + " unknown"), 1u);
    close_windows();
    tap_classic_button();
    EXPECT_TRUE(open_posts().empty());
  }
}

TEST(CrusadeDuties, EachDutyHasItsOwnPost) {
  EXPECT_EQ(crusade_duty_window(kCrusadeDutySoldier), DialogBox_Soldier::kId);
  EXPECT_EQ(crusade_duty_window(kCrusadeDutyCommander), DialogBox_Commander::kId);
  EXPECT_EQ(crusade_duty_window(kCrusadeDutyConstructor), DialogBox_Constructor::kId);
  // Zero stands for no window, both for the empty duty and for a number outside the known three.
  EXPECT_EQ(crusade_duty_window(kCrusadeDutyNone), 0);
  EXPECT_EQ(crusade_duty_window(7), 0);
}

}  // namespace
