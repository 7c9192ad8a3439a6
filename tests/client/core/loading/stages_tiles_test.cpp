// Loading stages 4, 8 and 12 over a generated install: tiles, map objects,
// the item sheets and their own failure lines.
#include "client/core/loading/stages_tiles.h"

#include "client/windows/items/item_sprite_metadata.h"
#include "tests/client/core/loading/stages_fixture.h"
#include "tests/support/net_log_capture.h"

namespace loading = qm::loading;
using loading::TableId;
using qm::test::ColourKeyCall;
using qm::test::StageRow;

namespace {

// Adds plain text files to the generated install, because the last tile stage takes the path of a
// metadata file besides the tables.
class TileStages : public qm::test::StageFixture {
 protected:
  // Writes an empty JSON array, enough for tests that do not look at metadata. Callers keep the
  // returned string in a local, since the stage receives only its c_str() pointer.
  std::string metadata() {
    write_bytes_file("contents/ItemSpriteMetadata.json", "[]");
    return in_folder("contents/ItemSpriteMetadata.json");
  }
  void write_bytes_file(const std::string& name, const std::string& body) {
    // An output stream does not create missing folders, so the parent is made first. The stream in
    // the next statement is a temporary and closes at its end, so the text is on disk before a
    // stage reads it.
    std::filesystem::create_directories(std::filesystem::path(in_folder(name)).parent_path());
    std::ofstream(in_folder(name)) << body;
  }
};

// Rows for the first tile stage. The key ranges have gaps: objects1 ends at 209 and objects2
// starts at 211. The structures1 archive has no row and is checked separately.
const std::vector<StageRow> kStageA = {
    {"tiles/maptiles1", 40, TableId::tiles, 0, 32},
    {"tiles/sinside1", 30, TableId::tiles, 70, 27},
    {"objects/trees1", 50, TableId::tiles, 100, 46},
    {"objects/treeshadows", 50, TableId::tiles, 150, 46},
    {"objects/objects1", 12, TableId::tiles, 200, 10},
    {"objects/objects2", 12, TableId::tiles, 211, 5},
    {"objects/objects3", 12, TableId::tiles, 216, 4},
    {"objects/objects4", 12, TableId::tiles, 220, 2},
};

// Where a name carries a range, that range is also the key range: tile388-402 fills 15 keys, 388
// to 402. The archives hold more sprites than that, so the stage has to stop at the last key by
// itself.
const std::vector<StageRow> kStageB = {
    {"tiles/tile223-225", 9, TableId::tiles, 223, 3},   {"tiles/tile226-229", 9, TableId::tiles, 226, 4},
    {"objects/objects5", 9, TableId::tiles, 230, 8},    // 238 belongs to objects6
    {"objects/objects6", 9, TableId::tiles, 238, 4},    {"objects/objects7", 9, TableId::tiles, 242, 7},
    {"tiles/maptiles2", 20, TableId::tiles, 300, 15},   {"tiles/maptiles4", 20, TableId::tiles, 320, 10},
    {"tiles/maptiles5", 20, TableId::tiles, 330, 19},   {"tiles/maptiles6", 20, TableId::tiles, 349, 4},
    {"tiles/maptiles353-361", 20, TableId::tiles, 353, 9},
    {"tiles/tile363-366", 20, TableId::tiles, 363, 4},  {"tiles/tile367-367", 20, TableId::tiles, 367, 1},
    {"tiles/tile370-381", 20, TableId::tiles, 370, 12}, {"tiles/tile382-387", 20, TableId::tiles, 382, 6},
    {"tiles/tile388-402", 20, TableId::tiles, 388, 15},
};

// The htile406-421 sheet repeats the keys of tile406-421 with 10000 added. The item-dynamic row
// uses the sprites table, so its key 400 does not clash with tile 400, and key 403 there must stay
// empty.
const std::vector<StageRow> kStageC = {
    {"tiles/tile403-405", 40, TableId::tiles, 403, 3},    {"tiles/tile406-421", 40, TableId::tiles, 406, 16},
    {"tiles/htile406-421", 40, TableId::tiles, 10406, 16},
    {"tiles/tile422-429", 40, TableId::tiles, 422, 8},    {"tiles/tile430-443", 40, TableId::tiles, 430, 14},
    {"tiles/tile444-444", 40, TableId::tiles, 444, 1},    {"tiles/tile445-461", 40, TableId::tiles, 445, 17},
    {"tiles/tile462-473", 40, TableId::tiles, 462, 12},   {"tiles/tile474-478", 40, TableId::tiles, 474, 5},
    {"tiles/tile479-488", 40, TableId::tiles, 479, 10},   {"tiles/tile489-522", 40, TableId::tiles, 489, 34},
    {"tiles/tile523-530", 40, TableId::tiles, 523, 8},    {"tiles/tile531-540", 40, TableId::tiles, 531, 10},
    {"tiles/tile541-545", 40, TableId::tiles, 541, 5},    {"objects/Books", 40, TableId::tiles, 550, 6},
    {"objects/item-dynamic", 40, TableId::sprites, 400, 3, true},
    {"items/item_atlas", 5, TableId::item_atlas, 0, 3},
};

TEST_F(TileStages, EveryArchiveLandsUnderItsKeys) {
  install(kStageA);
  write("objects/structures1.pak", 6);
  install(kStageB);
  install(kStageC);
  write("items/pet_eggs.pak", 1);
  write("items/torch.pak", 1);
  const std::string meta = metadata();
  loading::run_tiles_a_stage(tables_);
  loading::run_tiles_b_stage(tables_);
  loading::run_tiles_c_stage(tables_, meta.c_str());
  expect_rows(kStageA);
  expect_rows(kStageB);
  expect_rows(kStageC);
  // In structures1 the entry is the key minus 50, so key 51 holds entry 1 and key 55 holds entry
  // 5.
  EXPECT_EQ(entry_at(TableId::tiles, 51), 1);
  EXPECT_EQ(entry_at(TableId::tiles, 55), 5);
  // The atlas archive has 5 sprites but only entries 0 to 2 belong in the table. Entry 0 at keys 3
  // and 4 shows that these came from the pet egg and torch archives, not from atlas entries 3 and
  // 4.
  EXPECT_EQ(entry_at(TableId::item_atlas, 3), 0);
  EXPECT_EQ(entry_at(TableId::item_atlas, 4), 0);
  EXPECT_EQ(at(TableId::tiles, 70)->follows_quality, false);
  EXPECT_EQ(at(TableId::tiles, 100)->follows_quality, true);
  EXPECT_EQ(at(TableId::sprites, 400)->follows_quality, false);
  // Tile 24 alone is flooded black.
  EXPECT_EQ(at(TableId::tiles, 24)->keys, (std::vector<ColourKeyCall>{{ColourKeyCall::flood, 0, 0, 0, false}}));
  EXPECT_TRUE(at(TableId::tiles, 23)->keys.empty());
  EXPECT_EQ(console_, "");
}

// With four sprites instead of six, the list ends after key 553, and the colour keying has to cope
// with the two keys that were never filled.
TEST_F(TileStages, BooksWithFourSpritesKeyOnlyThose) {
  write("objects/Books.pak", 4);
  const std::string meta = metadata();
  loading::run_tiles_c_stage(tables_, meta.c_str());
  // The whole call list is compared, so a sprite keyed twice, or with another mode or colour,
  // fails as well.
  const std::vector<ColourKeyCall> keyed{{ColourKeyCall::plain_and_white, 119, 103, 103, true}};
  for (std::int32_t key = 550; key <= 553; ++key) {
    ASSERT_NE(at(TableId::tiles, key), nullptr) << key;
    EXPECT_EQ(at(TableId::tiles, key)->keys, keyed) << key;
  }
  EXPECT_EQ(at(TableId::tiles, 554), nullptr);
  EXPECT_EQ(at(TableId::tiles, 555), nullptr);
}

TEST_F(TileStages, ItemSheetFailuresUseTheirOwnLines) {
  struct Case {
    const char* name;
    bool pet_eggs;
    bool torch;
    const char* warn_start;  // the one WARN message expected, or null
    const char* warn_tail;
  };
  const Case cases[] = {
      {"both present", true, true, nullptr, nullptr},
      {"torch missing", true, false, "items/torch: ", " (la Antorcha de Fuego queda con el icono del atlas)"},
      {"pet eggs missing", false, true, "items/pet_eggs: ",
       " (los huevos de las mascotas quedan con el icono del atlas)"},
  };
  const std::string meta = metadata();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Files from the previous case would otherwise remain: the torch written for the first case
    // would still be there in the one that expects it missing.
    std::filesystem::remove_all(in_folder("items"));
    // Exactly three sprites fill keys 0 to 2, which leaves 3 and 4 to the pet egg and torch
    // archives.
    write("items/item_atlas.pak", 3);
    if (c.pet_eggs) write("items/pet_eggs.pak", 1);
    if (c.torch) write("items/torch.pak", 1);
    table(TableId::item_atlas).clear();
    qm::test::LogCapture log;
    loading::run_tiles_c_stage(tables_, meta.c_str());
    // No tile or object archives are written here, yet the first case expects no WARN line at all.
    // Their failures must therefore not be logged with that word.
    const auto warns = lines_with(log.text(), "WARN");
    EXPECT_EQ(entry_at(TableId::item_atlas, 3), c.pet_eggs ? 0 : kAbsent);
    EXPECT_EQ(entry_at(TableId::item_atlas, 4), c.torch ? 0 : kAbsent);
    if (c.warn_start == nullptr) {
      EXPECT_TRUE(warns.empty());
      // There is no line to inspect in this case, and the checks below index warns[0].
      continue;
    }
    ASSERT_EQ(warns.size(), 1u);
    // The message is searched for within the line, not at its start, because the log may put its
    // own text in front. The position found is also used to measure the message length at the end.
    const std::size_t at_msg = warns[0].find(c.warn_start);
    ASSERT_NE(at_msg, std::string::npos) << warns[0];
    // The message starts with the archive name: no other prefix of ours.
    EXPECT_EQ(warns[0].find("Failed to load"), std::string::npos);
    EXPECT_TRUE(warns[0].ends_with(c.warn_tail)) << warns[0];
    // The exception's text sits between the two.
    EXPECT_GT(warns[0].size(), at_msg + std::string(c.warn_start).size() + std::string(c.warn_tail).size());
  }
}

TEST_F(TileStages, GuardedStepsReportAndGoOn) {
  // No structures and no atlas: each is one "Failed to load" line and the
  // rest of the stage still loads.
  write("objects/trees1.pak", 46);
  // Both archives hold exactly as many sprites as their lists need, so the last keys can be
  // checked below: 145 is 100 + 45 and 555 is 550 + 5. Finding them shows that each list ran to
  // its end despite the failures.
  write("objects/Books.pak", 6);
  const std::string meta = metadata();
  // One capture spans both stages, so a count of 1 also means that neither stage repeats the
  // other's line.
  qm::test::LogCapture log;
  loading::run_tiles_a_stage(tables_);
  loading::run_tiles_c_stage(tables_, meta.c_str());
  EXPECT_EQ(log.count("Failed to load 'objects/structures1': "), 1u);
  EXPECT_EQ(log.count("Failed to load 'items/item_atlas': "), 1u);
  EXPECT_EQ(entry_at(TableId::tiles, 145), 45);
  EXPECT_EQ(entry_at(TableId::tiles, 555), 5);
}

TEST_F(TileStages, MetadataIsReadFromTheGivenFile) {
  write_bytes_file("contents/ItemSpriteMetadata.json", R"([{"id": 7, "sheet": 1}])");
  // The metadata is a process-wide instance. It is emptied first so that the check below can pass
  // only through this run, and again at the end so that the entry does not reach other tests.
  ItemSpriteMetadata::instance().clear();
  loading::run_tiles_c_stage(tables_, in_folder("contents/ItemSpriteMetadata.json").c_str());
  EXPECT_FALSE(ItemSpriteMetadata::instance().empty());
  ItemSpriteMetadata::instance().clear();
}

}  // namespace
