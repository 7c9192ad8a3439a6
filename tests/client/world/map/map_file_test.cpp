// Reading ".amd" map files into the tile grid: header forms, record order,
// flags, refused sizes, missing and cut files.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/world/map/map_data.h"
#include "tests/support/amd_writer.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using qm::test::AmdRecord;
using namespace std::string_literals;

// Writes map files into a temporary directory, loads them over an already loaded 4 x 4 map and
// compares sizes, tiles and log lines. Starting from a loaded map is what makes the checks work: a
// tile that the second load did not write still shows the old values, while one it zeroed or
// filled does not. The MapHeader tests at the end skip the files and hand parse_header a raw
// header block. A TileCheck is one expected tile, position first.
struct TileCheck {
  int x;
  int y;
  std::int16_t tile_sprite;
  std::int16_t tile_frame;
  std::int16_t object_sprite;
  std::int16_t object_frame;
  int walkable;
  int teleport;
};

// A record whose four numbers tell which record it was.
AmdRecord numbered(int n, std::uint8_t flags = 0) {
  // numbered(2) gives 2, 102, -2 and 1002, so swapped fields or a record on the wrong tile show up
  // at once. The closing 0xEE has no counterpart in TileCheck and is never compared.
  return {static_cast<std::int16_t>(n), static_cast<std::int16_t>(100 + n),
          static_cast<std::int16_t>(-n), static_cast<std::int16_t>(1000 + n), flags, 0xEE};
}

// The map every case starts from: 4 x 4 tiles of sheet 9, frame 9, with a
// teleport flag, so untouched tiles stand out.
constexpr TileCheck kOld = {0, 0, 9, 9, 0, 0, 1, 1};

// The expectation for a tile the load under test must not have touched.
TileCheck old_at(int x, int y) {
  TileCheck c = kOld;
  c.x = x;
  c.y = y;
  return c;
}

// Sixteen records fill the 4 x 4 map. Flag 0x40 sets teleport and leaves the tile walkable, which
// matches the two closing ones in kOld.
std::vector<AmdRecord> old_records() {
  return std::vector<AmdRecord>(16, AmdRecord{9, 9, 0, 0, 0x40, 0});
}

class MapFileTest : public ::testing::Test {
 protected:
  // Runs before each test and is called again by the table loops, so it has to be repeatable: it
  // rewrites old.amd and replaces the map, which drops whatever the previous case loaded.
  void SetUp() override {
    qm::test::write_amd("mapdata/old.amd", "MAPSIZEX 4 MAPSIZEY 4", old_records());
    map = std::make_unique<CMapData>(nullptr);
    map->open_map_data_file("mapdata/old.amd");
    ASSERT_EQ(map->map_size_x, 4);
    ASSERT_EQ(map->map_size_y, 4);
  }

  // The ASSERT only leaves this helper, not the calling test, so a null tile fails its own check
  // and the remaining tiles are still compared.
  void expect_tile(const TileCheck& c) {
    const MapTile* tile = map->tile_at(c.x, c.y);
    ASSERT_NE(tile, nullptr);
    SCOPED_TRACE("tile " + std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(tile->tile_sprite, c.tile_sprite);
    EXPECT_EQ(tile->tile_frame, c.tile_frame);
    EXPECT_EQ(tile->object_sprite, c.object_sprite);
    EXPECT_EQ(tile->object_frame, c.object_frame);
    EXPECT_EQ(tile->walkable, c.walkable);
    EXPECT_EQ(tile->teleport, c.teleport);
  }

  // The order of these members matters: cwd is initialised from dir.path(), so dir has to come
  // first. Destruction runs backwards, so cwd goes before the directory it was built from.
  qm::test::TempDir dir;
  qm::test::ScopedWorkingDir cwd{dir.path()};
  std::unique_ptr<CMapData> map;
};

TEST_F(MapFileTest, HeadersRecordsAndFlags) {
  struct Case {
    const char* what;
    std::string header;
    std::vector<AmdRecord> records;
    int size_x;
    int size_y;
    std::vector<TileCheck> tiles;
    const char* log;  // a line the load writes, or null for none
  };
  const std::vector<AmdRecord> six = {numbered(0), numbered(1), numbered(2),
                                      numbered(3), numbered(4), numbered(5)};
  // Record n lands on x = n % 2, y = n / 2; record 5, for example, on 1,2. The last two entries
  // lie just outside 2 x 3 and must keep the old values.
  const std::vector<TileCheck> six_in_order = {
      {0, 0, 0, 100, 0, 1000, 1, 0},  {1, 0, 1, 101, -1, 1001, 1, 0},
      {0, 1, 2, 102, -2, 1002, 1, 0}, {1, 1, 3, 103, -3, 1003, 1, 0},
      {0, 2, 4, 104, -4, 1004, 1, 0}, {1, 2, 5, 105, -5, 1005, 1, 0},
      old_at(2, 0),                   old_at(0, 3)};
  const std::vector<TileCheck> untouched = {old_at(0, 0), old_at(1, 2), old_at(3, 3)};
  // Flag 0x80 clears walkable, 0x40 sets teleport, and the bits of 0x3F change neither. In the NUL
  // case the s suffix keeps the string from ending at its first NUL, and "\0002" is one NUL
  // followed by the digit 2. "MAPSIZEX MAPSIZEY 2" uses up the second key as a value, so both
  // sizes stay 4 and 16 records are read. 65538 would become 2 if cut to 16 bits. A refused size
  // still ends up in map_size_x and map_size_y, but no tile changes.
  const Case cases[] = {
      {"2x3 fills rows first", "MAPSIZEX = 2 MAPSIZEY = 3", six, 2, 3, six_in_order, nullptr},
      {"flag bits",
       "MAPSIZEX 4 MAPSIZEY 1",
       {numbered(0, 0x80), numbered(1, 0x40), numbered(2, 0xC0), numbered(3, 0x3F)},
       4,
       1,
       {{0, 0, 0, 100, 0, 1000, 0, 0},
        {1, 0, 1, 101, -1, 1001, 1, 1},
        {2, 0, 2, 102, -2, 1002, 0, 1},
        {3, 0, 3, 103, -3, 1003, 1, 0}},
       nullptr},
      {"commas", "MAPSIZEX=2,MAPSIZEY=3", six, 2, 3, six_in_order, nullptr},
      {"NUL bytes as blanks", "MAPSIZEX\0002\0MAPSIZEY\0003"s, six, 2, 3, six_in_order, nullptr},
      {"tabs and carriage returns", "MAPSIZEX\t2\r\nMAPSIZEY\t3\r\n", six, 2, 3, six_in_order,
       nullptr},
      {"a value in front of other text", "TITLE = a map\nMAPSIZEX = 2\nMAPSIZEY = 3\nEND", six, 2,
       3, six_in_order, nullptr},
      {"a lower-case key is not a key", "mapsizex 2 MAPSIZEY 3",
       std::vector<AmdRecord>(12, numbered(7)), 4, 3,
       {{3, 2, 7, 107, -7, 1007, 1, 0}, old_at(3, 3)}, nullptr},
      {"a key glued to its value is not a key", "MAPSIZEX2 MAPSIZEY 3",
       std::vector<AmdRecord>(12, numbered(7)), 4, 3, {{3, 2, 7, 107, -7, 1007, 1, 0}}, nullptr},
      {"12abc reads 12", "MAPSIZEX 12abc MAPSIZEY 1", std::vector<AmdRecord>(12, numbered(3)), 12,
       1, {{11, 0, 3, 103, -3, 1003, 1, 0}, old_at(0, 1)}, nullptr},
      {"a letters-only value keeps the old size", "MAPSIZEX abc MAPSIZEY 1",
       std::vector<AmdRecord>(4, numbered(3)), 4, 1, {{3, 0, 3, 103, -3, 1003, 1, 0}}, nullptr},
      {"whatever follows a key is its value", "MAPSIZEX MAPSIZEY 2",
       std::vector<AmdRecord>(16, numbered(3)), 4, 4, {{3, 3, 3, 103, -3, 1003, 1, 0}}, nullptr},
      {"a repeated key: the later value wins", "MAPSIZEX 5 MAPSIZEY 3 MAPSIZEX 2", six, 2, 3,
       six_in_order, nullptr},
      {"width 0", "MAPSIZEX 0 MAPSIZEY 3", six, 0, 3, untouched,
       "open_map_data_file: bad dimensions 0x3 in mapdata/t.amd"},
      {"width 800", "MAPSIZEX 800 MAPSIZEY 3", six, 800, 3, untouched,
       "open_map_data_file: bad dimensions 800x3 in mapdata/t.amd"},
      {"height 753", "MAPSIZEX 2 MAPSIZEY 753", six, 2, 753, untouched,
       "open_map_data_file: bad dimensions 2x753 in mapdata/t.amd"},
      {"a negative size", "MAPSIZEX -2 MAPSIZEY 3", six, -2, 3, untouched,
       "open_map_data_file: bad dimensions -2x3 in mapdata/t.amd"},
      {"a number past 16 bits keeps the old size", "MAPSIZEX 65538 MAPSIZEY 1",
       std::vector<AmdRecord>(4, numbered(3)), 4, 1, {{3, 0, 3, 103, -3, 1003, 1, 0}}, nullptr},
      {"the full grid", "MAPSIZEX 752 MAPSIZEY 1", std::vector<AmdRecord>(752, numbered(6)), 752,
       1, {{751, 0, 6, 106, -6, 1006, 1, 0}, old_at(0, 1)}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    qm::test::write_amd("mapdata/t.amd", c.header, c.records);
    // Starts after SetUp, so lines from loading old.amd are not counted.
    qm::test::LogCapture log;
    map->open_map_data_file("mapdata/t.amd");
    EXPECT_EQ(map->map_size_x, c.size_x);
    EXPECT_EQ(map->map_size_y, c.size_y);
    for (const TileCheck& t : c.tiles) expect_tile(t);
    if (c.log != nullptr) {
      // Both counts are needed: the first pins the exact text and log file, the second shows that
      // the refusal is reported only once.
      EXPECT_EQ(log.count_in("client.log", c.log), 1u) << log.text();
      EXPECT_EQ(log.count("WARN"), 1u) << log.text();
    } else {
      EXPECT_EQ(log.count("open_map_data_file"), 0u) << log.text();
    }
  }
}

TEST_F(MapFileTest, AMissingFileWarnsAndChangesNothing) {
  // SetUp has already loaded old.amd, so the sizes and the tile checked below can only be the
  // earlier map's.
  qm::test::LogCapture log;
  map->open_map_data_file("mapdata/nowhere.amd");
  EXPECT_EQ(log.count_in("client.log", "open_map_data_file: file not found: mapdata/nowhere.amd"),
            1u)
      << log.text();
  EXPECT_EQ(log.count("WARN"), 1u);
  EXPECT_EQ(map->map_size_x, 4);
  EXPECT_EQ(map->map_size_y, 4);
  expect_tile(old_at(2, 2));
}

// A file that ends early never leaves old or undefined tiles inside the new
// size: what it lacks reads as zeroed records.
TEST_F(MapFileTest, CutFilesGiveZeroedTiles) {
  // A zeroed record reads as walkable, because blocking a tile takes a set 0x80 bit.
  const TileCheck zero_at_0_1 = {0, 1, 0, 0, 0, 0, 1, 0};
  struct Case {
    const char* what;
    std::string bytes;
    int size_x;
    int size_y;
    std::vector<TileCheck> tiles;
  };
  const std::string header = qm::test::amd_header("MAPSIZEX 2 MAPSIZEY 3");
  // Five bytes of record 3 hold 3, 103 and the low byte of -3, which is 0xFD. With the rest zeroed
  // the object sprite reads 0x00FD, and the 0xC0 flags are lost, so the tile is walkable without
  // teleport. "MAPSI" is no key, so the height stays 4 and the map becomes 2 x 4. An empty file
  // keeps both sizes, yet all 16 tiles are read anew as zeros.
  const Case cases[] = {
      {"two of six records", header + qm::test::amd_record(numbered(1)) +
                                 qm::test::amd_record(numbered(2)),
       2, 3, {{1, 0, 2, 102, -2, 1002, 1, 0}, zero_at_0_1, {1, 2, 0, 0, 0, 0, 1, 0}, old_at(2, 0)}},
      {"a record cut in half",
       header + qm::test::amd_record(numbered(1)) + qm::test::amd_record(numbered(2, 0x80)) +
           qm::test::amd_record(numbered(3, 0xC0)).substr(0, 5),
       2, 3, {{1, 0, 2, 102, -2, 1002, 0, 0}, {0, 1, 3, 103, 0x00FD, 0, 1, 0}, {1, 1, 0, 0, 0, 0, 1, 0}}},
      {"the header alone", header, 2, 3, {zero_at_0_1, old_at(3, 3)}},
      {"a header cut short", std::string("MAPSIZEX 2 MAPSIZEY 3"), 2, 3,
       {zero_at_0_1, old_at(2, 2)}},
      {"a header cut inside a key", std::string("MAPSIZEX 2 MAPSI"), 2, 4,
       {{1, 3, 0, 0, 0, 0, 1, 0}, old_at(2, 3)}},
      {"an empty file", std::string(), 4, 4, {{3, 3, 0, 0, 0, 0, 1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // The bytes are the whole file here, header included, so a case can end inside the header.
    qm::test::write_amd_bytes("mapdata/cut.amd", c.bytes);
    map->open_map_data_file("mapdata/cut.amd");
    EXPECT_EQ(map->map_size_x, c.size_x);
    EXPECT_EQ(map->map_size_y, c.size_y);
    for (const TileCheck& t : c.tiles) expect_tile(t);
  }
}

TEST_F(MapFileTest, ASmallerMapLeavesTheLargerMapsTilesOutsideIt) {
  // Only tile 0,0 is loaded. Its neighbours fall outside the 1 x 1 map but remain reachable
  // through tile_at with their old contents, so code that walks the grid has to respect the map
  // size.
  qm::test::write_amd("mapdata/small.amd", "MAPSIZEX 1 MAPSIZEY 1", {numbered(5)});
  map->open_map_data_file("mapdata/small.amd");
  EXPECT_EQ(map->map_size_x, 1);
  EXPECT_EQ(map->map_size_y, 1);
  expect_tile({0, 0, 5, 105, -5, 1005, 1, 0});
  expect_tile(old_at(1, 0));
  expect_tile(old_at(0, 1));
  expect_tile(old_at(3, 3));
  EXPECT_EQ(map->map_file_path(), "mapdata/small.amd");
}

TEST(MapHeader, ReadsOnlyTheTwoKeys) {
  struct Case {
    const char* what;
    std::string text;
    int x;
    int y;
  };
  // A value must start with its number: "x12" and a lone "-" give none, so the size is kept.
  // -32768 and 32767 are the outermost values accepted; -32769 is dropped, not clamped.
  const Case cases[] = {
      {"both", "MAPSIZEX 140 MAPSIZEY 120", 140, 120},
      {"neither: both keep theirs", "SIZE 3", -5, -5},
      {"the smallest 16-bit value", "MAPSIZEX -32768", -32768, -5},
      {"one past it", "MAPSIZEX -32769", -5, -5},
      {"the largest", "MAPSIZEY 32767", -5, 32767},
      {"a bare minus sign", "MAPSIZEX - MAPSIZEY 7", -5, 7},
      {"digits after letters do not count", "MAPSIZEX x12", -5, -5},
      {"a key as the last token", "MAPSIZEY 2 MAPSIZEX", -5, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMapData map(nullptr);
    // -5 appears in no header below, so finding it afterwards means the key was not applied.
    map.map_size_x = -5;
    map.map_size_y = -5;
    // The braces zero the whole block, and the NULs after the text end its last token. The text
    // must fit in kMapHeaderBytes, as the copy does not check.
    std::array<char, kMapHeaderBytes> header{};
    std::copy(c.text.begin(), c.text.end(), header.begin());
    map.parse_header(header);
    EXPECT_EQ(map.map_size_x, c.x);
    EXPECT_EQ(map.map_size_y, c.y);
  }
}

TEST(MapHeader, AHeaderFullToTheLastByteEndsItsLastToken) {
  CMapData map(nullptr);
  std::array<char, kMapHeaderBytes> header;
  // Filled with letters, not zeros, so nothing but the end of the array stops the last token. A
  // parser that looks for a terminator would read past it.
  header.fill('Z');
  const std::string tail = "MAPSIZEX 77";
  std::copy(tail.begin(), tail.end(), header.end() - static_cast<std::ptrdiff_t>(tail.size()));
  // Without this blank the key would be glued to the Zs before it and would not be recognised.
  header[kMapHeaderBytes - tail.size() - 1] = ' ';
  map.parse_header(header);
  EXPECT_EQ(map.map_size_x, 77);
}

}  // namespace
