// The item and NPC lookups of the game object: definitions by id and name, the
// sheet and frame that draw an item, NPC names.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "client/assets/null_sprite.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_sprite_metadata.h"
#include "tests/client/game_fixture.h"
#include "tests/support/net_log_capture.h"

namespace {

using qm::shared::sprite::ISprite;
using qm::shared::sprite::NullSprite;

// A sheet that is only told apart by its address.
class FakeSheet : public NullSprite {};

std::unique_ptr<CItem> item_named(const std::string& name) {
  auto item = std::make_unique<CItem>();
  item->name = name;
  return item;
}

// A caller's zero-padded name field, with optional bytes after the name's end.
std::array<char, 42> name_buffer(const std::string& bytes) {
  std::array<char, 42> out{};
  std::memcpy(out.data(), bytes.data(), std::min(bytes.size(), out.size()));
  return out;
}

class ItemLookups : public ::testing::Test {
 protected:
  qm::test::SettingsHome home;
  qm::test::TestGame game;
};

TEST_F(ItemLookups, ItemConfigOnlyForIdsOneTo6999) {
  game.item_table[1] = item_named("first");
  game.item_table[6999] = item_named("last");
  game.item_table[0] = item_named("never used");
  struct Case {
    int id;
    const char* name;  // null: no item
  };
  const Case cases[] = {
      {1, "first"}, {6999, "last"}, {0, nullptr}, {7000, nullptr}, {-1, nullptr},
      {2, nullptr}, {70000, nullptr}, {-7000, nullptr},
  };
  for (const Case& c : cases) {
    const CItem* item = game.get_item_config(c.id);
    if (c.name == nullptr) {
      EXPECT_EQ(item, nullptr) << c.id;
    } else {
      ASSERT_NE(item, nullptr) << c.id;
      EXPECT_EQ(item->name, c.name);
    }
  }
}

TEST_F(ItemLookups, ItemIdByNameComparesThe41ByteField) {
  game.item_table[3] = item_named(std::string("Sword\0abc", 9));
  game.item_table[5] = item_named("Sword");
  game.item_table[8] = item_named("Sword");
  game.item_table[9] = item_named(std::string(41, 'L'));
  game.item_table[10] = item_named("Shield");
  game.item_table[0] = item_named("Ghost");
  struct Case {
    const char* label;
    std::string buffer;
    std::uint16_t expected;
  };
  const Case cases[] = {
      {"plain name: the smallest of equal ids", "Sword", 5},
      {"bytes after the end of the name count", std::string("Sword\0abc", 9), 3},
      {"other bytes after the end", std::string("Sword\0abd", 9), 0},
      {"41 characters fill the field", std::string(41, 'L'), 9},
      {"the 42nd byte is not compared", std::string(41, 'L') + "X", 9},
      {"prefix only", "Swor", 0},
      {"case counts", "shield", 0},
      {"slot 0 is never searched", "Ghost", 0},
      {"empty name", "", 0},
  };
  for (const Case& c : cases) {
    const auto buffer = name_buffer(c.buffer);
    EXPECT_EQ(game.find_item_id_by_name(buffer.data()), c.expected) << c.label;
  }
  EXPECT_EQ(game.find_item_id_by_name(nullptr), 0);
}

TEST_F(ItemLookups, NpcNamesOfPresentTypesBelow200) {
  game.npc_types[0] = {1, "Slime", 1, 0};
  game.npc_types[5] = {2, "Orc", 1, 0};
  game.npc_types[6] = {2, "Hidden", 0, 0};
  game.npc_types[199] = {3, "Dragon", 1, 0};
  struct Case {
    std::int16_t type;
    const char* expected;
  };
  const Case cases[] = {
      {0, "Slime"},     {5, "Orc"},       {6, "Unknown"},  {199, "Dragon"},   {7, "Unknown"},
      {-1, "Unknown"}, {200, "Unknown"}, {-32768, "Unknown"}, {32767, "Unknown"},
  };
  for (const Case& c : cases) EXPECT_EQ(game.get_npc_name(c.type), c.expected) << c.type;
}

// Item sheets 0 to 4 and the metadata entries the draw cases use.
class ItemDrawing : public ItemLookups {
 protected:
  void SetUp() override {
    for (std::uint64_t n = 0; n <= 4; ++n) {
      sheets[n] = new FakeSheet;
      game.item_sprites.set(n, sheets[n]);
    }
    qm::test::SettingsTestHome::write(folder.path() / "meta.json", R"([
      {"id": 10, "pak_file": "blade",
       "male": {"equip_frame_index": 1, "ground_frame_index": 2, "pack_frame_index": 3},
       "female": {"equip_frame_index": 11, "ground_frame_index": 12, "pack_frame_index": 13}},
      {"id": 20, "sheet": 4, "sheet_frame": 7, "sheet_ground_frame": 8,
       "inventory_frame_index": 30, "ground_frame_index": 31},
      {"id": 21, "sheet": 4, "sheet_frame": 7, "inventory_frame_index": 30},
      {"id": 22, "sheet": 9, "sheet_frame": 5, "inventory_frame_index": 40, "ground_frame_index": 41},
      {"id": 23, "inventory_frame_index": 50, "ground_frame_index": 51},
      {"id": 24, "sheet": 4, "sheet_frame": -1, "inventory_frame_index": 60},
      {"id": 25, "pak_file": "plain"}
    ])");
    ASSERT_TRUE(ItemSpriteMetadata::load(ItemSpriteMetadata::instance(), (folder.path() / "meta.json").string()));
  }
  void TearDown() override { ItemSpriteMetadata::instance().clear(); }

  // The stand-in the client draws for a missing sheet (named for it).
  static bool is_null_sprite(const ISprite* sprite) { return NullSprite::is_stand_in(sprite); }

  qm::test::TempDir folder;
  std::array<ISprite*, 5> sheets{};
};

TEST_F(ItemDrawing, SheetAndFrameByEntryKindAtlasTypeAndSex) {
  struct Case {
    std::int16_t display_id;
    int atlas_type;
    int female;
    int sheet;  // -1: the null sprite
    std::int16_t frame;
  };
  const Case cases[] = {
      // Equipment: the atlas type's own sheet; frames from the wearer's set.
      {10, 0, 0, 0, 1},
      {10, 1, 0, 1, 2},
      {10, 2, 0, 2, 3},
      {10, 0, 1, 0, 11},
      {10, 1, 1, 1, 12},
      {10, 2, 7, 2, 13},
      {10, 3, 0, 3, 0},
      {10, 4, 1, 4, 0},
      {25, 2, 0, 2, -1},
      // A shared sheet with its own frames; its ground frame on the ground.
      {20, 0, 0, 4, 7},
      {20, 1, 0, 4, 8},
      {20, 2, 0, 4, 7},
      {20, 3, 0, 4, 7},
      {21, 1, 0, 4, 7},
      // A shared sheet that is not loaded, or no frame in it: the atlas sheets.
      {22, 0, 0, 2, 40},
      {22, 1, 0, 1, 41},
      {22, 2, 0, 2, 40},
      {22, 3, 0, 3, 40},
      {24, 0, 0, 2, 60},
      // No shared sheet: the pack sheet stands in for atlas type 0.
      {23, 0, 0, 2, 50},
      {23, 1, 1, 1, 51},
      {23, 2, 0, 2, 50},
      {23, 4, 0, 4, 50},
      // Unmapped: no entry, a negative id, an atlas type without a sheet.
      {11, 0, 0, -1, 0},
      {-1, 0, 0, -1, 0},
      {-20, 2, 0, -1, 0},
      {23, 5, 0, -1, 0},
      {23, -1, 0, -1, 0},
      {10, 5, 0, -1, 0},
  };
  for (const Case& c : cases) {
    const ItemDraw draw = game.get_item_draw(c.display_id, c.atlas_type, c.female);
    if (c.sheet < 0) {
      EXPECT_TRUE(is_null_sprite(draw.sprite)) << c.display_id << " atlas " << c.atlas_type << " female " << c.female;
    } else {
      EXPECT_EQ(draw.sprite, sheets[static_cast<std::size_t>(c.sheet)])
          << c.display_id << " atlas " << c.atlas_type << " female " << c.female;
    }
    EXPECT_EQ(draw.frame, c.frame) << c.display_id << " atlas " << c.atlas_type << " female " << c.female;
  }
}

TEST_F(ItemDrawing, AMissingPackSheetGivesTheNullSpriteForTheInventory) {
  game.item_sprites.set(2, nullptr);
  const ItemDraw draw = game.get_item_draw(23, 0, 0);
  EXPECT_TRUE(is_null_sprite(draw.sprite));
  EXPECT_EQ(draw.frame, 50);
}

TEST_F(ItemDrawing, ANullSheetUnderTheAtlasTypeIsUnmapped) {
  game.item_sprites.set(1, nullptr);
  const ItemDraw draw = game.get_item_draw(10, 1, 0);
  EXPECT_TRUE(is_null_sprite(draw.sprite));
  EXPECT_EQ(draw.frame, 0);
}

TEST_F(ItemDrawing, AnUnmappedItemIsReportedOncePerAtlasType) {
  qm::test::LogCapture log;
  // The report set lasts the whole run: every run of this test draws ids that
  // nothing has drawn before.
  static std::int16_t next_id = 3171;
  const std::int16_t missing = next_id;
  const std::int16_t negative = static_cast<std::int16_t>(-next_id);
  next_id = static_cast<std::int16_t>(next_id + 1);
  const std::string id = std::to_string(missing);
  // Entry 23 exists, but sheet 6 does not; each run uses its own sheet number.
  static int next_sheet = 6;
  const int absent_sheet = next_sheet++;

  for (int frame = 0; frame < 100; ++frame) {
    for (int atlas = 0; atlas <= 2; ++atlas) {
      EXPECT_TRUE(is_null_sprite(game.get_item_draw(missing, atlas, frame % 2).sprite));
    }
    game.get_item_draw(23, absent_sheet, 0);
    game.get_item_draw(negative, 0, 0);
  }
  for (int atlas = 0; atlas <= 2; ++atlas) {
    EXPECT_EQ(log.count("[WARN] get_item_draw: unmapped display_id=" + id + " atlas_type=" + std::to_string(atlas) +
                        " (check inventory for items with missing sprites)"),
              1u)
        << atlas;
  }
  EXPECT_EQ(log.count("display_id=" + id + " "), 3u);
  EXPECT_EQ(log.count("unmapped display_id=23 atlas_type=" + std::to_string(absent_sheet) + " "), 1u);
  EXPECT_EQ(log.count("unmapped display_id=-" + id + " atlas_type=0 "), 1u);
  EXPECT_EQ(log.count("get_item_draw"), 5u);
}

}  // namespace
