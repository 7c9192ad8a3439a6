// Decoding the static-data table messages into the game object's tables, the
// save rule of each table, and that rejected messages stay out of the cache.
#include "client/core/static_data/static_data_tables.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "client/core/static_data/config_cache.h"
#include "client/core/game_state.h"
#include "client/core/static_data/static_data_state.h"
#include "client/windows/items/item.h"
#include "client/world/player/player_record.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/net_static_data.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace qm::test;

constexpr std::uint32_t kItems = 0x0FA314D9;
constexpr std::uint32_t kSpells = 0x0FA314E0;
constexpr std::uint32_t kSkills = 0x0FA314E1;
constexpr std::uint32_t kNpcs = 0x0FA314E4;
constexpr std::uint32_t kMapNames = 0x0FA314E6;
constexpr std::uint32_t kPalette = 0x0FA314E9;

class StaticDataTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ConfigCache::get().init_at((dir.path() / "cache").string());
    npc_family_by_type().clear();
  }
  void TearDown() override {
    for (int n = 0; n < kConfigTableCount; ++n) ConfigCache::get().clear_pending(n);
  }
  bool read(int table, const Bytes& m) { return tables.read_table(table, m.data(), m.size()); }
  bool cached(int table) const { return !ConfigCache::get().get_hash(table).empty(); }

  TempDir dir;
  CoreGameState core;
  StaticDataState state;
  CPlayer record;
  StaticDataTables tables{core, state};
};

TEST_F(StaticDataTablesTest, ItemRecordsFillTheDefinition) {
  Bytes rec = item_record(12, std::string(42, 'N'), 1, 7, 2);
  ASSERT_TRUE(read(kTableItems, table_message(kItems, {item_record(0, "zero"), rec, item_record(7000, "big"),
                                                       item_record(-5, "neg")},
                                              4)));
  ASSERT_NE(core.item_table[12], nullptr);
  const CItem& item = *core.item_table[12];
  EXPECT_EQ(item.id, 12);
  EXPECT_EQ(item.name, std::string(41, 'N')) << "a name without NUL keeps 41 characters";
  EXPECT_EQ(item.category, 2);
  EXPECT_EQ(item.use_type, 1);
  EXPECT_EQ(item.equip_position, 7);
  EXPECT_EQ(item.kind, 3);
  EXPECT_EQ(item.effect_type, 4);
  EXPECT_EQ(item.max_durability, 500);
  EXPECT_EQ(item.price, 123456);
  EXPECT_EQ(item.display_id, 77);
  EXPECT_EQ(item.long_reach, 0);
  EXPECT_EQ(item.aux_values[15], -9);
  EXPECT_EQ(core.item_table[0], nullptr);
  int present = 0;
  for (const auto& i : core.item_table) present += i != nullptr;
  EXPECT_EQ(present, 1) << "ids 0, 7000 and -5 are skipped";
  EXPECT_TRUE(cached(kTableItems)) << "all 4 records arrived";
}

TEST_F(StaticDataTablesTest, SpellSkillNpcMapAndPaletteRecords) {
  ASSERT_TRUE(read(kTableMagic, table_message(kSpells, {spell_record(3, std::string(31, 'S'), -250),
                                                        spell_record(4, "min", INT_MIN),
                                                        spell_record(100, "out")},
                                              2)));
  ASSERT_NE(core.magic_table[3], nullptr);
  EXPECT_EQ(core.magic_table[3]->name, std::string(31, 'S'));
  EXPECT_EQ(core.magic_table[3]->value_a, -12);
  EXPECT_EQ(core.magic_table[3]->value_b, 40);
  EXPECT_EQ(core.magic_table[3]->value_abs, 250);
  EXPECT_TRUE(core.magic_table[3]->flag);
  EXPECT_EQ(core.magic_table[3]->values[4], -3);
  EXPECT_EQ(core.magic_table[4]->value_abs, INT_MAX) << "abs of the smallest i32 saturates";
  EXPECT_TRUE(cached(kTableMagic));

  core.player = &record;
  record.skill_levels[5] = 66;
  ASSERT_TRUE(read(kTableSkills, table_message(kSkills, {skill_record(5, std::string(42, 'K')),
                                                         skill_record(60, "out")},
                                               3)));
  ASSERT_NE(core.skill_table[5], nullptr);
  EXPECT_EQ(core.skill_table[5]->name, std::string(42, 'K'));
  EXPECT_EQ(core.skill_table[5]->level, 66);
  EXPECT_EQ(core.skill_table[5]->kind, 200);
  EXPECT_FALSE(cached(kTableSkills)) << "1 skill present, 3 announced";

  ASSERT_TRUE(read(kTableNpcTypes, table_message(kNpcs, {npc_record(2, 80, "Slime", 0, 4), npc_record(250, 81, "x", 3),
                                                         npc_record(1, 82, "y", 9)},
                                                 3)));
  EXPECT_EQ(core.npc_types[2].sprite_type, 80);
  EXPECT_EQ(core.npc_types[2].name, "Slime");
  EXPECT_EQ(core.npc_types[2].kind, 4);
  EXPECT_EQ(core.npc_types[2].present, 1);
  EXPECT_EQ(npc_family_by_type().at(80), 0);
  EXPECT_EQ(npc_family_by_type().at(81), 3) << "slot 250 updates only the family map";
  EXPECT_EQ(npc_family_by_type().count(82), 0u);
  read(kTableNpcTypes, table_message(kNpcs, {npc_record(3, 80, "z", -1)}, 5, 1));
  EXPECT_EQ(npc_family_by_type().count(80), 0u) << "family -1 removes the sprite type";

  core.map_name_overrides["keep"] = "Kept";
  ASSERT_TRUE(read(kTableMapNames, table_message(kMapNames, {map_name_record("keep", ""),
                                                             map_name_record(std::string(11, 'k'), std::string(31, 'v'))},
                                                 2)));
  EXPECT_EQ(core.map_name_overrides["keep"], "Kept");
  EXPECT_EQ(core.map_name_overrides[std::string(11, 'k')], std::string(31, 'v'));
  EXPECT_TRUE(cached(kTableMapNames));

  ASSERT_TRUE(read(kTablePalette, table_message(kPalette, {palette_record(7, 10, 20, 30)}, 1750, 1)));
  EXPECT_EQ(core.palette[7], (std::array<std::uint8_t, 4>{10, 20, 30, 255}));
  EXPECT_EQ(core.palette_set[7], 1);
  EXPECT_EQ(core.palette_loaded, 1);
  EXPECT_FALSE(cached(kTablePalette)) << "1 of 1750 entries";
}

TEST_F(StaticDataTablesTest, RunningCountsSaveOnlyAtTheTotal) {
  const Bytes first = table_message(kNpcs, {npc_record(1, 1, "a", 0)}, 2, 0);
  const Bytes second = table_message(kNpcs, {npc_record(2, 2, "b", 0)}, 2, 1);
  ASSERT_TRUE(read(kTableNpcTypes, first));
  EXPECT_FALSE(cached(kTableNpcTypes));
  ASSERT_TRUE(read(kTableNpcTypes, first)) << "packet 0 starts the count again";
  EXPECT_EQ(state.npc_type_count, 1);
  EXPECT_FALSE(cached(kTableNpcTypes));
  ASSERT_TRUE(read(kTableNpcTypes, second));
  EXPECT_TRUE(cached(kTableNpcTypes));
}

TEST_F(StaticDataTablesTest, MapNameTableStopsGrowingAtItsLimit) {
  LogCapture log;
  // A server that keeps sending new keys: the map must stop at its limit.
  const std::size_t per_message = 1000;
  for (std::size_t first = 0; first < kMapNameLimit + 500; first += per_message) {
    std::vector<Bytes> records;
    for (std::size_t n = first; n < first + per_message; ++n)
      records.push_back(map_name_record("m" + std::to_string(n), "Map " + std::to_string(n)));
    ASSERT_TRUE(read(kTableMapNames, table_message(kMapNames, records, 65535, std::uint16_t(first / per_message))));
  }
  EXPECT_EQ(core.map_name_overrides.size(), kMapNameLimit);
  EXPECT_EQ(core.map_name_overrides.count("m" + std::to_string(kMapNameLimit)), 0u);
  // One error for the one message that hit the limit (each log file may carry it).
  const std::size_t errors = log.count(kMapNameLimitLine);
  EXPECT_GE(errors, 1u);
  EXPECT_NE(log.text().find("(4096 names); 904 new names ignored"), std::string::npos) << log.text();

  // Known keys still take a new name once the map is full.
  ASSERT_TRUE(read(kTableMapNames, table_message(kMapNames, {map_name_record("m7", "Renamed"),
                                                             map_name_record("fresh", "New")},
                                                 2, 9)));
  EXPECT_EQ(core.map_name_overrides.at("m7"), "Renamed");
  EXPECT_EQ(core.map_name_overrides.count("fresh"), 0u);
  EXPECT_EQ(core.map_name_overrides.size(), kMapNameLimit);
  EXPECT_EQ(log.count(kMapNameLimitLine), 2 * errors);
}

TEST_F(StaticDataTablesTest, RunningCountsStopAtTheLargestValue) {
  // Packets past index 0 only ever add to the count; a server that never
  // sends index 0 again must not overflow it.
  struct Case {
    int table;
    std::int32_t StaticDataState::*count;
    Bytes message;
  };
  const Case cases[] = {
      {kTableItems, &StaticDataState::item_record_count,
       table_message(kItems, {item_record(1, "a"), item_record(2, "b")}, 65535, 1)},
      {kTableNpcTypes, &StaticDataState::npc_type_count,
       table_message(kNpcs, {npc_record(1, 1, "a", 0), npc_record(2, 2, "b", 0)}, 65535, 1)},
      {kTableMapNames, &StaticDataState::map_name_count,
       table_message(kMapNames, {map_name_record("a", "A"), map_name_record("b", "B")}, 65535, 1)},
      {kTablePalette, &StaticDataState::palette_entry_count,
       table_message(kPalette, {palette_record(1, 1, 1, 1), palette_record(2, 2, 2, 2)}, 65535, 1)},
  };
  for (const Case& c : cases) {
    state.*c.count = INT_MAX - 1;
    ASSERT_TRUE(read(c.table, c.message)) << "table " << c.table;
    EXPECT_EQ(state.*c.count, INT_MAX) << "table " << c.table;
    EXPECT_TRUE(cached(c.table)) << "table " << c.table << ": the count still reaches the total";
  }
}

TEST_F(StaticDataTablesTest, MultiMessageTablesSaveAfterTheirLastRecordWhateverThePacketSize) {
  struct Case {
    std::vector<int> per_packet;
    int total;
  };
  const Case cases[] = {{{67, 67, 16}, 150}, {{30, 30, 30, 10}, 100}, {{100, 100, 50}, 250}};
  for (const Case& c : cases) {
    std::int16_t next_id = 1;
    std::vector<Bytes> sent;
    for (std::size_t p = 0; p < c.per_packet.size(); ++p) {
      std::vector<Bytes> records;
      for (int i = 0; i < c.per_packet[p]; ++i) records.push_back(item_record(next_id++, "i"));
      sent.push_back(table_message(kItems, records, std::uint16_t(c.total), std::uint16_t(p)));
      ASSERT_TRUE(read(kTableItems, sent.back()));
      EXPECT_EQ(cached(kTableItems), p + 1 == c.per_packet.size()) << c.total << " after packet " << p;
    }
    // The saved file holds every message of the table, in order.
    struct Collected {
      std::vector<Bytes> messages;
    } got;
    ASSERT_TRUE(ConfigCache::get().load_table(
        kTableItems,
        [](const std::uint8_t* b, int n, void* ctx) {
          static_cast<Collected*>(ctx)->messages.emplace_back(b, b + n);
          return true;
        },
        &got));
    EXPECT_EQ(got.messages, sent) << c.total;
    ConfigCache::get().init_at((dir.path() / "cache").string());
    std::filesystem::remove(ConfigCache::get().file_path(kTableItems));
    ConfigCache::get().read_hashes(kTableItems);
  }
}

TEST_F(StaticDataTablesTest, ShortMessagesAreRejectedAndNeverCached) {
  struct Case {
    int table;
    Bytes message;
  };
  const Case cases[] = {
      {kTableItems, table_message_claiming(kItems, 2, {item_record(1, "a")}, 2)},
      {kTableMagic, Bytes(11, 0)},
      {kTableSkills, table_message_claiming(kSkills, 1, {}, 1)},
      {kTableNpcTypes, table_message_claiming(kNpcs, 3, {npc_record(1, 1, "a", 0)}, 1)},
      {kTableMapNames, table_message_claiming(kMapNames, 1, {Bytes(41, 0)}, 1)},
      {kTableBalance, Bytes(6, 0)},
      {kTableBalance, balance_message(balance_payload({{"a", "1 +", ""}}, {}))},
      {kTablePalette, table_message_claiming(kPalette, 2, {palette_record(1, 1, 1, 1)}, 2)},
      {kTableAttributes, Bytes(12, 0)},
      {kTableAttributes, [] {
         Bytes m = attribute_message(1, {{1, 2, 3}});
         m.pop_back();
         return m;
       }()},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(read(c.table, c.message)) << "table " << c.table;
    EXPECT_TRUE(ConfigCache::get().pending_image(c.table).empty()) << "table " << c.table;
  }
  EXPECT_EQ(core.item_table[1], nullptr) << "nothing of a rejected message is stored";
  EXPECT_FALSE(core.attribute_params.loaded);
}

TEST_F(StaticDataTablesTest, BalanceAndAttributeMessages) {
  LogCapture log;
  const Bytes balance = balance_message(balance_payload({{"max_hp", "level * 10", ""}}, {}));
  ASSERT_TRUE(read(kTableBalance, balance));
  EXPECT_EQ(state.formulas.evaluate("max_hp", {{"level", 3}}), 30);
  EXPECT_TRUE(cached(kTableBalance));
  EXPECT_NE(log.text().find("Balance config loaded (" + std::to_string(balance.size() - 6) + " bytes, 1 formulas)"),
            std::string::npos);
  EXPECT_FALSE(read(kTableBalance, balance_message({1})));
  EXPECT_EQ(state.formulas.count(), 0u);
  EXPECT_NE(log.text().find("Failed to deserialize balance config"), std::string::npos);

  ASSERT_TRUE(read(kTableAttributes, attribute_message(0, {{3, 9, 8}, {40, 1, 1}})));
  EXPECT_EQ(core.attribute_params.primary[3][0], 9);
  EXPECT_EQ(core.attribute_params.primary[3][1], 8);
  EXPECT_FALSE(cached(kTableAttributes)) << "kind 0 alone is not saved";
  ASSERT_TRUE(read(kTableAttributes, attribute_message(1, {{25, 4, 5}, {26, 1, 1}})));
  EXPECT_EQ(core.attribute_params.secondary[25][0], 4);
  EXPECT_EQ(core.attribute_params.secondary[25][1], 5);
  EXPECT_TRUE(cached(kTableAttributes));
  Bytes kind2 = attribute_message(1, {});
  kind2[12] = 2;
  kind2[6] = 50;
  core.attribute_params.loaded = false;
  EXPECT_TRUE(read(kTableAttributes, kind2)) << "another kind reads no records";
  EXPECT_TRUE(core.attribute_params.loaded);
  EXPECT_NE(log.text().find("Attribute types loaded (type=2, 50 entries)"), std::string::npos);
}

TEST_F(StaticDataTablesTest, ItemTableRelinksWornItems) {
  core.equipped_slot_by_position.fill(-1);
  auto carry = [&](int slot, std::int16_t id) {
    record.inventory[slot] = std::make_unique<CItem>();
    record.inventory[slot]->id = id;
    core.inventory_equipped[slot] = 1;
  };
  carry(4, 10);
  carry(6, 11);
  carry(8, 12);
  const Bytes definitions = table_message(
      kItems, {item_record(10, "torch", 1, 3), item_record(11, "ring", 0, 20), item_record(12, "helm", 0, 1)}, 3);
  ASSERT_TRUE(read(kTableItems, definitions));
  EXPECT_EQ(core.equipped_slot_by_position[14], -1) << "outside the world nothing is carried";
  EXPECT_EQ(core.items_reloaded, 0);

  core.player = &record;
  ASSERT_TRUE(read(kTableItems, definitions));
  EXPECT_EQ(core.equipped_slot_by_position[14], 4);
  EXPECT_EQ(core.equipped_slot_by_position[1], 8);
  EXPECT_EQ(core.items_reloaded, 1);
  for (int p : {0, 2, 3, 15}) EXPECT_EQ(core.equipped_slot_by_position[p], -1);
}

}  // namespace
