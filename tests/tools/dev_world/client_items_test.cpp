// The demo world's items on the client: the server's item table reaches the
// client's table, and what the server lays beside the arrival tile is on
// the map with the names the client builds for its hover tooltip.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/static_data/config_cache.h"
#include "client/effects/items/item_use_fx.h"
#include "client/effects/items/potion_fx.h"
#include "client/core/static_data/static_data_tables.h"
#include "client/net/messages.h"
#include "client/windows/chat/event_message_log.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/commerce/dialog_box_mail.h"
#include "client/windows/commerce/mail_records.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/windows/enchant/enchant_rules.h"
#include "client/world/map/map_data.h"
#include "client/world/notify/item_notices.h"
#include "client/world/player/player_record.h"
#include "client/world/render/ground_item_tooltips.h"
#include "client/world/render/world_layer_hooks.h"
#include "client/world/screen/screen_on_game.h"
#include "client/world/tooltip/item_tooltip_builder.h"
#include "tests/client/game_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tests/tools/dev_world/game_test_world.h"
#include "tools/dev_world/world_view.h"

namespace {

namespace dw = qm::dev_world;
using dw::Bytes;

// Runs the demo world's service and the client's code in one process and checks what the service's
// answers leave in the client's state. Requests go to service->handle, the replies pass through
// game.on_game_message, and the tests then read the item table, the bag in record, the map cells,
// the stores and the mailbox. The fixtures build on each other: this one prepares the world,
// ClientBag adds bag commands and ClientEnchanting the store commands, while ClientMail starts
// from ClientWithBag. Set-up here stops short of entering, so a test calls enter_world() first;
// ClientMail's set-up has already done it.
class ClientItems : public dw::test_world::ClientInWorld {
 protected:
  // The connection is marked entered and cache-checked by hand because enter_world() sends a table
  // request straight away, without the login steps. The item table handed over here is still
  // empty; enter_world() fills it later through the same address.
  void SetUp() override {
    prepare(dw::GameConnection::Phase::entered);
    connection.cache_checked = true;
    // What the game's start-up hands the name builder.
    ItemTextBuilder::instance().set_item_table(&game.item_table);
    // Turns an attribute's type and value into the percentages and bonuses of a name, such as 2 x
    // 7 = 14.
    ItemTextBuilder::instance().set_multiplier_tables(&game.attribute_params.primary,
                                                      &game.attribute_params.secondary);
  }
  // The name builder is a single shared instance and outlives the test, while the tables belong to
  // this fixture's game. They are taken back before the game is destroyed, so that the next test
  // does not meet dangling pointers.
  void TearDown() override {
    ItemTextBuilder::instance().set_item_table(nullptr);
    ItemTextBuilder::instance().set_multiplier_tables(nullptr, nullptr);
    ClientInWorld::TearDown();
  }

  // The tooltip a Shift-hover over the tile's item shows.
  ItemTooltip hover_tooltip(dw::Tile t) const {
    // An off-map tile gives an empty tooltip instead of a crash, so a comparison with expected
    // lines fails cleanly. The null check has to stay ahead of the reads below it.
    const MapCell* cell = game.map_data->cell_at(t.x, t.y);
    world_layers::HoverItem hovered;
    if (cell == nullptr) return {};
    hovered.item_id = cell->ground_item_id;
    // The copy is bounded by the hover record's own size, so the cell's raw item record must be at
    // least that long.
    std::memcpy(hovered.record, cell->ground_item.data(), sizeof hovered.record);
    return world_layers::ground_item_tooltip(hovered);
  }
  // Flattens each line to its words, which makes the comparisons cover text and order but not
  // colours.
  static std::vector<std::string> texts(const ItemTooltip& tip) {
    std::vector<std::string> out;
    for (const auto& line : tip.lines) out.push_back(line.text());
    return out;
  }

};

// The item definitions come from the messages enter_world() reads, so a missing or misread table
// shows up here before the tests that build on it.
TEST_F(ClientItems, TheServersItemsReachTheClientsTable) {
  enter_world();
  const std::pair<std::int16_t, const char*> items[] = {
      {dw::kDemoGold, "Gold"},           {dw::kDemoSword, "Long Sword"},
      {dw::kDemoShield, "Wooden Shield"}, {dw::kDemoPotion, "Healing Potion"},
      {dw::kDemoCape, "Traveller's Cape"}, {dw::kDemoWeaponStone, "Stone of Ziruzi"},
      {dw::kDemoArmourStone, "Stone of Vizori"}, {dw::kDemoFishingRod, "Fishing Rod"}};
  for (const auto& [id, name] : items) {
    const CItem* def = game.get_item_config(id);
    // Fatal, because the next line reads through the pointer; the streamed id tells which item was
    // missing.
    ASSERT_NE(def, nullptr) << id;
    EXPECT_EQ(def->name, name);
  }
  // The equip position is the index into game.equip_slots: the sword's 8 is the place that the bag
  // tests look up as equip_slots[8].
  EXPECT_EQ(game.get_item_config(dw::kDemoSword)->equip_position, 8);
  EXPECT_EQ(game.get_item_config(dw::kDemoCape)->equip_position, 12);
  EXPECT_EQ(game.get_item_config(dw::kDemoFishingRod)->equip_position, 9) << "both hands";
  EXPECT_NE(game.get_item_config(dw::kDemoGold)->stackable, 0);
  EXPECT_NE(game.get_item_config(dw::kDemoPotion)->stackable, 0);
}

// The sword is Strong (type 8, value 2: 2 x 7 = 14 % durability), hits
// better (secondary type 2, value 2: 2 x 7 = 14) and is upgraded to +4, a
// damage bonus.
TEST_F(ClientItems, TheItemsBesideTheArrivalTileShowTheirBuiltNames) {
  enter_world();
  // The service lays its items relative to the arrival tile: the sword one tile up in x, the
  // potions one tile down, both on the same y.
  const dw::Tile sword{start.x + 1, start.y};
  const dw::Tile potions{start.x - 1, start.y};
  ASSERT_EQ(game.map_data->cell_at(sword.x, sword.y)->ground_item_id, dw::kDemoSword);
  ASSERT_EQ(game.map_data->cell_at(potions.x, potions.y)->ground_item_id, dw::kDemoPotion);

  // The hover text folds the "Strong" prefix and the +4 into the name and gives the hit bonus a
  // line of its own; the durability percentage is not among its lines.
  EXPECT_EQ(texts(hover_tooltip(sword)),
            (std::vector<std::string>{"Strong Long Sword+4", "Hitting Probability+14"}));
  // The same ground record put straight through the builder gives three lines, so the durability
  // that the hover omits can be checked here. The upgrade comes last and counts as a damage bonus.
  const ItemNameText name = ItemTextBuilder::instance().describe_attributes(
      dw::kDemoSword, ItemAttributes::from_record(game.map_data->cell_at(sword.x, sword.y)->ground_item));
  // Fatal, since the checks below index up to lines[2].
  ASSERT_EQ(name.lines.size(), 3u);
  EXPECT_EQ(name.lines[0].label + name.lines[0].value, "Durability+14%");
  EXPECT_EQ(name.lines[0].kind, item_line_kind::kDurabilityBonus);
  EXPECT_EQ(name.lines[2].label, "+4");
  EXPECT_EQ(name.lines[2].kind, item_line_kind::kDamageBonus);
  EXPECT_TRUE(name.highlighted);

  const MapCell* potion_cell = game.map_data->cell_at(potions.x, potions.y);
  // The stack size travels inside the raw ground record. The hover line below shows the plain name
  // without the 25.
  EXPECT_EQ(ItemAttributes::from_record(potion_cell->ground_item).count, 25u);
  EXPECT_EQ(texts(hover_tooltip(potions)), std::vector<std::string>{"Healing Potion"});
}

}  // namespace

namespace {

// The client's own builders make the requests; the answers go through the
// game's message entry as the server's would.
class ClientBag : public ClientItems {
 protected:
  // Sends one bag command from the tile where the server has the player and feeds each answer to
  // the client before returning the reply. A test can therefore check both the number of messages
  // and the state they left. The slot goes in as the first value and the amount as the second.
  dw::Reply ask(std::uint16_t command, int slot, std::int32_t amount = 0) {
    Bytes m(69, 0);
    make_long_common_command(m.data(), command, static_cast<std::int16_t>(connection.tile_x),
                             static_cast<std::int16_t>(connection.tile_y), 0, slot, amount, 0, "", 0);
    // These four commands travel in the common 27-byte form. The long form is built first and cut
    // down, which keeps the leading fields, the slot among them, in place.
    if (command == 2562 || command == 2570 || command == 2648 || command == 2649) m.resize(27);
    dw::Reply reply = service->handle(connection, m, 0);
    for (const Bytes& answer : reply.messages) game.on_game_message(answer.size(), answer.data());
    return reply;
  }
};

// The demo bag fills slots 0 to 13 without a gap, so slot 14 is the first free one. Other tests
// rely on these slot numbers, for instance 3 for the potions, 7 for the hero cape and 9 for the
// pendant.
TEST_F(ClientBag, TheBagArrivesWithTheItemList) {
  enter_world();
  const std::pair<int, std::int16_t> slots[] = {{0, dw::kDemoSword},  {1, dw::kDemoShield},
                                                {2, dw::kDemoHelm},   {3, dw::kDemoPotion},
                                                {4, dw::kDemoGold},   {5, dw::kDemoWeaponStone},
                                                {6, dw::kDemoArmourStone}, {7, dw::kDemoHeroCape},
                                                {8, dw::kDemoGodlyStone},   {9, dw::kDemoPendant},
                                                {10, dw::kDemoFireTorch},   {11, dw::kDemoStaff},
                                                {12, dw::kDemoBodice},      {13, dw::kDemoSkirt}};
  for (const auto& [slot, id] : slots) {
    ASSERT_NE(record.inventory[static_cast<std::size_t>(slot)], nullptr) << slot;
    EXPECT_EQ(record.inventory[static_cast<std::size_t>(slot)]->id, id);
  }
  EXPECT_EQ(record.inventory[3]->count, 30u);
  EXPECT_EQ(record.inventory[14], nullptr);
  EXPECT_EQ(game.get_item_config(dw::kDemoHelm)->name, "Leather Helm");
  EXPECT_EQ(game.get_item_config(dw::kDemoHelm)->equip_position, 1);
  // game.equipped is indexed by bag slot and holds a worn flag, while game.equip_slots is indexed
  // by equip position and holds the bag slot. The sword in slot 0 has position 8, so equipped[0]
  // is 1 and equip_slots[8] is 0; the helm in slot 2 has position 1, so equip_slots[1] is 2.
  EXPECT_EQ(game.equipped[0], 1) << "the sword is worn";
  EXPECT_EQ(game.equipped[2], 1) << "the helm is worn";
  EXPECT_EQ(game.equipped_torch_slot(), 10) << "and the fire torch";
  EXPECT_EQ(game.equip_slots[8], 0);
  EXPECT_EQ(game.equip_slots[1], 2);
}

// The steps build on one another: taking off, equipping, toggling, using and dropping act on the
// same bag, and the server keeps its own worn state between the requests.
TEST_F(ClientBag, TheServerAnswersEquipTakeOffUseAndDrop) {
  enter_world();
  EXPECT_EQ(ask(2570, 0).messages.size(), 1u) << "the worn sword is released";
  EXPECT_EQ(game.equipped[0], 0);
  // An empty equip position reads -1, because 0 is a valid bag slot.
  EXPECT_EQ(game.equip_slots[8], -1);
  EXPECT_TRUE(ask(2570, 0).messages.empty()) << "nothing worn to take off";
  EXPECT_TRUE(ask(2562, 0).messages.empty()) << "a first equip needs no answer";
  // The server stays silent on a first equip, so nothing has marked the sword as worn on the
  // client. The test sets both sides of the worn state by hand to give the next answer something
  // to release.
  game.equipped[0] = 1;
  game.equip_slots[8] = 0;
  // The same command on an item the server already holds as worn works as a toggle, and this time
  // it is answered.
  EXPECT_EQ(ask(2562, 0).messages.size(), 1u) << "the worn toggle is released";
  EXPECT_EQ(game.equipped[0], 0);

  // Stands in for the lock that a window puts on a slot while a request is pending. The stack goes
  // from 30 to 29 and the answer has to lift the lock.
  InventoryManager::instance().lock_slot(3);
  ask(2577, 3);
  EXPECT_EQ(record.inventory[3]->count, 29u);
  EXPECT_FALSE(InventoryManager::instance().is_slot_locked(3)) << "the answer unlocks the potions";

  // Drops one piece from slot 1, the shield. The item is then looked up on the connection's tile,
  // as the request carried that position.
  ask(2561, 1, 1);
  const MapCell* cell = game.map_data->cell_at(connection.tile_x, connection.tile_y);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->ground_item_id, dw::kDemoShield) << "the shield lies on the player's tile";

  // Both refusals are silent: slot 49 is inside the bag but holds nothing, and 4000 lies beyond
  // it.
  EXPECT_TRUE(ask(2562, 49).messages.empty()) << "an empty slot";
  EXPECT_TRUE(ask(2648, 4000).messages.empty()) << "an upgrade of a slot past the bag";
}

// The client marks the use as it sends it; the server's answer confirms the
// drink and the burst starts, for every potion but the last (count notice
// with its release byte) and for the last (used-up notice shown).
TEST_F(ClientBag, EachDrunkPotionBurstsAroundThePlayer) {
  enter_world();
  const CItem* potion = game.get_item_config(dw::kDemoPotion);
  ASSERT_NE(potion, nullptr);
  EXPECT_EQ(potion->type, 1) << "a consumable";
  // The three colours 4, 5 and 6 become burst variants 0, 1 and 2 by subtracting 4, which is what
  // the loop below compares.
  EXPECT_GE(potion->effect_type, 4);
  EXPECT_LE(potion->effect_type, 6) << "one of the potion colours";
  ASSERT_NE(record.inventory[3], nullptr);
  // One full drink: the old burst is cleared so that an active one can only come from this answer,
  // the use is marked as the client does before sending, and then the server is asked. A mark left
  // behind would show that the answer had not confirmed this use.
  const auto drink = [&] {
    potion_fx::state() = potion_fx::State{};
    ItemUseFx::start(game, 3);
    EXPECT_NE(ItemUseFx::instance().word(3), 0u) << "the use is marked";
    const dw::Reply reply = ask(2577, 3);
    EXPECT_EQ(ItemUseFx::instance().word(3), 0u) << "the answer takes the mark";
    return reply;
  };
  const std::uint64_t stack = record.inventory[3]->count;
  // With the 30 potions of the demo bag this runs 29 times, for left = 30 down to 2, and leaves
  // one potion for the separate case below.
  for (std::uint64_t left = stack; left > 1; --left) {
    SCOPED_TRACE(left);
    drink();
    // Fatal, so that a missing burst stops at the first drink instead of repeating the failure for
    // the rest of the stack.
    ASSERT_TRUE(potion_fx::state().active) << "the count notice confirms it";
    EXPECT_EQ(potion_fx::state().variant, potion->effect_type - 4);
  }
  ASSERT_NE(record.inventory[3], nullptr);
  EXPECT_EQ(record.inventory[3]->count, 1u);
  drink();
  EXPECT_TRUE(potion_fx::state().active) << "the used-up notice confirms the last";
  EXPECT_EQ(record.inventory[3], nullptr) << "the stack is gone";
  // The burst state is shared by the whole process, so it is cleared for whichever test runs next.
  potion_fx::state() = potion_fx::State{};
}

// The demo server decides upgrades by turns instead of by chance, which makes the levels 1, 1, 2
// predictable. Changing the number or order of the 2648 requests shifts the turns.
TEST_F(ClientBag, UpgradesAlternateAndTheHeroCapeTurnsGodly) {
  enter_world();
  ask(2648, 0);
  EXPECT_EQ(record.inventory[0]->upgrade_level(), 1) << "the first upgrade raises the sword";
  ask(2648, 0);
  EXPECT_EQ(record.inventory[0]->upgrade_level(), 1) << "the next keeps it";
  ask(2648, 0);
  EXPECT_EQ(record.inventory[0]->upgrade_level(), 2);
  EXPECT_EQ(ask(2649, 0).messages.size(), 0u) << "the sword has no godly form";
  // The godly upgrade changes the item in place: slot 7 still holds it, now under the godly cape's
  // id.
  ask(2649, 7);
  EXPECT_EQ(record.inventory[7]->id, dw::kDemoGodlyCape);
  EXPECT_EQ(game.get_item_config(dw::kDemoGodlyCape)->name, "Godly Cape");
  EXPECT_TRUE(ask(2562, 4000).messages.empty()) << "a slot past the bag";
}

}  // namespace

namespace {

// The request carries the points to add, not the new totals: 10 + 2 gives strength 12, and the 2 +
// 3 spent leave 12 - 5 = 7.
TEST_F(ClientBag, LevelUpPointsAreSpentAndTheStatsComeBack) {
  enter_world();
  EXPECT_EQ(record.levelup_points, 12);
  EXPECT_EQ(record.strength, 10);
  EXPECT_EQ(game.starting_stat_value, 0) << "the login server's configuration is not part of this road";
  Bytes request(18, 0);
  // The message id fills the first four bytes. The amounts are two-byte fields from offset 6 to
  // 17, so agility at 16 is the last one in the 18 bytes.
  qm::shared::net::put_u32(request.data(), 0x11A01000);
  qm::shared::net::put_u16(request.data() + 6, 2);   // strength
  qm::shared::net::put_u16(request.data() + 16, 3);  // agility
  const dw::Reply reply = service->handle(connection, request, 0);
  ASSERT_EQ(reply.messages.size(), 1u);
  for (const Bytes& answer : reply.messages) game.on_game_message(answer.size(), answer.data());
  EXPECT_EQ(record.strength, 12);
  EXPECT_EQ(record.agility, 13);
  EXPECT_EQ(record.levelup_points, 7);
  // The buffer still holds the 2 and the 3, so the request now asks for 25 points with 7 left. It
  // is refused as a whole, without an answer.
  qm::shared::net::put_u16(request.data() + 8, 20);  // more than is left
  EXPECT_TRUE(service->handle(connection, request, 0).messages.empty());
}

}  // namespace

namespace {

// The enchanting services: the standard commands the window sends, answered
// through the game's message entry.
class ClientEnchanting : public ClientBag {
 protected:
  // Writes the three values at offsets 11, 15 and 19 of the 27-byte command. They go through an
  // unsigned cast, so a negative index arrives as a large number: -1 becomes 4294967295.
  dw::Reply ask_enchant(std::uint16_t command, std::int32_t v1, std::int32_t v2 = 0, std::int32_t v3 = 0) {
    Bytes m(27, 0);
    make_common_command(m.data(), command, static_cast<std::int16_t>(connection.tile_x),
                        static_cast<std::int16_t>(connection.tile_y), 0);
    qm::shared::net::put_u32(m.data() + 11, static_cast<std::uint32_t>(v1));
    qm::shared::net::put_u32(m.data() + 15, static_cast<std::uint32_t>(v2));
    qm::shared::net::put_u32(m.data() + 19, static_cast<std::uint32_t>(v3));
    dw::Reply reply = service->handle(connection, m, 0);
    for (const Bytes& answer : reply.messages) game.on_game_message(answer.size(), answer.data());
    return reply;
  }
  // Needs at least one recorded line, so it is called after a request that the service records.
  std::string last_record() const { return world.record.lines().back(); }
  // The order matters: a recovery request names an entry by its index in this list together with
  // its id.
  std::vector<int> recovery_ids() const {
    std::vector<int> ids;
    for (const auto& item : record.disenchanted_items) ids.push_back(item->id);
    return ids;
  }
};

// The first index of the shard counts is the stat and the second the level less one:
// shard_counts[2][0] holds the nine Endurance shards of Lv.1, and shard_counts[11][2] the three
// Fire shards of Lv.3.
TEST_F(ClientEnchanting, MapEnterBringsTheStoreTheRecoveryListAndTheMastery) {
  enter_world();
  EXPECT_EQ(record.shard_counts[11][2], 3);
  EXPECT_EQ(record.shard_counts[2][0], 9);
  EXPECT_EQ(record.fragment_counts[10][16], 2500);
  EXPECT_EQ(record.slaying_counts[0][1], 1);
  EXPECT_EQ(recovery_ids(), (std::vector<int>{dw::kDemoRing, dw::kDemoCape, dw::kDemoSword}));
  // Index 2 is the sword in the recovery list, which is a different item from the sword in bag
  // slot 0 checked further down.
  const ItemAttributes sword = ItemAttributes::of(*record.disenchanted_items[2]);
  EXPECT_EQ(sword.primary_type, 16);
  EXPECT_EQ(sword.special_a, 3);
  EXPECT_EQ(sword.damage_vs_bonus, 150);
  EXPECT_EQ(record.skill_levels[enchant::kEnchantingSkill], dw::kDemoEnchantingMastery);
  const ItemAttributes carried = ItemAttributes::of(*record.inventory[0]);
  EXPECT_EQ(carried.primary_type, 16) << "the bag's sword has stats to enchant";
  EXPECT_EQ(carried.secondary_value, 18);
}

// One bag and one store run through all the steps: the shield's disenchanting frees slot 1, which
// the recovered cape then takes, and each step's counts start from what the last one left.
TEST_F(ClientEnchanting, EnchantDisenchantAndRecoverChangeTheBagAndTheStore) {
  enter_world();
  // Fire Dmg. 6 takes a Lv.3 shard and, the sword being a bonus item, becomes 8.
  ask_enchant(2675, 0, 0);
  EXPECT_EQ(record.inventory[0]->attribute_bytes[2], 8);
  EXPECT_EQ(record.shard_counts[11][2], 2);
  EXPECT_EQ(last_record(), "enchant 2675 slot 0 stat 0 to 8");
  EXPECT_EQ(ask_enchant(2675, 0, 2).messages.size(), 1u) << "the sword has no slaying stat: a refusal";
  // The shield goes into the recovery list, its stats into the store.
  ask_enchant(2677, 1);
  // The slot must be empty on the client too, as the recovery below is expected to land in it.
  EXPECT_EQ(record.inventory[1], nullptr);
  // The store began with five Endurance shards of Lv.4, so the shield adds one.
  EXPECT_EQ(record.shard_counts[2][3], 6);
  EXPECT_EQ(record.fragment_counts[7][2], 1);
  EXPECT_EQ(recovery_ids().back(), dw::kDemoShield);
  // The cape's costs (scaled down on a bonus item) are owned: it comes back
  // into the first free slot without a sound.
  silent_pickup_flag() = true;
  // The cape sits at index 1, between the ring and the sword, and the request gives both the index
  // and the id.
  ask_enchant(2676, 1, dw::kDemoCape);
  ASSERT_NE(record.inventory[1], nullptr);
  EXPECT_EQ(record.inventory[1]->id, dw::kDemoCape);
  EXPECT_FALSE(silent_pickup_flag()) << "the pick-up took the mute";
  // The entries behind the cape move up by one, and the shield stays last because disenchanted
  // items are appended.
  EXPECT_EQ(recovery_ids(), (std::vector<int>{dw::kDemoRing, dw::kDemoSword, dw::kDemoShield}));
  EXPECT_EQ(record.shard_counts[2][0], 8);
  EXPECT_EQ(record.fragment_counts[10][1], 0);
  // The ring's shard is not owned; a wrong id or index is no entry.
  EXPECT_EQ(ask_enchant(2676, 0, dw::kDemoRing).messages.size(), 1u);
  EXPECT_EQ(last_record(), "enchant 2676 index 0 short of a material");
  // The sword is in the list, but at index 1. Index 0 is the ring, so the pair does not match and
  // nothing is recovered.
  ask_enchant(2676, 0, dw::kDemoSword);
  EXPECT_EQ(last_record(), "enchant 2676 index 0 not in the list");
  ask_enchant(2676, -1, dw::kDemoRing);
  EXPECT_EQ(last_record(), "enchant 2676 index 4294967295 not in the list");
  EXPECT_EQ(recovery_ids().size(), 3u);
}

// The third value packs two numbers: the level index in the low byte and a mode in the next. 256 +
// 0 is mode 1 on Lv.1, and 256 * 2 is mode 2.
TEST_F(ClientEnchanting, WithdrawDepositAndUpgradeMoveTheCounts) {
  enter_world();
  ask_enchant(2683, 0, 2, 256 + 0);  // every Endurance Lv.1
  EXPECT_EQ(record.shard_counts[2][0], 0);
  ask_enchant(2683, 0, 2, 0);
  EXPECT_EQ(last_record(), "enchant 2683 0/2/0 none");
  // Puts back the nine shards withdrawn above, which the upgrade below needs as its starting
  // count.
  ask_enchant(2673, 0);
  EXPECT_EQ(record.shard_counts[2][0], 9);
  EXPECT_EQ(last_record(), "enchant 2673 deposited 9");
  // Every level, each feeding the next: 9, 2, 0, 5 become 1, 0, 1, 2, 1.
  ask_enchant(2682, 0, 2, 256 * 2);
  const std::array<std::int32_t, 5> levels{record.shard_counts[2][0], record.shard_counts[2][1],
                                           record.shard_counts[2][2], record.shard_counts[2][3],
                                           record.shard_counts[2][4]};
  // The last step can be followed from the counts: five Lv.4 shards at three apiece make one Lv.5
  // and leave two.
  EXPECT_EQ(levels, (std::array<std::int32_t, 5>{1, 0, 1, 2, 1}));
  ask_enchant(2682, 0, 2, 3);
  EXPECT_EQ(last_record(), "enchant 2682 0/2 mode 0 made 0") << "2 of the 3 a Lv.4 upgrade needs";
  // Outside the tables nothing changes.
  for (const auto& [command, v1, v2, v3] : std::vector<std::array<std::int32_t, 4>>{
           {2683, 3, 0, 0}, {2683, 0, 15, 0}, {2683, 0, 0, 17}, {2683, 0, 0, 512}, {2682, 2, 9, 0},
           {2682, 0, 0, 3 * 256}, {2675, 4000, 0, 0}, {2677, 49, 0, 0}}) {
    const auto shards = record.shard_counts;
    ask_enchant(static_cast<std::uint16_t>(command), v1, v2, v3);
    EXPECT_EQ(record.shard_counts, shards) << command << " " << v1 << " " << v2 << " " << v3;
  }
}

// The demo character's strength of 10 falls short of the shield's 15 until
// the strength pendant it carries is worn; its dexterity of 10 meets the
// shield's 8.
TEST_F(ClientBag, TheShieldsStrengthIsMetOnceTheStrengthPendantIsWorn) {
  enter_world();
  ASSERT_EQ(record.inventory[1]->id, dw::kDemoShield);
  ASSERT_EQ(record.inventory[9]->id, dw::kDemoPendant);
  // Builds the tooltip afresh on each call, so it sees bonuses gained since the last one. A
  // requirement may be a left/right pair or a line of segments, so both forms are searched. A
  // green channel of 80 identifies the red of an unmet requirement; a label that is not found
  // gives "none".
  auto required = [&](const char* label) {
    const ItemTooltip tip = build_item_tooltip(game, *record.inventory[1], true, [](const CItem& i) {
      return ItemTextBuilder::instance().item_display_name(i);
    });
    for (const auto& line : tip.lines) {
      if (line.left == label) return line.right + (line.right_colour.g == 80 ? " red" : " white");
      if (!line.segments.empty() && line.segments[0].text == label && line.segments.size() > 1) {
        return line.segments[1].text + (line.segments[1].colour.g == 80 ? " red" : " white");
      }
    }
    return std::string("none");
  };
  EXPECT_EQ(required("Required Str: "), "15 red");
  EXPECT_EQ(required("Required Dex: "), "8 white");
  // Wearing the pendant is done on the client alone. Its bonus of 10 brings the strength to 10 +
  // 10 = 20, which passes the 15 without a change to record.strength.
  InventoryManager::instance().equip_item(9);
  EXPECT_EQ(game.accessory_bonuses[0], 10);
  EXPECT_EQ(required("Required Str: "), "15 white");
}

}  // namespace

namespace {

// The mailbox and the market on the client: requests made by the client's
// own builders from its own items, answers through the game's message entry
// into the mailbox and the bag.
class ClientMail : public dw::test_world::ClientWithBag {
 protected:
  // Slots of the demo bag: the shield in 1, the gold in 4, and 14 as the first one behind the
  // filled slots 0 to 13.
  static constexpr int kShieldSlot = 1;
  static constexpr int kGoldSlot = 4;
  static constexpr int kFirstFreeSlot = 14;

  // The base set-up has to run first, as it creates the screen and enters the world. The log is
  // shared between tests and is cleared so that posted() cannot find an older test's line. The
  // mail dialog is opened before the list is requested, so the answer has a window to fill.
  void SetUp() override {
    ClientWithBag::SetUp();
    EventMessageLog::instance().clear();
    // The windows read the game's own player record, as in the running game.
    get_game_screen()->dialogs()->player_record = &record;
    get_game_screen()->dialogs()->enable_dialog(DialogBox_Mail::kId, 0, 0, 0, nullptr);
    deliver(mail::list_request());
  }
  DialogBox_Mail& mailbox() {
    return *dynamic_cast<DialogBox_Mail*>(get_game_screen()->dialogs()->get_dialog(DialogBox_Mail::kId));
  }
  // A template because the request builders may return different containers; the bytes are copied
  // into the type the service takes.
  template <typename Request>
  dw::Reply deliver(const Request& request) {
    return to_client(service->handle(connection, Bytes(request.begin(), request.end()), 0));
  }
  dw::Reply command(std::uint16_t code, std::int32_t value1) {
    Bytes m(qm::shared::net::kCommonCommandSize, 0);
    make_common_command(m.data(), code, static_cast<std::int16_t>(connection.tile_x),
                        static_cast<std::int16_t>(connection.tile_y), 0);
    qm::shared::net::put_u32(m.data() + 11, static_cast<std::uint32_t>(value1));
    return deliver(m);
  }
  // An attached slot's record as the window's Send writes it.
  mail::MailAttachment attached(int slot) const {
    const CItem& item = *record.inventory[static_cast<std::size_t>(slot)];
    mail::MailAttachment a;
    a.id = static_cast<std::uint16_t>(item.id);
    a.amount = static_cast<std::int32_t>(item.count);
    a.attribute_words = item.attribute_words;
    a.durability = item.durability;
    a.colour = item.colour;
    a.attribute_bytes = item.attribute_bytes;
    a.gem_id = item.gem_id;
    a.gem_level = item.gem_level;
    a.epic = item.epic;
    return a;
  }
  // Looks for the exact text in both of the log's lists, so a test need not know which one a
  // notice goes to.
  bool posted(const std::string& text) const {
    for (const auto* list : {&EventMessageLog::instance().first(), &EventMessageLog::instance().second()}) {
      for (const auto& line : *list) {
        if (line.text == text) return true;
      }
    }
    return false;
  }
};

TEST_F(ClientMail, AMailedShieldLeavesTheBagOnceTheMailIsSent) {
  ASSERT_EQ(mailbox().inbox.size(), 3u);
  mailbox().enter_compose();
  // Ends the text input before the recipient is set directly.
  text_input_manager::end_input();
  mailbox().recipient = "Bram";
  ASSERT_EQ(mailbox().mode, DialogBox_Mail::kCompose);
  ASSERT_NE(record.inventory[kShieldSlot], nullptr);
  ASSERT_TRUE(mailbox().add_attachment(kShieldSlot, -1));
  EXPECT_TRUE(InventoryManager::instance().is_slot_locked(kShieldSlot));
  // The request is built here from the bag item instead of by the window's Send, while
  // add_attachment above has already locked the slot. The answer must therefore clear both the
  // window's attachment and the lock.
  deliver(mail::send_request("Bram", "", "", {attached(kShieldSlot)}));
  EXPECT_TRUE(posted("Mail sent!"));
  EXPECT_TRUE(posted("You gave 1 Wooden Shield to Bram."));
  EXPECT_EQ(mailbox().mode, DialogBox_Mail::kInbox);
  EXPECT_EQ(mailbox().attached_count, 0);
  EXPECT_EQ(record.inventory[kShieldSlot], nullptr);
  // The server's bag and the client's must agree: an id of 0 is an empty slot there, a null
  // pointer here.
  EXPECT_EQ(connection.bag[kShieldSlot].id, 0);
  EXPECT_FALSE(InventoryManager::instance().is_slot_locked(kShieldSlot));
}

// The mail is opened before the claim so that the window holds its items. The cape is its sole
// unclaimed item, so one claim also sets all_claimed.
TEST_F(ClientMail, BramsCapeIsClaimedIntoTheBag) {
  deliver(mail::mail_id_request(mail::kOpenRequest, 2));
  ASSERT_EQ(mailbox().mode, DialogBox_Mail::kRead);
  ASSERT_EQ(mailbox().open_mail.items[0].id, dw::kDemoCape);
  deliver(mail::claim_request(2, 0));
  EXPECT_TRUE(posted("Item claimed!"));
  EXPECT_EQ(mailbox().open_mail.items[0].claimed, 1);
  EXPECT_EQ(mailbox().open_mail.all_claimed, 1);
  ASSERT_NE(record.inventory[kFirstFreeSlot], nullptr);
  EXPECT_EQ(record.inventory[kFirstFreeSlot]->id, dw::kDemoCape);
  EXPECT_EQ(record.inventory[kFirstFreeSlot]->durability, 400);
  EXPECT_EQ(connection.bag[kFirstFreeSlot].id, dw::kDemoCape);
  // Repeating the claim must not hand out a second cape: the answer is a notice, and the slot
  // after the first free one stays empty.
  deliver(mail::claim_request(2, 0));
  EXPECT_TRUE(posted("Item already claimed."));
  EXPECT_EQ(record.inventory[kFirstFreeSlot + 1], nullptr) << "one cape only";
}

TEST_F(ClientMail, AnAuctionPurchaseArrivesAsUnreadMailToClaim) {
  // Requests the auction first; the listings are then searched on the connection.
  command(2944, 0);
  const auto shield = std::find_if(connection.auction.listings.begin(), connection.auction.listings.end(),
                                   [](const dw::DemoListing& l) { return l.item == dw::kDemoShield; });
  ASSERT_NE(shield, connection.auction.listings.end());
  const std::uint64_t gold = record.inventory[kGoldSlot]->count;
  // Price and gold are copied before the purchase, so the check afterwards does not depend on the
  // listing still being there.
  const auto price = static_cast<std::uint64_t>(shield->price);
  command(2947, static_cast<std::int32_t>(shield->id));
  EXPECT_EQ(record.inventory[kGoldSlot]->count, gold - price);
  EXPECT_EQ(record.inventory[kFirstFreeSlot], nullptr) << "the shield comes by mail";
  EXPECT_TRUE(posted("New mail from Auctioneer!"));
  // The three demo mails plus the one for the purchase.
  ASSERT_EQ(mailbox().inbox.size(), 4u);
  const mail::MailSummary& bought = mailbox().inbox.back();
  EXPECT_EQ(bought.sender, "Auctioneer");
  EXPECT_EQ(bought.subject, "Bought: Wooden Shield");
  EXPECT_EQ(bought.read, 0);
  EXPECT_EQ(bought.has_items, 1);

  // The reference into the inbox is last used to build this request. The claim below takes the id
  // from the opened mail instead, so it does not rely on the inbox staying unchanged.
  deliver(mail::mail_id_request(mail::kOpenRequest, bought.mail_id));
  deliver(mail::claim_request(mailbox().open_mail.mail_id, 0));
  ASSERT_NE(record.inventory[kFirstFreeSlot], nullptr);
  EXPECT_EQ(record.inventory[kFirstFreeSlot]->id, dw::kDemoShield);
  EXPECT_EQ(record.inventory[kFirstFreeSlot]->durability, 600) << "bought whole";
}

}  // namespace
