// The map editor's bytes without a window: requests as the server reads
// them, and the snapshot, result and safe-zone replies applied to a state.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/gm/map_editor/map_editor_texts.h"
#include "client/gm/map_editor/map_messages.h"
#include "tests/support/message_builder.h"

namespace map_editor {
namespace {

using qm::test::MessageBuilder;

// Each request checked below starts with the first id as four bytes, then a two-byte kind at
// offset 4: 50, 52, 53, 54, 55 or 57. The replies are built with the second id.
constexpr std::uint32_t kRequestId = 0x1E000001;
constexpr std::uint32_t kReplyId = 0x1E000002;

// Reads little-endian, low byte first, so the bytes 0x34 0x12 give 0x1234. Neither index is
// checked, so the message must reach at least to at + 1; most callers assert the size first for
// that reason.
std::uint16_t u16_at(const Bytes& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
// The same two bytes taken as signed: 0xFFFF reads as -1. That is how the -1 origin of a new
// teleport and the tiles left of column 0 in a batch are compared.
std::int16_t i16_at(const Bytes& b, std::size_t at) { return static_cast<std::int16_t>(u16_at(b, at)); }
std::uint32_t u32_at(const Bytes& b, std::size_t at) {
  return static_cast<std::uint32_t>(u16_at(b, at)) | (static_cast<std::uint32_t>(u16_at(b, at + 2)) << 16);
}
// Stops at the first zero byte or after width bytes, whichever comes first. A field with no zero
// inside it therefore comes back at its full width, which makes a missing terminator visible as
// one character too many.
std::string text_at(const Bytes& b, std::size_t at, std::size_t width) {
  std::string out;
  for (std::size_t i = 0; i < width && b[at + i] != 0; ++i) out.push_back(static_cast<char>(b[at + i]));
  return out;
}
// The range is half open: byte `from` is looked at, byte `to` is not, so passing the message size
// as the end is valid.
bool zero_from(const Bytes& b, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) {
    if (b[i] != 0) return false;
  }
  return true;
}

// A snapshot laid out field by field; `with_shapes` makes it the long form.
struct Snapshot {
  // The key goes in twice because the reply carries two: the one at 10 becomes map_key, the one at
  // 22 becomes access_map_key. Tests that need them to differ overwrite offset 22 afterwards. The
  // map measures 64 by 48 tiles.
  explicit Snapshot(const std::string& key = "huntzone1", bool with_shapes = true)
      : m(kReplyId, kMapSnapshot) {
    m.length(with_shapes ? kSnapshotWithShapes : kSnapshotBase);
    m.text(10, key, 11).i16(34, 64).i16(36, 48).text(22, key, 11);
  }
  // Spot records are 16 bytes each from 1792, so k = 2 lands at 1824. Each gets a limit of 9 alive
  // and 2 now alive. The 0xEE at byte 3 belongs to no field the tests expect back, so it would
  // show up if a neighbour were read too wide.
  Snapshot& spot(std::size_t k, std::uint8_t id, std::uint8_t shape, std::int16_t x, std::int16_t y,
                 std::int16_t w = 4, std::int16_t h = 3, std::int16_t monster = 7) {
    const std::size_t at = 1792 + 16 * k;
    m.u8(at, id).u8(at + 1, shape).u8(at + 2, 9).u8(at + 3, 0xEE).i16(at + 4, x).i16(at + 6, y);
    m.i16(at + 8, w).i16(at + 10, h).i16(at + 12, monster).i16(at + 14, 2);
    // The count at 40 is only ever raised, to k + 1 at least, so records can be added in any
    // order: writing spot 2 and then spot 0 leaves it at 3. The other builders keep their own
    // counts in the same way.
    m.u16(40, static_cast<std::uint16_t>(std::max<std::size_t>(u16(40), k + 1)));
    return *this;
  }
  // Shape blocks sit apart from the spot records, 76 bytes each from 13392, and this does not
  // raise the spot count, so the spot itself has to be added too.
  Snapshot& corners(std::size_t k, std::uint8_t count, std::uint8_t waypoints) {
    const std::size_t at = 13392 + 76 * k;
    m.u8(at, count).u8(at + 1, waypoints);
    // All 16 corners and all 10 waypoint ids are filled whatever the counts say, so a reader that
    // ignores the counts would bring in extra entries. The x values and y values are two separate
    // arrays, 32 bytes apart: corner 4 is 14 at at + 10 and 24 at at + 42.
    for (int i = 0; i < 16; ++i) m.i16(at + 2 + 2 * i, static_cast<std::int16_t>(10 + i)).i16(at + 34 + 2 * i, static_cast<std::int16_t>(20 + i));
    for (int i = 0; i < 10; ++i) m.u8(at + 66 + i, static_cast<std::uint8_t>(100 + i));
    return *this;
  }
  // Teleport records are 24 bytes each from 3392, with their count at 42. The destination is fixed
  // at tile 30,31 with facing 3, and its map key takes 11 bytes from byte 12 of the record.
  Snapshot& teleport(std::size_t k, std::int16_t id, std::int16_t x, std::int16_t y,
                     const std::string& dest = "fightzone9") {
    const std::size_t at = 3392 + 24 * k;
    m.i16(at, id).i16(at + 2, x).i16(at + 4, y).i16(at + 6, 30).i16(at + 8, 31).u8(at + 10, 3);
    m.text(at + 12, dest, 11);
    m.u16(42, static_cast<std::uint16_t>(std::max<std::size_t>(u16(42), k + 1)));
    return *this;
  }
  // A map's key and its closed flag live in two parallel arrays, keys of 11 bytes from 352 and
  // flags of one byte from 1672, tied together only by the index i.
  Snapshot& map(std::size_t i, const std::string& key, bool closed) {
    m.text(352 + 11 * i, key, 11).u8(1672 + i, closed ? 1 : 0);
    m.u16(44, static_cast<std::uint16_t>(std::max<std::size_t>(u16(44), i + 1)));
    return *this;
  }
  // Monster records are 26 bytes each from 8192. Their count at 46 stays zero unless this is
  // called, and a zero count has a meaning of its own to the reader: the list was not sent.
  Snapshot& monster(std::size_t k, std::int16_t id, std::int16_t appearance, const std::string& name) {
    const std::size_t at = 8192 + 26 * k;
    m.i16(at, id).i16(at + 2, appearance).text(at + 4, name, 21);
    m.u16(46, static_cast<std::uint16_t>(std::max<std::size_t>(u16(46), k + 1)));
    return *this;
  }
  // The waypoint table follows the shape blocks, which end at 13392 + 100 * 76 = 20992. Its count
  // is there and its 6-byte records start at 20996, so only the long form of the snapshot carries
  // it.
  Snapshot& waypoint(std::size_t i, std::uint8_t id, std::int16_t x, std::int16_t y) {
    const std::size_t at = 20996 + 6 * i;
    m.u8(at, id).i16(at + 2, x).i16(at + 4, y);
    m.u16(20992, static_cast<std::uint16_t>(std::max<std::size_t>(u16(20992), i + 1)));
    return *this;
  }
  // The reason field is 128 bytes from 48 and so ends at 176, where the invited names begin.
  Snapshot& closed(const std::string& reason, std::uint8_t mode = 1, bool city = true) {
    m.u8(7, 1).u8(8, mode).u8(9, city ? 1 : 0).text(48, reason, 128);
    return *this;
  }
  // The count byte takes the size of the whole list, while only the first 16 names are written,
  // since 176 + 16 * 11 = 352 is where the map keys start.
  Snapshot& invited(const std::vector<std::string>& names) {
    m.u8(21, static_cast<std::uint8_t>(names.size()));
    for (std::size_t i = 0; i < names.size() && i < 16; ++i) m.text(176 + 11 * i, names[i], 11);
    return *this;
  }
  // Reads a count back out of the message being built, which is what lets the builders above raise
  // it without a counter of their own.
  std::uint16_t u16(std::size_t at) const { return static_cast<std::uint16_t>(m.bytes()[at] | (m.bytes()[at + 1] << 8)); }
  void apply(MapEditorState& s) const { apply_map_snapshot(s, m.data(), m.size()); }

  MessageBuilder m;
};

// ---- Requests -------------------------------------------------------------

TEST(MapEditorRequests, MapRequestCarriesKeyAndMonsterWish) {
  struct Case {
    std::string key;
    bool monsters;
    std::string sent;
  };
  // The key field is 11 bytes and has to end in a zero, so at most 10 characters go out: ten pass
  // whole, eleven lose the last. An empty key is still a valid request of the full 18 bytes.
  const Case cases[] = {{"", true, ""},
                        {"huntzone1", false, "huntzone1"},
                        {"abcdefghij", true, "abcdefghij"},
                        {"abcdefghijk", true, "abcdefghij"},
                        {"abcdefghijklmnop", false, "abcdefghij"}};
  for (const Case& c : cases) {
    const Bytes m = map_request(c.key, c.monsters);
    ASSERT_EQ(m.size(), 18u) << c.key;
    EXPECT_EQ(u32_at(m, 0), kRequestId);
    EXPECT_EQ(u16_at(m, 4), 50);
    EXPECT_EQ(text_at(m, 6, 11), c.sent) << c.key;
    EXPECT_EQ(m[16], 0) << "the key field ends in a zero";
    EXPECT_EQ(m[17], c.monsters ? 1 : 0);
  }
}

TEST(MapEditorRequests, SpotEditClampsAliveAndKeepsShapeOfUntouchedSpot) {
  struct Case {
    std::int32_t selected;
    bool shape_changed;
    std::int32_t max_alive;
    std::uint8_t id;
    std::uint8_t alive;
    std::uint8_t keep;
  };
  // The limit is clamped to 1..200: 0 and -9 become 1, 250 becomes 200. Any negative selection is
  // sent as id 255, while 254 still goes as itself. The keep flag is 1 only for an existing spot
  // whose shape was not changed, so a new spot always sends its shape.
  const Case cases[] = {{5, false, 0, 5, 1, 1},     {5, false, 250, 5, 200, 1},
                        {5, true, 17, 5, 17, 0},     {-2, false, 200, 255, 200, 0},
                        {-1, false, -9, 255, 1, 0},  {254, false, 1, 254, 1, 1}};
  for (const Case& c : cases) {
    MapEditorState s;
    s.selected_spot = c.selected;
    s.spot_shape_changed = c.shape_changed;
    s.spot_edit = MapSpot{c.selected, 3, c.max_alive, 11, 12, 13, 14, 15, 0, {}, {}};
    s.spot_edit.corners = {{1, 2}, {3, 4}, {5, 6}};
    const Bytes m = spot_edit_request(s, 0);
    ASSERT_EQ(m.size(), 102u);
    EXPECT_EQ(u32_at(m, 0), kRequestId);
    EXPECT_EQ(u16_at(m, 4), 52);
    EXPECT_EQ(m[6], 0);
    EXPECT_EQ(m[7], c.id) << c.selected;
    EXPECT_EQ(m[8], c.alive) << c.max_alive;
    EXPECT_EQ(m[9], c.keep) << c.selected;
    EXPECT_EQ(u16_at(m, 10), 11);
    EXPECT_EQ(u16_at(m, 12), 12);
    EXPECT_EQ(u16_at(m, 14), 13);
    EXPECT_EQ(u16_at(m, 16), 14);
    EXPECT_EQ(u16_at(m, 18), 15);
    EXPECT_TRUE(zero_from(m, 20, 22));
    // With the flag set, everything from byte 22 on is zero, the shape and its counts included.
    // Otherwise corner i has its x at 26 + 2i and its y at 58 + 2i, so the third corner, 5,6, is
    // found at 30 and 62.
    if (c.keep == 1) {
      EXPECT_TRUE(zero_from(m, 22, 102)) << "an untouched polygon goes without its corners";
    } else {
      EXPECT_EQ(m[22], 3);
      EXPECT_EQ(m[23], 3);
      EXPECT_EQ(u16_at(m, 26 + 4), 5);
      EXPECT_EQ(u16_at(m, 58 + 4), 6);
    }
  }
}

TEST(MapEditorRequests, SpotEditShapeFollowsWhatIsDrawn) {
  struct Case {
    std::int32_t shape;
    std::size_t corners;
    std::size_t waypoints;
    std::uint8_t sent_shape;
    std::uint8_t sent_corners;
    std::uint8_t sent_waypoints;
  };
  // A shape that cannot be drawn falls back to 1: a 3 with fewer than three corners, or a 2
  // without waypoints. The corners and waypoints are sent regardless, cut to 16 and 10, so {3, 2,
  // 0} goes out as shape 1 with its two corners.
  const Case cases[] = {{3, 2, 0, 1, 2, 0},   {3, 3, 0, 3, 3, 0},   {3, 40, 0, 3, 16, 0},
                        {2, 0, 0, 1, 0, 0},   {2, 0, 1, 2, 0, 1},   {2, 0, 25, 2, 0, 10},
                        {1, 5, 2, 1, 5, 2}};
  for (const Case& c : cases) {
    MapEditorState s;
    // A new spot never gets the keep flag, so its shape bytes are always written and can be
    // checked here.
    s.selected_spot = -2;
    s.spot_edit.shape = c.shape;
    for (std::size_t i = 0; i < c.corners; ++i) {
      s.spot_edit.corners.push_back({static_cast<std::int32_t>(100 + i), static_cast<std::int32_t>(200 + i)});
    }
    // Waypoint ids start at 256 to show that one byte is sent for each: 256 goes out as 0, 257 as
    // 1 and so on.
    for (std::size_t i = 0; i < c.waypoints; ++i) s.spot_edit.waypoints.push_back(static_cast<std::int32_t>(256 + i));
    const Bytes m = spot_edit_request(s, 0);
    EXPECT_EQ(m[22], c.sent_shape) << c.shape << " " << c.corners << " " << c.waypoints;
    EXPECT_EQ(m[23], c.sent_corners);
    EXPECT_EQ(m[24], c.sent_waypoints);
    for (std::size_t i = 0; i < 16; ++i) {
      const bool sent = i < c.sent_corners;
      EXPECT_EQ(u16_at(m, 26 + 2 * i), sent ? 100 + i : 0u);
      EXPECT_EQ(u16_at(m, 58 + 2 * i), sent ? 200 + i : 0u);
    }
    for (std::size_t i = 0; i < 10; ++i) {
      EXPECT_EQ(m[90 + i], i < c.sent_waypoints ? static_cast<std::uint8_t>(i) : 0) << "low byte";
    }
    EXPECT_TRUE(zero_from(m, 100, 102));
  }
}

TEST(MapEditorRequests, BatchesCarryOneValueAndTheirTiles) {
  // The list is longer than the 128 tiles one message holds, and its x values start at -3, so both
  // the cut and the signed coordinates are covered.
  std::vector<PaintChange> changes;
  for (int i = 0; i < 200; ++i) {
    changes.push_back({static_cast<std::int16_t>(i - 3), static_cast<std::int16_t>(700 + i), 0, 1});
  }
  struct Case {
    bool safe;
    std::size_t count;
    std::uint8_t value;
    std::size_t sent;
  };
  const Case cases[] = {{false, 1, 1, 1}, {false, 128, 0, 128}, {false, 200, 1, 128},
                        {true, 5, 1, 5},  {true, 129, 0, 128}};
  // Both batches share one layout: a count at 8, 128 x values from 10, 128 y values from 266, up
  // to 522. They differ in bytes 6 and 7: the blocked batch puts the value first, the safe-zone
  // batch puts an op of 1 there and the value after it. Unused slots stay zero and the size never
  // changes.
  for (const Case& c : cases) {
    const Bytes m = c.safe ? safe_batch_request(c.value, changes.data(), c.count)
                           : blocked_batch_request(c.value, changes.data(), c.count);
    ASSERT_EQ(m.size(), 522u);
    EXPECT_EQ(u32_at(m, 0), kRequestId);
    EXPECT_EQ(u16_at(m, 4), c.safe ? 57 : 53);
    if (c.safe) {
      EXPECT_EQ(m[6], 1);
      EXPECT_EQ(m[7], c.value);
    } else {
      EXPECT_EQ(m[6], c.value);
      EXPECT_EQ(m[7], 0);
    }
    EXPECT_EQ(u16_at(m, 8), c.sent);
    for (std::size_t i = 0; i < 128; ++i) {
      EXPECT_EQ(i16_at(m, 10 + 2 * i), i < c.sent ? changes[i].x : 0) << i;
      EXPECT_EQ(i16_at(m, 266 + 2 * i), i < c.sent ? changes[i].y : 0) << i;
    }
  }
  EXPECT_EQ(u16_at(blocked_batch_request(1, nullptr, 4), 8), 0) << "no list, no tiles";
}

// Asking for the zone uses the same kind, 57, and the same 522 bytes as painting it. Only byte 6
// tells them apart: 0 here, 1 in a batch.
TEST(MapEditorRequests, SafeZoneRequestIsOpZeroAndNothingElse) {
  const Bytes m = safe_zone_request();
  ASSERT_EQ(m.size(), 522u);
  EXPECT_EQ(u32_at(m, 0), kRequestId);
  EXPECT_EQ(u16_at(m, 4), 57);
  EXPECT_TRUE(zero_from(m, 6, 522));
}

TEST(MapEditorRequests, TeleportEditNamesWhereItIsAndWhereItGoes) {
  struct Case {
    int op;
    std::int32_t selected;
    std::int32_t origin_x, origin_y;
    std::int16_t from_x, from_y, to_x, to_y;
    bool was_new;
    std::string subject;
  };
  // Op 0 saves and op 1 deletes. A save goes from the origin tile to the tile in the edit, 40,41
  // to 50,51; a delete names the origin in both places and ignores the edited tile. A new teleport
  // has no origin, so -1,-1 is sent as where it was.
  const Case cases[] = {{0, 4, 40, 41, 40, 41, 50, 51, false, "50,51"},
                        {1, 4, 40, 41, 40, 41, 40, 41, false, "40,41"},
                        {0, -2, -1, -1, -1, -1, 50, 51, true, "50,51"}};
  for (const Case& c : cases) {
    MapEditorState s;
    s.selected_teleport = c.selected;
    s.teleport_origin_x = c.origin_x;
    s.teleport_origin_y = c.origin_y;
    s.teleport_edit = MapTeleport{c.selected, 50, 51, 60, 61, 5, "fightzone9long"};
    const Bytes m = teleport_edit_request(s, c.op);
    ASSERT_EQ(m.size(), 32u);
    EXPECT_EQ(u32_at(m, 0), kRequestId);
    EXPECT_EQ(u16_at(m, 4), 54);
    EXPECT_EQ(m[6], c.op);
    EXPECT_EQ(m[7], 5);
    EXPECT_EQ(i16_at(m, 8), c.from_x);
    EXPECT_EQ(i16_at(m, 10), c.from_y);
    EXPECT_EQ(i16_at(m, 12), c.to_x);
    EXPECT_EQ(i16_at(m, 14), c.to_y);
    EXPECT_EQ(i16_at(m, 16), 60);
    EXPECT_EQ(i16_at(m, 18), 61);
    EXPECT_EQ(text_at(m, 20, 11), "fightzone9");
    EXPECT_EQ(m[30], 0);
    EXPECT_EQ(m[31], 0);
    // Building the request also queues a pending edit on the state, and the result is worded from
    // it later. Its target keeps the full destination name, although the message carries only the
    // 10 characters that fit.
    ASSERT_EQ(s.teleport_edits.size(), 1u);
    EXPECT_EQ(s.teleport_edits.front().op, c.op);
    EXPECT_EQ(s.teleport_edits.front().was_new, c.was_new);
    EXPECT_EQ(s.teleport_edits.front().subject, c.subject);
    EXPECT_EQ(s.teleport_edits.front().target, "fightzone9long 60,61");
  }
}

// Each text is cut to its field less the closing zero: 10 characters for the key and for each
// name, 127 for the reason. Twenty invited become 16, in the count byte as well as in the names.
// The pending edit keeps the uncut key, since that is what the result line looks up.
TEST(MapEditorRequests, AccessEditCutsNamesReasonAndCount) {
  MapEditorState s;
  s.access_map_key = "huntzone1xyz";
  s.access_mode = 1;
  s.send_to_city = false;
  s.reason = std::string(200, 'r');
  for (int i = 0; i < 20; ++i) s.invited.push_back("name" + std::to_string(i) + "-long-long");
  const Bytes m = access_edit_request(s, 1);
  ASSERT_EQ(m.size(), 326u);
  EXPECT_EQ(u32_at(m, 0), kRequestId);
  EXPECT_EQ(u16_at(m, 4), 55);
  EXPECT_EQ(m[6], 1);
  EXPECT_EQ(m[7], 1);
  EXPECT_EQ(m[8], 0);
  EXPECT_EQ(m[9], 16);
  EXPECT_EQ(text_at(m, 10, 11), "huntzone1x");
  EXPECT_EQ(m[21], 0);
  EXPECT_EQ(text_at(m, 22, 128), std::string(127, 'r'));
  for (std::size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(text_at(m, 150 + 11 * i, 11), s.invited[i].substr(0, 10)) << i;
  }
  ASSERT_EQ(s.access_edits.size(), 1u);
  EXPECT_EQ(s.access_edits.front().subject, "huntzone1xyz");

  // A shorter list on the same state must not leave earlier names behind: after the single name,
  // everything up to the end of the message is zero.
  s.send_to_city = true;
  s.invited = {"ann"};
  const Bytes open = access_edit_request(s, 2);
  EXPECT_EQ(open[8], 1);
  EXPECT_EQ(open[9], 1);
  EXPECT_TRUE(zero_from(open, 150 + 11, 326));
}

// The list drops its oldest entries once it holds kMaxPendingEdits, so of spots 0 to 39 the newest
// remain, still in the order they were asked for. That order matters, because results are matched
// to the front of the list.
TEST(MapEditorRequests, UnansweredEditsAreBounded) {
  MapEditorState s;
  for (int i = 0; i < 40; ++i) {
    s.selected_spot = i;
    spot_edit_request(s, 1);
  }
  ASSERT_EQ(s.spot_edits.size(), kMaxPendingEdits);
  EXPECT_EQ(s.spot_edits.front().subject, std::to_string(40 - kMaxPendingEdits));
  EXPECT_EQ(s.spot_edits.back().subject, "39");
}

// ---- Snapshot -------------------------------------------------------------

TEST(MapEditorSnapshot, BaseLengthGivesSpotsWithoutShapes) {
  Snapshot full;
  full.spot(0, 3, 3, 10, 11).corners(0, 5, 4).spot(1, 8, 2, 1, 2).corners(1, 0, 3).waypoint(0, 100, 7, 8);
  struct Case {
    std::size_t length;
    bool shapes;
  };
  // The shape blocks and the waypoint table are read only when the whole long form is there. One
  // byte less counts as the base form, and bytes beyond the long form are ignored.
  for (const Case c : {Case{kSnapshotBase, false}, Case{kSnapshotWithShapes - 1, false},
                       Case{kSnapshotWithShapes, true}, Case{kSnapshotWithShapes + 40, true}}) {
    Snapshot cut = full;
    cut.m.length(c.length);
    MapEditorState s;
    // An old waypoint is planted so that the base form can be seen to empty the list rather than
    // leave it as it was.
    s.waypoints = {{1, 1, 1}};
    cut.apply(s);
    ASSERT_TRUE(s.loaded) << c.length;
    ASSERT_EQ(s.spots.size(), 2u);
    EXPECT_EQ(s.spots[0].shape, 3) << "a polygon without its block stays a polygon";
    EXPECT_EQ(s.spots[0].corners.size(), c.shapes ? 5u : 0u) << c.length;
    EXPECT_EQ(s.spots[0].waypoints.size(), c.shapes ? 4u : 0u);
    EXPECT_EQ(s.spots[1].waypoints.size(), c.shapes ? 3u : 0u);
    EXPECT_EQ(s.waypoints.size(), c.shapes ? 1u : 0u);
    if (c.shapes) {
      EXPECT_EQ(s.spots[0].corners[4].x, 14);
      EXPECT_EQ(s.spots[0].corners[4].y, 24);
      EXPECT_EQ(s.spots[1].waypoints[2], 102);
      EXPECT_EQ(s.waypoints[0].id, 100);
      EXPECT_EQ(s.waypoints[0].x, 7);
      EXPECT_EQ(s.waypoints[0].y, 8);
    }
  }
}

TEST(MapEditorSnapshot, ReadsEveryField) {
  Snapshot snap;
  snap.spot(0, 3, 1, -5, 11, 12, 13, 44).teleport(0, 9, 20, 21).monster(0, 7, 55, "Slime");
  // The number of players on the map sits at 38, between the map's height and the first of the
  // counts, and no builder sets it.
  snap.m.i16(38, 6);
  MapEditorState s;
  snap.apply(s);
  EXPECT_EQ(s.map_key, "huntzone1");
  EXPECT_EQ(s.map_width, 64);
  EXPECT_EQ(s.map_height, 48);
  ASSERT_EQ(s.spots.size(), 1u);
  const MapSpot& spot = s.spots[0];
  EXPECT_EQ(spot.id, 3);
  EXPECT_EQ(spot.shape, 1);
  EXPECT_EQ(spot.max_alive, 9);
  EXPECT_EQ(spot.x, -5);
  EXPECT_EQ(spot.y, 11);
  EXPECT_EQ(spot.w, 12);
  EXPECT_EQ(spot.h, 13);
  EXPECT_EQ(spot.monster, 44);
  EXPECT_EQ(spot.alive, 2);
  ASSERT_EQ(s.teleports.size(), 1u);
  const MapTeleport& t = s.teleports[0];
  EXPECT_EQ(t.id, 9);
  EXPECT_EQ(t.x, 20);
  EXPECT_EQ(t.y, 21);
  EXPECT_EQ(t.dest_x, 30);
  EXPECT_EQ(t.dest_y, 31);
  EXPECT_EQ(t.facing, 3);
  EXPECT_EQ(t.dest_map, "fightzone9");
  ASSERT_EQ(s.monster_types.size(), 1u);
  EXPECT_EQ(s.monster_types[0].name, "Slime");
  EXPECT_EQ(s.appearance_by_monster[7], 55);
  EXPECT_TRUE(s.monsters_received);
  EXPECT_EQ(s.players_on_map, 6);
  EXPECT_EQ(s.access_map_key, "huntzone1");
}

// One byte below the base length, or any non-zero status such as the 2 at byte 6, and the reply is
// left unread. The state must not be half filled, so neither the key nor the spots may show up.
TEST(MapEditorSnapshot, ShortOrRefusedChangesNothing) {
  Snapshot snap;
  snap.spot(0, 1, 1, 1, 1);
  Snapshot shorter = snap;
  shorter.m.length(kSnapshotBase - 1);
  Snapshot refused = snap;
  refused.m.u8(6, 2);
  for (const Snapshot* bad : {&shorter, &refused}) {
    MapEditorState s;
    bad->apply(s);
    EXPECT_FALSE(s.loaded);
    EXPECT_TRUE(s.spots.empty());
    EXPECT_TRUE(s.map_key.empty());
  }
}

// Each count is cut to what its array can hold: 100 spots, 200 teleports, 120 maps, 200 monster
// types, 200 waypoints, 16 invited, and 16 corners and 10 waypoints for each spot. Without the
// cut, a count of 60000 would run the reader far past the end of the message.
TEST(MapEditorSnapshot, CountsAboveTheirArraysAreCut) {
  Snapshot snap;
  snap.m.u16(40, 999).u16(42, 5000).u16(44, 300).u16(46, 60000).u16(20992, 4000).u8(21, 200);
  snap.m.u8(7, 1);
  for (std::size_t k = 0; k < 100; ++k) snap.m.u8(13392 + 76 * k, 255).u8(13392 + 76 * k + 1, 255);
  MapEditorState s;
  snap.apply(s);
  EXPECT_EQ(s.spots.size(), 100u);
  EXPECT_EQ(s.teleports.size(), 200u);
  EXPECT_EQ(s.maps.size(), 120u);
  EXPECT_EQ(s.monster_types.size(), 200u);
  EXPECT_EQ(s.waypoints.size(), 200u);
  EXPECT_EQ(s.server_invited.size(), 16u);
  EXPECT_EQ(s.invited.size(), 16u);
  for (const MapSpot& spot : s.spots) {
    EXPECT_EQ(spot.corners.size(), 16u);
    EXPECT_EQ(spot.waypoints.size(), 10u);
  }
}

TEST(MapEditorSnapshot, MonsterCountZeroKeepsTheList) {
  Snapshot first;
  // The list comes back sorted by name, not by id or by order of arrival. Ids such as 250 and -1
  // are listed like the others.
  first.monster(0, 4, 40, "Wolf").monster(1, 2, 20, "Bat").monster(2, 250, 99, "Giant").monster(3, -1, 98, "Ant");
  MapEditorState s;
  first.apply(s);
  ASSERT_EQ(s.monster_types.size(), 4u);
  EXPECT_EQ(s.monster_types[0].name, "Ant");
  EXPECT_EQ(s.monster_types[1].name, "Bat");
  EXPECT_EQ(s.monster_types[2].name, "Giant");
  EXPECT_EQ(s.monster_types[3].name, "Wolf");
  EXPECT_EQ(s.appearance_by_monster[4], 40);
  EXPECT_EQ(s.appearance_by_monster[2], 20);

  // A snapshot without monsters is what a request with its monster flag off asks for, so a zero
  // count means "not sent" and not "none". On a state that never had the list, monsters_received
  // stays false.
  Snapshot without;
  without.spot(0, 1, 1, 1, 1);
  without.apply(s);
  EXPECT_EQ(s.monster_types.size(), 4u);
  EXPECT_EQ(s.appearance_by_monster[4], 40);
  EXPECT_EQ(s.spots.size(), 1u);

  MapEditorState fresh;
  without.apply(fresh);
  EXPECT_FALSE(fresh.monsters_received);

  Snapshot other;
  other.monster(0, 9, 90, "Orc");
  other.apply(s);
  ASSERT_EQ(s.monster_types.size(), 1u);
  EXPECT_EQ(s.appearance_by_monster[4], 0) << "a new list clears the old appearances";
  EXPECT_EQ(s.appearance_by_monster[9], 90);
}

TEST(MapEditorSnapshot, MapListSortedOpenBeforeClosed) {
  Snapshot snap;
  snap.map(0, "town", true).map(1, "huntzone1", false).map(2, "arena", true).map(3, "hunt", false);
  // Names compare by unsigned bytes: capital Z (0x5A) comes before the small letters and 0xC3
  // after them. The literal is split in two because \xC3b would be read as one longer hex escape.
  snap.map(4, "fightzone9", false).map(5, "Zoo", false).map(6, "\xC3" "b", false);
  MapEditorState s;
  snap.apply(s);
  std::vector<std::string> keys;
  std::vector<bool> closed;
  for (const MapListEntry& m : s.maps) {
    keys.push_back(m.key);
    closed.push_back(m.closed);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"Zoo", "fightzone9", "hunt", "huntzone1", "\xC3" "b",
                                            "arena", "town"}));
  EXPECT_EQ(closed, (std::vector<bool>{false, false, false, false, false, true, true}));
}

// Keys are compared exactly, so HUNTZONE1 counts as another map than huntzone1. Everything that
// points into the old map's tiles or ids is reset then, while a second snapshot of the same map
// leaves it alone.
TEST(MapEditorSnapshot, AnotherMapClearsSelectionsToolsAndView) {
  MapEditorState s;
  Snapshot("huntzone1").spot(0, 3, 1, 1, 1).teleport(0, 2, 5, 5).apply(s);
  s.selected_spot = 3;
  s.spot_dirty = true;
  s.selected_teleport = 2;
  s.picking_from_tile = true;
  s.poly_tool = true;
  s.poly_corners = {{1, 1}};
  s.blocked_layer.change_log = {{1, 1, 0, 1}};
  s.blocked_layer.stroke_marks = {0};
  s.safe_layer.change_log = {{1, 1, 0, 1}};
  s.safe_layer.pending = {{2, 2, 0, 1}};
  s.view_center_x = 30;
  s.view_center_y = 20;
  // Lowered by hand so that the checks can tell the two cases apart: the same map leaves it down,
  // another map raises it.
  s.blocked_dirty = false;

  Snapshot("huntzone1").spot(0, 3, 1, 1, 1).teleport(0, 2, 5, 5).apply(s);
  EXPECT_EQ(s.selected_spot, 3) << "the same map keeps the selection";
  EXPECT_TRUE(s.poly_tool);
  EXPECT_EQ(s.view_center_x, 30);
  EXPECT_FALSE(s.blocked_dirty);

  Snapshot("HUNTZONE1").apply(s);
  EXPECT_EQ(s.selected_spot, -1);
  EXPECT_EQ(s.selected_teleport, -1);
  EXPECT_FALSE(s.picking_from_tile);
  EXPECT_FALSE(s.poly_tool);
  EXPECT_TRUE(s.poly_corners.empty());
  EXPECT_TRUE(s.blocked_layer.change_log.empty());
  EXPECT_TRUE(s.blocked_layer.stroke_marks.empty());
  EXPECT_TRUE(s.safe_layer.change_log.empty());
  EXPECT_EQ(s.safe_layer.pending.size(), 1u) << "the queue is the frame's to empty";
  EXPECT_EQ(s.view_center_x, -1.0f);
  EXPECT_EQ(s.view_center_y, -1.0f);
  EXPECT_TRUE(s.blocked_dirty);
  EXPECT_EQ(s.map_key, "HUNTZONE1");
}

TEST(MapEditorSnapshot, SpotSelectionFollowsTheServer) {
  MapEditorState s;
  s.awaiting_new_spot = true;
  // A new spot has no id until the server gives it one, so it is recognised by its position, size
  // and monster: 5,6, 7 by 8, monster 9. The alive limit plays no part, as 10 here still matches
  // the 9 in the snapshot.
  s.new_spot_key = MapSpot{-2, 1, 10, 5, 6, 7, 8, 9, 0, {}, {}};
  s.poly_tool = true;
  Snapshot snap("");
  snap.spot(0, 1, 1, 5, 6, 7, 8, 1).spot(1, 2, 1, 5, 6, 7, 8, 9).spot(2, 3, 1, 5, 6, 7, 8, 9);
  // The map key is empty in both, so nothing is cleared as a new map.
  Snapshot("").spot(0, 1, 1, 5, 6, 7, 8, 1).apply(s);
  EXPECT_TRUE(s.awaiting_new_spot) << "no match, the wait goes on";
  EXPECT_TRUE(s.poly_tool);
  snap.apply(s);
  EXPECT_FALSE(s.awaiting_new_spot);
  EXPECT_EQ(s.selected_spot, 2) << "the first match";
  EXPECT_EQ(s.spot_edit.id, 2);
  EXPECT_FALSE(s.poly_tool);

  // While spot_dirty is set, a snapshot does not touch the edit; once it is clear, the server's 9
  // replaces the local 77.
  s.spot_dirty = true;
  s.spot_edit.max_alive = 77;
  snap.apply(s);
  EXPECT_EQ(s.spot_edit.max_alive, 77) << "unsaved changes stay";
  s.spot_dirty = false;
  snap.apply(s);
  EXPECT_EQ(s.spot_edit.max_alive, 9);

  Snapshot("").spot(0, 1, 1, 5, 6).apply(s);
  EXPECT_EQ(s.selected_spot, -1) << "the spot is gone";
}

// A teleport is found again by its origin tile and not by its id, because the id may change
// between snapshots, from 3 to 4 below. The selection takes the new id even while edits are
// unsaved, but the edited fields stay.
TEST(MapEditorSnapshot, TeleportSelectionFollowsItsTile) {
  MapEditorState s;
  s.teleport_origin_x = 5;
  s.teleport_origin_y = 6;
  Snapshot snap("");
  snap.teleport(0, 1, 5, 6).teleport(1, 2, 9, 9).teleport(2, 3, 5, 6, "last");
  snap.apply(s);
  EXPECT_EQ(s.selected_teleport, 3) << "the last one on the tile";
  EXPECT_EQ(s.teleport_edit.dest_map, "last");

  s.teleport_dirty = true;
  s.teleport_edit.dest_x = 99;
  Snapshot("").teleport(0, 4, 5, 6).apply(s);
  EXPECT_EQ(s.selected_teleport, 4);
  EXPECT_EQ(s.teleport_edit.dest_x, 99);
  Snapshot("").apply(s);
  EXPECT_EQ(s.selected_teleport, 4) << "a changed teleport stays selected";

  s.teleport_dirty = false;
  Snapshot("").apply(s);
  EXPECT_EQ(s.selected_teleport, -1);

  // The -2 marks a teleport not yet on the server, so it must not be swapped for one that happens
  // to stand on the remembered tile.
  s.selected_teleport = -2;
  s.teleport_dirty = true;
  snap.apply(s);
  EXPECT_EQ(s.selected_teleport, -2) << "a new teleport being made is left alone";
}

TEST(MapEditorSnapshot, AccessTakesTheServersSettingsUnlessEdited) {
  MapEditorState s;
  // Closed with no reason given: the first preset's text is filled in locally, and since that
  // differs from the server's empty reason, the settings count as edited.
  Snapshot closed("");
  closed.closed("", 1, false).invited({"ann", "bob"});
  closed.apply(s);
  EXPECT_TRUE(s.access_closed);
  EXPECT_EQ(s.access_mode, 1);
  EXPECT_FALSE(s.send_to_city);
  EXPECT_EQ(s.invited, (std::vector<std::string>{"ann", "bob"}));
  EXPECT_EQ(s.reason, texts::kReasonPresets[0]) << "an empty reason takes the preset's text";
  EXPECT_EQ(s.reason_preset, 0);
  EXPECT_TRUE(s.access_dirty) << "the filled-in reason is not the server's yet";

  s = MapEditorState{};
  Snapshot event("");
  // A reason that equals a preset's text selects that preset; any other text selects
  // kCustomReason.
  event.closed(texts::kReasonPresets[1]);
  event.apply(s);
  EXPECT_EQ(s.reason_preset, 1);
  Snapshot custom("");
  custom.closed("Gone fishing");
  custom.apply(s);
  EXPECT_EQ(s.reason, "Gone fishing");
  EXPECT_EQ(s.reason_preset, texts::kCustomReason);

  // A local edit of the same map stays until it is sent.
  s.access_mode = 0;
  s.reason = "My words";
  event.apply(s);
  EXPECT_EQ(s.access_mode, 0);
  EXPECT_EQ(s.reason, "My words");
  EXPECT_EQ(s.server_reason, texts::kReasonPresets[1]);
  EXPECT_TRUE(s.access_dirty);

  // Another map's snapshot replaces them.
  Snapshot elsewhere("");
  // Only the access key at 22 changes while the map key at 10 stays empty, which shows that the
  // access settings go by their own key.
  elsewhere.m.text(22, "fightzone9", 11);
  elsewhere.apply(s);
  EXPECT_FALSE(s.access_closed);
  EXPECT_EQ(s.access_map_key, "fightzone9");
  EXPECT_EQ(s.access_mode, 0);
  EXPECT_TRUE(s.send_to_city == false) << "the server's flag, off here";
  EXPECT_EQ(s.server_reason, s.reason) << "an open map's reason is the local one";
  EXPECT_FALSE(s.access_dirty);
}

// ---- Editor result --------------------------------------------------------

MessageBuilder result(std::uint8_t sub, std::uint8_t status = 0, const std::string& text = "") {
  MessageBuilder m(kReplyId, kEditorResult);
  m.u8(6, status).u8(7, sub).u16(8, 0xBEEF).text(10, text, 96);
  return m;
}

// Gives an empty string for a key it does not know, in which case the wording falls back to the
// key itself, as in "nowhere is open again."
std::string display(const std::string& key) { return key == "huntzone1" ? "Hunting Grounds" : ""; }

std::optional<ResultLine> apply(MapEditorState& s, const MessageBuilder& m) {
  return apply_editor_result(s, m.data(), m.size(), display);
}

TEST(MapEditorResult, WordsEachResultByItsRequest) {
  struct Case {
    std::uint8_t sub;
    PendingEdit edit;
    std::uint8_t status;
    std::string server;
    std::string line;
    std::uint8_t colour;
  };
  // A refusal shows the server's text as it is, in colour 40, whatever the edit. On success the
  // pending edit picks the wording: for 55, ops 0 and 1 close, 2 opens and 3 saves, and only op 1
  // is shown in colour 16. The number sent to their city is read from the first bracket of the
  // server's text, so "(12) of (4)" gives 12, while 0, "x3" or no bracket drops that part.
  const Case cases[] = {
      {52, {1, false, "4", ""}, 0, "ok", "Spot #4 deleted. Its monsters are gone.", 1},
      {52, {0, false, "-2", ""}, 0, "ok", "Spot saved: its monsters are respawning.", 1},
      {54, {1, false, "7,8", "x 1,2"}, 0, "ok", "Teleport at 7,8 deleted.", 1},
      {54, {0, true, "7,8", "fightzone9 30,31"}, 0, "ok", "Teleport saved: 7,8 -> fightzone9 30,31", 1},
      {55, {2, false, "huntzone1", ""}, 0, "ok", "Hunting Grounds is open again.", 1},
      {55, {2, false, "nowhere", ""}, 0, "ok", "nowhere is open again.", 1},
      {55, {3, false, "huntzone1", ""}, 0, "ok", "Saved.", 1},
      {55, {1, false, "huntzone1", ""}, 0, "Closed (3)", "Hunting Grounds closed: 3 sent to their city.", 16},
      {55, {1, false, "huntzone1", ""}, 0, "Closed (0)", "Hunting Grounds closed.", 16},
      {55, {1, false, "huntzone1", ""}, 0, "Closed", "Hunting Grounds closed.", 16},
      {55, {1, false, "huntzone1", ""}, 0, "Closed (x3)", "Hunting Grounds closed.", 16},
      {55, {1, false, "huntzone1", ""}, 0, "(12) of (4)", "Hunting Grounds closed: 12 sent to their city.", 16},
      {55, {0, false, "huntzone1", ""}, 0, "Closed (2)", "Hunting Grounds closed: 2 sent to their city.", 1},
      {57, {}, 0, "Whatever the server says", "Whatever the server says", 1},
      {52, {0, false, "3", ""}, 1, "Spot is full", "Spot is full", 40},
      {55, {1, false, "huntzone1", ""}, 3, "Not allowed", "Not allowed", 40},
  };
  for (const Case& c : cases) {
    MapEditorState s;
    if (c.sub == 52) s.spot_edits.push_back(c.edit);
    if (c.sub == 54) s.teleport_edits.push_back(c.edit);
    if (c.sub == 55) s.access_edits.push_back(c.edit);
    const auto line = apply(s, result(c.sub, c.status, c.server));
    ASSERT_TRUE(line.has_value()) << c.line;
    EXPECT_EQ(line->text, c.line);
    EXPECT_EQ(line->colour, c.colour) << c.line;
    // The edit is used up by a refusal as well; if it stayed, every later result of its kind would
    // be worded from the wrong request.
    EXPECT_TRUE(s.spot_edits.empty() && s.teleport_edits.empty() && s.access_edits.empty());
  }
}

// Results carry no id of the edit they answer, so each kind has its own queue, taken from the
// front. The answer to 55 in between does not disturb the order of the two spot deletes.
TEST(MapEditorResult, EachResultTakesTheOldestEditOfItsKind) {
  MapEditorState s;
  s.selected_spot = 4;
  spot_edit_request(s, 1);
  s.selected_spot = 9;
  spot_edit_request(s, 1);
  s.access_map_key = "huntzone1";
  access_edit_request(s, 3);
  EXPECT_EQ(apply(s, result(52))->text, "Spot #4 deleted. Its monsters are gone.");
  EXPECT_EQ(apply(s, result(55))->text, "Saved.");
  EXPECT_EQ(apply(s, result(52))->text, "Spot #9 deleted. Its monsters are gone.");
  // Nothing waits: worded as a save with no subject.
  EXPECT_EQ(apply(s, result(52))->text, "Spot saved: its monsters are respawning.");
  EXPECT_EQ(apply(s, result(54))->text, "Teleport saved:  -> ");
}

// A refused save raises the dirty flag again, so the change still counts as unsaved and the next
// snapshot cannot overwrite it. It also ends the wait for a new spot, which will never appear.
TEST(MapEditorResult, FailedSaveMarksTheRecordChanged) {
  MapEditorState s;
  s.selected_spot = 5;
  spot_edit_request(s, 0);
  s.awaiting_new_spot = true;
  apply(s, result(52, 1, "no"));
  EXPECT_TRUE(s.spot_dirty);
  EXPECT_FALSE(s.awaiting_new_spot);

  MapEditorState d;
  d.selected_spot = 5;
  spot_edit_request(d, 1);
  apply(d, result(52, 1, "no"));
  EXPECT_FALSE(d.spot_dirty) << "a failed delete leaves the edit as it was";

  MapEditorState t;
  t.selected_teleport = -2;
  t.teleport_edit = MapTeleport{-2, 8, 9, 1, 1, 0, "x"};
  teleport_edit_request(t, 0);
  // The state now looks as if the new teleport had already been taken up as id 3 on tile 8,9. The
  // refusal has to undo that: back to -2 with no origin, so that saving again makes a new one.
  t.selected_teleport = 3;
  t.teleport_origin_x = 8;
  t.teleport_origin_y = 9;
  const auto line = apply(t, result(54, 2, "Tile taken"));
  EXPECT_EQ(line->text, "Tile taken");
  EXPECT_EQ(line->colour, 40);
  EXPECT_TRUE(t.teleport_dirty);
  EXPECT_EQ(t.selected_teleport, -2);
  EXPECT_EQ(t.teleport_origin_x, -1);
  EXPECT_EQ(t.teleport_origin_y, -1);
}

// A door is moved tile by tile, and the server answers each tile with an ordinary 54. While
// door_move_pending is above zero, those answers only count it down and leave the queue of
// teleport edits alone.
TEST(MapEditorResult, DoorMoveIsToldOnceAllTilesAnswered) {
  MapEditorState s;
  s.door_move_pending = 3;
  s.door_move_count = 3;
  s.door_move_x = 40;
  s.door_move_y = 41;
  s.teleport_edits.push_back({1, false, "1,1", ""});
  EXPECT_FALSE(apply(s, result(54)).has_value());
  EXPECT_FALSE(apply(s, result(54)).has_value());
  const auto done = apply(s, result(54));
  ASSERT_TRUE(done.has_value());
  EXPECT_EQ(done->text, "Door moved to 40,41 (3 tiles).");
  EXPECT_EQ(done->colour, 1);
  EXPECT_EQ(s.door_move_pending, 0);
  EXPECT_EQ(s.teleport_edits.size(), 1u) << "the door's answers take no edit's wording";

  EXPECT_FALSE(s.snapshot_wanted) << "a move the server took needs no new snapshot";

  // A refusal is told once and the snapshot asked for again; the move's
  // later answers, refused or not, are still its own and say nothing.
  s.door_move_pending = 3;
  const auto refused = apply(s, result(54, 1, "Blocked tile"));
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->text, "Blocked tile");
  EXPECT_EQ(refused->colour, 40);
  EXPECT_TRUE(s.door_move_failed);
  EXPECT_TRUE(s.snapshot_wanted);
  EXPECT_EQ(s.door_move_pending, 2);
  // Lowered by hand to show that the second refusal of the same move does not raise it again.
  s.snapshot_wanted = false;
  EXPECT_FALSE(apply(s, result(54, 1, "Blocked tile")).has_value());
  EXPECT_FALSE(s.snapshot_wanted) << "asked for once a move";
  EXPECT_FALSE(apply(s, result(54)).has_value()) << "no success line after a refusal";
  EXPECT_EQ(s.door_move_pending, 0);
  EXPECT_EQ(s.teleport_edits.size(), 1u);
  EXPECT_EQ(apply(s, result(54))->text, "Teleport at 1,1 deleted.");
}

TEST(MapEditorResult, ShortResultIsDropped) {
  MapEditorState s;
  s.spot_edits.push_back({1, false, "1", ""});
  MessageBuilder m = result(52);
  // One byte short of 106, so the result is dropped and its edit keeps waiting in the queue.
  m.length(105);
  EXPECT_FALSE(apply(s, m).has_value());
  EXPECT_EQ(s.spot_edits.size(), 1u);
  // A text filling its whole field stops at the field's end.
  MessageBuilder full = result(60);
  for (std::size_t i = 10; i < 106; ++i) full.u8(i, 'a');
  full.u8(106, 'b');
  EXPECT_EQ(apply(s, full)->text, std::string(96, 'a'));
}

// ---- Safe-zone rows -------------------------------------------------------

struct Run {
  std::int16_t y, x, length;
};

// `first` is the index of this message's first run within the whole transfer, and `total` is the
// number of runs in all messages together. A transfer of three runs sent as two and one has first
// = 0 and then first = 2, with total = 3 in both.
MessageBuilder rows(std::int16_t w, std::int16_t h, std::uint32_t first, std::uint32_t total,
                    const std::vector<Run>& runs, const std::string& key = "huntzone1") {
  MessageBuilder m(kReplyId, kSafeRows);
  m.text(6, key, 11).i16(18, w).i16(20, h).u32(22, first).u32(26, total);
  m.u16(30, static_cast<std::uint16_t>(runs.size()));
  // Fixes the size at the 34-byte header before the runs are added, 6 bytes each, so that a
  // message without runs is still a complete one.
  m.length(34);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    m.i16(34 + 6 * i, runs[i].y).i16(36 + 6 * i, runs[i].x).i16(38 + 6 * i, runs[i].length);
  }
  return m;
}

void feed(MapEditorState& s, const MessageBuilder& m, std::uint32_t now = 1000) {
  apply_safe_rows(s, m.data(), m.size(), now);
}

// Draws one row of the grid, stored row after row: the cell is y * w + x. Nothing checks the
// index, so the grid's size is asserted before this is called.
std::string row_of(const MapEditorState& s, int w, int y) {
  std::string out;
  for (int x = 0; x < w; ++x) out.push_back(s.safe_grid[static_cast<std::size_t>(y * w + x)] ? '#' : '.');
  return out;
}

TEST(MapEditorSafeRows, RunsAcrossMessagesMakeTheGrid) {
  MapEditorState s;
  s.safe_dirty = false;
  // The two odd cells stand for an older grid. It must stay in use until the last run has arrived,
  // so its size is still 2 after the first message.
  s.safe_grid = {9, 9};
  // The run {1, -3, 5} covers columns -3 to 1, of which 0 and 1 are on the map. In the next
  // message {3, 6, 9} would reach column 14 and is cut at 7.
  feed(s, rows(8, 4, 0, 3, {{0, 1, 2}, {1, -3, 5}}));
  EXPECT_EQ(s.safe_grid.size(), 2u) << "not yet complete";
  EXPECT_FALSE(s.safe_dirty);
  feed(s, rows(8, 4, 2, 3, {{3, 6, 9}}));
  ASSERT_EQ(s.safe_grid.size(), 32u);
  EXPECT_EQ(row_of(s, 8, 0), ".##.....");
  EXPECT_EQ(row_of(s, 8, 1), "##......") << "a negative start begins at 0";
  EXPECT_EQ(row_of(s, 8, 2), "........");
  EXPECT_EQ(row_of(s, 8, 3), "......##") << "a run past the edge stops at w - 1";
  EXPECT_EQ(s.safe_map_key, "huntzone1");
  EXPECT_TRUE(s.safe_dirty);
  EXPECT_TRUE(s.safe_rows_buffer.empty());
}

TEST(MapEditorSafeRows, OutOfMapRowsAndShortMessagesAreCut) {
  MapEditorState s;
  // Rows -1 and 2 lie outside a map two rows high and mark nothing, but they still count towards
  // the total of 3, or the transfer would never complete. The fourth run is beyond the lowered
  // count, so row 0 stays empty.
  MessageBuilder m = rows(4, 2, 0, 3, {{-1, 0, 4}, {2, 0, 4}, {1, 0, 1}, {0, 0, 4}});
  m.u16(30, 3);
  feed(s, m);
  ASSERT_EQ(s.safe_grid.size(), 8u);
  EXPECT_EQ(row_of(s, 4, 0), "....") << "only the runs the count names";
  EXPECT_EQ(row_of(s, 4, 1), "#...");

  // The count says 5, the message holds one and a half.
  MapEditorState t;
  MessageBuilder cut = rows(4, 2, 0, 1, {{0, 0, 2}, {1, 0, 4}});
  // Room for one whole run and three bytes of the next. Only whole runs are read, so the count of
  // 5 does not lead past the end, and the one run read completes the total of 1.
  cut.u16(30, 5).length(34 + 6 + 3);
  feed(t, cut);
  ASSERT_EQ(t.safe_grid.size(), 8u);
  EXPECT_EQ(row_of(t, 4, 0), "##..");
  EXPECT_EQ(row_of(t, 4, 1), "....");
}

TEST(MapEditorSafeRows, MismatchedOrOversizedTransfersAreDropped) {
  struct Case {
    const char* what;
    std::int16_t w, h;
  };
  // Both sides must lie in 1..752. The last case multiplies to more than a thousand million cells,
  // so the limits have to be checked before any buffer is sized from them.
  const Case cases[] = {{"zero width", 0, 4}, {"negative height", 8, -1}, {"wider than the grid", 753, 4},
                        {"taller than the grid", 4, 753}, {"both at their limit", 32767, 32767}};
  for (const Case& c : cases) {
    MapEditorState s;
    feed(s, rows(c.w, c.h, 0, 0, {}));
    EXPECT_TRUE(s.safe_rows_buffer.empty()) << c.what;
    EXPECT_TRUE(s.safe_grid.empty()) << c.what;
  }
  MapEditorState edge;
  // The largest size allowed, with a run that starts at column 750 and is cut at 751, the very
  // last cell.
  feed(edge, rows(752, 752, 0, 1, {{751, 750, 5}}));
  ASSERT_EQ(edge.safe_grid.size(), 752u * 752u);
  EXPECT_EQ(edge.safe_grid[751u * 752u + 751u], 1);

  // A later message of another size than the transfer began with.
  MapEditorState s;
  feed(s, rows(8, 4, 0, 2, {{0, 0, 1}}));
  // The mismatched message is ignored but does not end the transfer: the next one with the right
  // size completes it.
  feed(s, rows(8, 5, 1, 2, {{0, 0, 1}}));
  EXPECT_TRUE(s.safe_grid.empty());
  feed(s, rows(8, 4, 1, 2, {{1, 0, 1}}));
  ASSERT_EQ(s.safe_grid.size(), 32u);

  // A continuation with no transfer begun.
  MapEditorState t;
  feed(t, rows(8, 4, 3, 4, {{0, 0, 1}}));
  EXPECT_TRUE(t.safe_grid.empty());
  MessageBuilder short_header = rows(8, 4, 0, 0, {});
  short_header.length(33);
  feed(t, short_header);
  EXPECT_TRUE(t.safe_rows_buffer.empty());
}

// Either sign of painting under way is enough by itself: tiles sent but not confirmed, or tiles
// still waiting in the queue. The finished transfer may be older than those strokes and would wipe
// them out, so the old grid stays and a retry is set 600 ms on: 5000 gives 5600.
TEST(MapEditorSafeRows, TransferDuringPaintingIsDiscardedAndAskedAgain) {
  for (const bool unconfirmed : {true, false}) {
    MapEditorState s;
    s.safe_grid = {1, 1, 1, 1};
    s.safe_map_key = "old";
    s.safe_dirty = false;
    s.safe_sent_unconfirmed = unconfirmed;
    if (!unconfirmed) s.safe_layer.pending = {{1, 1, 0, 1}};
    feed(s, rows(2, 2, 0, 1, {{0, 0, 2}}), 5000);
    EXPECT_EQ(s.safe_grid, (std::vector<std::uint8_t>{1, 1, 1, 1}));
    EXPECT_EQ(s.safe_map_key, "old");
    EXPECT_FALSE(s.safe_dirty);
    EXPECT_EQ(s.safe_retry_at_ms, 5600u);
  }
}

}  // namespace
}  // namespace map_editor
