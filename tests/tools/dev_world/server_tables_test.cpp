// The server's static tables read back through the client's own table
// decoders and cache: every table fills, the hash the client's cache file
// then holds is the one the server compares with, each demo item names its
// picture, and the tester menu's catalogue finds every item category and the
// Ironwood sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "client/core/engine_glue/static_data_sync.h"
#include "client/core/game_state.h"
#include "client/core/map_names.h"
#include "client/core/static_data/config_cache.h"
#include "client/core/static_data/static_data_state.h"
#include "client/core/static_data/static_data_tables.h"
#include "client/gm/tester_menu/item_catalog.h"
#include "client/net/messages.h"
#include "client/windows/items/item.h"
#include "tests/support/temp_dir.h"
#include "tools/dev_world/demo_items.h"
#include "tools/dev_world/pet_service.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/world_generator.h"

namespace {

namespace dw = qm::dev_world;

class ServerTables : public ::testing::Test {
 protected:
  void SetUp() override { ConfigCache::get().init_at((dir.path() / "cache").string()); }
  void TearDown() override {
    for (int n = 0; n < kConfigTableCount; ++n) ConfigCache::get().clear_pending(n);
  }
  qm::test::TempDir dir;
  std::unique_ptr<CoreGameState> core = std::make_unique<CoreGameState>();
  std::unique_ptr<StaticDataState> data = std::make_unique<StaticDataState>();
};

TEST_F(ServerTables, TheClientCachesEachTableUnderTheHashTheServerKeeps) {
  const dw::StaticTables& tables = dw::server_tables();
  StaticDataTables client(*core, *data);
  for (int n = 0; n < dw::kStaticTableCount; ++n) {
    SCOPED_TRACE("table " + std::to_string(n));
    ASSERT_FALSE(tables.messages[n].empty());
    for (const dw::Bytes& message : tables.messages[n]) {
      ASSERT_EQ(qm::shared::net::config_table_of(qm::shared::net::get_u32(message.data())), n);
      ASSERT_TRUE(client.read_table(n, message.data(), message.size()));
    }
    EXPECT_TRUE(client.has_entries(n));
    // The client saves a table once its last message completes it; the file's
    // hash is what its next init-data request reports.
    EXPECT_EQ(ConfigCache::get().get_hash(n), tables.hashes[n]);
    EXPECT_EQ(tables.hashes[n].size(), 64u);
  }
  EXPECT_EQ(core->map_name_overrides.at(dw::kDemoMapKey), dw::kDemoMapDisplayName);
  char built_in[kMapDisplayNameMax + 1] = {};
  get_builtin_map_display_name(dw::kDemoMapKey, built_in);
  EXPECT_EQ(std::string(built_in), dw::kDemoMapDisplayName)
      << "the character selection, before any table came, names the map alike";
  for (const dw::DemoNpcKind& kind : dw::kDemoNpcKinds) {
    const NpcType& type = core->npc_types.at(static_cast<std::size_t>(kind.npc_type));
    EXPECT_EQ(type.present, 1) << kind.table_name;
    EXPECT_EQ(type.sprite_type, kind.owner_type) << kind.table_name;
    EXPECT_EQ(type.name, kind.table_name);
  }
  for (const dw::DemoBossKind& kind : dw::kDemoBossKinds) {
    const NpcType& type = core->npc_types.at(static_cast<std::size_t>(kind.npc_type));
    EXPECT_EQ(type.present, 1) << kind.table_name;
    EXPECT_EQ(type.name, kind.table_name);
  }
  // A planted structure is drawn, and spaced, by its own structure type.
  for (const dw::DemoStructureKind& kind : dw::kDemoStructureKinds) {
    const NpcType& type = core->npc_types.at(static_cast<std::size_t>(kind.npc_type));
    EXPECT_EQ(type.present, 1) << kind.table_name;
    EXPECT_EQ(type.sprite_type, kind.npc_type) << kind.table_name;
    EXPECT_EQ(type.name, kind.table_name);
  }
  // The mana stone "/dev links" lays is drawn, and found as a lightning source, by its own type.
  const NpcType& stone = core->npc_types.at(static_cast<std::size_t>(dw::kManaStoneKind.npc_type));
  EXPECT_EQ(stone.present, 1);
  EXPECT_EQ(stone.sprite_type, dw::kManaStoneKind.npc_type);
  EXPECT_EQ(stone.name, dw::kManaStoneKind.table_name);
  // The equipped pet walks the map as a creature of owner type 55.
  EXPECT_EQ(core->npc_types.at(static_cast<std::size_t>(dw::kPetNpcType)).sprite_type, dw::kPetOwnerType);
  ASSERT_NE(core->item_table[1], nullptr);
  EXPECT_EQ(core->item_table[1]->name, "Short Sword");
  // Each item names the picture the generated item metadata gives it.
  for (const dw::DemoItemArt& art : dw::kDemoItemArt) {
    const CItem* item = core->item_table.at(static_cast<std::size_t>(art.item)).get();
    ASSERT_NE(item, nullptr) << art.item;
    EXPECT_EQ(item->display_id, art.display_id) << item->name;
  }
  // The potion counts as one for the hotbar's health socket.
  EXPECT_EQ(core->item_table.at(dw::kDemoPotion)->item_kind, 1);
  EXPECT_EQ(core->item_table.at(dw::kDemoPotion)->effect_type, 4);
}

// The demo items that show each kind of item the record tells apart: their
// definitions as the client decodes them.
TEST_F(ServerTables, TheDemoItemsCoverEachKindTheRecordTellsApart) {
  StaticDataTables client(*core, *data);
  for (const dw::Bytes& message : dw::server_tables().messages[kTableItems]) {
    ASSERT_TRUE(client.read_table(kTableItems, message.data(), message.size()));
  }
  const auto item = [&](std::int16_t id) -> const CItem& {
    const CItem* found = core->item_table.at(static_cast<std::size_t>(id)).get();
    if (found == nullptr) throw std::runtime_error("no item " + std::to_string(id));
    return *found;
  };
  const CItem& sword = item(dw::kDemoSword);
  EXPECT_EQ(sword.damage_mode, 0) << "dice";
  EXPECT_EQ(sword.damage_range(), (std::pair<std::int32_t, std::int32_t>{3, 13}));
  const CItem& staff = item(dw::kDemoStaff);
  EXPECT_EQ(staff.item_kind, 7);
  EXPECT_EQ(staff.damage_range(), (std::pair<std::int32_t, std::int32_t>{15, 15}));
  const CItem& potion = item(dw::kDemoPotion);
  EXPECT_NE(potion.stackable, 0);
  EXPECT_EQ(potion.effect_type, 4);
  const CItem& bodice = item(dw::kDemoBodice);
  EXPECT_EQ(bodice.gender, 2);
  EXPECT_EQ(bodice.equip_position, 2);
  EXPECT_EQ(bodice.category, 1) << "clothing";
  const CItem& skirt = item(dw::kDemoSkirt);
  EXPECT_EQ(skirt.equip_position, 4);
  EXPECT_NE(skirt.skirt, 0);
  EXPECT_EQ(skirt.category, 1);
  EXPECT_EQ(item(dw::kDemoShield).long_range, 1) << "the record's default";
}

}  // namespace

namespace {

namespace tm = tester_menu;

// The tester menu's catalogue over the server's item table, read the client's way.
TEST_F(ServerTables, TheTesterMenusCatalogueFindsEachCategoryAndTheIronwoodSets) {
  StaticDataTables client(*core, *data);
  for (const dw::Bytes& message : dw::server_tables().messages[0]) {
    ASSERT_TRUE(client.read_table(0, message.data(), message.size()));
  }
  tm::item_catalog_state state;
  tm::fill_item_catalog(state, [&](int id) -> const CItem* {
    return id >= 0 && static_cast<std::size_t>(id) < core->item_table.size() ? core->item_table[id].get() : nullptr;
  });
  const auto category = [&](std::int16_t id) -> int {
    const tm::catalog_item* e = tm::find_catalog_item(state.item_catalog, id);
    return e != nullptr ? e->category : -1;
  };
  struct Case {
    std::int16_t id;
    int category;
  };
  for (const Case& c : {Case{dw::kDemoKnightSword, tm::kWeapons}, Case{dw::kDemoHuntingBow, tm::kWeapons},
                        Case{dw::kDemoWarHammer, tm::kWeapons}, Case{dw::kDemoThrowingAxe, tm::kWeapons},
                        Case{dw::kDemoOakWand, tm::kWands}, Case{dw::kDemoEmberWand, tm::kWands},
                        Case{dw::kDemoIronwoodHelmMan, tm::kArmor}, Case{dw::kDemoIronwoodMailWoman, tm::kArmor},
                        Case{dw::kDemoIronwoodCape, tm::kArmor}, Case{dw::kDemoIronwoodRobeMan, tm::kArmor},
                        Case{dw::kDemoIronwoodHoodWoman, tm::kArmor},
                        // The items other roads rely on stay as they were.
                        Case{dw::kDemoSword, tm::kOthers}, Case{dw::kDemoPotion, tm::kOthers}, Case{1, tm::kOthers}}) {
    EXPECT_EQ(category(c.id), c.category) << c.id;
  }
  const tm::catalog_item* knight = tm::find_catalog_item(state.item_catalog, dw::kDemoKnightSword);
  ASSERT_NE(knight, nullptr);
  EXPECT_NE(knight->lower_name.find("sword"), std::string::npos) << "found by a search for swords";
  EXPECT_EQ(tm::find_catalog_item(state.item_catalog, dw::kDemoIronwoodMailMan)->gender, 1);
  EXPECT_EQ(tm::find_catalog_item(state.item_catalog, dw::kDemoIronwoodRobeWoman)->gender, 2);
  EXPECT_EQ(tm::find_catalog_item(state.item_catalog, dw::kDemoIronwoodCape)->gender, 0);

  const auto set_named = [&](const std::string& name) -> const tm::item_set* {
    const auto it = std::find_if(state.item_sets.begin(), state.item_sets.end(),
                                 [&](const tm::item_set& s) { return s.name == name; });
    return it != state.item_sets.end() ? &*it : nullptr;
  };
  const std::string base = dw::kDemoArmourSetBase;
  const tm::item_set* warrior = set_named(base + " (Warrior)");
  ASSERT_NE(warrior, nullptr);
  EXPECT_EQ(warrior->pieces, (std::vector<std::int16_t>{dw::kDemoIronwoodHelmMan, dw::kDemoIronwoodHelmWoman,
                                                        dw::kDemoIronwoodMailMan, dw::kDemoIronwoodMailWoman,
                                                        dw::kDemoIronwoodCape}));
  const tm::item_set* mage = set_named(base + " (Mage)");
  ASSERT_NE(mage, nullptr);
  EXPECT_EQ(mage->pieces, (std::vector<std::int16_t>{dw::kDemoIronwoodCape, dw::kDemoIronwoodRobeMan,
                                                     dw::kDemoIronwoodRobeWoman, dw::kDemoIronwoodHoodMan,
                                                     dw::kDemoIronwoodHoodWoman}));
  // Every created item's id is one the item table holds.
  for (const dw::DemoItemArt& art : dw::kDemoItemArt) EXPECT_TRUE(dw::in_demo_item_table(art.item)) << art.item;
  EXPECT_FALSE(dw::in_demo_item_table(4000));
}

}  // namespace
