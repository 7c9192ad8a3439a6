// The movement feel window in the running game screen: opened from the
// options window, each value box steps its setting and saves it at once.
#include "client/windows/npc/dialog_box_movement_lab.h"

#include <gtest/gtest.h>

#include "client/core/settings/config_manager.h"
#include "client/windows/options/sys_menu_window.h"
#include "tests/client/windows/npc/npc_window_fixture.h"

namespace {

// Checks the wording of the recovery setting, then clicks the value boxes of the open window and
// reads back what changed. The settings are read and written through the shared configuration
// object, while some clicks also reach into the running game and clear the camera error or the
// pending moves. Clicks go to positions computed from the window's corner and the row number. The
// last test enters from the options window instead.
TEST(MovementLabLabels, RecoveryRowNamesTheModeAndHalfLife) {
  const struct {
    int mode, half_life;
    const char* shown;
  } cases[] = {{0, 120, "Off"}, {1, 70, "Off"}, {3, 90, "Off"}, {2, 70, "Smooth"},
               {2, 89, "Smooth"}, {2, 90, "Smoothest"}, {2, 400, "Smoothest"}};
  // Mode 2 alone has a smooth label, and there the half-life decides: 89 is still Smooth, 90 is
  // already Smoothest. In modes 0, 1 and 3 the half-life is ignored.
  for (const auto& c : cases) {
    EXPECT_STREQ(reject_recovery_label(c.mode, c.half_life), c.shown) << c.mode << " " << c.half_life;
  }
}

class MovementLab : public qm::test::NpcWindowFixture {
 protected:
  MovementLab() {
    dialogs().enable_dialog(DialogBox_MovementLab::kId, 0, 0, 0, nullptr);
    hover(0, 0);
  }
  DialogBox_MovementLab& lab() { return window<DialogBox_MovementLab>(DialogBox_MovementLab::kId); }
  // This is a reference to the live settings, so a test can set a starting value here and see what
  // a click wrote.
  ConfigManager::MovementLabSection& settings() { return ConfigManager::get().movementLab; }
  // Value boxes begin 166 pixels from the left edge, and rows are 26 apart from y 40: row 1 is
  // clicked at 40 + 26 + 10 = 76.
  void click_row(int row) { tap(lab().x + 166 + 60, lab().y + 40 + 26 * row + 10); }
  // Draws a fresh frame and returns the first text within the row's 20-pixel band that starts at
  // or right of the value box. The row's label lies further left and is skipped; a row without a
  // value gives an empty string.
  std::string shown(int row) {
    texts.clear();
    hover(0, 0);
    for (const auto& t : texts.texts()) {
      const int top = lab().y + 40 + 26 * row;
      if (t.y >= top && t.y < top + 20 && t.x >= lab().x + 166) return t.text;
    }
    return "";
  }
  int click_sounds() const {
    int n = 0;
    for (const auto& s : sounds()) n += s == std::pair<int, int>{2, 14} ? 1 : 0;
    return n;
  }
};

TEST_F(MovementLab, RecoveryCyclesOffSmoothSmoothest) {
  // Mode 1 reads as Off, yet the next click still leads to Smooth. Smooth and Smoothest share mode
  // 2 and differ in half-life and clamp, 70 and 80 against 90 and 96.
  settings().rejectRecoveryMode = 1;
  EXPECT_EQ(shown(0), "Off");
  click_row(0);
  EXPECT_EQ(settings().rejectRecoveryMode, 2);
  EXPECT_EQ(settings().errHalfLifeMs, 70);
  EXPECT_EQ(settings().errClampPx, 80);
  EXPECT_EQ(shown(0), "Smooth");
  click_row(0);
  EXPECT_EQ(settings().errHalfLifeMs, 90);
  EXPECT_EQ(settings().errClampPx, 96);
  EXPECT_EQ(shown(0), "Smoothest");

  // An error is planted so that the zeros below can come from nothing but the click that switches
  // recovery off.
  game.camera.error_x = 12.5f;
  game.camera.error_y = -3.0f;
  click_row(0);
  EXPECT_EQ(settings().rejectRecoveryMode, 0);
  EXPECT_EQ(game.camera.error_x, 0.0f);
  EXPECT_EQ(game.camera.error_y, 0.0f);
  EXPECT_EQ(shown(0), "Off");
  EXPECT_EQ(click_sounds(), 3);
  EXPECT_EQ(ConfigManager::get().movementLab.rejectRecoveryMode, pristine_settings().movementLab.rejectRecoveryMode)
      << "mode 0 is the default";
}

TEST_F(MovementLab, SwitchRowsFlipAndStaleSuppressionEmptiesThePendingMoves) {
  // Switching stale suppression on drops the moves still waiting, so there must be some
  // beforehand.
  game.pending_moves.resize(3);
  EXPECT_EQ(shown(1), "OFF");
  click_row(1);
  EXPECT_TRUE(settings().staleSuppress);
  EXPECT_TRUE(game.pending_moves.empty());
  EXPECT_EQ(shown(1), "ON");
  click_row(2);
  EXPECT_TRUE(settings().inputHoldReplay);
  click_row(3);
  EXPECT_TRUE(settings().wallPreblock);
  click_row(3);
  EXPECT_FALSE(settings().wallPreblock);
  EXPECT_EQ(click_sounds(), 4);
}

TEST_F(MovementLab, OnlyTheValueBoxesTakeClicks) {
  const struct {
    // Each point lies outside a value box: past its right end, one pixel left of it, one above it,
    // in the gap below it (40 + 20 = 60, while the next row starts at 66), and on the label.
    int dx, dy;
  } cases[] = {{288, 50}, {165, 50}, {200, 39}, {200, 60}, {20, 50}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    // on_click is called directly because its return value matters here, and a tap would not show
    // it.
    input()->feed_mouse_position(lab().x + c.dx, lab().y + c.dy);
    EXPECT_FALSE(lab().on_click());
  }
  EXPECT_EQ(settings().rejectRecoveryMode, 0);
  EXPECT_EQ(click_sounds(), 0);
}

TEST_F(MovementLab, TheOptionsWindowsEntryOpensIt) {
  // The fixture has already opened this window, so it must be closed first or the check below
  // would pass without the button.
  dialogs().disable_dialog(DialogBox_MovementLab::kId);
  dialogs().enable_dialog(kSysMenuWindowId, 0, 0, 0, nullptr);
  hover(0, 0);
  const IDialogBox& menu = *dialogs().get_dialog(kSysMenuWindowId);
  EXPECT_NE(texts.last("MOVEMENT FEEL"), nullptr);
  tap(menu.x + DialogBox_SysMenu::kStoreButtonX + 10, menu.y + DialogBox_SysMenu::kMovementButtonY + 10);
  EXPECT_TRUE(window_open(DialogBox_MovementLab::kId));
  EXPECT_FALSE(window_open(kSysMenuWindowId));
}

}  // namespace
