// The teleport destination table from notification bytes, the nearest
// destination, the per-map place-name files and the minimap markers.
#include "client/world/teleport/teleport_destinations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client/assets/install_layout.h"
#include "client/effects/world_fx/portal_fx.h"
#include "client/net/messages.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

namespace tl = qm::client::teleport_labels;
using Bytes = std::vector<std::uint8_t>;

// One tile slot of a message. The style is always handed to the builder, but it reaches the
// receiver only when the message is long enough to include it.
struct Tile {
  std::int16_t x;
  std::int16_t y;
  std::string name;  // up to 11 bytes are written
  std::uint8_t style = 0;
};

// Notification 2874 as the server lays it out; `count` may differ from the
// number of tiles given.
Bytes destinations_message(bool reset, int count, const std::vector<Tile>& tiles,
                           std::size_t length = 488) {
  // The buffer is at least 520 bytes while it is filled, so every slot can be written whatever
  // length was asked for. The cut comes at the end, which lets a test build a short message
  // without the builder having to know about it.
  Bytes m(std::max<std::size_t>(length, 520), 0);
  const std::uint32_t id = 0x0FA314D0;
  for (int i = 0; i < 4; ++i) m[i] = std::uint8_t(id >> (8 * i));
  m[4] = std::uint8_t(2874 & 0xFF);
  m[5] = std::uint8_t(2874 >> 8);
  m[6] = reset ? 1 : 0;
  m[7] = std::uint8_t(count);
  // Each array has 32 fixed slots whatever the count says: x from byte 8, y from 72, names of 11
  // bytes from 136 and styles from 488 to 519. Tiles beyond 32 are left out, as they would run
  // into the next array.
  for (std::size_t i = 0; i < tiles.size() && i < 32; ++i) {
    m[8 + 2 * i] = std::uint8_t(tiles[i].x);
    // Converted to unsigned before the shift so that negative tiles split cleanly: -3 is 0xFFFD
    // and is written as FD, FF.
    m[9 + 2 * i] = std::uint8_t(std::uint16_t(tiles[i].x) >> 8);
    m[72 + 2 * i] = std::uint8_t(tiles[i].y);
    m[73 + 2 * i] = std::uint8_t(std::uint16_t(tiles[i].y) >> 8);
    std::memcpy(m.data() + 136 + 11 * i, tiles[i].name.data(), std::min<std::size_t>(tiles[i].name.size(), 11));
    m[488 + i] = tiles[i].style;
  }
  // Drops the tail only. With length 146 the first name, which ends at byte 147, is one byte
  // short.
  m.resize(length);
  return m;
}

using Entries = std::map<std::pair<std::int32_t, std::int32_t>, std::string>;

class TeleportTablesTest : public ::testing::Test {
 protected:
  TeleportTablesTest() : working_(dir_.path()) {
    qm::shared::data::reset_packaged_layout_cache();
    // Reads now_ at every call, so a test lets time pass by adding to now_, with no real waiting.
    tl::set_seconds_clock_source([this] { return now_; });
    game_.map_key = "vuzariv";
  }
  ~TeleportTablesTest() override { qm::shared::data::reset_packaged_layout_cache(); }

  // Sends the bytes through the game's notification entry point instead of calling the table
  // directly. True means that the notification was recognised, not that it was applied: messages
  // that are too short return true as well.
  bool dispatch(const Bytes& m) {
    return game_.notify_dispatch(qm::shared::net::kMsgNotify, m.data(), m.size());
  }

  // Replaces any earlier content. The write time may come out unchanged when two writes follow
  // each other closely, so tests of reloading call touch_names() afterwards.
  void write_names(const std::string& file, const std::string& text) {
    std::filesystem::create_directories(dir_.path() / "mapdata");
    std::ofstream(dir_.path() / "mapdata" / file, std::ios::binary) << text;
  }
  // Moves the file's write time so that a change is seen even when the
  // file system keeps coarse times.
  void touch_names(const std::string& file, int seconds) {
    const auto path = dir_.path() / "mapdata" / file;
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) +
                                               std::chrono::seconds(seconds));
  }

  qm::test::SettingsHome home_;
  qm::test::TestGame game_;
  qm::test::TempDir dir_;
  qm::test::ScopedWorkingDir working_;
  qm::test::FreshStatics statics_;
  double now_ = 100.0;
};

// ---- notification 2874 and the table

TEST_F(TeleportTablesTest, NotificationResetsAddsAndClearsOnAnotherMap) {
  ASSERT_TRUE(dispatch(destinations_message(true, 2, {{10, 20, "harbor"}, {11, 20, "mossfield"}})));
  EXPECT_EQ(tl::destination_table().map_key, "vuzariv");
  // The entries are a map ordered by x and then y, so the order of tiles within the message is
  // lost. The nearest-destination and marker tests depend on this order.
  EXPECT_EQ(tl::destination_table().entries, (Entries{{{10, 20}, "harbor"}, {{11, 20}, "mossfield"}}));

  // Adding on the same map overwrites one tile and keeps the other.
  ASSERT_TRUE(dispatch(destinations_message(false, 2, {{11, 20, "crossing"}, {-3, 700, "farmland"}})));
  EXPECT_EQ(tl::destination_table().entries,
            (Entries{{{-3, 700}, "farmland"}, {{10, 20}, "harbor"}, {{11, 20}, "crossing"}}));

  // Reset replaces everything.
  ASSERT_TRUE(dispatch(destinations_message(true, 1, {{5, 5, "cellar"}})));
  EXPECT_EQ(tl::destination_table().entries, (Entries{{{5, 5}, "cellar"}}));

  // Adding after a map change clears first.
  game_.map_key = "icebound";
  // The message asks for no reset, yet the entries of the old map must go: tile numbers mean
  // nothing on another map.
  ASSERT_TRUE(dispatch(destinations_message(false, 1, {{7, 8, "vuzariv"}})));
  EXPECT_EQ(tl::destination_table().map_key, "icebound");
  EXPECT_EQ(tl::destination_table().entries, (Entries{{{7, 8}, "vuzariv"}}));

  // Count 0 only counts as an update; with reset it clears.
  const int updates = tl::destination_table().update_count;
  ASSERT_TRUE(dispatch(destinations_message(false, 0, {})));
  EXPECT_EQ(tl::destination_table().entries.size(), 1u);
  // Eight bytes are the whole header, which is enough when no tile follows.
  ASSERT_TRUE(dispatch(destinations_message(true, 0, {}, 8)));
  EXPECT_TRUE(tl::destination_table().entries.empty());
  // Both empty messages were counted, including the one that changed no entry. Readers that cache
  // by update_count therefore rebuild after either.
  EXPECT_EQ(tl::destination_table().update_count, updates + 2);
}

TEST_F(TeleportTablesTest, NamesAreElevenBytesAndAZeroFirstByteLeavesTheTileOut) {
  // The first name fills its 11 bytes without a terminator, so reading must stop at the slot's end
  // and not run on into the next name. The second starts with a zero byte, so its tile is skipped
  // even though its position is valid and the count includes it.
  ASSERT_TRUE(dispatch(destinations_message(
      true, 3, {{1, 1, "abcdefghijk"}, {2, 2, std::string("\0xyz", 4)}, {3, 3, "short"}})));
  EXPECT_EQ(tl::destination_table().entries,
            (Entries{{{1, 1}, "abcdefghijk"}, {{3, 3}, "short"}}));
}

TEST_F(TeleportTablesTest, CountsAbove32CountAs32) {
  std::vector<Tile> tiles;
  // All 32 tiles differ, so the size of the table tells how many slots were read.
  for (int i = 0; i < 32; ++i) tiles.push_back({std::int16_t(i), 0, "map" + std::to_string(i)});
  // The count byte can say up to 255, but there are only 32 slots. Following it literally would
  // read names out of the style bytes and past the end of the message.
  for (const int count : {33, 200, 255}) {
    ASSERT_TRUE(dispatch(destinations_message(true, count, tiles, 520))) << count;
    EXPECT_EQ(tl::destination_table().entries.size(), 32u) << count;
  }
}

TEST_F(TeleportTablesTest, PortalKindsAreReadOnlyFrom520BytesOn) {
  const std::vector<Tile> tiles{{4, 4, "harbor", 2}, {5, 4, "harbor", 0}};
  // At 519 bytes the style array lacks its last byte. The bytes of the two tiles in use are
  // present, but an incomplete array is ignored as a whole.
  ASSERT_TRUE(dispatch(destinations_message(true, 2, tiles, 519)));
  EXPECT_FALSE(qm::client::portal_fx::is_portal_tile("vuzariv", 4, 4));

  ASSERT_TRUE(dispatch(destinations_message(true, 2, tiles, 520)));
  // Style 2 makes a portal and style 0 does not. Portals belong to one map, so the same tile on
  // another map is none.
  EXPECT_TRUE(qm::client::portal_fx::is_portal_tile("vuzariv", 4, 4));
  EXPECT_FALSE(qm::client::portal_fx::is_portal_tile("vuzariv", 5, 4));
  EXPECT_FALSE(qm::client::portal_fx::is_portal_tile("icebound", 4, 4));

  // A later short message for the tile removes its portal.
  ASSERT_TRUE(dispatch(destinations_message(false, 1, {{4, 4, "harbor"}}, 488)));
  EXPECT_FALSE(qm::client::portal_fx::is_portal_tile("vuzariv", 4, 4));
}

TEST_F(TeleportTablesTest, MessagesShorterThanTheirCountNeedAreIgnored) {
  ASSERT_TRUE(dispatch(destinations_message(true, 1, {{1, 1, "keep"}})));
  // The required length is 8 bytes for no tiles, otherwise 136 + 11 * count with the count limited
  // to 32. One tile needs 147 bytes and 32 need 488, so a count of 200 with 487 bytes fails just
  // as 32 does.
  const struct {
    int count;
    std::size_t length;
    bool applied;
  } cases[] = {
      {0, 7, false},    // no count byte
      {0, 8, true},     // nothing to read
      {1, 146, false},  // the first name needs 147 bytes
      {1, 147, true},
      {32, 487, false},
      {200, 487, false},
      {32, 488, true},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(dispatch(destinations_message(true, 1, {{1, 1, "keep"}})));
    const int updates = tl::destination_table().update_count;
    // Reset is set in each case, so the fate of tile (1, 1) shows whether the message took effect.
    // One that is refused must not even clear the table.
    const Bytes m = destinations_message(true, c.count, {{2, 2, "new"}}, c.length);
    EXPECT_TRUE(dispatch(m)) << c.length;
    EXPECT_EQ(tl::destination_table().update_count, updates + (c.applied ? 1 : 0)) << c.length;
    EXPECT_EQ(tl::destination_table().entries.count({1, 1}), c.applied ? 0u : 1u) << c.length;
  }
}

// A server that keeps adding new tiles without a reset: both tables stop at
// their bounds with the first tiles kept, and each message that lost tiles
// leaves one log line per table.
TEST_F(TeleportTablesTest, EndlessAdditionsStopAtTheBoundsWithOneLogLinePerMessage) {
  namespace fx = qm::client::portal_fx;
  // Both bounds are multiples of 32, so each table fills up exactly at the end of a message. Every
  // message is then either kept whole or dropped whole, and the number of log lines can be worked
  // out exactly.
  static_assert(tl::kMaxDestinationEntries % 32 == 0 && fx::kMaxPortalTiles % 32 == 0);
  // This offers 640000 different tiles, which has to be more than either bound for the test to
  // mean anything.
  constexpr int kMessages = 20000;
  const auto tile = [](int n) {
    // Turns a running number into a tile of its own: 2345 becomes (345, 2). Rows stay around 640,
    // well within 16 bits.
    return Tile{std::int16_t(n % 1000), std::int16_t(n / 1000), "harbor", 4};
  };
  const auto full_message = [&](int first, bool reset) {
    std::vector<Tile> tiles;
    for (int i = 0; i < 32; ++i) tiles.push_back(tile(first + i));
    return destinations_message(reset, 32, tiles, 520);
  };
  // Counts portals by asking for each tile in turn, so it tests what callers see and not a stored
  // size.
  const auto portals_among = [&](int first, int count) {
    std::size_t portals = 0;
    for (int n = first; n < first + count; ++n) {
      if (fx::is_portal_tile("vuzariv", tile(n).x, tile(n).y)) ++portals;
    }
    return portals;
  };
  qm::test::LogCapture log;
  // Only the first message resets. All later ones add, so nothing makes room again.
  for (int m = 0; m < kMessages; ++m) ASSERT_TRUE(dispatch(full_message(m * 32, m == 0)));

  // This reference is read again after further messages, which works because they change the same
  // table in place.
  const auto& entries = tl::destination_table().entries;
  EXPECT_EQ(entries.size(), tl::kMaxDestinationEntries);
  const Tile last_kept = tile(int(tl::kMaxDestinationEntries) - 1);
  EXPECT_EQ(entries.count({last_kept.x, last_kept.y}), 1u);
  EXPECT_EQ(portals_among(0, kMessages * 32), fx::kMaxPortalTiles);
  // Together with the line above, this shows which tiles were kept: the total equals the bound,
  // and all of them are among the first ones sent.
  EXPECT_EQ(portals_among(0, int(fx::kMaxPortalTiles)), fx::kMaxPortalTiles);
  // The first kMaxDestinationEntries / 32 messages fit completely. Each one after that loses its
  // tiles and adds one line, not one per tile.
  EXPECT_EQ(log.count_in("network.log", "casillas de destino nuevas descartadas"),
            std::size_t(kMessages) - tl::kMaxDestinationEntries / 32);
  EXPECT_EQ(log.count_in("network.log", "casillas de portal nuevas descartadas"),
            std::size_t(kMessages) - fx::kMaxPortalTiles / 32);

  // At the bounds a known tile still changes, and a reset replaces the lot.
  const Tile first = tile(0);
  // Changing a known tile does not make the table grow, so the bound must not block it. Style 0
  // also takes the tile's portal away.
  ASSERT_TRUE(dispatch(destinations_message(false, 1, {{first.x, first.y, "cellar", 0}}, 520)));
  EXPECT_EQ(entries.at({first.x, first.y}), "cellar");
  EXPECT_FALSE(fx::is_portal_tile("vuzariv", first.x, first.y));
  // The old tiles have to be cleared before the new ones are checked against the bound, otherwise
  // all 32 would be refused.
  ASSERT_TRUE(dispatch(full_message(kMessages * 32, true)));
  EXPECT_EQ(entries.size(), 32u);
  EXPECT_EQ(portals_among(0, kMessages * 32), 0u);
  EXPECT_EQ(portals_among(kMessages * 32, 32), 32u);
}

TEST(TeleportDestinationDecoder, ReadsNegativeTilesAndSetsNothingOnFailure) {
  const Bytes m = destinations_message(false, 1, {{-2, -30000, "deep", 9}}, 520);
  tl::DestinationMessage out;
  ASSERT_TRUE(tl::decode_destination_message(m.data(), m.size(), out));
  EXPECT_FALSE(out.reset);
  EXPECT_EQ(out.count, 1);
  // Positions are signed 16-bit values. Read as unsigned, -2 would come out as 65534.
  EXPECT_EQ(out.x[0], -2);
  EXPECT_EQ(out.y[0], -30000);
  EXPECT_EQ(std::string(out.names[0], 4), "deep");
  EXPECT_TRUE(out.has_styles);
  EXPECT_EQ(out.styles[0], 9);

  tl::DestinationMessage untouched;
  // The 7 is a marker: it must survive both failed calls, so that a caller never sees a
  // half-filled message.
  untouched.count = 7;
  // The bytes are the same valid ones as above, but 100 is less than the 147 needed for one tile.
  // The length passed in decides, not what lies in memory.
  EXPECT_FALSE(tl::decode_destination_message(m.data(), 100, untouched));
  EXPECT_FALSE(tl::decode_destination_message(nullptr, 520, untouched));
  EXPECT_EQ(untouched.count, 7);
}

TEST_F(TeleportTablesTest, NearestDestinationWithinTheRadiusAndNeverTheCurrentMap) {
  ASSERT_TRUE(dispatch(destinations_message(
      true, 4, {{100, 130, "edge"}, {131, 100, "far"}, {101, 101, "vuzariv"}, {150, 150, "second"}})));
  // Distances are compared as squares, with the radius itself included: 30 * 30 = 900 passes and
  // 31 * 31 = 961 does not. The entry at (101, 101) is closest to (100, 100), but it leads to the
  // map the player is on and must not hide "edge" behind it.
  const struct {
    const char* map;
    int x, y, radius;
    const char* expected;
  } cases[] = {
      {"vuzariv", 100, 100, 30, "edge"},    // squared distance 900 exactly; "far" at 961
      {"vuzariv", 100, 99, 30, ""},         // "edge" now at 961
      {"vuzariv", 130, 100, 1, "far"},      // squared distance 1 within radius 1
      {"vuzariv", 101, 101, 0, ""},         // only a tile into the current map
      {"vuzariv", 150, 151, 30, "second"},
      {"icebound", 100, 100, 30, ""},       // the table belongs to another map
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tl::nearest_destination(c.map, c.x, c.y, c.radius), c.expected)
        << c.map << " " << c.x << "," << c.y;
  }
  // 901 is refused.
  ASSERT_TRUE(dispatch(destinations_message(true, 1, {{130, 101, "far"}})));
  EXPECT_EQ(tl::nearest_destination("vuzariv", 100, 100, 30), "");
}

TEST_F(TeleportTablesTest, NearestOfEqualDistancesIsTheFirstInTableOrder) {
  // Both tiles are 10 away. "east" is sent first, but "west" comes first in the table because 90
  // sorts before 110, so the order of sending has no effect.
  ASSERT_TRUE(dispatch(destinations_message(true, 2, {{110, 100, "east"}, {90, 100, "west"}})));
  EXPECT_EQ(tl::nearest_destination("vuzariv", 100, 100, 30), "west");
}

// ---- place-name files

TEST(PlaceNameParser, ReadsEntriesAndSkipsWhatIsNotOne) {
  // An entry is kept if it is an object with a text as its name, even an empty one. Missing
  // numbers read as 0 and unknown members are ignored. One bad entry is skipped without losing
  // those around it.
  const std::vector<tl::PlaceName> names = tl::parse_place_names(R"({
    "names": [
      {"name": "Gate", "x": 320, "y": 64.5, "h": 12, "yaw": 90},
      {"name": "Well", "x": 10, "y": 20},
      {"x": 1, "y": 2},
      {"name": 5, "x": 1},
      "Bridge",
      [1, 2],
      {"name": "", "x": -7, "yaw": -45.5, "other": true}
    ],
    "extra": 1
  })");
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0].name, "Gate");
  EXPECT_FLOAT_EQ(names[0].x, 320.0f);
  EXPECT_FLOAT_EQ(names[0].y, 64.5f);
  EXPECT_FLOAT_EQ(names[0].h, 12.0f);
  EXPECT_FLOAT_EQ(names[0].yaw, 90.0f);
  // Yaw 0 is a valid direction, so the flag is needed to tell it from an entry that gives none.
  EXPECT_EQ(names[0].has_yaw, 1);
  EXPECT_EQ(names[1].name, "Well");
  EXPECT_EQ(names[1].has_yaw, 0);
  EXPECT_FLOAT_EQ(names[1].yaw, 0.0f);
  EXPECT_EQ(names[2].name, "");
  EXPECT_FLOAT_EQ(names[2].x, -7.0f);
  EXPECT_FLOAT_EQ(names[2].yaw, -45.5f);
  EXPECT_EQ(names[2].has_yaw, 1);
}

TEST(PlaceNameParser, BadFilesGiveNoNamesAndBadNumbersReadAsZero) {
  // A syntax error anywhere gives up the whole file, including complete entries before it, as the
  // cut-off and commented texts show. The deeply nested list holds no object, so it gives no names
  // either.
  const struct {
    const char* text;
    std::size_t count;
  } files[] = {
      {"", 0},
      {"{\"names\": [{\"name\": \"A\"}", 0},                 // cut short
      {"{\"names\": [{\"name\": \"A\"}]} // note", 0},       // no comments
      {"[{\"name\": \"A\"}]", 0},                            // top level not an object
      {"{\"names\": {\"name\": \"A\"}}", 0},                 // names not an array
      {"{\"names\": \"A\"}", 0},
      {"{\"Names\": [{\"name\": \"A\"}]}", 0},               // keys are exact
      {"{\"names\": [{\"name\": \"A\"}]}", 1},
      {"{\"names\": [[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]}", 0},
  };
  for (const auto& f : files) {
    EXPECT_EQ(tl::parse_place_names(f.text).size(), f.count) << f.text;
  }

  const std::vector<tl::PlaceName> odd = tl::parse_place_names(
      R"({"names": [{"name": "A", "x": "12", "y": null, "h": [1], "yaw": "90"},
                    {"name": "B", "x": 1e300, "y": -1e300, "yaw": true}]})");
  // A number of the wrong type does not drop its entry, unlike a name of the wrong type. A yaw
  // given as text or as true counts as not given.
  ASSERT_EQ(odd.size(), 2u);
  EXPECT_EQ(odd[0].x, 0.0f);
  EXPECT_EQ(odd[0].y, 0.0f);
  EXPECT_EQ(odd[0].h, 0.0f);
  EXPECT_EQ(odd[0].yaw, 0.0f);
  EXPECT_EQ(odd[0].has_yaw, 0);
  // 1e300 is far beyond the largest float, about 3.4e38. It has to be limited to a finite value,
  // since an infinite position would spoil every distance worked out from it.
  EXPECT_TRUE(std::isfinite(odd[1].x));
  EXPECT_GT(odd[1].x, 1e38f);
  EXPECT_LT(odd[1].y, -1e38f);
  EXPECT_EQ(odd[1].has_yaw, 0);
}

TEST(PlaceNameParser, AHugeListIsCut) {
  std::string text = "{\"names\": [";
  for (int i = 0; i < 5000; ++i) text += std::string(i ? "," : "") + "{\"name\": \"n\"}";
  text += "]}";
  const auto names = tl::parse_place_names(text);
  // No exact limit is fixed here: any cut that keeps from 1001 to 4999 of the 5000 entries passes.
  EXPECT_GT(names.size(), 1000u);
  EXPECT_LT(names.size(), 5000u);
}

TEST_F(TeleportTablesTest, AnUpperCaseKeyReadsTheLowerCasePath) {
  // Only the path is turned to lower case. The list goes on remembering the key exactly as the
  // game spells it.
  EXPECT_EQ(tl::place_names_path("IceBound_2"), "mapdata/icebound_2.names.json");
  write_names("icebound_2.names.json", R"({"names": [{"name": "Cave", "x": 1, "y": 2}]})");
  game_.map_key = "IceBound_2";
  tl::refresh_place_names(game_);
  ASSERT_EQ(tl::place_names().entries.size(), 1u);
  EXPECT_EQ(tl::place_names().entries[0].name, "Cave");
  EXPECT_EQ(tl::place_names().map_key, "IceBound_2");
  // A write time other than 0 means a file was found; the next test sees 0 when there is none.
  EXPECT_NE(tl::place_names().write_time, 0);
}

TEST_F(TeleportTablesTest, MissingAndMalformedFilesGiveAnEmptyList) {
  tl::refresh_place_names(game_);
  // The key is recorded even when nothing was loaded, so the empty list counts as the answer for
  // this map.
  EXPECT_TRUE(tl::place_names().entries.empty());
  EXPECT_EQ(tl::place_names().map_key, "vuzariv");
  EXPECT_EQ(tl::place_names().write_time, 0);

  write_names("icebound.names.json", "{\"names\": [");
  game_.map_key = "icebound";
  tl::refresh_place_names(game_);
  EXPECT_TRUE(tl::place_names().entries.empty());
  EXPECT_EQ(tl::place_names().map_key, "icebound");
}

TEST_F(TeleportTablesTest, AnEditedFileReloadsWithinASecondAndAVanishedOneKeepsItsNames) {
  write_names("vuzariv.names.json", R"({"names": [{"name": "Old"}]})");
  tl::refresh_place_names(game_);
  ASSERT_EQ(tl::place_names().entries.size(), 1u);

  write_names("vuzariv.names.json", R"({"names": [{"name": "New"}, {"name": "Two"}]})");
  // Five seconds make the new write time differ from the old one even on a coarse file system.
  // Without this the reload could be missed and the test would fail by chance.
  touch_names("vuzariv.names.json", 5);
  now_ += 0.999;
  tl::refresh_place_names(game_);
  EXPECT_EQ(tl::place_names().entries[0].name, "Old") << "looked again within the second";
  // Completes one second since the first load. The refused look at 0.999 must not have started the
  // wait afresh.
  now_ += 0.001;
  tl::refresh_place_names(game_);
  ASSERT_EQ(tl::place_names().entries.size(), 2u);
  EXPECT_EQ(tl::place_names().entries[0].name, "New");

  // The same write time loads nothing again.
  write_names("vuzariv.names.json", R"({"names": []})");
  // Puts back the write time the list remembers, so the file's content differs while its time does
  // not. The list must stay as it is, since the time is all that is compared.
  std::filesystem::last_write_time(dir_.path() / "mapdata" / "vuzariv.names.json",
                                   std::filesystem::file_time_type(std::chrono::nanoseconds(
                                       tl::place_names().write_time)));
  now_ += 2.0;
  tl::refresh_place_names(game_);
  EXPECT_EQ(tl::place_names().entries.size(), 2u);

  std::filesystem::remove(dir_.path() / "mapdata" / "vuzariv.names.json");
  // Well past the one-second wait, so the file really is looked for and found missing. The names
  // already loaded stay in use.
  now_ += 2.0;
  tl::refresh_place_names(game_);
  EXPECT_EQ(tl::place_names().entries.size(), 2u);
}

TEST_F(TeleportTablesTest, AMapChangeReloadsAtOnce) {
  write_names("vuzariv.names.json", R"({"names": [{"name": "Here"}]})");
  write_names("icebound.names.json", R"({"names": [{"name": "There"}]})");
  tl::refresh_place_names(game_);
  game_.map_key = "icebound";
  // The clock has not moved since the last refresh. The wait applies only to looking at the same
  // map's file again.
  tl::refresh_place_names(game_);
  ASSERT_EQ(tl::place_names().entries.size(), 1u);
  EXPECT_EQ(tl::place_names().entries[0].name, "There");
}

// A map key from the server never leaves the map folder: keys outside the
// safe set are refused before a path is made of them.
TEST_F(TeleportTablesTest, UnsafeMapKeysReadNoFile) {
  // The same readable names are placed outside the map folder, in a subfolder and under a name
  // with a space. If one of those keys were turned into a path, "Leak" would show up in the list.
  const std::string payload = R"({"names": [{"name": "Leak"}]})";
  std::ofstream(dir_.path() / "secret.names.json") << payload;
  std::filesystem::create_directories(dir_.path() / "mapdata" / "sub");
  std::ofstream(dir_.path() / "mapdata" / "sub" / "x.names.json") << payload;
  std::ofstream(dir_.path() / "mapdata" / "a b.names.json") << payload;
  for (const char* key : {"../secret", "sub/x", "..\\secret", "a b", "", "/etc/x"}) {
    game_.map_key = key;
    // Time moves on before each key, so an empty list cannot be put down to the one-second wait.
    now_ += 5.0;
    tl::refresh_place_names(game_);
    EXPECT_TRUE(tl::place_names().entries.empty()) << key;
    // The refused key is still remembered, so the list is known to belong to the current map and
    // shows no names from the one before.
    EXPECT_EQ(tl::place_names().map_key, key);
  }
}

// ---- display texts and minimap markers

TEST_F(TeleportTablesTest, DestinationTextNamesTheHomeCityTheMapOrTheKey) {
  game_.map_name_overrides["custom_map"] = "Lost Shore";
  EXPECT_EQ(tl::destination_text(game_, "@homecity"), "City");
  EXPECT_EQ(tl::destination_text(game_, "custom_map"), "Lost Shore");
  // A key without a known map name is shown as it is, so the text is never empty for it.
  EXPECT_EQ(tl::destination_text(game_, "nowhere_known"), "nowhere_known");
}

TEST_F(TeleportTablesTest, MarkersListPlacesThenDestinationGroupsThenSameMapGroups) {
  write_names("vuzariv.names.json",
              R"({"names": [{"name": "Plaza", "x": 3200, "y": 3200}]})");
  game_.map_name_overrides["aaa_map"] = "Alpha";
  game_.map_name_overrides["bbb_map"] = "Beta";
  ASSERT_TRUE(dispatch(destinations_message(
      true, 8,
      {// a group of three, two votes "bbb_map" against one "aaa_map"
       {10, 10, "bbb_map"}, {11, 11, "aaa_map"}, {12, 10, "bbb_map"},
       // a group touching only at corners, two against two: the first in byte order
       {30, 30, "bbb_map"}, {31, 31, "aaa_map"},
       // inside the current map
       {50, 50, "vuzariv"}, {51, 50, "vuzariv"},
       // near the place name: dropped
       {100, 100, "bbb_map"}})));
  const std::vector<tl::TeleportMarker>& markers = tl::minimap_markers(game_);
  // The eight tiles form four groups. The one at (100, 100) lies right on "Plaza" and is dropped,
  // leaving three groups and the place itself.
  ASSERT_EQ(markers.size(), 4u);
  EXPECT_EQ(markers[0].text, "Plaza");
  // Place names are stored in pixels and markers in tiles: 3200 / 32 = 100.
  EXPECT_FLOAT_EQ(markers[0].x, 100.0f);
  EXPECT_EQ(markers[0].is_destination, 0);
  EXPECT_EQ(markers[1].text, "Beta");
  EXPECT_FLOAT_EQ(markers[1].x, 11.0f);
  // The mean row of the three tiles is (10 + 11 + 10) / 3, so a marker can lie between tiles.
  EXPECT_FLOAT_EQ(markers[1].y, 31.0f / 3.0f);
  EXPECT_EQ(markers[1].is_destination, 1);
  // The vote is tied at one each, and "aaa_map" comes before "bbb_map". The keys decide, not the
  // texts shown.
  EXPECT_EQ(markers[2].text, "Alpha");
  EXPECT_FLOAT_EQ(markers[2].x, 30.5f);
  // A group leading into the current map has no other map to name, so it gets a general text. It
  // sets is_same_map in place of is_destination.
  EXPECT_EQ(markers[3].text, "Teleport");
  EXPECT_FLOAT_EQ(markers[3].x, 50.5f);
  EXPECT_EQ(markers[3].is_same_map, 1);
  EXPECT_EQ(markers[3].is_destination, 0);
}

TEST_F(TeleportTablesTest, MarkersDropGroupsOnEitherSideOfANearName) {
  // Place at tile (100, 100); groups 10 tiles west and east (320 px away)
  // and one 30 tiles away (960 px).
  write_names("vuzariv.names.json", R"({"names": [{"name": "Bridge", "x": 3200, "y": 3200}]})");
  ASSERT_TRUE(dispatch(destinations_message(
      true, 3, {{90, 100, "harbor"}, {110, 100, "harbor"}, {130, 100, "harbor"}})));
  const auto& markers = tl::minimap_markers(game_);
  // The groups at 320 pixels on either side are both dropped and the one at 960 stays. Checking
  // both sides catches a distance taken without regard to its sign.
  ASSERT_EQ(markers.size(), 2u);
  EXPECT_EQ(markers[0].text, "Bridge");
  EXPECT_FLOAT_EQ(markers[1].x, 130.0f);
}

TEST_F(TeleportTablesTest, MarkersAreRebuiltOnlyWhenTheirKeyChanges) {
  ASSERT_TRUE(dispatch(destinations_message(true, 1, {{10, 10, "harbor"}})));
  EXPECT_EQ(tl::minimap_markers(game_).size(), 1u);
  // A changed display name is not part of what the cache compares, so the old text stays until
  // something else forces a rebuild.
  game_.map_name_overrides["harbor"] = "Renamed";
  EXPECT_EQ(tl::minimap_markers(game_)[0].text, "harbor") << "cached";
  // This message adds no tile and changes only the update count, which is enough to have the
  // markers built again with the new name.
  ASSERT_TRUE(dispatch(destinations_message(false, 0, {})));
  EXPECT_EQ(tl::minimap_markers(game_)[0].text, "Renamed");
  // On another map the table does not apply.
  game_.map_key = "icebound";
  // The map key is compared too: the table still holds its entry, but it belongs to the other map
  // and gives no marker here.
  EXPECT_TRUE(tl::minimap_markers(game_).empty());
}

}  // namespace
