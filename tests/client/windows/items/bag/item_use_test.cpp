// Using a bag item, as the bag's double click and the hotbar do: hand-offs
// to open windows, consumables with their lock and guard, target modes,
// skill tools and equipping through the character window.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/effects/items/item_use_fx.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/hud/bar_world_state.h"
#include "client/windows/chat/event_message_log.h"
#include "client/windows/items/bag/dialog_box_inventory.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item_use_texts.h"
#include "tests/client/world/notify/item_notice_fixture.h"
#include "tests/support/net_static_data.h"

namespace {

using qm::test::Bytes;
using qm::test::u16_at;
using qm::test::u32_at;

constexpr int kSlot = 5;

class ItemUse : public qm::test::ItemNoticeFixture {
 protected:
  // With -1 in the equipment and order tables nothing counts as placed. The message log is shared
  // by the whole process, so lines of an earlier test would otherwise turn up in event_lines().
  ItemUse() {
    game.equip_slots.fill(-1);
    game.previous_equip_slots.fill(-1);
    game.item_order.fill(-1);
    player().strength = 50;
    player().level = 50;
    EventMessageLog::instance().clear();
  }
  DialogBox_Inventory& bag() { return *inventory_window(); }
  // Defines the item and puts it in kSlot. The name is "Potion" whatever the effect, so a scroll
  // made here is also called "Item Potion" in messages; the effect number alone selects the
  // behaviour under test.
  CItem& consumable(int id, int effect) {
    CItem& def = define_item(id, "Potion");
    def.type = 1;
    def.effect_type = static_cast<std::int16_t>(effect);
    give_item(kSlot, id);
    return def;
  }
  // Marks the item as equippable by its position, which sends use_inventory_item() down the equip
  // path unless an open window claims the item first.
  CItem& wearable(int id) {
    CItem& def = define_item(id, "Sword");
    def.equip_position = 8;
    def.weight = 1000;
    give_item(kSlot, id);
    return def;
  }
  void open(int id) { on_game->dialogs()->enable_dialog(id, 0, 0, 0, nullptr); }
  // The command follows the 4-byte message id, hence offset 4.
  static std::uint16_t command_of(const Bytes& m) { return u16_at(m, 4); }
  // The server's item list, as the game screen receives it.
  void item_list(const std::vector<qm::test::InventoryRecord>& bag_items) {
    const Bytes m = qm::test::item_list_message(bag_items, {});
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on with the
    // old bag.
    ASSERT_TRUE(on_game->on_game_message(0x0FA314DD, 0, m.data(), m.size()));
  }
  // A trade the server opens with one of the player's own slots offered.
  void trade_opened_with(int slot) {
    qm::test::MessageBuilder m(qm::test::kNotifyId, 2910);
    // An own bag slot travels as 1000 + slot, so slot 7 is sent as 1007. The item id 304 near the
    // end matches what the caller has placed in that slot.
    m.i16(6, static_cast<std::int16_t>(1000 + slot)).i32(8, 1).text(64, "Mira", 11).i16(81, 304);
    game.on_game_message(m.size(), m.data());
  }
  void finish_transition() {
    // No time passes in these updates; repeating them carries the mode change through, and only
    // then may the new screen be fetched.
    for (int i = 0; i < 3; ++i) GameModeManager::instance().update_transition(0.0f);
  }
};

// A lock belongs to its stay: a potion drunk as the connection drops, or a
// trade open when it drops, must not leave its slot "in use" in the next one.
TEST_F(ItemUse, LocksOfALostStayAreGoneAfterReentryAndTheNewItemIsUsable) {
  constexpr int kTraded = 7;
  constexpr int kMailed = 9;
  InventoryManager& rules = InventoryManager::instance();
  consumable(304, 4);
  give_item(kTraded, 304);
  give_item(kMailed, 304);
  // Three different routes mark a slot: using an item locks the first, a trade locks the second
  // and a mail attachment marks the third. All three have to be undone by the re-entry.
  ASSERT_EQ(sent_by(1, [&] { bag().use_inventory_item(kSlot, true); }).size(), 1u);
  trade_opened_with(kTraded);
  rules.mark_mail_attachment(kMailed);
  ASSERT_TRUE(rules.is_slot_locked(kSlot));
  ASSERT_TRUE(rules.is_slot_locked(kTraded));

  // The connection drops; the client goes back to the login and enters again.
  game.change_game_mode(5);
  game.change_game_mode(8);
  finish_transition();
  game.change_game_mode(4);
  finish_transition();
  // The fixture's pointer still names the screen of the previous stay, so it must be replaced
  // before any window is looked up through it.
  on_game = get_game_screen();
  ASSERT_NE(on_game, nullptr);
  ASSERT_NE(inventory_window(), nullptr);
  game.m_game_socket.reset();
  for (int slot : {kSlot, kTraded, kMailed}) {
    EXPECT_FALSE(rules.is_slot_locked(slot)) << slot;
    EXPECT_FALSE(rules.is_mail_attachment(slot)) << slot;
  }

  // The item arrives through the server's list as in a real entry, since the bag of the earlier
  // stay is not the one to be used now.
  item_list({{.slot = kSlot, .id = 304}});
  ASSERT_NE(player().inventory[kSlot], nullptr);
  // Clearing the log makes the check for "currently in use" speak only about the use that follows.
  EventMessageLog::instance().clear();
  const auto sent = sent_by(1, [&] { bag().use_inventory_item(kSlot, true); });
  ASSERT_EQ(sent.size(), 1u) << "still in use";
  EXPECT_EQ(command_of(sent[0]), 2577);
  EXPECT_FALSE(posted("This item is currently in use."));
}

// The list replaces every item the locks and mail marks were taken on.
TEST_F(ItemUse, AnItemListThatReplacesTheBagReleasesItsLocksAndMailMarks) {
  InventoryManager& rules = InventoryManager::instance();
  consumable(305, 4);
  sent_by(1, [&] { bag().use_inventory_item(kSlot, true); });
  // The neighbouring slot gets a mail mark without holding an item yet; the list below fills both
  // slots, so lock and mark are tested in one go.
  rules.mark_mail_attachment(kSlot + 1);
  ASSERT_TRUE(rules.is_slot_locked(kSlot));

  item_list({{.slot = kSlot, .id = 305}, {.slot = kSlot + 1, .id = 305}});
  EXPECT_FALSE(rules.is_slot_locked(kSlot));
  EXPECT_FALSE(rules.is_mail_attachment(kSlot + 1));
  // at(0) throws when nothing was sent, so a slot that is still locked fails the test instead of
  // reading past an empty vector.
  EXPECT_EQ(command_of(sent_by(1, [&] { bag().use_inventory_item(kSlot, true); }).at(0)), 2577);

  // A list cut short replaces nothing, so it releases nothing either.
  rules.lock_slot(kSlot);
  // Nine bytes are too few for a list. The lock is taken again just before, because the complete
  // list above has released it.
  const Bytes cut(9, 0);
  on_game->on_game_message(0x0FA314DD, 0, cut.data(), cut.size());
  EXPECT_TRUE(rules.is_slot_locked(kSlot));
}

TEST_F(ItemUse, TheBagWindowIsTheGameScreensWindowTwo) {
  ASSERT_NE(inventory_window(), nullptr);
  // The bag has slots 0 to 49, so -1 and 50 are the nearest values outside on either side. Both
  // must be refused before the inventory is indexed.
  EXPECT_FALSE(bag().use_inventory_item(-1, true));
  EXPECT_FALSE(bag().use_inventory_item(50, true));
  EXPECT_FALSE(bag().use_inventory_item(kSlot, true)) << "empty";
  // A slot can hold an item whose id has no definition; it counts as not usable, just like an
  // empty slot.
  give_item(kSlot, 6000);
  EXPECT_FALSE(bag().use_inventory_item(kSlot, true)) << "no definition";
}

TEST_F(ItemUse, ScrollsWaitTenSecondsAfterDamage) {
  consumable(300, 10);
  // Damage at 1000 blocks scrolls until 1000 + 10000 = 11000. At 10999 only 9999 ms have passed
  // and the use is refused with a line in the log; at 11000 exactly it goes through.
  game.last_damage_ms = 1000;
  game.game_time_ms = 10999;
  auto sent = sent_by(0, [&] { bag().use_inventory_item(kSlot, true); });
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(event_lines(),
            std::vector<std::string>{"Item Potion: Scrolls cannot be used until 10 seconds after taking damage."});
  game.game_time_ms = 11000;
  sent = sent_by(1, [&] { bag().use_inventory_item(kSlot, true); });
  ASSERT_EQ(sent.size(), 1u);
  const Bytes& m = sent[0];
  ASSERT_EQ(m.size(), 69u);
  EXPECT_EQ(command_of(m), 2577);
  EXPECT_EQ(u16_at(m, 6), static_cast<std::uint16_t>(player().x));
  EXPECT_EQ(u32_at(m, 11), static_cast<std::uint32_t>(kSlot));
  EXPECT_EQ(u32_at(m, 15), 0u);
  EXPECT_EQ(m[23], 0) << "no text";
  EXPECT_TRUE(InventoryManager::instance().is_slot_locked(kSlot));
  // The pending flag and its time stamp go together: the hotbar guard tested further down reads
  // both.
  EXPECT_EQ(on_game->item_use_pending, 1);
  EXPECT_EQ(on_game->item_use_time, static_cast<std::uint32_t>(now));
  // The refused try must not leave a mark either, as this is checked after both uses.
  EXPECT_EQ(ItemUseFx::instance().word(kSlot), 0u) << "a scroll is no potion: no burst waits for it";
}

TEST_F(ItemUse, EffectTwentyNineIsSentButNeitherLockedNorGuarded) {
  consumable(301, 29);
  const auto sent = sent_by(1, [&] { bag().use_inventory_item(kSlot, true); });
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(command_of(sent[0]), 2577);
  // Both traces of a normal use are missing here: the slot lock in InventoryManager and the
  // pending flag on the game screen.
  EXPECT_FALSE(InventoryManager::instance().is_slot_locked(kSlot));
  EXPECT_EQ(on_game->item_use_pending, 0);
}

TEST_F(ItemUse, TheHotbarGuardReadsTheGameScreensUse) {
  consumable(302, 4);
  sent_by(1, [&] { bag().use_inventory_item(kSlot, false); });
  // The guard holds up to and including 1500 ms after the use. The order of the two calls matters:
  // the one at 1501 finds the flag expired and also resets it to 0, as the last check shows.
  EXPECT_TRUE(qm::hud::recent_flag_active(on_game->item_use_pending, on_game->item_use_time, now + 1500));
  EXPECT_FALSE(qm::hud::recent_flag_active(on_game->item_use_pending, on_game->item_use_time, now + 1501));
  EXPECT_EQ(on_game->item_use_pending, 0);
}

TEST_F(ItemUse, BlacksmithShopAsksTheRepairCostInsteadOfEquipping) {
  struct Case {
    const char* name;
    int npc_kind;
    bool from_window;
    std::uint16_t command;
  };
  // With window 11 open, the repair question (2580) needs both an NPC of kind 24 and a use from
  // the bag window. Changing either one leads to the normal equip command, 2562.
  const Case cases[] = {{"blacksmith, from the bag", 24, true, 2580},
                        {"other shop keeper", 15, true, 2562},
                        {"blacksmith, from the hotbar", 24, false, 2562}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wearable(400);
    // The second case leaves the item equipped, so the marks are cleared each round; otherwise the
    // third would start with a worn item.
    game.equipped.fill(0);
    game.talk_npc_kind = c.npc_kind;
    game.talk_npc_id = 4321;
    open(11);
    const auto sent = sent_by(1, [&] { bag().use_inventory_item(kSlot, c.from_window); });
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(command_of(sent[0]), c.command);
    if (c.command == 2580) {
      const Bytes& m = sent[0];
      ASSERT_EQ(m.size(), 69u);
      EXPECT_EQ(u32_at(m, 11), static_cast<std::uint32_t>(kSlot));
      // The second value is the NPC kind, 24, and the last one the NPC's own id, both taken from
      // the current conversation.
      EXPECT_EQ(u32_at(m, 15), 24u);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.data() + 23)), "Sword");
      EXPECT_EQ(u32_at(m, 65), 4321u);
      EXPECT_EQ(game.equipped[kSlot], 0) << "not equipped";
    } else {
      // The mark is set on the client as soon as the command goes out; no server answer is fed in
      // here.
      EXPECT_EQ(game.equipped[kSlot], 1) << "equipped through the character window";
    }
  }
}

TEST_F(ItemUse, AnOpenWarehouseTakesTheItemAlone) {
  wearable(401);
  open(14);
  // With window 14 open the sword is handed over: no command leaves and the item is not put on,
  // although it could be worn.
  const auto sent = sent_by(0, [&] { bag().use_inventory_item(kSlot, true); });
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(game.equipped[kSlot], 0);
}

TEST_F(ItemUse, TargetModesAndSkillTools) {
  namespace t = item_use_text;
  struct Case {
    const char* name;
    int id;
    int category;
    int use_type;
    int durability;
    std::vector<std::string> lines;
    bool awaiting;
    int window;  // opened, or 0
  };
  // The tool's use kind, its category and for kind 11 its id decide the outcome. Ids 1107 and 869
  // open windows 26 and 40, while 236 only explains that the skill is missing. Durability 0 stops
  // a tool before target mode starts.
  const std::vector<Case> cases = {
      {"used on an item", 500, 0, 2, 5, {"Item Tool: Select an item which you want to use."}, true, 0},
      {"used on an item, exhausted", 501, 0, 2, 0, {t::kExhausted}, false, 0},
      {"used on a position", 502, 5, 0, 5, {"Item Tool: Select a position which you want to use."}, true, 0},
      {"manufacturing tool without the skill", 236, 0, 11, 5, {t::kNoManufacture}, false, 0},
      {"crafting tool", 1107, 0, 11, 5, {t::kCrafting}, false, 26},
      {"slate", 869, 0, 11, 5, {}, false, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CItem& def = define_item(c.id, "Tool");
    def.type = static_cast<std::uint8_t>(c.category);
    def.use_kind = static_cast<std::uint8_t>(c.use_type);
    give_item(kSlot, c.id).durability = static_cast<std::uint16_t>(c.durability);
    // The earlier cases leave target mode on and windows open, so everything a case checks is
    // reset first; otherwise an old state could pass for a new result.
    on_game->awaiting_target = 0;
    on_game->pending_target_value = -1;
    for (int id : {26, 40}) on_game->dialogs()->disable_dialog(id);
    EventMessageLog::instance().clear();
    // The call returns true for the exhausted tool and the missing skill too: true means the use
    // was dealt with, not that it succeeded.
    EXPECT_TRUE(bag().use_inventory_item(kSlot, true));
    EXPECT_EQ(event_lines(), c.lines);
    EXPECT_EQ(on_game->awaiting_target, c.awaiting ? 1 : 0);
    if (c.awaiting) {
      // The target mode remembers the bag slot of the tool, not its item id.
      EXPECT_EQ(on_game->pending_target_value, kSlot);
    }
    EXPECT_FALSE(window_open(26) && c.window != 26) << "nothing else opens";
    if (c.window != 0) {
      EXPECT_TRUE(window_open(c.window));
    }
  }
}

TEST_F(ItemUse, FunctionHotkeysUseThroughTheBagAndLeaveWornItemsAlone) {
  consumable(303, 4);
  // Hotkey 1 reads shortcut 0: keys count from one, the table from zero.
  game.slot_shortcuts[0] = kSlot;
  // A worn item is left alone before anything is sent, so the same key works again once the mark
  // is taken away.
  game.equipped[kSlot] = 1;
  auto sent = sent_by(0, [&] { game.use_function_hotkey(1); });
  EXPECT_TRUE(sent.empty()) << "worn";
  game.equipped[kSlot] = 0;
  sent = sent_by(1, [&] { game.use_function_hotkey(1); });
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(command_of(sent[0]), 2577);
}

}  // namespace
