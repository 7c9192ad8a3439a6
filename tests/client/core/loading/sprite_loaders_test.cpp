// The loader families against generated archives: which entry lands under
// which key, what a short archive does, and what is logged.
#include "client/core/loading/sprite_loaders.h"

#include <functional>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "client/core/loading/custom_npc_sprite.h"
#include "client/core/loading/equipment_loader.h"
#include "client/core/loading/sprite_keys.h"
#include "client/core/loading/sprite_makers.h"
#include "client/core/loading/store_sprite.h"
#include "client/windows/items/item_sprite_metadata.h"
#include "tests/client/core/loading/loading_fixture.h"
#include "tests/support/net_log_capture.h"

namespace loading = qm::loading;
namespace sprite = qm::shared::sprite;
using loading::TableId;
using qm::test::ColourKeyCall;

namespace {

// Adds nothing to the fixture; it gives the suite its name. Google Test builds a new instance for
// each TEST_F, so the temp folder, the factory counters and the five tables start fresh in each
// test, but not between the cases looped over inside one test.
class SpriteLoaders : public qm::test::LoadingFixture {};

// has_pak is set whatever the name, even for the empty name in the batch test, so there the name
// alone sets an entry apart.
ItemSpriteMeta equipment(std::int16_t id, const char* pak_file) {
  ItemSpriteMeta meta;
  meta.id = id;
  meta.pak_file = pak_file;
  meta.has_pak = true;
  return meta;
}

// The bounds 0 and 1 admit exactly the entry that meets a counter of 0, so this one call falls
// inside the batch. Keys follow from the id: id 5 starts at 13 * 5 = 65, entries 0 to 11 fill 65
// to 76, and the companion archive's entry 0 takes 77. The second set repeats this 10000 higher,
// with entries 12 to 23 from 10065 and companion entry 1 at 10077.
void load_equipment(SpriteTable& table, const ItemSpriteMeta& meta) {
  std::int32_t counter = 0;
  loading::load_equipment_entry(table, meta, counter, 0, 1);
}

TEST_F(SpriteLoaders, FamiliesOnEdgeCases) {
  struct Expect {
    TableId table;
    std::int64_t key;
    int entry;  // kAbsent: no sprite; 999: the planted one stayed
  };
  // One scenario: archives are written with the given number of entries, markers are planted, run
  // is called once, and then the listed keys and the log are checked. Keys that are not listed go
  // unchecked.
  struct Case {
    const char* label;
    std::vector<std::pair<const char*, std::size_t>> archives;
    std::vector<std::pair<TableId, std::int64_t>> planted;
    std::function<void(SpriteTablesState&)> run;
    std::vector<Expect> expected;
    const char* log_line;  // nullptr: the log stays empty
  };
  // Part sheets put entry 12 * group + column at base + 15 * group + column, so three keys per
  // group lie beyond the 12 columns. With base 11600, entry 83 is group 6 column 11, key 11701,
  // and entry 84 is group 7 column 0, key 11705. An archive of 90 ends with entry 89 at 11710, so
  // the marker at 11711 must survive.
  const auto& female_hair = loading::kPartSheets[1];
  // The companion archive fills column 12, one entry per group: entry g goes to 1612 + 15 * g.
  // Three entries reach 1642 and leave 1657 empty; of twenty, the eight for groups 0 to 7 are
  // used, the last at 1717.
  const auto& male_hair = loading::kPartSheets[3];
  // The sheets are picked by index, so these asserts stop the test if the order of kPartSheets
  // changes, before the key arithmetic below is applied to the wrong sheet.
  ASSERT_STREQ(female_hair.archive, "players/female-hair");
  ASSERT_STREQ(male_hair.archive, "players/male-hair");
  const auto mail = loading::kNpcBlocks[0];
  ASSERT_STREQ(mail.archive, "npcs/mailofficer");

  // Each case pins both sides of a boundary. In the first, 96 sprites are wanted from key 500 but
  // the archive has 90: 500 to 589 are replaced, the markers at 590 and 595 stay because a short
  // archive does not erase the remaining keys, and 596 lies past the requested range.
  std::vector<Case> cases = {
      {"make_sprite wants 96 of 90",
       {{"players/black-man.pak", 90}},
       {{TableId::sprites, 590}, {TableId::sprites, 595}},
       [](SpriteTablesState& t) { loading::make_sprite(t, "players/black-man", 500, 96, true); },
       {{TableId::sprites, 500, 0}, {TableId::sprites, 589, 89}, {TableId::sprites, 590, 999},
        {TableId::sprites, 595, 999}, {TableId::sprites, 596, kAbsent}},
       nullptr},
      {"female hair of 90 stops at group 7 column 6",
       {{"players/female-hair.pak", 90}},
       {{TableId::sprites, 11711}},
       [&](SpriteTablesState& t) { loading::load_part_sheet_with_companion(t.sprites, female_hair); },
       {{TableId::sprites, 11600, 0}, {TableId::sprites, 11611, 11}, {TableId::sprites, 11612, kAbsent},
        {TableId::sprites, 11615, 12}, {TableId::sprites, 11600 + 15 * 6 + 11, 83},
        {TableId::sprites, 11705, 84}, {TableId::sprites, 11710, 89}, {TableId::sprites, 11711, 999}},
       "Failed to load 'players/female-hair': Sprite index out of range: 90 >= 90"},
      {"companion column of 3",
       {{"players/male-hair.pak", 96}, {"players/male-hair_p12_hd.vrn", 3}},
       {},
       [&](SpriteTablesState& t) { loading::load_part_sheet_with_companion(t.sprites, male_hair); },
       {{TableId::sprites, 1611, 11}, {TableId::sprites, 1612, 0}, {TableId::sprites, 1627, 1},
        {TableId::sprites, 1642, 2}, {TableId::sprites, 1657, kAbsent}, {TableId::sprites, 1615, 12}},
       nullptr},
      {"companion column of 20 stops after the eighth group",
       {{"players/male-hair.pak", 96}, {"players/male-hair_p12_hd.vrn", 20}},
       {},
       [&](SpriteTablesState& t) { loading::load_part_sheet_with_companion(t.sprites, male_hair); },
       {{TableId::sprites, 1612, 0}, {TableId::sprites, 1612 + 15 * 7, 7},
        {TableId::sprites, 1612 + 15 * 8, kAbsent}, {TableId::sprites, 1612 + 15 * 9, kAbsent}},
       nullptr},
      {"mailofficer with 8 cycles its entries",
       {{"npcs/mailofficer.pak", 8}},
       {},
       [&](SpriteTablesState& t) {
         // The block has 56 keys and an archive of 8 is repeated along them, key offset modulo 8:
         // offset 9 shows entry 1 and offset 55 shows entry 7. Offset 56 is outside the block.
         sprite::with_pak(mail.archive, [&](sprite::PakFile& pak) { loading::load_npc_block(pak, t.sprites, mail); });
       },
       {{TableId::sprites, 21592, 0}, {TableId::sprites, 21592 + 9, 1}, {TableId::sprites, 21592 + 55, 7},
        {TableId::sprites, 21592 + 56, kAbsent}},
       nullptr},
      {"mailofficer with 5 shows entry 0 everywhere",
       {{"npcs/mailofficer.pak", 5}},
       {},
       [&](SpriteTablesState& t) {
         // With 5 entries nothing is cycled. Offset 9 is the telling key: modulo 5 it would show
         // entry 4, while 0 is expected. Offset 55 would give 0 either way.
         sprite::with_pak(mail.archive, [&](sprite::PakFile& pak) { loading::load_npc_block(pak, t.sprites, mail); });
       },
       {{TableId::sprites, 21592, 0}, {TableId::sprites, 21592 + 9, 0}, {TableId::sprites, 21592 + 55, 0}},
       nullptr},
      {"equipment id 5",
       {{"items/sword.pak", 24}, {"items/sword_p12_hd.vrn", 2}},
       {},
       [](SpriteTablesState& t) { load_equipment(t.equipment_sprites, equipment(5, "sword.pak")); },
       {{TableId::equipment, 64, kAbsent}, {TableId::equipment, 65, 0}, {TableId::equipment, 76, 11},
        {TableId::equipment, 77, 0}, {TableId::equipment, 78, kAbsent}, {TableId::equipment, 10065, 12},
        {TableId::equipment, 10076, 23}, {TableId::equipment, 10077, 1}},
       nullptr},
      {"equipment archive shorter than the sets",
       {{"items/dagger.pak", 14}},
       {{TableId::equipment, 10065 + 5}},
       [](SpriteTablesState& t) { load_equipment(t.equipment_sprites, equipment(5, "dagger.pak")); },
       {{TableId::equipment, 76, 11}, {TableId::equipment, 10065, 12}, {TableId::equipment, 10066, 13},
        {TableId::equipment, 10067, kAbsent}, {TableId::equipment, 10070, 999}, {TableId::equipment, 77, kAbsent}},
       nullptr},
      {"equipment id -1 stores nothing",
       {{"items/sword.pak", 24}, {"items/sword_p12_hd.vrn", 2}},
       {},
       [](SpriteTablesState& t) { load_equipment(t.equipment_sprites, equipment(-1, "sword.pak")); },
       {{TableId::equipment, -13, kAbsent}, {TableId::equipment, -1, kAbsent}, {TableId::equipment, 0, kAbsent},
        {TableId::equipment, 10000 - 13, kAbsent}},
       nullptr},
      {"equipment id -1 still opens the archive",
       {},
       {},
       [](SpriteTablesState& t) { load_equipment(t.equipment_sprites, equipment(-1, "missing.pak")); },
       {},
       "Failed to load equipment pak 'items/missing': Failed to open PAK file: "},
      {"item atlas of 7",
       {{"items/item_atlas.pak", 7}},
       {},
       [](SpriteTablesState& t) {
         // The log line reports all 7 entries of the archive although key 3 stays empty. Keys 3
         // and 4 of this table are filled from the pet egg and torch archives, as a later case
         // checks.
         sprite::with_pak(loading::kItemAtlasArchive,
                          [&](sprite::PakFile& pak) { loading::load_item_atlas(pak, t.item_sprites); });
       },
       {{TableId::item_atlas, 0, 0}, {TableId::item_atlas, 2, 2}, {TableId::item_atlas, 3, kAbsent}},
       "Item atlas loaded: 7 sprites"},
      {"intermediate screens: two sprites of entry 2, no entry 3",
       {{"interface/intermediate_screens.pak", 7}},
       {},
       [](SpriteTablesState& t) { loading::run_fixed_list(t, loading::fixed_lists::kIntermediateScreens); },
       {{TableId::sprites, 52, 1}, {TableId::sprites, 54, 2}, {TableId::sprites, 55, 2}, {TableId::sprites, 53, 4},
        {TableId::sprites, 57, 5}, {TableId::sprites, 58, 6}, {TableId::sprites, 56, kAbsent}},
       nullptr},
      {"game dialogs short by one keep the pairs before",
       {{"interface/game_dialogs.pak", 10}},
       {{TableId::sprites, 71}},
       [](SpriteTablesState& t) {
         // guarded_with_pak turns the failure into a log line, whereas an exception passes through
         // plain with_pak. Pairs are stored in list order, so entry 9 is already under key 70 when
         // entry 10 of a 10-entry archive fails, and key 71 keeps its marker.
         loading::guarded_with_pak("interface/game_dialogs", [&](sprite::PakFile& pak) {
           loading::load_fixed_sprites(pak, t.sprites, false, loading::fixed_lists::kGameDialogs.pairs);
         });
       },
       {{TableId::sprites, 60, 0}, {TableId::sprites, 0, 8}, {TableId::sprites, 70, 9}, {TableId::sprites, 71, 999}},
       "Failed to load 'interface/game_dialogs': Sprite index out of range: 10 >= 10"},
      {"structures go to the tile table",
       {{"objects/structures1.pak", 6}},
       {},
       [](SpriteTablesState& t) { loading::run_fixed_list(t, loading::fixed_lists::kStructures); },
       {{TableId::tiles, 51, 1}, {TableId::tiles, 55, 5}, {TableId::sprites, 51, kAbsent}},
       nullptr},
      {"pet eggs and torch fill atlas types 3 and 4",
       {{"items/pet_eggs.pak", 1}, {"items/torch.pak", 1}},
       {},
       [](SpriteTablesState& t) {
         // The two archives hold one sprite each and write to different keys of the atlas table,
         // so neither load may disturb the other.
         loading::run_fixed_list(t, loading::fixed_lists::kPetEggs);
         loading::run_fixed_list(t, loading::fixed_lists::kTorch);
       },
       {{TableId::item_atlas, 3, 0}, {TableId::item_atlas, 4, 0}},
       nullptr},
      {"devil pendant 2",
       {{"pets/devil-pendant3.pak", 50}},
       {},
       [](SpriteTablesState& t) { loading::load_devil_pendant(t, 2); },
       {{TableId::sprites, 11100, 0}, {TableId::sprites, 11147, 47}, {TableId::sprites, 11148, kAbsent}},
       nullptr},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The folder is emptied so that a case sees just the archives it lists. It must exist again
    // before write is called.
    std::filesystem::remove_all(dir_.path());
    std::filesystem::create_directories(dir_.path());
    // Sprites left from the previous case would spoil the absence checks: "equipment id 5" fills
    // key 77, which the dagger case right after it expects to be empty. Planting has to come after
    // this.
    for (auto id : {TableId::sprites, TableId::tiles, TableId::effects, TableId::item_atlas, TableId::equipment}) {
      table(id).clear();
    }
    for (const auto& [file, count] : c.archives) write(file, count);
    for (const auto& [id, key] : c.planted) plant(id, key);
    // Capturing starts after the setup, so the text compared below comes from the loader call.
    qm::test::LogCapture log;
    c.run(tables_);
    for (const Expect& e : c.expected) {
      EXPECT_EQ(entry_at(e.table, e.key), e.entry) << "key " << e.key;
    }
    if (c.log_line != nullptr) {
      // The expected text may be just the beginning of a message, as with the missing.pak case,
      // but it has to occur exactly once.
      EXPECT_EQ(log.count(c.log_line), 1u) << log.text();
    } else {
      EXPECT_EQ(log.text(), "");
    }
  }
  // The fixture's sink appends to one string across all cases, so console output from any loader
  // shows up here, without the label of the case that wrote it.
  EXPECT_EQ(console_, "");
}

// A null sprite from the factory makes load_npc_block erase the key instead of keeping what was
// there. The custom NPC loader behaves the other way, as CustomNpcStopsWithoutTouchingKeys shows.
TEST_F(SpriteLoaders, KeysOfAFailedSpriteAreErased) {
  write("npcs/questofficer1.pak", 1);
  // Covers the whole block, 21704 to 21759, so that the empty table below proves all 56 keys were
  // erased. plant creates its sprites directly and does not go through the factory.
  for (int i = 0; i < 56; ++i) plant(TableId::sprites, 21704 + i);
  factory_.make_null = true;
  sprite::with_pak("npcs/questofficer1", [&](sprite::PakFile& pak) {
    loading::load_npc_block(pak, tables_.sprites, loading::kNpcBlocks[2]);
  });
  EXPECT_EQ(tables_.sprites.size(), 0u);
  // An empty table alone would not show that the markers were freed; the live count does.
  EXPECT_EQ(factory_.alive, 0);
}

// The tables are not cleared between the blocks, so the order of the cases matters: mailofficer
// ends at 21647 and auctionhouse starts at 21648, the very key that must still be empty after the
// first block.
TEST_F(SpriteLoaders, NpcBlocksGiveEveryKeyItsOwnKeyedSprite) {
  struct Case {
    std::size_t index;
    const char* archive;
    std::int32_t first;
    std::int32_t keys;
    std::vector<ColourKeyCall> colour;
  };
  const Case cases[] = {
      {0, "npcs/mailofficer", 21592, 56, {{ColourKeyCall::plain_and_white, 255, 0, 255, true}}},
      {1, "npcs/auctionhouse", 21648, 56, {{ColourKeyCall::flood, 0, 0, 0, false}}},
      {2, "npcs/questofficer1", 21704, 56, {{ColourKeyCall::plain_and_white, 0, 0, 0, true}}},
      {3, "npcs/questofficer2", 21760, 56, {{ColourKeyCall::plain_and_white, 255, 255, 255, true}}},
      {4, "npcs/questofficer3", 21816, 56, {{ColourKeyCall::plain_and_white, 0, 0, 0, true}}},
      {5, "effects/effect5", 18400, 40, {}},
  };
  // A block added to the table needs a row here too, otherwise the test stops at this line.
  ASSERT_EQ(loading::kNpcBlocks.size(), std::size(cases));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.archive);
    const auto& block = loading::kNpcBlocks[c.index];
    EXPECT_STREQ(block.archive, c.archive);
    EXPECT_EQ(block.first, c.first);
    // The first key follows from the NPC type: 16440 + 56 * 92 = 21592 for mailofficer, and 16440
    // + 56 * 35 = 18400 for effect5, which fills 40 keys instead of 56.
    EXPECT_EQ(block.first, 16440 + 56 * block.npc_type);
    write(std::string(c.archive) + ".pak", 2);
    sprite::with_pak(c.archive, [&](sprite::PakFile& pak) { loading::load_npc_block(pak, tables_.sprites, block); });
    // The archive has two entries for up to 56 keys, yet each key needs a sprite object of its
    // own: replacing a key destroys its sprite, which would leave a shared one dangling under the
    // other keys.
    std::set<qm::test::LoaderSprite*> distinct;
    for (int i = 0; i < c.keys; ++i) {
      auto* s = at(TableId::sprites, c.first + i);
      ASSERT_NE(s, nullptr) << i;
      distinct.insert(s);
      EXPECT_EQ(s->keys, c.colour);
      EXPECT_TRUE(s->follows_quality);
    }
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(c.keys));
    EXPECT_EQ(at(TableId::sprites, c.first + c.keys), nullptr);
  }
}

// The mode picks the kind of colour-key call, and the JSON entry supplies the colour. An entry
// without a usable three-element array still loads its sprites, just with no colour key.
TEST_F(SpriteLoaders, CustomNpcColourKeys) {
  struct Case {
    const char* entry;
    loading::NpcColourKeyMode mode;
    std::vector<ColourKeyCall> expected;
  };
  using M = loading::NpcColourKeyMode;
  // Numbers are cut to whole values and then to their low eight bits: 1.9 becomes 1, 256 becomes
  // 0, -1 becomes 255, 257.7 becomes 1, and true counts as 1. The huge 1e300 ends up as 0.
  const Case cases[] = {
      {R"({"color_key": [255, 0, 255]})", M::hybrid, {{ColourKeyCall::flood_strong, 255, 0, 255, false}}},
      {R"({"color_key": [255, 0, 255]})", M::flood_fill, {{ColourKeyCall::flood, 255, 0, 255, false}}},
      {R"({"color_key": [255, 0, 255]})", M::plain, {{ColourKeyCall::plain_and_white, 255, 0, 255, true}}},
      {R"({"color_key": [1.9, 0, 0]})", M::plain, {{ColourKeyCall::plain_and_white, 1, 0, 0, true}}},
      {R"({"color_key": [256, 0, 0]})", M::plain, {{ColourKeyCall::plain_and_white, 0, 0, 0, true}}},
      {R"({"color_key": [-1, 257.7, true]})", M::plain, {{ColourKeyCall::plain_and_white, 255, 1, 1, true}}},
      {R"({"color_key": [1e300, 0, 0]})", M::plain, {{ColourKeyCall::plain_and_white, 0, 0, 0, true}}},
      {R"({"color_key": [255, 0]})", M::hybrid, {}},
      {R"({"color_key": "magenta"})", M::hybrid, {}},
      {R"({"other": 1})", M::hybrid, {}},
      {R"([255, 0, 255])", M::hybrid, {}},
  };
  write("npcs/custom.pak", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    tables_.sprites.clear();
    const auto entry = nlohmann::json::parse(c.entry);
    sprite::with_pak("npcs/custom", [&](sprite::PakFile& pak) {
      loading::load_custom_npc_sprite(pak, tables_.sprites, entry, 20, c.mode);
    });
    // Type 20 gives 16440 + 1120 = 17560, so the block runs to 17615. The archive's single entry
    // appears under all 56 keys.
    const std::int32_t first = 16440 + 56 * 20;
    for (int d = 0; d < 56; ++d) {
      auto* s = at(TableId::sprites, first + d);
      ASSERT_NE(s, nullptr) << d;
      EXPECT_EQ(s->entry, 0);
      EXPECT_EQ(s->keys, c.expected);
    }
    // Shows that nothing was written outside the block.
    EXPECT_EQ(tables_.sprites.size(), 56u);
  }
}

// When no sprite can be made, the custom loader leaves the block as it found it, both the planted
// keys and the empty ones.
TEST_F(SpriteLoaders, CustomNpcStopsWithoutTouchingKeys) {
  write("npcs/custom.pak", 1);
  const std::int32_t first = 16440 + 56 * 12;
  // Markers at offsets 0, 5 and so on up to 55 make twelve, mixed with gaps, so erased keys and
  // newly filled keys would both be noticed.
  for (int d = 0; d < 56; d += 5) plant(TableId::sprites, first + d);
  const auto entry = nlohmann::json::parse(R"({"color_key": [1, 2, 3]})");
  factory_.make_null = true;
  sprite::with_pak("npcs/custom", [&](sprite::PakFile& pak) {
    loading::load_custom_npc_sprite(pak, tables_.sprites, entry, 12, loading::NpcColourKeyMode::plain);
  });
  for (int d = 0; d < 56; ++d) EXPECT_EQ(entry_at(TableId::sprites, first + d), d % 5 == 0 ? 999 : kAbsent) << d;

  // A colour element of the wrong type ends the step with the JSON error and leaks nothing.
  factory_.make_null = false;
  const auto bad = nlohmann::json::parse(R"({"color_key": [1, "x", 3]})");
  // The JSON error leaves through with_pak, so a caller that uses it without the guarded form has
  // to expect this exception.
  EXPECT_THROW(sprite::with_pak("npcs/custom", [&](sprite::PakFile& pak) {
                 loading::load_custom_npc_sprite(pak, tables_.sprites, bad, 12, loading::NpcColourKeyMode::plain);
               }),
               nlohmann::json::type_error);
  EXPECT_EQ(entry_at(TableId::sprites, first), 999);
  // The live count equals the number of stored sprites, so a sprite made before the error was
  // released and the markers are still owned by the table.
  EXPECT_EQ(factory_.alive, static_cast<int>(tables_.sprites.size()));
}

// store_sprite hands the sprite to the table, which destroys it on replacement or erasure. That is
// why the two sprites made here are never deleted by the test.
TEST_F(SpriteLoaders, StoreSpriteReplacesErasesAndDestroys) {
  auto* first = new qm::test::LoaderSprite("a", 1, false, &factory_.alive);
  auto* second = new qm::test::LoaderSprite("b", 2, false, &factory_.alive);
  loading::store_sprite(tables_.sprites, -5, first);
  EXPECT_EQ(entry_at(TableId::sprites, -5), 1);
  // Storing the pointer that is already there must not destroy it, or the key would be left with a
  // dead sprite.
  loading::store_sprite(tables_.sprites, -5, first);
  EXPECT_EQ(factory_.destroyed, 0);
  loading::store_sprite(tables_.sprites, -5, second);
  EXPECT_EQ(entry_at(TableId::sprites, -5), 2);
  EXPECT_EQ(factory_.destroyed, 1);
  loading::store_sprite(tables_.sprites, -5, nullptr);
  // Negative keys are widened with their sign before becoming unsigned: -5 is stored as 2^64 - 5.
  // A detour through 32 unsigned bits would give 4294967291 and look up another key.
  EXPECT_EQ(tables_.sprites.get(static_cast<std::uint64_t>(std::int64_t{-5})), nullptr);
  EXPECT_EQ(tables_.sprites.size(), 0u);
  EXPECT_EQ(factory_.destroyed, 2);
  EXPECT_EQ(factory_.alive, 0);
  // Null on an empty key changes nothing, so the destroyed count stays at 2.
  loading::store_sprite(tables_.sprites, 7, nullptr);
  EXPECT_EQ(factory_.destroyed, 2);
}

// Pins the entry-to-key pairs, which follow no formula: sprite font entry 2 goes to key 22 but
// entry 3 to key 34. Effect5 starts at entry 1, and entry 0 of the intermediate screens has a list
// of its own.
TEST_F(SpriteLoaders, FixedListsAsTheyStand) {
  struct Case {
    const loading::FixedList* list;
    const char* archive;
    TableId table;
    std::vector<std::pair<std::uint32_t, std::int32_t>> pairs;
  };
  namespace f = loading::fixed_lists;
  const Case cases[] = {
      {&f::kLoadingBackground, "interface/intermediate_screens", TableId::sprites, {{0, 51}}},
      {&f::kEquipModels, "interface/equip_models", TableId::sprites, {{0, 200}, {1, 218}, {2, 219}, {3, 240}, {4, 258}, {5, 259}}},
      {&f::kNewMaps, "interface/newmaps", TableId::sprites, {{0, 35}, {1, 36}, {2, 37}, {3, 38}, {4, 39}}},
      {&f::kSpriteFonts, "interface/sprite_fonts", TableId::sprites, {{0, 30}, {1, 31}, {2, 22}, {3, 34}}},
      {&f::kMainMenuBackground, "interface/main_menu_bg", TableId::sprites, {{0, 56}}},
      {&f::kInterface, "interface/interface", TableId::sprites, {{0, 73}}},
      {&f::kEmojiAtlas, "interface/emoji_atlas", TableId::sprites, {{0, 90}}},
      {&f::kEffect5, "effects/effect5", TableId::effects, {{1, 24}, {2, 25}, {3, 26}, {4, 27}, {5, 28}, {6, 29}, {7, 30}}},
      {&f::kAscension, "effects/EffectAscension", TableId::effects, {{4, 207}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.archive);
    EXPECT_STREQ(c.list->archive, c.archive);
    // Twelve entries are enough for all lists here, whose highest entry is 7.
    write(std::string(c.archive) + ".pak", 12);
    loading::run_fixed_list(tables_, *c.list);
    for (const auto& [entry, key] : c.pairs) {
      auto* s = at(c.table, key);
      ASSERT_NE(s, nullptr) << key;
      EXPECT_EQ(s->entry, static_cast<int>(entry));
      EXPECT_EQ(s->follows_quality, c.list->follows_quality);
    }
  }
  const std::vector<ColourKeyCall> black_without_white{{ColourKeyCall::plain, 0, 0, 0, false}};
  // The ASSERT_NE in the loop has already ended the test if key 207 or 24 is empty, so both can be
  // dereferenced.
  EXPECT_EQ(at(TableId::effects, 207)->keys, black_without_white);
  EXPECT_TRUE(at(TableId::effects, 24)->keys.empty());
}

// One .pak ending is dropped in any letter case, unless nothing would remain: ".pak" stays whole.
// Other endings are kept. A name is refused when it is empty, starts with a slash or backslash, or
// has ".." as a path part with either separator; dots inside a part, as in "a..b", are fine.
TEST_F(SpriteLoaders, EquipmentArchiveNames) {
  struct Case {
    const char* pak_file;
    const char* archive;  // nullptr: skipped
  };
  const Case cases[] = {
      {"sword.pak", "items/sword"},         {"sword.PAK", "items/sword"},
      {"sword.Pak", "items/sword"},         {"sword", "items/sword"},
      {"sword.vrn", "items/sword.vrn"},     {".pak", "items/.pak"},
      {"sub/sword.pak", "items/sub/sword"}, {"a..b.pak", "items/a..b"},
      {"", nullptr},                        {"../sword.pak", nullptr},
      {"sub/../../x.pak", nullptr},         {"..", nullptr},
      {"sub\\..\\x.pak", nullptr},          {"/etc/sword.pak", nullptr},
      {"\\abs.pak", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pak_file);
    const auto name = loading::equipment_archive_name(c.pak_file);
    if (c.archive == nullptr) {
      EXPECT_FALSE(name.has_value());
    } else {
      ASSERT_TRUE(name.has_value());
      EXPECT_EQ(*name, c.archive);
    }
  }
}

TEST_F(SpriteLoaders, EquipmentUpperCaseExtensionLoadsAndUnsafeNameWarns) {
  write("items/axe.pak", 24);
  // A decoy: if the upper-case ending were kept, the loader would add .pak and open this archive,
  // and the path check below would tell the two apart.
  write("items/axe.PAK.pak", 24);
  std::int32_t counter = 0;
  {
    qm::test::LogCapture log;
    loading::load_equipment_entry(tables_.equipment_sprites, equipment(2, "axe.PAK"), counter, 0, 10);
    EXPECT_EQ(at(TableId::equipment, 26)->path, in_folder("items/axe.pak"));
    EXPECT_EQ(log.text(), "");
  }
  {
    qm::test::LogCapture log;
    // This path leads back to an archive that exists, so the refusal rests on the name and not on
    // a failed open.
    loading::load_equipment_entry(tables_.equipment_sprites, equipment(3, "../items/axe.pak"), counter, 0, 10);
    EXPECT_EQ(at(TableId::equipment, 39), nullptr);
    EXPECT_EQ(log.count("WARN"), 1u);
    EXPECT_EQ(log.count("Skipped equipment pak '../items/axe.pak': the name leaves the items folder"), 1u);
  }
  // The skipped entry has advanced the counter as well.
  EXPECT_EQ(counter, 2);
}

// The counter before each call is compared with the half-open range 2 to 5. Ids 1 to 6 meet the
// values 0 to 5, so ids 3, 4 and 5 are in the batch, and id 4 stores nothing because its name is
// empty. It must still count: otherwise id 6 would meet the value 4 and be loaded too.
TEST_F(SpriteLoaders, EquipmentBatchBoundsCountEveryEntry) {
  write("items/axe.pak", 24);
  std::int32_t counter = 0;
  for (std::int16_t id = 1; id <= 6; ++id) {
    loading::load_equipment_entry(tables_.equipment_sprites, equipment(id, id == 4 ? "" : "axe.pak"), counter, 2, 5);
  }
  // Entries before and after the batch are counted too, so batches that walk the same list agree
  // on each entry's position.
  EXPECT_EQ(counter, 6);
  for (std::int16_t id = 1; id <= 6; ++id) {
    EXPECT_EQ(at(TableId::equipment, 13 * id) != nullptr, id == 3 || id == 5) << id;
  }
}

}  // namespace
