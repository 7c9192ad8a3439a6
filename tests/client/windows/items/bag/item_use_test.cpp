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

namespace {

using qm::test::Bytes;
using qm::test::u16_at;
using qm::test::u32_at;

constexpr int kSlot = 5;

class ItemUse : public qm::test::ItemNoticeFixture {
 protected:
  ItemUse() {
    game.equip_slots.fill(-1);
    game.previous_equip_slots.fill(-1);
    game.item_order.fill(-1);
    player().strength = 50;
    player().level = 50;
    EventMessageLog::instance().clear();
  }
  DialogBox_Inventory& bag() { return *inventory_window(); }
  CItem& consumable(int id, int effect) {
    CItem& def = define_item(id, "Potion");
    def.type = 1;
    def.effect_type = static_cast<std::int16_t>(effect);
    give_item(kSlot, id);
    return def;
  }
  CItem& wearable(int id) {
    CItem& def = define_item(id, "Sword");
    def.equip_position = 8;
    def.weight = 1000;
    give_item(kSlot, id);
    return def;
  }
  void open(int id) { on_game->dialogs()->enable_dialog(id, 0, 0, 0, nullptr); }
  static std::uint16_t command_of(const Bytes& m) { return u16_at(m, 4); }
};

TEST_F(ItemUse, TheBagWindowIsTheGameScreensWindowTwo) {
  ASSERT_NE(inventory_window(), nullptr);
  EXPECT_FALSE(bag().use_inventory_item(-1, true));
  EXPECT_FALSE(bag().use_inventory_item(50, true));
  EXPECT_FALSE(bag().use_inventory_item(kSlot, true)) << "empty";
  give_item(kSlot, 6000);
  EXPECT_FALSE(bag().use_inventory_item(kSlot, true)) << "no definition";
}

TEST_F(ItemUse, ScrollsWaitTenSecondsAfterDamage) {
  consumable(300, 10);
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
  EXPECT_EQ(on_game->item_use_pending, 1);
  EXPECT_EQ(on_game->item_use_time, static_cast<std::uint32_t>(now));
  EXPECT_EQ(ItemUseFx::instance().slot(), kSlot) << "the flash starts";
}

TEST_F(ItemUse, EffectTwentyNineIsSentButNeitherLockedNorGuarded) {
  consumable(301, 29);
  const auto sent = sent_by(1, [&] { bag().use_inventory_item(kSlot, true); });
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(command_of(sent[0]), 2577);
  EXPECT_FALSE(InventoryManager::instance().is_slot_locked(kSlot));
  EXPECT_EQ(on_game->item_use_pending, 0);
}

TEST_F(ItemUse, TheHotbarGuardReadsTheGameScreensUse) {
  consumable(302, 4);
  sent_by(1, [&] { bag().use_inventory_item(kSlot, false); });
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
  const Case cases[] = {{"blacksmith, from the bag", 24, true, 2580},
                        {"other shop keeper", 15, true, 2562},
                        {"blacksmith, from the hotbar", 24, false, 2562}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wearable(400);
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
      EXPECT_EQ(u32_at(m, 15), 24u);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.data() + 23)), "Sword");
      EXPECT_EQ(u32_at(m, 65), 4321u);
      EXPECT_EQ(game.equipped[kSlot], 0) << "not equipped";
    } else {
      EXPECT_EQ(game.equipped[kSlot], 1) << "equipped through the character window";
    }
  }
}

TEST_F(ItemUse, AnOpenWarehouseTakesTheItemAlone) {
  wearable(401);
  open(14);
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
    on_game->awaiting_target = 0;
    on_game->pending_target_value = -1;
    for (int id : {26, 40}) on_game->dialogs()->disable_dialog(id);
    EventMessageLog::instance().clear();
    EXPECT_TRUE(bag().use_inventory_item(kSlot, true));
    EXPECT_EQ(event_lines(), c.lines);
    EXPECT_EQ(on_game->awaiting_target, c.awaiting ? 1 : 0);
    if (c.awaiting) EXPECT_EQ(on_game->pending_target_value, kSlot);
    EXPECT_FALSE(window_open(26) && c.window != 26) << "nothing else opens";
    if (c.window != 0) EXPECT_TRUE(window_open(c.window));
  }
}

TEST_F(ItemUse, FunctionHotkeysUseThroughTheBagAndLeaveWornItemsAlone) {
  consumable(303, 4);
  game.slot_shortcuts[0] = kSlot;
  game.equipped[kSlot] = 1;
  auto sent = sent_by(0, [&] { game.use_function_hotkey(1); });
  EXPECT_TRUE(sent.empty()) << "worn";
  game.equipped[kSlot] = 0;
  sent = sent_by(1, [&] { game.use_function_hotkey(1); });
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(command_of(sent[0]), 2577);
}

}  // namespace
