// The upgrade tab as the player uses it inside the character window: what
// drops place, the delayed and immediate commands, the server's results and
// what the views show.
#include <gtest/gtest.h>

#include <string>

#include "client/core/settings/config_manager.h"
#include "client/windows/character/dialog_box_character.h"
#include "client/windows/upgrade/dialog_box_upgrade_menu.h"
#include "client/world/player/player_record.h"
#include "tests/client/windows/items/bag/bag_window_fixture.h"
#include "tests/support/recording_text.h"

namespace {

using qm::test::Bytes;
using qm::test::u16_at;
using qm::test::u32_at;

constexpr int kSword = 120;
constexpr int kShield = 121;
constexpr int kHero = 423;
constexpr int kGodly = 976;

// Opens the character window on its upgrade page with a small set of item definitions. Tests fill
// the bag with carry(), act through drop(), taps and frame(), and then check the menu's state, the
// slot locks, the messages sent or the text drawn.
class UpgradeTab : public qm::test::BagWindowFixture {
 protected:
  UpgradeTab() {
    // The bag starts closed so that a test can tell it was the upgrade tab that opened it.
    dialogs().disable_dialog(DialogBox_Inventory::kId);
    // At 100 percent, offsets inside the window equal screen pixels, which the fixed tap positions
    // below rely on.
    ConfigManager::get().display.f5ScalePct = 100;
    ConfigManager::get().interface.skipUpgradeDelay = false;
    CItem& sword = define(kSword, "Long Sword", 1, 8);
    sword.effect_value = {2, 6, 3, 0, 0, 0};
    sword.max_durability = 1200;
    CItem& shield = define(kShield, "Shield", 2, 7);
    shield.effect_value = {8, 4, 0, 0, 0, 0};
    shield.max_durability = 1000;
    define(upgrade::kWeaponStone, "Stone of Ziruzi", 3);
    define(upgrade::kArmourStone, "Stone of Vizori", 4);
    define(kHero, "Hero Cape", 5, 2);
    define(kGodly, "Godly Cape", 6, 2);
    define(upgrade::kGodlyStone, "Godly Stone", 7);
    define(620, "Odd Sword", 8, 8);
    game.game_time_ms = 10000;
    dialogs().enable_dialog(DialogBox_Character::kId, 0, 0, 0, nullptr);
    // tap_button looks the button up in the sheet's list, so the sheet is drawn once before the
    // tap.
    sheet().on_draw();
    tap_button(4);  // UPGRADE
  }
  ~UpgradeTab() override {
    // The settings are process-wide, so the values changed by the constructor and the tests are
    // set back for whatever runs next.
    ConfigManager::get().display.f5ScalePct = 88;
    ConfigManager::get().interface.skipUpgradeDelay = false;
  }

  DialogBox_Character& sheet() {
    // Dereferenced unchecked: the dialog must be registered under this id and have this type.
    return *dynamic_cast<DialogBox_Character*>(dialogs().get_dialog(DialogBox_Character::kId));
  }
  DialogBox_UpgradeMenu& menu() {
    return *dynamic_cast<DialogBox_UpgradeMenu*>(dialogs().get_dialog(DialogBox_UpgradeMenu::kId));
  }
  void tap_button(int type) {
    for (const auto& b : sheet().buttons) {
      if (b.type == type) {
        tap(sheet().x + b.x + b.w / 2, sheet().y + b.y + b.h / 2);
        // Leaves straight after the tap, which may change the very list being walked.
        return;
      }
    }
    ADD_FAILURE() << "no button " << type;
  }
  // The bag item at `slot` dragged onto the window.
  bool drop(int slot) {
    mouse_cursor::select(2, slot, 0, 0);
    mouse_cursor::set_press_state(3);
    // The drop's outcome is read from the menu, before and after. A slot that was already placed
    // therefore returns false, even though it is still there.
    const bool placed_before = menu().item_slot == slot || std::count(menu().stone_slots.begin(), menu().stone_slots.end(), slot) > 0;
    hand(sheet().x + 200, sheet().y + 200, false);
    const bool placed = menu().item_slot == slot ||
                        std::count(menu().stone_slots.begin(), menu().stone_slots.end(), slot) > 0;
    return placed && !placed_before;
  }
  // Delayed commands leave from here: the draw is what notices that the waiting time is over.
  void frame() {
    input()->begin_frame();
    sheet().on_draw();
  }
  void tap_at(int dx, int dy) { tap(sheet().x + dx, sheet().y + dy); }
  void press_upgrade() { tap_at(20, 470); }
  void press_ok() { tap_at(150, 470); }
  bool locked(int slot) const { return InventoryManager::instance().is_slot_locked(slot); }

  // Collects the drawn strings; last() gives null for a text that was not drawn.
  qm::test::RecordingText text;
};

TEST_F(UpgradeTab, TheTabOpensWithTheBag) {
  EXPECT_EQ(sheet().page, 2);
  EXPECT_TRUE(dialogs().is_enabled(DialogBox_UpgradeMenu::kId));
  EXPECT_TRUE(dialogs().is_enabled(DialogBox_Inventory::kId));
}

TEST_F(UpgradeTab, DropsPlaceItemsAndStones) {
  carry(0, kSword, 0, 0);
  carry(1, upgrade::kArmourStone, 0, 0);
  carry(2, upgrade::kArmourStone, 0, 0);
  carry(3, upgrade::kWeaponStone, 0, 0);
  carry(4, upgrade::kWeaponStone, 0, 0);
  carry(5, 620, 0, 0);
  carry(6, kHero, 0, 0);
  EXPECT_FALSE(drop(1)) << "a stone before an item";
  // The stone is refused because no item is placed yet; the same slot is accepted once the sword
  // is in.
  EXPECT_TRUE(posted("Drop an item first, then add extra stones."));
  EXPECT_TRUE(drop(0));
  EXPECT_EQ(menu().state, DialogBox_UpgradeMenu::kReady);
  EXPECT_TRUE(locked(0));
  EXPECT_TRUE(drop(1)) << "a Stone of Vizori on a weapon is an extra stone";
  EXPECT_TRUE(drop(2));
  EXPECT_TRUE(drop(3));
  EXPECT_EQ(menu().stone_count, 3);
  // Three extra stones are the limit, so the fourth is turned away although its kind is accepted.
  EXPECT_FALSE(drop(4));
  EXPECT_TRUE(posted("All extra stone slots are full."));
  // Item 620 is defined at the sword's equip position, so it is the id that the tab rules refuse.
  EXPECT_FALSE(drop(5));
  EXPECT_TRUE(posted("This item cannot be upgraded."));
  // A hero item switches the tab and lets the sword and its stones go.
  EXPECT_TRUE(drop(6));
  EXPECT_EQ(menu().tab, upgrade::kHeroTab);
  // A lock left behind would keep the player from using a bag item that the window no longer
  // holds.
  for (int s : {0, 1, 2, 3}) EXPECT_FALSE(locked(s)) << s;
  EXPECT_TRUE(locked(6));
  EXPECT_FALSE(drop(4));
  EXPECT_TRUE(posted("Stones are only used in the Item tab."));
  // While upgrading nothing is taken.
  menu().state = DialogBox_UpgradeMenu::kUpgrading;
  EXPECT_FALSE(drop(0));
}

TEST_F(UpgradeTab, ClickingAStoneTakesItOutAndTheOthersMoveUp) {
  carry(0, kSword, 0, 0);
  for (int s = 1; s <= 3; ++s) carry(s, upgrade::kArmourStone, 0, 0);
  drop(0);
  for (int s = 1; s <= 3; ++s) drop(s);
  frame();
  // Five pixels into the first stone's box. The stones from bag slots 2 and 3 move up one place
  // each, and -1 marks the place that became free.
  tap_at(10 + 5, 305 + 5);
  EXPECT_EQ(menu().stone_count, 2);
  EXPECT_EQ(menu().stone_slots[0], 2);
  EXPECT_EQ(menu().stone_slots[1], 3);
  EXPECT_EQ(menu().stone_slots[2], -1);
  EXPECT_FALSE(locked(1));
}

TEST_F(UpgradeTab, UpgradeWaitsForTheAnimationThenSendsTheSlotAndStones) {
  carry(0, kSword, 0, 0);
  // This stone stays in the bag and is never dropped, so it is not part of the extra stone count
  // in the message.
  carry(1, upgrade::kWeaponStone, 0, 0);
  carry(2, upgrade::kArmourStone, 0, 0);
  drop(0);
  drop(2);
  frame();
  auto sent = sent_by(0, [&] { press_upgrade(); });
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(menu().state, DialogBox_UpgradeMenu::kUpgrading);
  // The wait is 2500 ms from the press: one millisecond less sends nothing, and the next one does.
  game.game_time_ms += 2499;
  sent = sent_by(0, [&] { frame(); });
  EXPECT_TRUE(sent.empty());
  game.game_time_ms += 1;
  sent = sent_by(1, [&] { frame(); });
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].size(), 27u);
  // The command number is at byte 4, the item's bag slot at 11 and the number of extra stones at
  // 15.
  EXPECT_EQ(u16_at(sent[0], 4), 2648);
  EXPECT_EQ(u32_at(sent[0], 11), 0u);
  EXPECT_EQ(u32_at(sent[0], 15), 1u) << "one extra stone";
  // The window is still waiting for the server here, so the command must be remembered as sent or
  // every frame would repeat it.
  sent = sent_by(0, [&] { frame(); });
  EXPECT_TRUE(sent.empty()) << "sent once";
}

TEST_F(UpgradeTab, SkippingTheAnimationSendsInTheNextFrame) {
  ConfigManager::get().interface.skipUpgradeDelay = true;
  carry(0, kSword, 0, 0);
  carry(1, upgrade::kWeaponStone, 0, 0);
  drop(0);
  frame();
  press_upgrade();
  // Even with the delay skipped, sending is left to the next frame. The game clock is not moved,
  // so no time has to pass.
  const auto sent = sent_by(1, [&] { frame(); });
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(u16_at(sent[0], 4), 2648);
  EXPECT_EQ(text.last("Upgrading..."), nullptr) << "no animation line when skipped";
}

TEST_F(UpgradeTab, HeroConversionSendsAtOnceWithTheGodlyStone) {
  carry(0, kHero, 0, 0);
  carry(7, upgrade::kGodlyStone, 0, 0);
  // Gold is an ordinary bag item here; its amount is the stack's count.
  carry(8, upgrade::kGold, 0, 0).count = 200000;
  player().enemy_kills = 6000;
  player().contribution = 300;
  on_game->majestic_points = 600;
  drop(0);
  frame();
  auto sent = sent_by(1, [&] { press_upgrade(); });
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(u16_at(sent[0], 4), 2649);
  EXPECT_EQ(u32_at(sent[0], 11), 0u);
  // In command 2649 byte 15 carries the bag slot of the Godly Stone, where 2648 has its stone
  // count.
  EXPECT_EQ(u32_at(sent[0], 15), 7u);
  // Twice the item tab's waiting time, so a delayed command still pending would show up.
  game.game_time_ms += 5000;
  sent = sent_by(0, [&] { frame(); });
  EXPECT_TRUE(sent.empty()) << "never 2648";
}

TEST_F(UpgradeTab, HeroNeedsEveryRequirement) {
  carry(0, kHero, 0, 0);
  carry(8, upgrade::kGold, 0, 0).count = 200000;
  player().enemy_kills = 6000;
  player().contribution = 300;
  on_game->majestic_points = 600;
  drop(0);
  EXPECT_FALSE(menu().can_upgrade()) << "no Godly Stone";
  // The hero item is dropped only once. can_upgrade() has to look at the bag and the player afresh
  // on each call, or the changes below would go unnoticed.
  carry(7, upgrade::kGodlyStone, 0, 0);
  EXPECT_TRUE(menu().can_upgrade());
  player().enemy_kills = 4999;
  EXPECT_FALSE(menu().can_upgrade());
  // Kills go back up before the gold falls to 149,999, so that this refusal is about the gold.
  player().enemy_kills = 5000;
  player().inventory[8]->count = 149999;
  EXPECT_FALSE(menu().can_upgrade());
}

TEST_F(UpgradeTab, OkAfterAResultKeepsTheItemAndReleasesTheStones) {
  carry(0, kSword, 0, 0);
  carry(1, upgrade::kWeaponStone, 0, 0);
  carry(2, upgrade::kArmourStone, 0, 0);
  drop(0);
  drop(2);
  frame();
  press_upgrade();
  // The result arrives without any time having passed; the window must accept it while the
  // animation is still running.
  menu().on_result(0, false);
  EXPECT_EQ(menu().state, DialogBox_UpgradeMenu::kFailed);
  frame();
  press_ok();
  EXPECT_EQ(menu().state, DialogBox_UpgradeMenu::kReady);
  EXPECT_EQ(menu().item_slot, 0);
  EXPECT_TRUE(locked(0));
  EXPECT_FALSE(locked(2)) << "the stone's lock goes with it";
  EXPECT_EQ(menu().stone_count, 0);
  // A refusal's OK empties the window.
  menu().on_refused("Upgrade failed.");
  frame();
  press_ok();
  EXPECT_EQ(menu().state, DialogBox_UpgradeMenu::kEmpty);
  EXPECT_FALSE(locked(0));
}

TEST_F(UpgradeTab, ViewsShowTheComparisonTheTableAndTheResult) {
  CItem& shield = carry(0, kShield, 0, 0);
  shield.upgrade_level() = 4;
  drop(0);
  frame();
  EXPECT_NE(text.last("1,000"), nullptr);
  // The next level's endurance, 15 percent above the 1,000 of the current one.
  EXPECT_NE(text.last("1,150"), nullptr);
  EXPECT_NE(text.last("100%"), nullptr) << "a level-4 shield cannot fail";
  EXPECT_NE(text.last("It cannot fail at this level."), nullptr);

  // DK SET without an item lists every level's cost.
  text.draws.clear();
  // Tabs start at x 8 and are 86 wide, so this lands ten pixels into the third one. The tap at 8 +
  // 10 further down hits the first.
  tap_at(8 + 86 * 2 + 10, 70);
  EXPECT_EQ(menu().tab, upgrade::kDkSetTab);
  frame();
  EXPECT_NE(text.last("+0 -> +1"), nullptr);
  EXPECT_NE(text.last("+14 -> +15"), nullptr);
  EXPECT_NE(text.last("37"), nullptr);

  // A failed +7 reads as a downgrade.
  text.draws.clear();
  tap_at(8 + 10, 70);
  CItem& sword = carry(1, kSword, 0, 0);
  sword.upgrade_level() = 7;
  drop(1);
  // The view compares the level remembered from before the upgrade with the one the item has now.
  // The test sets both, 7 and 6, along with the state, in place of a server result. `sword` refers
  // to the carried item, so the menu sees the lower level.
  menu().level_before = 7;
  sword.upgrade_level() = 6;
  menu().state = DialogBox_UpgradeMenu::kFailed;
  frame();
  EXPECT_NE(text.last("FAILED"), nullptr);
  EXPECT_NE(text.last("+7 -> +6 (Downgraded)"), nullptr);
}

}  // namespace
