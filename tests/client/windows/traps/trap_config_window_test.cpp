// The "Traps" window as the player meets it: opened through the game's
// window table, clicked as a person taps, the belt read back.
#include "client/windows/traps/dialog_box_trap_config.h"

#include <gtest/gtest.h>

#include <string>

#include "client/render/text/font_table.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/traps/dialog_box_trap_bar.h"
#include "tests/client/windows/traps/trap_window_fixture.h"

namespace {

// Tests the trap window at two levels: plain calls to its static slot lookup and refusal text,
// then a fixture that opens the real window and taps it. A tap helper turns window-relative points
// into screen points and redraws, after which the tests read the belt, the window's fields or the
// recorded texts. A fresh window has kind 1 picked, and several tests lean on that by tapping a
// slot without picking a row first. The belt lives outside the window, so tests fill it before
// opening.
constexpr int kRingX = 118;
constexpr int kRingY = 159;

class TrapConfigWindow : public qm::test::TrapWindowFixture {
 protected:
  // Tests that need a missing spell set its spells_known entry back to 0 afterwards.
  TrapConfigWindow() { learn_all(); }

  DialogBox_TrapConfig& config() { return window<DialogBox_TrapConfig>(DialogBox_TrapConfig::kId); }
  void open() {
    dialogs().enable_dialog(DialogBox_TrapConfig::kId, 0, 0, 0, nullptr);
    redraw();
  }
  // Taps a point given from the window's corner.
  void tap_at(int rx, int ry) {
    tap(config().x + rx, config().y + ry);
    redraw();
  }
  // Rows count from 0 but kinds from 1, so row 1 picks kind 2. Rows sit 30 apart and 13 is half of
  // the 26 pixel row height: row 1 is tapped at (316, 89).
  void pick_row(int row) { tap_at(236 + 80, 46 + 30 * row + 13); }
  // The middle of a belt slot's sector.
  void tap_slot(int slot) {
    // Slots run clockwise from the top. 66 is halfway between the ring's inner radius 36 and outer
    // radius 96.
    static constexpr int kDx[] = {0, 66, 0, -66};
    static constexpr int kDy[] = {-66, 0, 66, 0};
    tap_at(kRingX + kDx[slot], kRingY + kDy[slot]);
  }
  // What a click at the window-relative point answers, as the manager asks.
  bool click_taken(int rx, int ry) {
    // on_click takes no point, so the mouse has to be moved there first.
    hover(config().x + rx, config().y + ry);
    return config().on_click();
  }
};

// Both radii belong to the ring: 36 and 96 hit, 35 and 97 miss. The corners are measured as true
// distance, so (25, -25) at about 35.4 falls in the hole and (68, 68) at about 96.2 falls outside.
// Near a diagonal the larger offset decides: (40, -39) is right, (39, -40) is top.
TEST(TrapConfigRing, SlotUnderPointCoversOnlyTheRing) {
  struct Case {
    int dx, dy, slot;
  };
  const Case cases[] = {
      {0, 0, -1},     {0, -35, -1},  {0, -36, 0},   {0, -96, 0},   {0, -97, -1},  {50, 0, 1},
      {96, 0, 1},     {97, 0, -1},   {0, 60, 2},    {-60, 0, 3},   {25, -25, -1}, {40, -39, 1},
      {39, -40, 0},   {-39, -40, 0}, {-40, -39, 3}, {40, 39, 1},   {39, 40, 2},   {-39, 40, 2},
      {-40, 39, 3},   {68, 68, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DialogBox_TrapConfig::belt_slot_at(kRingX + c.dx, kRingY + c.dy), c.slot)
        << "dx " << c.dx << " dy " << c.dy;
  }
}

TEST(TrapConfigRefusal, FillsTheCheckedPatternAndCutsOnACharacter) {
  EXPECT_EQ(trap_spell_refusal("Cancellation", "Cancel Trap", 95), "You need Cancellation for the Cancel Trap.");
  // Two-byte letters: a cut through one drops the whole letter.
  std::string name = "x";
  // 60 letters make 120 bytes, so the name alone overruns the limit of 95.
  for (int i = 0; i < 60; ++i) name += "\xC3\xA9";
  const std::string cut = trap_spell_refusal(name.c_str(), "Cancel Trap", 95);
  // "You need x" and 42 whole letters; the 95th byte would start the 43rd.
  EXPECT_EQ(cut.size(), 94u);
  // rfind from position 0 can match only at the start, which makes this a prefix check.
  EXPECT_EQ(cut.rfind("You need x\xC3\xA9", 0), 0u);
  // 0xA9 is the second byte of the letter, so the last one kept is whole. The cast matters where
  // char is signed.
  EXPECT_EQ(static_cast<unsigned char>(cut.back()), 0xA9);

  replace_language_table({{"You need %s for the %s.", "Te falta %s para %s."}});
  EXPECT_EQ(trap_spell_refusal("A", "B", 95), "Te falta A para B.");
  // A translation with other fields would misplace the names: not used.
  replace_language_table({{"You need %s for the %s.", "Te falta %d."}});
  EXPECT_EQ(trap_spell_refusal("A", "B", 95), "You need A for the B.");
  // The table outlasts this test, so the translation is taken out again.
  replace_language_table({});
}

TEST_F(TrapConfigWindow, OpensFromTheGameWindowTableAtItsPlace) {
  open();
  ASSERT_TRUE(window_open(DialogBox_TrapConfig::kId));
  EXPECT_EQ(config().x, 190);
  EXPECT_EQ(config().y, 110);
  EXPECT_EQ(config().w, 420);
  EXPECT_EQ(config().h, 350);
  EXPECT_EQ(config().picked_kind, 1);
  EXPECT_NE(texts.last("TRAPS"), nullptr);
  EXPECT_NE(texts.last("In game: hold Z, release on a trap."), nullptr);
  EXPECT_NE(texts.last("Hide trap bar"), nullptr);
  EXPECT_NE(texts.last("Placed 0 / 5"), nullptr);
  for (const TrapKind& kind : trap_kinds) EXPECT_NE(texts.last(kind.name), nullptr) << kind.name;
  EXPECT_NE(texts.last("30 MP - 10 s"), nullptr);
  // One plus for each of the four empty slots.
  EXPECT_EQ(drawn("+", 0).size(), 4u);
}

TEST_F(TrapConfigWindow, PickedKindGoesIntoTheTappedSlot) {
  open();
  pick_row(1);
  EXPECT_EQ(config().picked_kind, 2);
  tap_slot(2);
  EXPECT_EQ(belt()[2], 2);
  EXPECT_EQ(belt()[0], 0);
  // The list shows which slot holds the kind.
  EXPECT_FALSE(drawn("3", 0).empty());
}

TEST_F(TrapConfigWindow, CancelTrapWithoutItsSpellIsRefusedForAWhile) {
  // Undoes learn_all for this one spell.
  game.player->spells_known[static_cast<std::size_t>(kind(7).spell)] = 0;
  // Slot 0 starts filled, so the check below can tell a refused tap from one that emptied or
  // replaced it.
  TrapState::instance().slots = {1, 0, 0, 0};
  open();
  EXPECT_NE(texts.last("Needs Spell of cancel"), nullptr);
  pick_row(6);
  ASSERT_EQ(config().picked_kind, 7);
  tap_slot(0);
  const std::string refusal = "You need Spell of cancel for the Cancel Trap.";
  EXPECT_EQ(config().refusal, refusal);
  EXPECT_EQ(belt()[0], 1);
  // The refusal stands for 2500 ms: still drawn at 2499, gone at 2500. It takes the place of the
  // kind's description, so exactly one of the two is expected each time.
  now += 2499;
  redraw();
  EXPECT_NE(texts.last(refusal), nullptr);
  EXPECT_FALSE(drew_start_of(kind(7).description));
  now += 1;
  redraw();
  EXPECT_EQ(texts.last(refusal), nullptr);
  EXPECT_TRUE(drew_start_of(kind(7).description));
}

TEST_F(TrapConfigWindow, PickingAnotherKindClearsTheRefusal) {
  game.player->spells_known[static_cast<std::size_t>(kind(7).spell)] = 0;
  open();
  pick_row(6);
  tap_slot(1);
  ASSERT_FALSE(config().refusal.empty());
  pick_row(0);
  EXPECT_TRUE(config().refusal.empty());
  EXPECT_TRUE(drew_start_of(kind(1).description));
}

TEST_F(TrapConfigWindow, TappingTheSlotThatHoldsThePickedKindEmptiesIt) {
  TrapState::instance().slots = {1, 2, 0, 0};
  open();
  tap_slot(0);
  EXPECT_EQ(belt()[0], 0);
  EXPECT_EQ(belt()[1], 2);
}

TEST_F(TrapConfigWindow, EmptyingTheLastSlotClosesTheBar) {
  TrapState::instance().slots = {0, 0, 1, 0};
  // The belt was set directly, not by a tap, so the bar has to be brought up to date by hand
  // before its closing can be tested.
  update_trap_bar_visibility(game);
  ASSERT_TRUE(window_open(DialogBox_TrapBar::kId));
  open();
  tap_slot(2);
  EXPECT_EQ(belt()[2], 0);
  EXPECT_FALSE(window_open(DialogBox_TrapBar::kId));
}

TEST_F(TrapConfigWindow, KindHeldElsewhereSwapsPlaces) {
  // Picked kind 1 sits in slot 3. Tapping slot 1 moves it there and sends kind 3 back to slot 3,
  // so no kind is lost or doubled.
  TrapState::instance().slots = {0, 3, 0, 1};
  open();
  tap_slot(1);
  EXPECT_EQ(belt()[1], 1);
  EXPECT_EQ(belt()[3], 3);
}

TEST_F(TrapConfigWindow, HideLineFlipsTheBarSetting) {
  TrapState::instance().slots = {1, 0, 0, 0};
  update_trap_bar_visibility(game);
  open();
  ASSERT_FALSE(traps().barHidden);
  tap_at(300, 271);
  EXPECT_TRUE(traps().barHidden);
  EXPECT_FALSE(window_open(DialogBox_TrapBar::kId));
  // A second point near the line's left end, so both taps together also show that the line is
  // clickable along its width.
  tap_at(238, 264);
  EXPECT_FALSE(traps().barHidden);
  EXPECT_TRUE(window_open(DialogBox_TrapBar::kId));
}

TEST_F(TrapConfigWindow, ClicksOutsideItsPartsAreNotTaken) {
  open();
  struct Case {
    int rx, ry;
    bool taken;
  };
  // A row takes clicks down to offset 26 inclusive, while 27 is already the gap. Offset 30 * 7
  // lies just below the seventh and last row.
  const Case cases[] = {
      {kRingX, kRingY, false},       // the centre disc
      {kRingX + 20, kRingY, false},  // still inside radius 36
      {kRingX - 97, kRingY, false},  // outside radius 96
      {10, 340, false},              // the footer
      {236 + 10, 46 + 27, false},    // the gap between two rows
      {236 + 10, 46 + 30 * 7, false},
      {kRingX, kRingY - 60, true},
      {236, 46, true},
      {405, 46 + 26, true},
      {403, 279, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(click_taken(c.rx, c.ry), c.taken) << c.rx << ", " << c.ry;
  }
  // The taken clicks really act: the one at the top sector put the default kind 1 into slot 0. The
  // missed ones left the other slots empty.
  EXPECT_EQ(belt(), (std::array<std::uint8_t, trap_slot_count>{1, 0, 0, 0}));
}

TEST_F(TrapConfigWindow, CtrlQOpensAndClosesIt) {
  // Each Q event goes to both the input state and the screen's handler, with Ctrl (17) held around
  // them. Letting go at the end lets the second call start from the same state.
  const auto tap_ctrl_q = [&] {
    hold(17);
    input()->begin_frame();
    input()->feed_key_down('Q');
    on_game->on_key_down('Q');
    input()->feed_key_up('Q');
    on_game->on_key_up('Q');
    let_go(17);
  };
  tap_ctrl_q();
  ASSERT_TRUE(window_open(DialogBox_TrapConfig::kId));
  redraw();
  EXPECT_NE(texts.last("TRAPS"), nullptr);
  tap_ctrl_q();
  EXPECT_FALSE(window_open(DialogBox_TrapConfig::kId));
}

TEST_F(TrapConfigWindow, TextsInAScriptTheFaceLacksUseTheDefaultFont) {
  const std::string hangul = "\xED\x95\xA8\xEC\xA0\x95";  // two Hangul syllables
  game.magic_table[static_cast<std::size_t>(kind(7).spell)]->name = hangul;
  // Without the spell the row shows the "Needs" text, which carries the Hangul name.
  game.player->spells_known[static_cast<std::size_t>(kind(7).spell)] = 0;
  replace_language_table({{"Hide trap bar", hangul + " bar"}});
  // The hook the game installs at start-up.
  qm::shared::text::set_text_translator(&translate_ui_text);
  open();
  // The face follows the translation the renderer will show; the recording
  // back-end sees the text before it is translated.
  EXPECT_EQ(drawn("Hide trap bar", 0).size(), 1u);
  EXPECT_EQ(drawn("Needs " + hangul, 0).size(), 1u);
  // Latin texts keep their own face.
  EXPECT_EQ(drawn("Fire Trap", -3).size(), 1u);
  EXPECT_EQ(drawn("30 MP - 10 s", -4).size(), 1u);
  // The hook is global and would otherwise stay set for later tests.
  qm::shared::text::set_text_translator(nullptr);
}

TEST_F(TrapConfigWindow, CloseButtonClosesIt) {
  open();
  // The rectangle is relative to the window's corner, as tap_at expects, and its centre is tapped.
  const auto close = window_close_button_rect(DialogBox_TrapConfig::kWidth, DialogBox_TrapConfig::kHeaderHeight);
  tap_at(close.x + close.width / 2, close.y + close.height / 2);
  EXPECT_FALSE(window_open(DialogBox_TrapConfig::kId));
}

}  // namespace
