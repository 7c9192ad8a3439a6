// The enchanting window as the player uses it in the game screen: where its
// two panels go, what it takes and refuses in order, the commands its three
// tabs send byte for byte, and the recover list's order and filter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/windows/enchant/enchant_texts.h"
#include "client/windows/items/bag/dialog_box_inventory.h"
#include "client/windows/options/sys_menu_window.h"
#include "tests/client/windows/enchant/enchant_window_fixture.h"

namespace {

using qm::test::Bytes;
using qm::test::MessageBuilder;
namespace t = enchant_text;
using Pairs = std::vector<std::pair<int, int>>;

constexpr std::uint32_t kCommonCommand = 0x0FA314DC;

class EnchantWindow : public qm::test::EnchantWindowFixture {
 protected:
  // The standard common command the window sends, as the server reads it.
  Bytes command(std::uint16_t code, std::int32_t v1, std::int32_t v2, std::int32_t v3) const {
    return MessageBuilder(kCommonCommand, code)
        .i16(6, 120)
        .i16(8, 130)
        .u8(10, 0)
        .i32(11, v1)
        .i32(15, v2)
        .i32(19, v3)
        .u32(23, static_cast<std::uint32_t>(now))
        .bytes();
  }
};

TEST_F(EnchantWindow, TheSystemMenuOpensIt) {
  dialogs().enable_dialog(kSysMenuWindowId, 0, 0, 0, nullptr);
  const IDialogBox* menu = dialogs().get_dialog(kSysMenuWindowId);
  text.clear();
  dialogs().get_dialog(kSysMenuWindowId)->on_draw();
  EXPECT_NE(text.last("ENCHANTING"), nullptr) << "the entry is drawn, upper-cased like every skinned button";
  tap(menu->x + DialogBox_SysMenu::kStoreButtonX + 10, menu->y + DialogBox_SysMenu::kEnchantButtonY + 10);
  EXPECT_TRUE(window_open(DialogBox_Enchant::kId));
  EXPECT_FALSE(window_open(kSysMenuWindowId));
  frame();
  EXPECT_EQ(window().tab, 0);
  EXPECT_NE(window().main_shown, 0);
  EXPECT_NE(window().bag_shown, 0);
}

TEST_F(EnchantWindow, OpeningAgainChangesNothingAndATypePicksTheTab) {
  open(5);
  EXPECT_EQ(window().tab, 0) << "type 5 is no tab";
  window().tab = 1;
  window().message = "kept";
  dialogs().enable_dialog(DialogBox_Enchant::kId, 2, 0, 0, nullptr);
  EXPECT_EQ(window().tab, 1);
  EXPECT_EQ(window().message, "kept");
  dialogs().disable_dialog(DialogBox_Enchant::kId);
  open(2);
  EXPECT_EQ(window().tab, 2);
  EXPECT_TRUE(window().message.empty());
}

TEST_F(EnchantWindow, TheOriginFollowsTheVisiblePanels) {
  open();
  // Both panels on the screen, the window's corner at the top-left of both.
  const auto main = window().main_box();
  const auto bag = window().bag_box();
  EXPECT_EQ(window().x, std::min(main.x, bag.x));
  EXPECT_EQ(window().y, std::min(main.y, bag.y));
  EXPECT_EQ(window().x + window().w, std::max(main.x + main.w, bag.x + bag.w));
  EXPECT_LE(bag.x + bag.w, 800);
  EXPECT_GE(bag.x, 0);
  // The main panel's close button leaves the bag alone, and the window with it.
  tap_close(main_x(), main_y(), 285, 26);
  ASSERT_EQ(window().main_shown, 0);
  ASSERT_TRUE(window_open(DialogBox_Enchant::kId));
  EXPECT_EQ(window().x, bag.x);
  EXPECT_EQ(window().y, bag.y);
  EXPECT_EQ(window().w, bag.w);
  EXPECT_EQ(window().h, bag.h);
  EXPECT_EQ(window().bag_box().x, bag.x) << "the bag did not move";
  // A right click on the bag hides it, and with it the last panel goes.
  right_tap(bag_x(250), bag_y(50));
  EXPECT_FALSE(window_open(DialogBox_Enchant::kId));
}

TEST_F(EnchantWindow, DraggingOnePanelLeavesTheOtherWhereItIs) {
  open();
  // Drag the bag away first, so the two panels do not overlap.
  const auto bag0 = window().bag_box();
  drag_by(bag_x(60), bag_y(12), 0, 120);
  const auto main1 = window().main_box();
  const auto bag1 = window().bag_box();
  EXPECT_EQ(bag1.y, bag0.y + 120 > 547 - bag1.h ? 547 - bag1.h : bag0.y + 120);
  EXPECT_EQ(bag1.x, bag0.x);
  // The main panel by its title bar: the manager moves the window, the bag stays.
  drag_by(main_x(100), main_y(10), 40, 30);
  const auto main2 = window().main_box();
  const auto bag2 = window().bag_box();
  EXPECT_EQ(main2.x, main1.x + 40);
  EXPECT_EQ(main2.y, main1.y + 30);
  EXPECT_EQ(bag2.x, bag1.x);
  EXPECT_EQ(bag2.y, bag1.y);
  // Dragged left of where it was, the origin moves with it and nothing jumps.
  drag_by(main_x(100), main_y(10), -40, -30);
  EXPECT_EQ(window().main_box().x, main1.x);
  EXPECT_EQ(window().main_box().y, main1.y);
  EXPECT_EQ(window().bag_box().x, bag1.x);
  // The bag by its header leaves the main panel.
  drag_by(bag_x(60), bag_y(12), -25, -40);
  EXPECT_EQ(window().bag_box().x, bag1.x - 25);
  EXPECT_EQ(window().bag_box().y, bag1.y - 40);
  EXPECT_EQ(window().main_box().x, main1.x);
  EXPECT_EQ(window().main_box().y, main1.y);
  // Dragged right past the bag's left edge, the origin becomes the bag's
  // corner mid-drag; the panel ends where the mouse took it.
  const auto bag_before = window().bag_box();
  drag_by(main_x(100), main_y(10), 250, 0);
  EXPECT_EQ(window().main_box().x, main1.x + 250);
  EXPECT_EQ(window().bag_box().x, bag_before.x);
  EXPECT_EQ(window().x, bag_before.x);
  // A press on the grid starts no drag.
  const auto bag3 = window().bag_box();
  drag_by(cell_x(3), cell_y(3), 30, 30);
  EXPECT_EQ(window().bag_box().x, bag3.x);
  EXPECT_EQ(window().bag_box().y, bag3.y);
}

TEST_F(EnchantWindow, RightClicksCloseBoxesFirstThenTheBagThenTheWindow) {
  open();
  player().shard_counts[0][0] = 3;
  drag_by(bag_x(60), bag_y(12), 0, 100);  // off the main panel
  frame_at(cell_x(0), cell_y(0));
  tap_frame(cell_x(0), cell_y(0));
  ASSERT_NE(window().menu_open, 0);
  right_tap(cell_x(0), cell_y(0));
  EXPECT_EQ(window().menu_open, 0);
  EXPECT_TRUE(window_open(DialogBox_Enchant::kId));
  right_tap(bag_x(250), bag_y(50));
  EXPECT_EQ(window().bag_shown, 0);
  EXPECT_TRUE(window_open(DialogBox_Enchant::kId)) << "the main panel is still shown";
  frame();
  right_tap(main_x(100), main_y(100));
  EXPECT_FALSE(window_open(DialogBox_Enchant::kId)) << "over the main panel the manager closes it";
}

TEST_F(EnchantWindow, ATargetIsCheckedInOrder) {
  open();
  carry_stats(0, kPotion, 16, 4);
  make_fragile(carry_stats(1, kHelm, 8, 36));
  carry_stats(2, kBoots, 0, 0);
  carry_stats(3, kSword, 16, 4, 2, 12);
  carry_stats(4, kHelm, 8, 36);
  carry_stats(5, kHelm, 20, 0);  // Vampiric 0 still takes part
  InventoryManager::instance().lock_slot(4);
  const struct {
    int slot;
    bool taken;
    const char* text;
  } cases[] = {
      {0, false, t::kOnlyEquipmentEnchant},
      {1, false, t::kFragileEnchant},
      {2, false, t::kNoStats},
      {4, false, t::kInUse},
      {9, false, nullptr},  // an empty slot: no line
      {3, true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    EventMessageLog::instance().clear();
    clear_sounds();
    EXPECT_EQ(window().set_enchant_target(c.slot), c.taken);
    if (c.text != nullptr) {
      EXPECT_TRUE(posted(c.text));
    } else if (!c.taken) {
      EXPECT_TRUE(event_lines().empty());
    }
  }
  EXPECT_EQ(window().target_slot, 3);
  EXPECT_TRUE(locked(3));
  EXPECT_EQ(sounds(), (Pairs{{2, 29}}));
  // The same slot again changes nothing; another takes its place and the old one is let go.
  clear_sounds();
  EXPECT_TRUE(window().set_enchant_target(3));
  EXPECT_TRUE(sounds().empty());
  EXPECT_TRUE(window().set_enchant_target(5));
  EXPECT_FALSE(locked(3));
  EXPECT_TRUE(locked(5));
  EXPECT_EQ(sounds(), (Pairs{{2, 29}}));
  // Only while the Enchant tab shows.
  tap_tab(1);
  EXPECT_FALSE(locked(5)) << "a tab change lets the items go";
  EXPECT_FALSE(window().set_enchant_target(3));
}

TEST_F(EnchantWindow, TheItemUseAndADropBothPlaceTheTarget) {
  open();
  carry_stats(3, kSword, 16, 4);
  carry_stats(4, kHelm, 8, 36);
  ASSERT_TRUE(bag().use_inventory_item(3, true));
  EXPECT_EQ(window().target_slot, 3);
  drop_at(4, main_x(140), main_y(220));
  EXPECT_EQ(window().target_slot, 4);
  tap_tab(1);
  ASSERT_TRUE(bag().use_inventory_item(3, true)) << "on the Disenchant tab it goes to the list";
  EXPECT_EQ(window().disenchant_slots, (std::vector<std::int32_t>{3}));
  drop_at(4, main_x(100), main_y(250));
  EXPECT_EQ(window().disenchant_slots, (std::vector<std::int32_t>{3, 4}));
  drop_at(4, main_x(100), main_y(150));  // above the list box
  EXPECT_EQ(window().disenchant_slots.size(), 2u);
}

TEST_F(EnchantWindow, ATargetWhoseSlotHoldsAnotherItemIsForgotten) {
  open();
  carry_stats(3, kSword, 16, 4);
  player().shard_counts[11][1] = 2;
  ASSERT_TRUE(window().set_enchant_target(3));
  frame();
  tap_action_row(0);
  ASSERT_NE(window().enchant_confirm_open, 0);
  // The server replaced the item in that slot.
  carry_stats(3, kSword, 16, 4);
  frame();
  EXPECT_EQ(window().target_slot, -1);
  EXPECT_EQ(window().enchant_confirm_open, 0);
  EXPECT_TRUE(locked(3)) << "forgotten, not unlocked: the lock belongs to the slot's new holder";
}

TEST_F(EnchantWindow, TheEnchantRowsAskTheConfirmationWhichSendsTheSlotAndStat) {
  open();
  player().skill_levels[enchant::kEnchantingSkill] = 0;
  CItem& sword = carry_stats(3, kSword, 16, 4, 2, 30);  // Fire Dmg. Lv.2, Hit Ratio Lv.5
  give_slaying(sword, 3, 50);
  player().shard_counts[11][1] = 2;
  player().fragment_counts[1][4] = 1;
  player().slaying_counts[2][0] = 1;
  window().set_enchant_target(3);
  frame();
  EXPECT_NE(text.last("USE SHARD LV.2 (FID) X2"), nullptr);
  EXPECT_NE(text.last("NEEDS 20% ENCHANTING (LV.5)"), nullptr) << "mastery 0 allows Lv.3";
  EXPECT_NE(text.last("USE SLAYING LV.1 (DRG) X1"), nullptr);
  EXPECT_NE(text.last("Fragment needed: Lv.5 (HR)"), nullptr);
  tap_action_row(1);
  EXPECT_EQ(window().enchant_confirm_open, 0) << "a level the mastery does not allow";
  tap_action_row(0);
  ASSERT_NE(window().enchant_confirm_open, 0);
  EXPECT_EQ(window().enchant_stat, 0);
  frame();
  EXPECT_NE(text.last("Enchanted Shard Lv.2 (FiD)"), nullptr);
  EXPECT_NE(text.last("Fire Dmg. +4  ->  Fire Dmg. +5"), nullptr);
  const auto box = window().enchant_confirm_box();
  clear_sounds();
  const auto sent = sent_by(1, [&] { tap(box.x + 60, box.y + 140); });
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], command(DialogBox_Enchant::kEnchantCommand, 3, 0, 0));
  EXPECT_EQ(sounds(), (Pairs{{2, 56}}));
  EXPECT_EQ(window().enchant_confirm_open, 0);
  // The slaying row; No closes without a word.
  tap_action_row(2);
  ASSERT_EQ(window().enchant_stat, 2);
  const auto none = sent_by(0, [&] { tap(box.x + 170, box.y + 140); });
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(window().enchant_confirm_open, 0);
}

TEST_F(EnchantWindow, TheListIsCheckedInOrderAndKeepsItsRefusal) {
  open(1);
  for (int slot = 0; slot < 50; ++slot) carry_stats(slot, kHelm, 8, 36);
  make_fragile(*player().inventory[1]);
  player().inventory[2]->attribute_bytes[2] = 0;  // yields nothing
  InventoryManager::instance().lock_slot(3);
  EXPECT_FALSE(window().add_to_disenchant_list(1));
  EXPECT_EQ(window().message, t::kFragileDisenchant);
  EXPECT_TRUE(posted(t::kFragileDisenchant));
  EXPECT_FALSE(window().add_to_disenchant_list(2));
  EXPECT_EQ(window().message, t::kYieldsNothing);
  EXPECT_FALSE(window().add_to_disenchant_list(3));
  EXPECT_TRUE(posted(t::kInUse));
  EXPECT_EQ(window().message, t::kYieldsNothing) << "the lock refusal is not kept";
  EXPECT_TRUE(window().add_to_disenchant_list(0));
  EXPECT_TRUE(window().message.empty());
  EXPECT_FALSE(window().add_to_disenchant_list(0)) << "listed once";
  // Fill to 50 with plain slots, the refused ones made good.
  InventoryManager::instance().unlock_slot(3);
  player().inventory[1]->attribute_words[0] = 0;
  player().inventory[2]->attribute_bytes[2] = 36;
  for (int slot = 1; slot < 50; ++slot) ASSERT_TRUE(window().add_to_disenchant_list(slot)) << slot;
  EXPECT_FALSE(window().add_to_disenchant_list(49)) << "listed once";
  // Every one of the 50 slots is listed, so the limit is met first by a
  // list that holds a slot twice.
  window().disenchant_slots.back() = 48;
  EXPECT_FALSE(window().add_to_disenchant_list(49));
  EXPECT_EQ(window().message, t::kListFull);
  EXPECT_TRUE(posted(t::kListFull));
}

TEST_F(EnchantWindow, AListedSlotThatNowHoldsAnotherItemIsDroppedNotDisenchanted) {
  open(1);
  carry_stats(4, kHelm, 8, 36);
  carry_stats(7, kSword, 16, 4);
  window().add_to_disenchant_list(4);
  window().add_to_disenchant_list(7);
  frame();
  // The server replaced the sword before the click.
  carry_stats(7, kSword, 16, 4);
  EXPECT_TRUE(sent_by(0, [&] { tap_action_row(0); }).empty()) << "the player sees the list change first";
  EXPECT_EQ(window().disenchant_slots, (std::vector<std::int32_t>{4}));
  EXPECT_TRUE(locked(7)) << "dropped, not unlocked";
  const auto sent = sent_by(1, [&] { tap_action_row(0); });
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], command(DialogBox_Enchant::kDisenchantCommand, 4, 0, 0));
}

TEST_F(EnchantWindow, DisenchantAllRechecksEverySlotBeforeSendingAny) {
  open(1);
  carry_stats(4, kHelm, 8, 36);
  carry_stats(7, kSword, 16, 4);
  carry_stats(9, kBoots, 0, 0, 2, 12);
  for (int slot : {7, 4, 9}) ASSERT_TRUE(window().add_to_disenchant_list(slot));
  frame();
  EXPECT_NE(text.last("DISENCHANT ALL   3/50"), nullptr);
  // One item became an event item meanwhile.
  player().inventory[4]->extra_instance_byte = 1;
  EventMessageLog::instance().clear();
  auto sent = sent_by(0, [&] { tap_action_row(0); });
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(posted(t::kEventDisenchant));
  frame();
  const qm::test::RecordedText* shown = text.last(t::kEventDisenchant);
  ASSERT_NE(shown, nullptr) << "kept under the help lines";
  EXPECT_EQ(shown->y, main_y(140));
  EXPECT_TRUE(locked(4));
  player().inventory[4]->extra_instance_byte = 0;
  clear_sounds();
  sent = sent_by(3, [&] { tap_action_row(0); });
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0], command(DialogBox_Enchant::kDisenchantCommand, 7, 0, 0));
  EXPECT_EQ(sent[1], command(DialogBox_Enchant::kDisenchantCommand, 4, 0, 0));
  EXPECT_EQ(sent[2], command(DialogBox_Enchant::kDisenchantCommand, 9, 0, 0));
  for (int slot : {7, 4, 9}) EXPECT_FALSE(locked(slot)) << slot;
  EXPECT_TRUE(window().disenchant_slots.empty());
  EXPECT_TRUE(window().message.empty());
  EXPECT_EQ(sounds(), (Pairs{{2, 10}}));
}

TEST_F(EnchantWindow, OneListedItemShowsItsYieldsAndAClickTakesItBack) {
  open(1);
  carry_stats(4, kHelm, 8, 36, 2, 12);
  carry_stats(5, kSword, 16, 4);
  window().add_to_disenchant_list(4);
  frame();
  EXPECT_NE(text.last("DISENCHANT"), nullptr);
  EXPECT_NE(text.last("Shard Lv.6 (End)"), nullptr);
  EXPECT_NE(text.last("Fragment Lv.2 (HR)"), nullptr);
  window().add_to_disenchant_list(5);
  frame();
  EXPECT_NE(text.last("DISENCHANT ALL   2/50"), nullptr);
  // The second row is taken back.
  tap_frame(main_x(100), main_y(175 + 22 + 5));
  EXPECT_EQ(window().disenchant_slots, (std::vector<std::int32_t>{4}));
  EXPECT_FALSE(locked(5));
}

TEST_F(EnchantWindow, RecoverListsNewestFirstAndFiltersByKindsFound) {
  recoverable(kHelm, 8, 36, 2, 12);    // 0: Endurance, Hit Ratio
  recoverable(kSword, 16, 4, 10, 9);   // 1: Fire Dmg., Hit Ratio (type 10)
  recoverable(kBoots, 0, 0, 12, 100);  // 2: Gold
  recoverable(kHelm, 8, 20, 1, 6);     // 3: Endurance, Poison Res.
  open(2);
  EXPECT_EQ(window().recover_view, (std::vector<std::int32_t>{3, 2, 1, 0}));
  const std::vector<int> steps = {-1, 0, 1, 10, 100 + 2, 100 + 11};
  EXPECT_EQ(window().recover_filter_candidates(), steps);
  // The filter button steps through them and wraps.
  const struct {
    int filter;
    std::vector<std::int32_t> shown;
  } expected[] = {{0, {3}}, {1, {1, 0}}, {10, {2}}, {102, {3, 0}}, {111, {1}}, {-1, {3, 2, 1, 0}}};
  for (const auto& e : expected) {
    tap_frame(main_x(100), main_y(180));
    EXPECT_EQ(window().recover_filter, e.filter);
    EXPECT_EQ(window().recover_view, e.shown) << e.filter;
  }
  // Oldest first with the Hit Ratio filter kept.
  tap_frame(main_x(100), main_y(180));
  tap_frame(main_x(100), main_y(180));
  ASSERT_EQ(window().recover_filter, 1);
  tap_frame(main_x(20), main_y(180));
  EXPECT_EQ(window().recover_newest_first, 0);
  EXPECT_EQ(window().recover_view, (std::vector<std::int32_t>{0, 1}));
  EXPECT_EQ(window().recover_filter, 1);
  // A filter whose kind is gone moves to the second candidate.
  window().recover_filter = 100 + 13;
  tap_frame(main_x(100), main_y(180));
  EXPECT_EQ(window().recover_filter, 0);
}

TEST_F(EnchantWindow, RecoveringSendsTheIndexAndIdAndMutesTheNextPickup) {
  recoverable(kHelm, 8, 36);
  CItem& sword = recoverable(kSword, 16, 20, 12, 90);
  give_slaying(sword, 3, 1000);
  open(2);
  // Newest first: the sword is the first row.
  tap_frame(main_x(100), main_y(195 + 5));
  ASSERT_EQ(window().recover_selected, 1);
  tap_action_row(0);
  ASSERT_NE(window().recover_confirm_open, 0);
  EXPECT_EQ(window().recover_confirm_box().h, 190) << "three cost lines";
  frame();
  EXPECT_NE(text.last("Shard Lv.10 (FiD)"), nullptr);
  EXPECT_EQ(drawn_colour_of("Shard Lv.10 (FiD)"), "FF3232DC") << "not owned";
  player().shard_counts[11][9] = 1;
  frame();
  EXPECT_EQ(drawn_colour_of("Shard Lv.10 (FiD)"), "FF58DA3A");
  const auto box = window().recover_confirm_box();
  clear_sounds();
  const auto sent = sent_by(1, [&] { tap(box.x + box.w / 2 - 60, box.y + box.h - 25); });
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], command(DialogBox_Enchant::kRecoverCommand, 1, kSword, 0));
  EXPECT_TRUE(mute_next_item_sound());
  EXPECT_TRUE(silent_pickup_flag()) << "one flag under both names";
  EXPECT_EQ(sounds(), (Pairs{{2, 57}}));
  EXPECT_EQ(window().recover_selected, -1);
  EXPECT_EQ(window().recover_confirm_open, 0);
}

TEST_F(EnchantWindow, ARecoveryWhoseEntryWentAwaySendsNothing) {
  recoverable(kHelm, 8, 36);
  recoverable(kSword, 16, 20);
  open(2);
  tap_frame(main_x(100), main_y(195 + 5));
  tap_action_row(0);
  ASSERT_NE(window().recover_confirm_open, 0);
  const auto box = window().recover_confirm_box();
  // The server removed the entry: the confirmation goes with it.
  player().disenchanted_items.pop_back();
  const auto sent = sent_by(0, [&] { tap(box.x + box.w / 2 - 60, box.y + box.h - 25); });
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(mute_next_item_sound());
  EXPECT_EQ(window().recover_selected, -1);
  EXPECT_EQ(window().recover_confirm_open, 0);
}

TEST_F(EnchantWindow, AHoveredListEntryShowsItsTooltipWithItsYields) {
  open(1);
  carry_stats(4, kHelm, 8, 36);
  CItem& sword = carry_stats(5, kSword, 16, 4);
  sword.durability = 0;  // shown as the definition's maximum
  window().add_to_disenchant_list(4);
  window().add_to_disenchant_list(5);
  frame_at(main_x(100), main_y(175 + 22 + 5));
  ASSERT_EQ(window().disenchant_hover, 1);
  for (const char* line : {"FIRE LONG SWORD", "Weapon - Right Hand", "Fire Damage+4%", "Damage: 5-15", "Durability: 1200/1200",
                           "-> Shard Lv.2 (FiD)"}) {
    EXPECT_NE(text.last(line), nullptr) << line;
  }
  EXPECT_EQ(text.last("-> Shard Lv.6 (End)"), nullptr) << "only the hovered entry's";
  // The helm: armour lines and its own yield.
  frame_at(main_x(100), main_y(175 + 5));
  EXPECT_NE(text.last("Defense Ratio: +0%"), nullptr);
  EXPECT_NE(text.last("-> Shard Lv.6 (End)"), nullptr);
  // Recover tab entries have theirs too.
  tap_tab(2);
  recoverable(kBonusHelm, 8, 36);
  frame_at(main_x(100), main_y(195 + 5));
  ASSERT_EQ(window().recover_hover, 0);
  EXPECT_NE(text.last("-> Shard Lv.4 (End)"), nullptr) << "scaled down on a bonus item";
}

TEST_F(EnchantWindow, TheWheelScrollsALongListOneRowANotch) {
  open(1);
  for (int slot = 0; slot < 9; ++slot) {
    carry_stats(slot, kHelm, 8, 36);
    window().add_to_disenchant_list(slot);
  }
  const auto wheel = [&](int delta) {
    input()->begin_frame();
    input()->feed_mouse_position(main_x(100), main_y(200));
    input()->feed_wheel(delta);
    window().on_draw();
  };
  wheel(-120);
  EXPECT_EQ(window().disenchant_scroll, 1);
  wheel(-360);
  EXPECT_EQ(window().disenchant_scroll, 2) << "at most count - 7";
  wheel(120);
  EXPECT_EQ(window().disenchant_scroll, 1);
  // The rows follow the scroll: the first row is now the second item.
  tap_frame(main_x(100), main_y(175 + 5));
  EXPECT_EQ(window().disenchant_slots.size(), 8u);
  EXPECT_EQ(window().disenchant_slots[0], 0);
  EXPECT_EQ(window().disenchant_slots[1], 2);
}

TEST_F(EnchantWindow, ClosingTheWindowLetsEveryItemGo) {
  open();
  carry_stats(3, kSword, 16, 4);
  window().set_enchant_target(3);
  tap_tab(1);
  carry_stats(4, kHelm, 8, 36);
  carry_stats(5, kHelm, 8, 36);
  window().add_to_disenchant_list(4);
  window().add_to_disenchant_list(5);
  dialogs().disable_dialog(DialogBox_Enchant::kId);
  for (int slot : {3, 4, 5}) EXPECT_FALSE(locked(slot)) << slot;
  EXPECT_TRUE(window().disenchant_slots.empty());
  EXPECT_EQ(window().target_slot, -1);
}

}  // namespace
