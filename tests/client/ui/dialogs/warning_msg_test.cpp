// The battle-area warning: the item slot it is opened with is given back when
// it closes, its OK button, and its drawing.
#include "client/ui/dialogs/dialog_box_warning_msg.h"

#include <gtest/gtest.h>

#include "client/windows/items/inventory_manager.h"
#include "tests/client/ui/dialogs/status_window_fixture.h"

namespace {

// Checks the warning window against the shared inventory's slot locks, its button and its drawn
// text. Opening passes a slot number as the first argument, the window keeps it, and disabling the
// window unlocks that slot. The inventory is a single instance for the whole process, so locks are
// cleared on both sides of each test to keep one test's locks out of the next.
class WarningMsgTest : public qm::test::StatusWindowTest {
 protected:
  void SetUp() override {
    StatusWindowTest::SetUp();
    for (int slot = 0; slot < InventoryManager::kSlots; ++slot) inventory().unlock_slot(slot);
  }
  void TearDown() override {
    for (int slot = 0; slot < InventoryManager::kSlots; ++slot) inventory().unlock_slot(slot);
    StatusWindowTest::TearDown();
  }
  static InventoryManager& inventory() { return InventoryManager::instance(); }
  DialogBox_WarningMsg& warning() {
    return dynamic_cast<DialogBox_WarningMsg&>(*manager.get_dialog(dialog_id::kWarningMsg));
  }
};

TEST_F(WarningMsgTest, ClosingGivesBackTheSlotItWasFirstOpenedWith) {
  inventory().lock_slot(7);
  inventory().lock_slot(9);
  manager.enable_dialog(dialog_id::kWarningMsg, 7, 0, 0, nullptr);
  EXPECT_EQ(warning().inventory_slot, 7);
  // The window is already open, so the new number is ignored. Slot 9 therefore stays locked after
  // closing, although it was passed too.
  manager.enable_dialog(dialog_id::kWarningMsg, 9, 0, 0, nullptr);
  EXPECT_EQ(warning().inventory_slot, 7) << "a second opening keeps the first slot";
  manager.disable_dialog(dialog_id::kWarningMsg);
  EXPECT_FALSE(inventory().is_slot_locked(7));
  EXPECT_TRUE(inventory().is_slot_locked(9));
}

TEST_F(WarningMsgTest, SlotsOutsideTheInventoryReleaseNothing) {
  struct Case {
    int type;
    // Zero is a real slot and must be released like any other; it does not stand for no slot.
    bool releases_zero;
  } cases[] = {{0, true}, {-1, false}, {50, false}, {70000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    inventory().lock_slot(0);
    // The last slot is locked as a guard: a number past the end that was clamped to 49 would
    // release it by mistake.
    inventory().lock_slot(49);
    manager.enable_dialog(dialog_id::kWarningMsg, c.type, 0, 0, nullptr);
    manager.disable_dialog(dialog_id::kWarningMsg);
    EXPECT_EQ(inventory().is_slot_locked(0), !c.releases_zero);
    EXPECT_TRUE(inventory().is_slot_locked(49));
  }
  EXPECT_FALSE(inventory().is_slot_locked(-1));
  EXPECT_FALSE(inventory().is_slot_locked(50));
}

TEST_F(WarningMsgTest, OnlyTheOkButtonClosesIt) {
  manager.enable_dialog(dialog_id::kWarningMsg, 3, 0, 0, nullptr);
  // Positioned by hand after opening, so that the click points below are fixed numbers.
  warning().x = 100;
  warning().y = 50;
  EXPECT_EQ(warning().w, 310);
  EXPECT_EQ(warning().h, 170);
  struct Case {
    int x, y;
    // The button covers offsets 122 to 199 across and 127 to 147 down, both ends included. With
    // the window at (100, 50) that is 222 to 299 and 177 to 197.
    bool closes;
  } cases[] = {{221, 176, false}, {222, 177, true}, {299, 197, true},
               {300, 180, false}, {250, 198, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    // Opened again on each pass, because a hit in the pass before has closed it.
    manager.enable_dialog(dialog_id::kWarningMsg, 3, 0, 0, nullptr);
    mouse(c.x, c.y);
    EXPECT_EQ(warning().on_click(), c.closes);
    EXPECT_EQ(manager.is_enabled(dialog_id::kWarningMsg), !c.closes);
  }
}

TEST_F(WarningMsgTest, DrawsTheHeadlineAndFourLines) {
  manager.enable_dialog(dialog_id::kWarningMsg, 3, 0, 0, nullptr);
  warning().x = 100;
  warning().y = 50;
  frame();
  const auto headline = texts(" ** This is a battle area **");
  ASSERT_EQ(headline.size(), 4u) << "three black copies, then the text";
  // Index 3 is the last one drawn, so the coloured text lies on top of its black copies. Its
  // offset in the window is (63, 35).
  EXPECT_EQ(headline[3]->x, 163);
  EXPECT_EQ(headline[3]->y, 85);
  EXPECT_EQ(headline[3]->colour.r, 200);
  EXPECT_EQ(headline[3]->colour.b, 25);
  struct Line {
    const char* text;
    int y;
  } lines[] = {{"This is a dangerous area where you", 107},
               {"cannot protected from others' attack.", 124},
               {"To play the game in safe, go to the", 142},
               {" cityhall and change to civilian mode.", 160}};
  for (const Line& l : lines) {
    const auto found = texts(l.text);
    ASSERT_EQ(found.size(), 1u) << l.text;
    EXPECT_EQ(found[0]->x, 130);
    EXPECT_EQ(found[0]->y, l.y);
    EXPECT_EQ(found[0]->colour.g, 130);
  }
}

}  // namespace
