// The demo world's items on the client: the server's item table reaches the
// client's table, and what the server lays beside the arrival tile is on
// the map with the names the client builds for its hover tooltip.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/static_data/config_cache.h"
#include "client/core/static_data/static_data_tables.h"
#include "client/net/messages.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/render/ground_item_tooltips.h"
#include "client/world/render/world_layer_hooks.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tests/tools/dev_world/game_test_world.h"
#include "tools/dev_world/world_view.h"

namespace {

namespace dw = qm::dev_world;
using dw::Bytes;

class ClientItems : public dw::test_world::ClientInWorld {
 protected:
  void SetUp() override {
    prepare(dw::GameConnection::Phase::entered);
    connection.cache_checked = true;
    // What the game's start-up hands the name builder.
    ItemTextBuilder::instance().set_item_table(&game.item_table);
    ItemTextBuilder::instance().set_multiplier_tables(&game.attribute_params.primary,
                                                      &game.attribute_params.secondary);
  }
  void TearDown() override {
    ItemTextBuilder::instance().set_item_table(nullptr);
    ItemTextBuilder::instance().set_multiplier_tables(nullptr, nullptr);
    ClientInWorld::TearDown();
  }

  // The tooltip a Shift-hover over the tile's item shows.
  ItemTooltip hover_tooltip(dw::Tile t) const {
    const MapCell* cell = game.map_data->cell_at(t.x, t.y);
    world_layers::HoverItem hovered;
    if (cell == nullptr) return {};
    hovered.item_id = cell->ground_item_id;
    std::memcpy(hovered.record, cell->ground_item.data(), sizeof hovered.record);
    return world_layers::ground_item_tooltip(hovered);
  }
  static std::vector<std::string> texts(const ItemTooltip& tip) {
    std::vector<std::string> out;
    for (const auto& line : tip.lines) out.push_back(line.text());
    return out;
  }

};

TEST_F(ClientItems, TheServersItemsReachTheClientsTable) {
  enter_world();
  const std::pair<std::int16_t, const char*> items[] = {
      {dw::kDemoGold, "Gold"},           {dw::kDemoSword, "Long Sword"},
      {dw::kDemoShield, "Wooden Shield"}, {dw::kDemoPotion, "Healing Potion"},
      {dw::kDemoCape, "Traveller's Cape"}, {dw::kDemoWeaponStone, "Stone of Ziruzi"},
      {dw::kDemoArmourStone, "Stone of Vizori"}};
  for (const auto& [id, name] : items) {
    const CItem* def = game.get_item_config(id);
    ASSERT_NE(def, nullptr) << id;
    EXPECT_EQ(def->name, name);
  }
  EXPECT_EQ(game.get_item_config(dw::kDemoSword)->equip_position, 8);
  EXPECT_EQ(game.get_item_config(dw::kDemoCape)->equip_position, 12);
  EXPECT_NE(game.get_item_config(dw::kDemoGold)->stackable, 0);
  EXPECT_NE(game.get_item_config(dw::kDemoPotion)->stackable, 0);
}

// The sword is Strong (type 8, value 2: 2 x 7 = 14 % durability), hits
// better (secondary type 2, value 2: 2 x 7 = 14) and is upgraded to +4, a
// damage bonus.
TEST_F(ClientItems, TheItemsBesideTheArrivalTileShowTheirBuiltNames) {
  enter_world();
  const dw::Tile sword{start.x + 1, start.y};
  const dw::Tile potions{start.x - 1, start.y};
  ASSERT_EQ(game.map_data->cell_at(sword.x, sword.y)->ground_item_id, dw::kDemoSword);
  ASSERT_EQ(game.map_data->cell_at(potions.x, potions.y)->ground_item_id, dw::kDemoPotion);

  EXPECT_EQ(texts(hover_tooltip(sword)),
            (std::vector<std::string>{"Strong Long Sword+4", "Hitting Probability+14"}));
  const ItemNameText name = ItemTextBuilder::instance().describe_attributes(
      dw::kDemoSword, ItemAttributes::from_record(game.map_data->cell_at(sword.x, sword.y)->ground_item));
  ASSERT_EQ(name.lines.size(), 3u);
  EXPECT_EQ(name.lines[0].label + name.lines[0].value, "Durability+14%");
  EXPECT_EQ(name.lines[0].kind, item_line_kind::kDurabilityBonus);
  EXPECT_EQ(name.lines[2].label, "+4");
  EXPECT_EQ(name.lines[2].kind, item_line_kind::kDamageBonus);
  EXPECT_TRUE(name.highlighted);

  const MapCell* potion_cell = game.map_data->cell_at(potions.x, potions.y);
  EXPECT_EQ(ItemAttributes::from_record(potion_cell->ground_item).count, 25u);
  EXPECT_EQ(texts(hover_tooltip(potions)), std::vector<std::string>{"Healing Potion"});
}

}  // namespace

namespace {

// The client's own builders make the requests; the answers go through the
// game's message entry as the server's would.
class ClientBag : public ClientItems {
 protected:
  dw::Reply ask(std::uint16_t command, int slot, std::int32_t amount = 0) {
    Bytes m(69, 0);
    make_long_common_command(m.data(), command, static_cast<std::int16_t>(connection.tile_x),
                             static_cast<std::int16_t>(connection.tile_y), 0, slot, amount, 0, "", 0);
    if (command == 2562 || command == 2570 || command == 2648 || command == 2649) m.resize(27);
    dw::Reply reply = service->handle(connection, m, 0);
    for (const Bytes& answer : reply.messages) game.on_game_message(answer.size(), answer.data());
    return reply;
  }
};

TEST_F(ClientBag, TheBagArrivesWithTheItemList) {
  enter_world();
  const std::pair<int, std::int16_t> slots[] = {{0, dw::kDemoSword},  {1, dw::kDemoShield},
                                                {2, dw::kDemoHelm},   {3, dw::kDemoPotion},
                                                {4, dw::kDemoGold},   {5, dw::kDemoWeaponStone},
                                                {6, dw::kDemoArmourStone}, {7, dw::kDemoHeroCape},
                                                {8, dw::kDemoGodlyStone},   {9, dw::kDemoPendant},
                                                {10, dw::kDemoFireTorch}};
  for (const auto& [slot, id] : slots) {
    ASSERT_NE(record.inventory[static_cast<std::size_t>(slot)], nullptr) << slot;
    EXPECT_EQ(record.inventory[static_cast<std::size_t>(slot)]->id, id);
  }
  EXPECT_EQ(record.inventory[3]->count, 30u);
  EXPECT_EQ(record.inventory[11], nullptr);
  EXPECT_EQ(game.get_item_config(dw::kDemoHelm)->name, "Leather Helm");
  EXPECT_EQ(game.get_item_config(dw::kDemoHelm)->equip_position, 1);
  EXPECT_EQ(game.equipped[0], 1) << "the sword is worn";
  EXPECT_EQ(game.equipped[2], 1) << "the helm is worn";
  EXPECT_EQ(game.equipped_torch_slot(), 10) << "and the fire torch";
  EXPECT_EQ(game.equip_slots[8], 0);
  EXPECT_EQ(game.equip_slots[1], 2);
}

TEST_F(ClientBag, TheServerAnswersEquipTakeOffUseAndDrop) {
  enter_world();
  EXPECT_EQ(ask(2570, 0).messages.size(), 1u) << "the worn sword is released";
  EXPECT_EQ(game.equipped[0], 0);
  EXPECT_EQ(game.equip_slots[8], -1);
  EXPECT_TRUE(ask(2570, 0).messages.empty()) << "nothing worn to take off";
  EXPECT_TRUE(ask(2562, 0).messages.empty()) << "a first equip needs no answer";
  game.equipped[0] = 1;
  game.equip_slots[8] = 0;
  EXPECT_EQ(ask(2562, 0).messages.size(), 1u) << "the worn toggle is released";
  EXPECT_EQ(game.equipped[0], 0);

  InventoryManager::instance().lock_slot(3);
  ask(2577, 3);
  EXPECT_EQ(record.inventory[3]->count, 29u);
  EXPECT_FALSE(InventoryManager::instance().is_slot_locked(3)) << "the answer unlocks the potions";

  ask(2561, 1, 1);
  const MapCell* cell = game.map_data->cell_at(connection.tile_x, connection.tile_y);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->ground_item_id, dw::kDemoShield) << "the shield lies on the player's tile";

  EXPECT_TRUE(ask(2562, 49).messages.empty()) << "an empty slot";
  EXPECT_TRUE(ask(2648, 4000).messages.empty()) << "an upgrade of a slot past the bag";
}

TEST_F(ClientBag, UpgradesAlternateAndTheHeroCapeTurnsGodly) {
  enter_world();
  ask(2648, 0);
  EXPECT_EQ(record.inventory[0]->upgrade_level, 1) << "the first upgrade raises the sword";
  ask(2648, 0);
  EXPECT_EQ(record.inventory[0]->upgrade_level, 1) << "the next keeps it";
  ask(2648, 0);
  EXPECT_EQ(record.inventory[0]->upgrade_level, 2);
  EXPECT_EQ(ask(2649, 0).messages.size(), 0u) << "the sword has no godly form";
  ask(2649, 7);
  EXPECT_EQ(record.inventory[7]->id, dw::kDemoGodlyCape);
  EXPECT_EQ(game.get_item_config(dw::kDemoGodlyCape)->name, "Godly Cape");
  EXPECT_TRUE(ask(2562, 4000).messages.empty()) << "a slot past the bag";
}

}  // namespace

namespace {

TEST_F(ClientBag, LevelUpPointsAreSpentAndTheStatsComeBack) {
  enter_world();
  EXPECT_EQ(record.levelup_points, 12);
  EXPECT_EQ(record.strength, 10);
  EXPECT_EQ(game.starting_stat_value, 0) << "the login server's configuration is not part of this road";
  Bytes request(18, 0);
  qm::shared::net::put_u32(request.data(), 0x11A01000);
  qm::shared::net::put_u16(request.data() + 6, 2);   // strength
  qm::shared::net::put_u16(request.data() + 16, 3);  // agility
  const dw::Reply reply = service->handle(connection, request, 0);
  ASSERT_EQ(reply.messages.size(), 1u);
  for (const Bytes& answer : reply.messages) game.on_game_message(answer.size(), answer.data());
  EXPECT_EQ(record.strength, 12);
  EXPECT_EQ(record.agility, 13);
  EXPECT_EQ(record.levelup_points, 7);
  qm::shared::net::put_u16(request.data() + 8, 20);  // more than is left
  EXPECT_TRUE(service->handle(connection, request, 0).messages.empty());
}

}  // namespace
