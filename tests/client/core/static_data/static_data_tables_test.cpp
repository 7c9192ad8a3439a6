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
#include "client/windows/items/item_text_builder.h"
#include "client/world/player/player_record.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/net_static_data.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace qm::test;

// These ids go into the built messages, while the kTable constants given to read() choose the
// decoder. A test has to pair the two for the same table. Balance and attribute messages have
// builders of their own, so no id is listed for them.
constexpr std::uint32_t kItems = 0x0FA314D9;
constexpr std::uint32_t kSpells = 0x0FA314E0;
constexpr std::uint32_t kSkills = 0x0FA314E1;
constexpr std::uint32_t kNpcs = 0x0FA314E4;
constexpr std::uint32_t kMapNames = 0x0FA314E6;
constexpr std::uint32_t kPalette = 0x0FA314E9;

// Each test gets fresh tables, but the config cache and the NPC family map are reached through
// global accessors and outlive the fixture. SetUp and TearDown therefore reset them by hand, so
// that one test's messages cannot decide another's save checks.
class StaticDataTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ConfigCache::get().init_at((dir.path() / "cache").string());
    // The family map lies outside core, so a new CoreGameState does not empty it. An entry left by
    // an earlier test would upset the count() checks on sprite types.
    npc_family_by_type().clear();
  }
  void TearDown() override {
    // Some tests end with a table only partly received, such as 1 of 1750 palette entries. Those
    // messages wait in the shared cache and would otherwise be joined to the next test's messages.
    for (int n = 0; n < kConfigTableCount; ++n) ConfigCache::get().clear_pending(n);
  }
  bool read(int table, const Bytes& m) { return tables.read_table(table, m.data(), m.size()); }
  // A nonempty hash stands for a saved table. Messages that were accepted but still wait for the
  // rest of their table do not make this true.
  bool cached(int table) const { return !ConfigCache::get().get_hash(table).empty(); }

  TempDir dir;
  CoreGameState core;
  StaticDataState state;
  CPlayer record;
  // Members are built in the order they are declared, so core and state have to stay above this
  // line. The tests look into both to see what a message changed.
  StaticDataTables tables{core, state};
};

// A little-endian field of a record, read here apart from the decoder.
std::int64_t field_at(const Bytes& r, std::size_t at, int width, bool is_signed) {
  std::uint64_t v = 0;
  // Starts at the highest byte and shifts down to the lowest. In the next test the id bytes are 1
  // and 2, which gives 2 << 8 | 1 = 513.
  for (int i = width - 1; i >= 0; --i) v = v << 8 | r[at + static_cast<std::size_t>(i)];
  if (!is_signed) return static_cast<std::int64_t>(v);
  // The narrowing cast brings back the sign: the single byte 0xF0 becomes -16 instead of 240.
  // Widths other than 1 and 2 fall through to the 32-bit cast.
  if (width == 1) return static_cast<std::int8_t>(v);
  if (width == 2) return static_cast<std::int16_t>(v);
  return static_cast<std::int32_t>(v);
}

TEST(ItemRecordDecoder, EveryFieldComesFromItsOwnOffset) {
  // Every byte differs, so a field read one byte off or at the wrong width
  // shows another value; no byte is 0, so the name runs the whole field.
  Bytes r(kItemRecordSize);
  // The record is 104 bytes long, so the values run from 1 to 104 and no sign bit is ever set. A
  // field decoded with the wrong signedness would pass here, and the next test covers that.
  for (std::size_t i = 0; i < r.size(); ++i) r[i] = static_cast<std::uint8_t>(i + 1);
  CItem item;
  decode_item(r.data(), item);
  struct Field {
    const char* name;
    std::size_t at;
    int width;
    bool is_signed;
    std::int64_t value;
  };
  const Field fields[] = {
      {"id", 0, 2, true, item.id},
      {"type", 44, 1, false, item.type},
      {"use_kind", 45, 1, false, item.use_kind},
      {"equip_position", 46, 1, false, item.equip_position},
      {"item_kind", 47, 1, false, item.item_kind},
      {"effect_type", 48, 2, true, item.effect_type},
      {"effect_value 1", 50, 2, true, item.effect_value[0]},
      {"effect_value 2", 52, 2, true, item.effect_value[1]},
      {"effect_value 3", 54, 2, true, item.effect_value[2]},
      {"effect_value 4", 56, 2, true, item.effect_value[3]},
      {"effect_value 5", 58, 2, true, item.effect_value[4]},
      {"effect_value 6", 60, 2, true, item.effect_value[5]},
      {"max_durability", 62, 2, false, item.max_durability},
      {"extra_word_a", 64, 2, false, item.extra_word_a},
      {"price", 66, 4, false, item.price},
      {"weight", 70, 2, false, item.weight},
      {"extra_byte_a", 72, 1, true, item.extra_byte_a},
      {"required_level", 73, 2, true, item.required_level},
      {"gender", 75, 1, false, item.gender},
      {"extra_word_b", 76, 2, true, item.extra_word_b},
      {"extra_word_c", 78, 2, false, item.extra_word_c},
      {"appearance_class", 80, 2, false, item.appearance_class},
      {"extra_byte_b", 82, 1, false, item.extra_byte_b},
      {"skirt", 83, 1, false, item.skirt},
      {"stackable", 84, 1, false, item.stackable},
      {"extra_byte_c", 85, 1, false, item.extra_byte_c},
      {"category", 86, 1, false, item.category},
      {"extra_word_d", 87, 2, false, item.extra_word_d},
      {"colour", 89, 1, false, item.colour},
      {"display_id", 90, 2, true, item.display_id},
      {"damage_mode", 92, 1, false, item.damage_mode},
      {"long_range", 93, 1, false, item.long_range},
      {"required Str", 94, 2, true, item.required_stats[0]},
      {"required Dex", 96, 2, true, item.required_stats[1]},
      {"required Int", 98, 2, true, item.required_stats[2]},
      {"required Mag", 100, 2, true, item.required_stats[3]},
      {"required Agi", 102, 2, true, item.required_stats[4]},
  };
  // The name is compared separately below, so its bytes 2 to 43 are counted up front. The widths
  // in the table add 62 more, which makes 104. A field added to the record needs a row here, or
  // the total falls short.
  std::size_t covered = 42;  // the name's field
  for (const Field& f : fields) {
    EXPECT_EQ(f.value, field_at(r, f.at, f.width, f.is_signed)) << f.name;
    covered += static_cast<std::size_t>(f.width);
  }
  EXPECT_EQ(covered, kItemRecordSize) << "the table names every byte of the record";
  // The name field has 42 bytes and its last one is never taken as text. With no NUL present, the
  // name is bytes 2 to 42 and byte 43 is dropped.
  EXPECT_EQ(item.name, std::string(r.begin() + 2, r.begin() + 2 + 41)) << "an unterminated name keeps 41";
  // The instance fields are not in the record.
  EXPECT_EQ(item.count, 0u);
  EXPECT_EQ(item.durability, 0);
  EXPECT_EQ(item.attribute_words, (std::array<std::int16_t, 7>{}));
}

TEST(ItemRecordDecoder, SignedFieldsKeepTheirSignAndTheNameStopsAtItsNul) {
  Bytes r = item_record(ItemRecordSpec{});
  // The explicit length of 10 keeps the embedded NUL and the text after it. Built from the literal
  // alone, the string would end at "Axe" and the test could not show that the decoder ignores what
  // follows the NUL.
  put_text(r, 2, 42, std::string("Axe\0hidden", 10));
  // 0xFFFE is -2 as a signed 16-bit value and 65534 as an unsigned one, so a lost sign shows at
  // once. The offsets are those of effect_type, the first effect value, required_level,
  // extra_word_b, display_id and the first required stat.
  for (std::size_t at : {48u, 50u, 73u, 76u, 90u, 94u}) put16(r, at, 0xFFFE);
  r[72] = 0xF0;
  put32(r, 66, 0xFFFFFFF0u);
  CItem item;
  decode_item(r.data(), item);
  EXPECT_EQ(item.name, "Axe");
  EXPECT_EQ(item.effect_type, -2);
  EXPECT_EQ(item.effect_value[0], -2);
  EXPECT_EQ(item.required_level, -2);
  EXPECT_EQ(item.extra_word_b, -2);
  EXPECT_EQ(item.display_id, -2);
  EXPECT_EQ(item.required_stats[0], -2);
  EXPECT_EQ(item.extra_byte_a, -16);
  EXPECT_EQ(item.price, 0xFFFFFFF0u) << "the price is unsigned";
}

TEST_F(StaticDataTablesTest, ItemRecordsOutsideTheIdRangeLeaveTheTableAsItWas) {
  ItemRecordSpec kept;
  kept.id = 12;
  kept.name = "Kept Sword";
  ASSERT_TRUE(read(kTableItems, table_message(kItems, {item_record(kept)}, 1)));
  // The address is kept as well as the name, because a definition rebuilt with the same content
  // would still compare equal by name.
  const CItem* before = core.item_table[12].get();
  ASSERT_NE(before, nullptr);
  // Valid ids run from 1 to 6999. The list takes the neighbours on both sides, 0 and 7000, and the
  // extremes of the signed 16-bit id. Such a record is skipped without rejecting its message, so
  // read() still returns true.
  for (const std::int16_t id : {0, 7000, -1, -5, 32767, -32768}) {
    ItemRecordSpec outside;
    outside.id = id;
    outside.name = "Outside";
    ASSERT_TRUE(read(kTableItems, table_message(kItems, {item_record(outside)}, 1))) << id;
    // Counting the filled slots of the whole table also catches a bad id that was wrapped or
    // clamped into some other slot.
    int present = 0;
    for (const auto& i : core.item_table) present += i != nullptr;
    EXPECT_EQ(present, 1) << id;
    EXPECT_EQ(core.item_table[0], nullptr) << id;
    EXPECT_EQ(core.item_table[12].get(), before) << id;
    EXPECT_EQ(core.item_table[12]->name, "Kept Sword") << id;
  }
  ASSERT_EQ(core.item_table.size(), 7000u);
}

TEST_F(StaticDataTablesTest, ItemRecordsReplaceTheDefinitionOfTheirId) {
  // The last three arguments are use_kind 1, equip_position 7 and type 2, as the checks below
  // show. The 42 letters fill the name field and leave no room for a NUL.
  Bytes rec = item_record(12, std::string(42, 'N'), 1, 7, 2);
  // Id 12 appears twice, so three records fill only two slots. The table is saved all the same,
  // because the announced total is compared with the records received and not with the distinct
  // ids.
  ASSERT_TRUE(read(kTableItems, table_message(kItems, {item_record(12, "First"), rec, item_record(13, "Other")}, 3)));
  ASSERT_NE(core.item_table[12], nullptr);
  const CItem& item = *core.item_table[12];
  EXPECT_EQ(item.name, std::string(41, 'N')) << "the later record of one message wins";
  EXPECT_EQ(item.type, 2);
  EXPECT_EQ(item.use_kind, 1);
  EXPECT_EQ(item.equip_position, 7);
  EXPECT_EQ(item.required_stats[4], -9);
  EXPECT_EQ(core.item_table[13]->name, "Other");
  EXPECT_TRUE(cached(kTableItems)) << "all 3 records arrived";
  ASSERT_TRUE(read(kTableItems, table_message(kItems, {item_record(13, "Renamed")}, 1, 1)));
  EXPECT_EQ(core.item_table[13]->name, "Renamed");
  EXPECT_EQ(core.item_table[12]->name, std::string(41, 'N')) << "ids no message names stay";
}

// An instance names its definition by id only: two instances of one id read
// the one definition, and a new definition changes what both show.
TEST_F(StaticDataTablesTest, InstancesOfOneIdShareTheirDefinition) {
  ASSERT_TRUE(read(kTableItems, table_message(kItems, {item_record(12, "Sword")}, 1)));
  ItemTextBuilder& names = ItemTextBuilder::instance();
  // The text builder is a singleton that is handed a pointer to this fixture's table. It has to be
  // set back to null before the test ends, since core is destroyed with the fixture.
  names.set_item_table(&core.item_table);
  CItem first;
  first.id = 12;
  CItem second;
  second.id = 12;
  second.count = 3;
  EXPECT_EQ(names.item_display_name(first).text, "Sword");
  EXPECT_EQ(names.item_display_name(second).text, "Sword");
  // This is an EXPECT because a failing ASSERT would leave the function before the builder's table
  // pointer is cleared below.
  EXPECT_TRUE(read(kTableItems, table_message(kItems, {item_record(12, "Great Sword")}, 1)));
  EXPECT_EQ(names.item_display_name(first).text, "Great Sword");
  EXPECT_EQ(names.item_display_name(second).text, "Great Sword");
  EXPECT_TRUE(first.name.empty()) << "the instance's own name is never filled";
  names.set_item_table(nullptr);
}

TEST_F(StaticDataTablesTest, SpellSkillNpcMapAndPaletteRecords) {
  // The announced total is 2 although three records are sent. Spells 3 and 4 are enough to meet
  // it, so the table is saved.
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
  // A skill's level comes from the player's record, not from the message. It is picked up while
  // the message is read, so the player and the level have to be set first.
  record.skill_levels[5] = 66;
  ASSERT_TRUE(read(kTableSkills, table_message(kSkills, {skill_record(5, std::string(42, 'K')),
                                                         skill_record(60, "out")},
                                               3)));
  ASSERT_NE(core.skill_table[5], nullptr);
  EXPECT_EQ(core.skill_table[5]->name, std::string(42, 'K'));
  EXPECT_EQ(core.skill_table[5]->level, 66);
  EXPECT_EQ(core.skill_table[5]->kind, 200);
  EXPECT_FALSE(cached(kTableSkills)) << "1 skill present, 3 announced";

  // The arguments after the slot are the sprite type, name, family and kind. Family 9 is not taken
  // into the family map, so sprite type 82 stays unknown there.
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
  // The family map is keyed by sprite type and not by slot. This record is for slot 3, yet it
  // removes the entry that slot 2 created, because both use sprite type 80.
  read(kTableNpcTypes, table_message(kNpcs, {npc_record(3, 80, "z", -1)}, 5, 1));
  EXPECT_EQ(npc_family_by_type().count(80), 0u) << "family -1 removes the sprite type";

  core.map_name_overrides["keep"] = "Kept";
  // An empty name leaves the existing override alone, but its record still counts. Both records
  // together reach the total of 2, which is why the table is saved.
  ASSERT_TRUE(read(kTableMapNames, table_message(kMapNames, {map_name_record("keep", ""),
                                                             map_name_record(std::string(11, 'k'), std::string(31, 'v'))},
                                                 2)));
  EXPECT_EQ(core.map_name_overrides["keep"], "Kept");
  EXPECT_EQ(core.map_name_overrides[std::string(11, 'k')], std::string(31, 'v'));
  EXPECT_TRUE(cached(kTableMapNames));

  // The record carries three colour values and the decoder adds 255 as the fourth. The loaded flag
  // is already set by this partial message; only saving waits for the whole table.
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
  // Without the restart, the repeated packet would bring the count to 2 and save a table that
  // holds slot 1 twice and slot 2 never.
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
  // The loop runs five times and offers m0 to m4999. Four messages fit whole; the fifth adds m4000
  // to m4095 and has its other 904 names ignored, which is the number in the expected log line.
  for (std::size_t first = 0; first < kMapNameLimit + 500; first += per_message) {
    std::vector<Bytes> records;
    for (std::size_t n = first; n < first + per_message; ++n)
      records.push_back(map_name_record("m" + std::to_string(n), "Map " + std::to_string(n)));
    // A message that runs into the limit is still accepted. The announced total of 65535 is far
    // above the 5000 names sent.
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
    // One below the maximum plus two records would pass INT_MAX by one. The count has to stay at
    // INT_MAX, which is still above the announced 65535, so the save rule holds.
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
  // The packet sizes add up to the total in each row: 67 + 67 + 16 = 150, for example. The count
  // then runs 67, 134, 150, and the table may be saved only at the last step.
  const Case cases[] = {{{67, 67, 16}, 150}, {{30, 30, 30, 10}, 100}, {{100, 100, 50}, 250}};
  for (const Case& c : cases) {
    // Ids run on across the packets of a case, so no record replaces an earlier one. The highest
    // is 250, well inside the item table.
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
    // The loader hands back one stored message per call. The lambda captures nothing, so the
    // collecting object travels through the context pointer, and the bytes are copied out because
    // they are compared after loading ends.
    ASSERT_TRUE(ConfigCache::get().load_table(
        kTableItems,
        [](const std::uint8_t* b, int n, void* ctx) {
          static_cast<Collected*>(ctx)->messages.emplace_back(b, b + n);
          return true;
        },
        &got));
    EXPECT_EQ(got.messages, sent) << c.total;
    ConfigCache::get().init_at((dir.path() / "cache").string());
    // The next case expects an unsaved table after its first packet. The file is removed before
    // the hashes are read again, so this case's table no longer counts as cached.
    std::filesystem::remove(ConfigCache::get().file_path(kTableItems));
    ConfigCache::get().read_hashes(kTableItems);
  }
}

TEST_F(StaticDataTablesTest, ShortMessagesAreRejectedAndNeverCached) {
  struct Case {
    int table;
    Bytes message;
  };
  // The claiming builder states a record count of its own, here more than the bytes that follow
  // can fill. One row is not short at all: the balance formula "1 +" arrives whole but does not
  // compile, and that also rejects the message.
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
    // Pending messages end up in the saved file, so a rejected one left waiting would be stored
    // with the next good message.
    EXPECT_TRUE(ConfigCache::get().pending_image(c.table).empty()) << "table " << c.table;
  }
  // The first row held one complete record for id 1 but claimed two. Nothing may be stored before
  // the size of the whole message is known to be enough.
  EXPECT_EQ(core.item_table[1], nullptr) << "nothing of a rejected message is stored";
  EXPECT_FALSE(core.attribute_params.loaded);
}

TEST_F(StaticDataTablesTest, BalanceAndAttributeMessages) {
  LogCapture log;
  const Bytes balance = balance_message(balance_payload({{"max_hp", "level * 10", ""}}, {}));
  ASSERT_TRUE(read(kTableBalance, balance));
  EXPECT_EQ(state.formulas.evaluate("max_hp", {{"level", 3}}), 30);
  EXPECT_TRUE(cached(kTableBalance));
  // The logged size leaves out the 6 bytes that come before the payload.
  EXPECT_NE(log.text().find("Balance config loaded (" + std::to_string(balance.size() - 6) + " bytes, 1 formulas)"),
            std::string::npos);
  EXPECT_FALSE(read(kTableBalance, balance_message({1})));
  // A balance message that fails to decode also drops the formulas loaded before it, unlike a
  // rejected item message, which leaves the table untouched.
  EXPECT_EQ(state.formulas.count(), 0u);
  EXPECT_NE(log.text().find("Failed to deserialize balance config"), std::string::npos);

  // Kind 0 fills the primary parameters and kind 1 the secondary ones. The two arrive as separate
  // messages, and the table is saved once the second has followed the first.
  ASSERT_TRUE(read(kTableAttributes, attribute_message(0, {{3, 9, 8}, {40, 1, 1}})));
  EXPECT_EQ(core.attribute_params.primary[3][0], 9);
  EXPECT_EQ(core.attribute_params.primary[3][1], 8);
  EXPECT_FALSE(cached(kTableAttributes)) << "kind 0 alone is not saved";
  ASSERT_TRUE(read(kTableAttributes, attribute_message(1, {{25, 4, 5}, {26, 1, 1}})));
  EXPECT_EQ(core.attribute_params.secondary[25][0], 4);
  EXPECT_EQ(core.attribute_params.secondary[25][1], 5);
  EXPECT_TRUE(cached(kTableAttributes));
  Bytes kind2 = attribute_message(1, {});
  // Byte 12 holds the kind and byte 6 the entry count. The message thus claims 50 entries and
  // carries none, which is accepted only because this kind reads no records.
  kind2[12] = 2;
  kind2[6] = 50;
  // The flag is cleared by hand because the earlier messages may have set it; the check below then
  // shows that this message sets it.
  core.attribute_params.loaded = false;
  EXPECT_TRUE(read(kTableAttributes, kind2)) << "another kind reads no records";
  EXPECT_TRUE(core.attribute_params.loaded);
  EXPECT_NE(log.text().find("Attribute types loaded (type=2, 50 entries)"), std::string::npos);
}

TEST_F(StaticDataTablesTest, ItemTableRelinksWornItems) {
  core.equipped_slot_by_position.fill(-1);
  // A carried item gets only an id and a worn flag. Its equip position has to come from the
  // definition, so the links can be made only once the item table has arrived.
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

  // The same bytes are read again, now with a player in the world. The torch in slot 4 has equip
  // position 3 but is linked at 14, the helm in slot 8 is linked at 1, and the ring's position 20
  // fills none of the positions checked below.
  core.player = &record;
  ASSERT_TRUE(read(kTableItems, definitions));
  EXPECT_EQ(core.equipped_slot_by_position[14], 4);
  EXPECT_EQ(core.equipped_slot_by_position[1], 8);
  EXPECT_EQ(core.items_reloaded, 1);
  for (int p : {0, 2, 3, 15}) EXPECT_EQ(core.equipped_slot_by_position[p], -1);
}

}  // namespace
