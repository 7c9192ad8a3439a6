// The floating trap bar in the running game screen: where it opens, how it
// turns and drags as a person's hand moves it, what its slots show.
#include "client/windows/traps/dialog_box_trap_bar.h"

#include <gtest/gtest.h>

#include "client/render/screen_layout.h"
#include "tests/client/windows/traps/trap_window_fixture.h"

namespace {

// Works the floating bar with a simulated hand and compares its place, size and saved settings
// with exact pixels. Points are given along and across the bar and turned into screen points by
// its present orientation, so one set of numbers serves both directions. The saved place lives in
// the trap settings, where -1 means nothing is saved; it is read when the bar opens and written
// when a drag ends or the bar is turned. Tests that try several saved places therefore close the
// bar before changing them.
class TrapBarWindow : public qm::test::TrapWindowFixture {
 protected:
  TrapBarWindow() {
    learn_all();
    // Slot 2 stays empty for the refusal test; the other three hold kinds whose spells are known.
    TrapState::instance().slots = {1, 2, 0, 4};
  }

  DialogBox_TrapBar& bar() { return window<DialogBox_TrapBar>(DialogBox_TrapBar::kId); }
  void open() {
    dialogs().enable_dialog(DialogBox_TrapBar::kId, 0, 0, 0, nullptr);
    ASSERT_TRUE(window_open(DialogBox_TrapBar::kId));
  }
  // A point given along and across the open bar, on the screen.
  int at_x(int along, int across) { return bar().x + (DialogBox_TrapBar::vertical() ? across : along); }
  // For a vertical bar the two numbers change places: 144 along and 16 across lies 16 right of and
  // 144 below its corner.
  int at_y(int along, int across) { return bar().y + (DialogBox_TrapBar::vertical() ? along : across); }
  // Presses at a point, moves the held hand in steps to another, lets go.
  void drag(int from_x, int from_y, int to_x, int to_y) {
    hand(from_x, from_y, true);
    for (int step = 1; step <= 4; ++step) {
      // Multiplying before dividing makes the fourth step land exactly on the target, whatever the
      // distance.
      hand(from_x + (to_x - from_x) * step / 4, from_y + (to_y - from_y) * step / 4, true);
    }
    hand(to_x, to_y, false);
  }
};

TEST_F(TrapBarWindow, OpensAtTheDefaultCornerWithoutASavedPlace) {
  open();
  const auto& screen = qm::shared::render::get_screen_layout();
  // The pixel numbers in these tests hold for an 800 by 600 screen, so that is made sure of first.
  ASSERT_EQ(screen.logical_width, 800);
  ASSERT_EQ(screen.logical_height, 600);
  EXPECT_EQ(bar().w, 155);
  EXPECT_EQ(bar().h, 34);
  EXPECT_EQ(bar().x, 631);
  // The 46 pixels are the bar's height of 34 and a gap of 12 above the part kept for the bottom
  // display.
  EXPECT_EQ(bar().y, 600 - screen.bottom_hud_reserve - 46);
}

TEST_F(TrapBarWindow, OpensAtTheSavedPlaceKeptOnScreen) {
  struct Case {
    int x, y, vertical;
    int want_x, want_y, want_w;
  };
  // A place too near the edge is pulled back by the bar's own size: 790,590 becomes 800 - 155 =
  // 645 and 600 - 34 = 566, or 766 and 445 when vertical. A saved 0,0 is a real place, and an
  // orientation of -1 opens horizontally like 0.
  const Case cases[] = {
      {300, 200, -1, 300, 200, 155}, {300, 200, 1, 300, 200, 34}, {790, 590, -1, 645, 566, 155},
      {790, 590, 1, 766, 445, 34},   {0, 0, 0, 0, 0, 155},
  };
  for (const Case& c : cases) {
    // The saved place is taken up on opening, so a bar left open from the last case would ignore
    // the new one.
    dialogs().disable_dialog(DialogBox_TrapBar::kId);
    traps().barX = c.x;
    traps().barY = c.y;
    traps().barVertical = c.vertical;
    open();
    EXPECT_EQ(bar().x, c.want_x) << c.x << "," << c.y << " vertical " << c.vertical;
    EXPECT_EQ(bar().y, c.want_y) << c.x << "," << c.y << " vertical " << c.vertical;
    EXPECT_EQ(bar().w, c.want_w);
    // Turning swaps width and height, so their sum stays the same.
    EXPECT_EQ(bar().w + bar().h, 155 + 34);
  }
}

TEST_F(TrapBarWindow, HitTestsFollowTheOrientation) {
  struct Case {
    int along, across;
    bool grip, rotate;
    int slot;
  };
  // The points sit on both sides of each border. The grip covers 0 to 15 along, slot k starts at
  // 18 + 30k and is 26 long, and the turn button covers 138 to 150. Across the bar a slot reaches
  // from 4 to 29, while grip and button use the full 34.
  const Case cases[] = {
      {0, 0, true, false, -1},    {15, 33, true, false, -1},  {16, 10, false, false, -1},
      {15, 34, false, false, -1}, {18, 4, false, false, 0},   {43, 29, false, false, 0},
      {44, 16, false, false, -1}, {18, 3, false, false, -1},  {18, 30, false, false, -1},
      {48, 16, false, false, 1},  {78, 16, false, false, 2},  {133, 16, false, false, 3},
      {134, 16, false, false, -1}, {138, 0, false, true, -1}, {150, 33, false, true, -1},
      {151, 16, false, false, -1}, {137, 16, false, false, -1},
  };
  open();
  for (const int vertical : {-1, 1}) {
    // The bar stays open here: the hit tests read the orientation from the settings at the time of
    // the call.
    traps().barVertical = vertical;
    for (const Case& c : cases) {
      const int px = vertical > 0 ? c.across : c.along;
      const int py = vertical > 0 ? c.along : c.across;
      EXPECT_EQ(bar().is_on_grip(px, py), c.grip) << vertical << ": " << c.along << "," << c.across;
      EXPECT_EQ(bar().is_on_rotate_button(px, py), c.rotate) << vertical << ": " << c.along << "," << c.across;
      EXPECT_EQ(bar().slot_at(px, py), c.slot) << vertical << ": " << c.along << "," << c.across;
    }
  }
}

TEST_F(TrapBarWindow, RotatingNearAnEdgeKeepsTheBarOnScreenAndSavesIt) {
  struct Case {
    int x, y, vertical;
    int want_x, want_y, want_vertical;
  };
  // Turning keeps the top left corner unless the new shape would leave the screen. At 766 a
  // horizontal bar would end at 921, so it moves left to 645.
  const Case cases[] = {
      {766, 100, 1, 645, 100, 0},  // vertical at the right edge turns horizontal
      {645, 566, -1, 645, 445, 1},  // horizontal at the bottom turns vertical
      {200, 200, 0, 200, 200, 1},
  };
  for (const Case& c : cases) {
    dialogs().disable_dialog(DialogBox_TrapBar::kId);
    traps().barX = c.x;
    traps().barY = c.y;
    traps().barVertical = c.vertical;
    open();
    // The middle of the turn button, worked out with the orientation before the tap.
    tap(at_x(144, 16), at_y(144, 16));
    EXPECT_EQ(bar().x, c.want_x) << c.x << "," << c.y;
    EXPECT_EQ(bar().y, c.want_y) << c.x << "," << c.y;
    EXPECT_LE(bar().x + bar().w, 800);
    EXPECT_LE(bar().y + bar().h, 600);
    EXPECT_EQ(traps().barVertical, c.want_vertical);
    // The corrected place is saved, not the one the bar had before turning.
    EXPECT_EQ(traps().barX, c.want_x);
    EXPECT_EQ(traps().barY, c.want_y);
  }
}

TEST(TrapBarCooldown, ShowsWholeSecondsRoundedUp) {
  struct Case {
    std::int32_t left_ms;
    unsigned shown;
  };
  // A started second counts in full: 2001 gives 3 but 2000 gives 2. Nothing left, or a time
  // already past, gives 0.
  const Case cases[] = {{2200, 3}, {2000, 2}, {2001, 3}, {1, 1}, {999, 1}, {1000, 1}, {0, 0}, {-40, 0}};
  for (const Case& c : cases) EXPECT_EQ(trap_cooldown_seconds(c.left_ms), c.shown) << c.left_ms;
}

TEST_F(TrapBarWindow, SlotShowsItsCooldownSeconds) {
  open();
  TrapState& belt_state = TrapState::instance();
  belt_state.cooldown[1] = 10000;
  belt_state.ready_at[1] = trap_now_ms() + 2200;
  redraw();
  // The second argument separates the cooldown's 3 from the number of the third slot, which is
  // looked up with 0 below.
  ASSERT_EQ(drawn("3", -3).size(), 1u);
  const auto three = drawn("3", -3).front();
  EXPECT_EQ(three.x, bar().x + 18 + 30);
  EXPECT_EQ(three.w, 26);
  belt_state.ready_at[1] = trap_now_ms() + 2000;
  redraw();
  EXPECT_EQ(drawn("2", -3).size(), 1u);
  EXPECT_TRUE(drawn("3", -3).empty());
  // At the very moment the slot is ready the digits vanish; no 0 is drawn.
  belt_state.ready_at[1] = trap_now_ms();
  redraw();
  EXPECT_TRUE(drawn("0", -3).empty());
  // The slot numbers stay.
  for (const char* number : {"1", "2", "3", "4"}) EXPECT_EQ(drawn(number, 0).size(), 1u) << number;
}

TEST_F(TrapBarWindow, TappingASlotAimsItLikeItsHotkey) {
  // Without a kit the tap would be refused and slot 1 would not be armed.
  give_item(0, kMagicTrapItem, 3);
  open();
  tap(at_x(48 + 13, 16), at_y(48 + 13, 16));
  EXPECT_EQ(armed_trap_slot(), 1);
  // The same rules as the hotkey: an empty slot is refused with its line.
  cancel_trap_aim();
  tap(at_x(78 + 13, 16), at_y(78 + 13, 16));
  EXPECT_EQ(armed_trap_slot(), -1);
  EXPECT_TRUE(posted("Choose a trap for that slot first (Ctrl+Q)."));
  // A tap on the bar's background between two slots aims nothing.
  tap(at_x(45, 16), at_y(45, 16));
  EXPECT_EQ(armed_trap_slot(), -1);
}

TEST_F(TrapBarWindow, RightClickLeavesItOpen) {
  open();
  const int px = at_x(30, 16);
  const int py = at_y(30, 16);
  hover(px, py);
  now += 5000;
  game.process_player_input(px, py, 0, 0, 0, 1);
  game.process_player_input(px, py, 0, 0, 0, 0);
  EXPECT_TRUE(window_open(DialogBox_TrapBar::kId));
}

TEST_F(TrapBarWindow, PressOnASlotNeverMovesTheBar) {
  open();
  const int x0 = bar().x;
  const int y0 = bar().y;
  // The press begins inside slot 0, well past the grip. The bar stays put and its saved place
  // stays unset.
  drag(at_x(30, 16), at_y(30, 16), at_x(30, 16) - 120, at_y(30, 16) - 80);
  EXPECT_EQ(bar().x, x0);
  EXPECT_EQ(bar().y, y0);
  EXPECT_EQ(traps().barX, -1);
}

TEST_F(TrapBarWindow, GripDragsTheBarAndTheEndOfTheDragIsSaved) {
  open();
  const int x0 = bar().x;
  const int y0 = bar().y;
  const int gx = at_x(7, 17);
  const int gy = at_y(7, 17);
  hand(gx, gy, true);
  // The bar follows the hand by the same distance, since the point where the grip was taken stays
  // under the pointer.
  hand(gx - 60, gy - 40, true);
  hand(gx - 120, gy - 80, true);
  EXPECT_EQ(bar().x, x0 - 120);
  EXPECT_EQ(bar().y, y0 - 80);
  // Nothing is written while the hand still holds it.
  EXPECT_EQ(traps().barX, -1);
  // Letting go is what writes the place, to the settings and to the window's own copy.
  hand(gx - 120, gy - 80, false);
  EXPECT_EQ(traps().barX, x0 - 120);
  EXPECT_EQ(traps().barY, y0 - 80);
  EXPECT_EQ(bar().saved_x, x0 - 120);
}

TEST_F(TrapBarWindow, DraggedPastTheEdgeIsKeptOnScreen) {
  open();
  // The hand would carry the corner to 795 - 7 = 788 and 595 - 17 = 578, so both directions are
  // pulled back, and the corrected place is what gets saved.
  drag(at_x(7, 17), at_y(7, 17), 795, 595);
  EXPECT_EQ(bar().x, 800 - 155);
  EXPECT_EQ(bar().y, 600 - 34);
  EXPECT_EQ(traps().barX, 800 - 155);
  EXPECT_EQ(traps().barY, 600 - 34);
}

}  // namespace
