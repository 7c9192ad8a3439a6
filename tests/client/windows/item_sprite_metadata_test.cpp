// The item sprite table read from its JSON file: entries, defaults, and what
// broken files leave behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/windows/items/item_sprite_metadata.h"
#include "tests/client/core/settings/settings_test_home.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

// The tests write JSON to this path in a scratch folder, load it into a table, and check the
// entries and the log lines. A text `pak_file` makes an archive entry, which takes the equip type
// and the male and female frames; any other entry takes the sheet fields. A bad value costs only
// its field and a bad id only its entry, while a file that cannot be read as an array leaves the
// table as it was.
constexpr const char* kPath = kItemSpriteMetadataFile;

class ItemSpriteMetadataLoad : public ::testing::Test {
 protected:
  // Writes under the scratch folder but loads by the relative path, which works because `cwd` has
  // made that folder the working directory.
  bool load(const std::string& text) {
    qm::test::SettingsTestHome::write(folder.path() / kPath, text);
    return ItemSpriteMetadata::load(table, kPath);
  }
  // Lists the keys in iteration order, so comparing with a fixed list checks the order as well as
  // the contents.
  std::vector<std::int16_t> ids() const {
    std::vector<std::int16_t> out;
    for (const auto& [id, entry] : table) out.push_back(id);
    return out;
  }

  qm::test::TempDir folder;
  // Must stay below `folder`: members are built in declaration order, and this one needs the
  // folder's path.
  qm::test::ScopedWorkingDir cwd{folder.path()};
  qm::test::LogCapture log;
  ItemSpriteMetadata table;
};

TEST_F(ItemSpriteMetadataLoad, ReadsEquipmentAndSheetEntries) {
  ASSERT_TRUE(load(R"([
    {"id": 10, "pak_file": "sword", "equip_type": "weapon",
     "male": {"equip_frame_index": 1, "ground_frame_index": 2, "pack_frame_index": 3,
              "pak_index_start": 100, "pak_index_end": 112},
     "female": {"equip_frame_index": 11, "pak_index_end": 7},
     "sheet": 5, "sheet_frame": 6, "inventory_frame_index": 9},
    {"id": 20, "inventory_frame_index": 30, "ground_frame_index": 31, "sheet": 4,
     "sheet_frame": 7, "sheet_ground_frame": 8,
     "male": {"equip_frame_index": 1}},
    {"id": 21}
  ])"));
  EXPECT_EQ(ids(), (std::vector<std::int16_t>{10, 20, 21}));

  const ItemSpriteMeta* sword = table.find(10);
  ASSERT_NE(sword, nullptr);
  EXPECT_EQ(sword->id, 10);
  EXPECT_TRUE(sword->has_pak);
  EXPECT_EQ(sword->pak_file, "sword");
  EXPECT_EQ(sword->equip_type, 0);
  EXPECT_EQ(sword->male.equip_frame_index, 1);
  EXPECT_EQ(sword->male.ground_frame_index, 2);
  EXPECT_EQ(sword->male.pack_frame_index, 3);
  EXPECT_EQ(sword->male.pak_index_start, 100);
  EXPECT_EQ(sword->male.pak_index_end, 112);
  EXPECT_EQ(sword->female.equip_frame_index, 11);
  // The female part gives only two of its five fields. Missing frame numbers stay at -1 but a
  // missing start index stays at 0, so the two kinds of default differ.
  EXPECT_EQ(sword->female.ground_frame_index, -1);
  EXPECT_EQ(sword->female.pack_frame_index, -1);
  EXPECT_EQ(sword->female.pak_index_start, 0);
  EXPECT_EQ(sword->female.pak_index_end, 7);
  // An archive entry takes no sheet fields.
  EXPECT_EQ(sword->sheet, -1);
  EXPECT_EQ(sword->sheet_frame, -1);
  EXPECT_EQ(sword->inventory_frame_index, -1);

  const ItemSpriteMeta* potion = table.find(20);
  ASSERT_NE(potion, nullptr);
  EXPECT_FALSE(potion->has_pak);
  EXPECT_EQ(potion->pak_file, "");
  EXPECT_EQ(potion->equip_type, ItemSpriteMeta::kEquipNone);
  EXPECT_EQ(potion->inventory_frame_index, 30);
  EXPECT_EQ(potion->ground_frame_index, 31);
  EXPECT_EQ(potion->sheet, 4);
  EXPECT_EQ(potion->sheet_frame, 7);
  EXPECT_EQ(potion->sheet_ground_frame, 8);
  // A sheet entry takes no archive frames.
  EXPECT_EQ(potion->male.equip_frame_index, -1);

  // An id alone is enough to make an entry, with every sheet field at -1.
  const ItemSpriteMeta* bare = table.find(21);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->inventory_frame_index, -1);
  EXPECT_EQ(bare->ground_frame_index, -1);
  EXPECT_EQ(bare->sheet, -1);
  EXPECT_EQ(bare->sheet_frame, -1);
  EXPECT_EQ(bare->sheet_ground_frame, -1);

  // 11 lies between two ids that exist, so find() has to match exactly and not return a neighbour.
  EXPECT_EQ(table.find(11), nullptr);
  EXPECT_EQ(log.count("ItemSpriteMetadata: loaded 3 entries from contents/ItemSpriteMetadata.json"), 1u);
}

TEST_F(ItemSpriteMetadataLoad, EquipTypeNames) {
  struct Case {
    const char* json_value;
    std::uint8_t expected;
  };
  // The eight names map to 0 to 7 in this order, and everything else gives 255. The match is
  // case-sensitive, and the number 3 is refused even though it is the code of "helm".
  const Case cases[] = {
      {R"("weapon")", 0}, {R"("shield")", 1}, {R"("armor")", 2},     {R"("helm")", 3},
      {R"("pants")", 4},  {R"("boots")", 5},  {R"("mantle")", 6},    {R"("arm_armor")", 7},
      {R"("Weapon")", 255}, {R"("")", 255}, {R"("cape")", 255}, {"3", 255}, {"null", 255},
  };
  for (const Case& c : cases) {
    // The value is pasted in as raw JSON, so the names bring their own quotes while 3 and null
    // arrive as a number and a null.
    ASSERT_TRUE(load(std::string(R"([{"id": 1, "pak_file": "p", "equip_type": )") + c.json_value + "}]"))
        << c.json_value;
    ASSERT_NE(table.find(1), nullptr);
    EXPECT_EQ(table.find(1)->equip_type, c.expected) << c.json_value;
  }
}

TEST_F(ItemSpriteMetadataLoad, SkipsElementsThatAreNotEntriesWithoutALogLine) {
  // An object without an id is passed over as silently as the elements that are no objects; an id
  // of the wrong type, by contrast, is logged.
  ASSERT_TRUE(load(R"([5, "text", null, [1, 2], {"sheet": 3}, {"id": 7, "sheet": 1}])"));
  EXPECT_EQ(ids(), std::vector<std::int16_t>{7});
  EXPECT_EQ(log.count("[WARN]"), 0u);
  EXPECT_EQ(log.count("[ERROR]"), 0u);
}

TEST_F(ItemSpriteMetadataLoad, TheLaterOfTwoEntriesWithOneIdWins) {
  ASSERT_TRUE(load(R"([{"id": 4, "sheet": 1, "sheet_frame": 2}, {"id": 4, "sheet": 9}])"));
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table.find(4)->sheet, 9);
  // The second entry gives no sheet_frame, so -1 instead of 2 shows that the two were not merged.
  EXPECT_EQ(table.find(4)->sheet_frame, -1);
}

// The later entry replaces the earlier one whole, even when one names a
// sprite archive and the other a sheet.
TEST_F(ItemSpriteMetadataLoad, ALaterEntryReplacesAnEarlierOneOfAnotherKind) {
  ASSERT_TRUE(load(R"([{"id": 6, "pak_file": "axe", "equip_type": "weapon", "male": {"equip_frame_index": 4}},
                       {"id": 6, "sheet": 2, "inventory_frame_index": 8}])"));
  const ItemSpriteMeta* entry = table.find(6);
  ASSERT_NE(entry, nullptr);
  EXPECT_FALSE(entry->has_pak);
  EXPECT_EQ(entry->pak_file, "");
  EXPECT_EQ(entry->equip_type, ItemSpriteMeta::kEquipNone);
  EXPECT_EQ(entry->male.equip_frame_index, -1);
  EXPECT_EQ(entry->sheet, 2);
  EXPECT_EQ(entry->inventory_frame_index, 8);
}

TEST_F(ItemSpriteMetadataLoad, AnArchiveEntryWithoutMaleFramesKeepsTheDefaults) {
  ASSERT_TRUE(load(R"([{"id": 3, "pak_file": ""}])"));
  const ItemSpriteMeta* entry = table.find(3);
  ASSERT_NE(entry, nullptr);
  // Naming an archive is enough for has_pak; without a male object the frames stay at -1 and the
  // index bounds at 0.
  EXPECT_TRUE(entry->has_pak);
  EXPECT_EQ(entry->male.equip_frame_index, -1);
  EXPECT_EQ(entry->male.ground_frame_index, -1);
  EXPECT_EQ(entry->male.pack_frame_index, -1);
  EXPECT_EQ(entry->male.pak_index_start, 0);
  EXPECT_EQ(entry->male.pak_index_end, 0);
}

TEST_F(ItemSpriteMetadataLoad, ValuesOfTheWrongTypeKeepTheirDefaults) {
  ASSERT_TRUE(load(R"([
    {"id": 1, "sheet": "4", "sheet_frame": 2.9, "ground_frame_index": true, "inventory_frame_index": null},
    {"id": "2", "sheet": 1},
    {"id": 3, "pak_file": "p", "male": 5, "female": {"equip_frame_index": [1], "pack_frame_index": 6}},
    {"id": 4, "pak_file": 12, "sheet": 8},
    {"id": -40000, "sheet": 1e300}
  ])"));
  // The entry with a text id is missing, but -40000 is a number and is kept: cut to 16 bits it
  // becomes -40000 + 65536 = 25536.
  EXPECT_EQ(ids(), (std::vector<std::int16_t>{1, 3, 4, 25536}));

  const ItemSpriteMeta* first = table.find(1);
  EXPECT_EQ(first->sheet, -1);
  // A fraction is accepted and cut, 2.9 to 2, while text, true and null leave the default.
  EXPECT_EQ(first->sheet_frame, 2);
  EXPECT_EQ(first->ground_frame_index, -1);
  EXPECT_EQ(first->inventory_frame_index, -1);

  const ItemSpriteMeta* third = table.find(3);
  EXPECT_TRUE(third->has_pak);
  EXPECT_EQ(third->male.equip_frame_index, -1);
  EXPECT_EQ(third->female.equip_frame_index, -1);
  EXPECT_EQ(third->female.pack_frame_index, 6);

  // A non-text archive name is no archive: the entry is a sheet entry.
  const ItemSpriteMeta* fourth = table.find(4);
  EXPECT_FALSE(fourth->has_pak);
  EXPECT_EQ(fourth->sheet, 8);

  // 1e300 is a number but does not fit 16 bits. Unlike the id it is not wrapped, so the field
  // keeps -1.
  EXPECT_EQ(table.find(25536)->sheet, -1);

  // Each of these refusals is logged exactly once. The line names the entry by its stored id, so
  // the last one says 25536 and not -40000, and a nested field is written with its parent, as in
  // "female.equip_frame_index".
  EXPECT_EQ(log.count("entry 1 has a \"sheet\" that is not a 16-bit number"), 1u);
  EXPECT_EQ(log.count("entry 1 has a \"ground_frame_index\" that is not a 16-bit number"), 1u);
  EXPECT_EQ(log.count("entry 1 has a \"inventory_frame_index\" that is not a 16-bit number"), 1u);
  EXPECT_EQ(log.count("skipped an entry whose \"id\" is not a number"), 1u);
  EXPECT_EQ(log.count("entry 3 has a \"male\" that is not an object"), 1u);
  EXPECT_EQ(log.count("entry 3 has a \"female.equip_frame_index\" that is not a 16-bit number"), 1u);
  EXPECT_EQ(log.count("entry 25536 has a \"sheet\" that is not a 16-bit number"), 1u);
}

TEST_F(ItemSpriteMetadataLoad, ABrokenFileIsLoggedAndKeepsTheEntries) {
  struct Case {
    const char* name;
    const char* text;  // null: no file at all
    const char* line;
  };
  // A missing file is only a warning, while a file that is there but unusable is an error. Text
  // after a complete array still counts as a parse error, and valid JSON with another root gets a
  // message of its own.
  const Case cases[] = {
      {"missing file", nullptr, "[WARN] ItemSpriteMetadata: failed to open contents/ItemSpriteMetadata.json"},
      {"truncated", R"([{"id": 1, "sheet": )", "[ERROR] ItemSpriteMetadata: JSON parse error: "},
      {"empty", "", "[ERROR] ItemSpriteMetadata: JSON parse error: "},
      {"trailing garbage", R"([{"id": 1}] x)", "[ERROR] ItemSpriteMetadata: JSON parse error: "},
      {"object root", R"({"id": 1, "sheet": 2})", "[ERROR] ItemSpriteMetadata: root is not an array"},
      {"number root", "42", "[ERROR] ItemSpriteMetadata: root is not an array"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(folder.path() / kPath);
    // A good table is loaded before each broken file. Some of the broken texts contain an entry
    // with id 1 ahead of the error, so finding only id 9 afterwards shows that nothing from a
    // failed load reaches the table.
    ASSERT_TRUE(load(R"([{"id": 9, "sheet": 3}])")) << c.name;
    if (c.text != nullptr) {
      EXPECT_FALSE(load(c.text)) << c.name;
    } else {
      std::filesystem::remove(folder.path() / kPath);
      EXPECT_FALSE(ItemSpriteMetadata::load(table, kPath)) << c.name;
    }
    EXPECT_EQ(ids(), std::vector<std::int16_t>{9}) << c.name;
    EXPECT_EQ(table.find(9)->sheet, 3) << c.name;
    EXPECT_NE(log.text().find(c.line), std::string::npos) << c.name;
  }
}

TEST_F(ItemSpriteMetadataLoad, AnEmptyArrayEmptiesTheTable) {
  ASSERT_TRUE(load(R"([{"id": 9}])"));
  // An empty array is a valid file, so it replaces the entry loaded before, where a broken file
  // would have kept it.
  ASSERT_TRUE(load("[]"));
  EXPECT_TRUE(table.empty());
}

TEST(ItemSpriteMetadata, IterationIsInIdOrderAndRepeatable) {
  // Without the fixture, this test sets up its own folder and working directory, in the same
  // order.
  qm::test::TempDir folder;
  qm::test::ScopedWorkingDir cwd{folder.path()};
  qm::test::SettingsTestHome::write(folder.path() / kPath,
                                    R"([{"id": 30}, {"id": -2}, {"id": 7}, {"id": 1000}])");
  ItemSpriteMetadata table;
  ASSERT_TRUE(ItemSpriteMetadata::load(table, kPath));
  std::vector<std::int16_t> first;
  std::vector<std::int16_t> second;
  // One pass collects the id stored in the entry and the other the key, so the comparison of the
  // two lists also proves that they agree.
  for (const auto& [id, entry] : table) first.push_back(entry.id);
  for (const auto& [id, entry] : table) second.push_back(id);
  // The order is by signed value, whatever the order in the file; compared as unsigned, -2 would
  // be 65534 and come last.
  EXPECT_EQ(first, (std::vector<std::int16_t>{-2, 7, 30, 1000}));
  EXPECT_EQ(first, second);
}

TEST(ItemSpriteMetadata, TheInstanceIsOneTable) {
  // Compares addresses, so both calls must return the same object. The other tests load into
  // tables of their own and leave this shared one alone.
  EXPECT_EQ(&ItemSpriteMetadata::instance(), &ItemSpriteMetadata::instance());
}

}  // namespace
