// The tester menu's map editor against the dev world: the snapshot with its
// spots, door, map list and monster list, the safe zone in several messages,
// the spot, teleport and access edits the next snapshot shows, and what the
// world then does: blocked tiles, spot monsters, teleport steps, closed maps.
#include "tests/tools/dev_world/gm_service_fixtures.h"

#include "client/world/commands/motion_messages.h"
#include "client/net/view_block.h"
#include "client/world/map/map_data.h"
#include "tools/dev_world/map_editor_service.h"
#include "tools/dev_world/accounts.h"
#include "tools/dev_world/city_hall.h"
#include "tools/dev_world/crowd.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/world_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;
using dw::Reply;
using namespace dw::test_world;

// Home tile of the game master in every fixture test. Several expected texts and numbers below are
// worked out from it by hand, such as the "21,21" of the tile east of it, so moving it means
// changing those too.
constexpr dw::Tile kStart{20, 21};

// ---- Requests, laid out byte by byte ----

void put16(Bytes& m, std::size_t at, int value) {
  net::put_u16(m.data() + at, static_cast<std::uint16_t>(static_cast<std::int16_t>(value)));
}

// The key fills the 11 bytes 6 to 16 and the flag follows at 17, which makes up the 18 bytes.
// Spot, teleport and safe zone requests name no map of their own, so the last map request decides
// which map they edit.
Bytes map_request(std::string_view key, bool monsters) {
  Bytes out = gm_request(50, 18);
  net::write_text_field(out.data() + 6, 11, key);
  out[17] = monsters ? 1 : 0;
  return out;
}

// The defaults describe a valid new spot: op 0 saves, id 255 asks for a fresh id, and the shape is
// a 4 by 3 rectangle at 30,30. A test therefore sets only the fields it is about. Op 1 deletes the
// spot named by id.
struct SpotEdit {
  std::uint8_t op = 0;
  std::uint8_t id = 255;
  std::uint8_t max_alive = 5;
  bool keep_shape = false;
  int x = 30, y = 30, w = 4, h = 3;
  int monster = 0;
  std::uint8_t shape = 1;
  std::vector<std::pair<int, int>> corners;
  std::vector<std::uint8_t> waypoints;
};

// The arrays butt against each other: 16 corner x values from 26 end at 58, 16 y values from 58
// end at 90, and ten waypoint bytes end at 100 of the 102.
Bytes spot_request(const SpotEdit& e) {
  Bytes out = gm_request(52, 102);
  out[6] = e.op;
  out[7] = e.id;
  out[8] = e.max_alive;
  out[9] = e.keep_shape ? 1 : 0;
  put16(out, 10, e.x);
  put16(out, 12, e.y);
  put16(out, 14, e.w);
  put16(out, 16, e.h);
  put16(out, 18, e.monster);
  // With keep shape set, the shape, the counts, the corners and the waypoints are left unwritten,
  // so a test that still sees its old corners afterwards knows they came from the stored spot and
  // not from the request.
  if (e.keep_shape) return out;
  out[22] = e.shape;
  // The counts carry the full list sizes, while the loops below copy at most 16 corners and 10
  // waypoints so as not to write into the next array.
  out[23] = static_cast<std::uint8_t>(e.corners.size());
  out[24] = static_cast<std::uint8_t>(e.waypoints.size());
  for (std::size_t k = 0; k < e.corners.size() && k < 16; ++k) {
    put16(out, 26 + 2 * k, e.corners[k].first);
    put16(out, 58 + 2 * k, e.corners[k].second);
  }
  for (std::size_t k = 0; k < e.waypoints.size() && k < 10; ++k) out[90 + k] = e.waypoints[k];
  return out;
}

// A teleport is named by the tile it stands on, not by an id. A save with from at -1,-1 adds one
// at to; with a real from it moves or changes the one there. Op 1 deletes, and the tests then pass
// the same tile as from and to.
Bytes teleport_request(std::uint8_t op, dw::Tile from, dw::Tile to, dw::Tile dest, std::string_view dest_map,
                       std::uint8_t facing = 0) {
  Bytes out = gm_request(54, 32);
  out[6] = op;
  out[7] = facing;
  put16(out, 8, from.x);
  put16(out, 10, from.y);
  put16(out, 12, to.x);
  put16(out, 14, to.y);
  put16(out, 16, dest.x);
  put16(out, 18, dest.y);
  net::write_text_field(out.data() + 20, 11, dest_map);
  return out;
}

// Op 1 closes a map, 2 opens it and 3 saves the settings of a closed one. Mode 1 lets the invited
// names in, mode 0 game masters only. Sixteen names of 11 bytes from 150 end exactly at 326.
Bytes access_request(std::uint8_t op, std::string_view key, std::string_view reason = {},
                     const std::vector<std::string>& invited = {}, std::uint8_t mode = 0, bool send_to_city = true) {
  Bytes out = gm_request(55, 326);
  out[6] = op;
  out[7] = mode;
  out[8] = send_to_city ? 1 : 0;
  out[9] = static_cast<std::uint8_t>(invited.size());
  net::write_text_field(out.data() + 10, 11, key);
  net::write_text_field(out.data() + 22, 128, reason);
  for (std::size_t n = 0; n < invited.size() && n < 16; ++n) net::write_text_field(out.data() + 150 + 11 * n, 11, invited[n]);
  return out;
}

// Two requests share this layout and differ in the head. Sub 53 has its value at byte 6. Sub 57
// has two uses, so byte 6 is 1 for an edit and the value moves to byte 7. The 128 x values run
// from 10 to 266, the y values from there to 522.
Bytes tile_batch(std::uint16_t sub, std::uint8_t value, const std::vector<dw::Tile>& tiles) {
  Bytes out = gm_request(sub, 522);
  if (sub == 57) {
    out[6] = 1;
    out[7] = value;
  } else {
    out[6] = value;
  }
  put16(out, 8, static_cast<int>(tiles.size()));
  for (std::size_t k = 0; k < tiles.size() && k < 128; ++k) {
    put16(out, 10 + 2 * k, tiles[k].x);
    put16(out, 266 + 2 * k, tiles[k].y);
  }
  return out;
}

// Same sub and size as a safe batch. What makes it a question instead of an edit is that byte 6 is
// not set to 1.
Bytes safe_zone_request() { return gm_request(57, 522); }

// ---- Replies, read as the client's tables lay them out ----

struct Spot {
  // Shape 1 is a rectangle, 2 a path over waypoints and 3 a polygon. The x, y, w and h box is sent
  // for all three, so a polygon's corners can be checked against it.
  int id = 0, shape = 0, max_alive = 0, x = 0, y = 0, w = 0, h = 0, monster = 0, alive = 0;
  std::vector<std::pair<int, int>> corners;
  std::vector<int> waypoints;
};
struct Teleport {
  int id = 0, x = 0, y = 0, dest_x = 0, dest_y = 0, facing = 0;
  std::string dest_map;
};
struct Monster {
  int id = 0, appearance = 0;
  std::string name;
};
struct Waypoint {
  int id = 0, x = 0, y = 0;
};
struct Snapshot {
  // The -1 stays when no snapshot could be read, so a check for status 0 cannot pass on a missing
  // or short reply.
  int status = -1;
  bool closed = false;
  int mode = 0;
  bool send_to_city = false;
  std::string key, access_key, reason;
  int width = 0, height = 0, players = 0;
  std::vector<std::string> invited;
  std::vector<std::pair<std::string, bool>> maps;
  std::vector<Spot> spots;
  std::vector<Teleport> teleports;
  std::vector<Monster> monsters;
  std::vector<Waypoint> waypoints;
};

// The sections follow each other without gaps, so each offset is a sum: 1792 + 100 spots of 16 =
// 3392, + 200 teleports of 24 = 8192, + 200 monsters of 26 = 13392, + 100 shapes of 76 = 20992.
// Waypoints start four bytes later, at 20996, and 200 of 6 bytes end at 22196. Changing one record
// size moves everything behind it.
Snapshot read_snapshot(const Bytes& m) {
  Snapshot s;
  EXPECT_EQ(m.size(), 22196u);
  // EXPECT_EQ records a failure but lets the function run on, so this return is what keeps the
  // reads below inside a short message.
  if (m.size() < 22196) return s;
  EXPECT_EQ(id_of(m), dw::kMsgGmReply);
  EXPECT_EQ(type_of(m), 51);
  s.status = m[6];
  s.closed = m[7] != 0;
  s.mode = m[8];
  s.send_to_city = m[9] != 0;
  s.key = field(m, 10, 11);
  s.access_key = field(m, 22, 11);
  s.width = i16_at(m, 34);
  s.height = i16_at(m, 36);
  s.players = i16_at(m, 38);
  // Read only for a closed map, so an empty reason on an open one says nothing about the bytes at
  // 48.
  if (s.closed) s.reason = field(m, 48, 128);
  // Here and in the loops below the count from the message is capped at the size of its array, so
  // a wrong count shows up as a failed test and not as a read into the next section.
  for (int n = 0; n < std::min<int>(m[21], 16); ++n) s.invited.push_back(field(m, 176 + 11 * n, 11));
  for (int n = 0; n < std::min<int>(net::get_u16(m.data() + 44), 120); ++n) {
    s.maps.emplace_back(field(m, 352 + 11 * n, 11), m[1672 + n] != 0);
  }
  for (int n = 0; n < std::min<int>(net::get_u16(m.data() + 40), 100); ++n) {
    const std::size_t at = 1792 + 16 * n;
    Spot spot{m[at], m[at + 1], m[at + 2], i16_at(m, at + 4), i16_at(m, at + 6), i16_at(m, at + 8),
              i16_at(m, at + 10), i16_at(m, at + 12), i16_at(m, at + 14), {}, {}};
    // A spot is split over two arrays with the same index: 16 bytes of plain values at 1792 and a
    // 76 byte shape here. The shape holds two count bytes, 16 corner x values from 2, 16 y values
    // from 34 and ten waypoint ids from 66.
    const std::size_t shape = 13392 + 76 * n;
    for (int k = 0; k < std::min<int>(m[shape], 16); ++k) {
      spot.corners.emplace_back(i16_at(m, shape + 2 + 2 * k), i16_at(m, shape + 34 + 2 * k));
    }
    for (int k = 0; k < std::min<int>(m[shape + 1], 10); ++k) spot.waypoints.push_back(m[shape + 66 + k]);
    s.spots.push_back(spot);
  }
  for (int n = 0; n < std::min<int>(net::get_u16(m.data() + 42), 200); ++n) {
    const std::size_t at = 3392 + 24 * n;
    s.teleports.push_back({i16_at(m, at), i16_at(m, at + 2), i16_at(m, at + 4), i16_at(m, at + 6), i16_at(m, at + 8),
                           m[at + 10], field(m, at + 12, 11)});
  }
  for (int n = 0; n < std::min<int>(net::get_u16(m.data() + 46), 200); ++n) {
    const std::size_t at = 8192 + 26 * n;
    s.monsters.push_back({i16_at(m, at), i16_at(m, at + 2), field(m, at + 4, 21)});
  }
  for (int n = 0; n < std::min<int>(net::get_u16(m.data() + 20992), 200); ++n) {
    const std::size_t at = 20996 + 6 * n;
    s.waypoints.push_back({m[at], i16_at(m, at + 2), i16_at(m, at + 4)});
  }
  return s;
}

// Status 0 means the edit was made, anything else that it was refused. The field answers repeats
// the sub number of the request, such as 52 for a spot, and text is the line shown for it.
struct EditResult {
  int status = -1;
  int answers = 0;
  std::string text;
};

EditResult read_result(const Bytes& m) {
  EXPECT_EQ(m.size(), 106u);
  if (m.size() < 106) return {};
  EXPECT_EQ(id_of(m), dw::kMsgGmReply);
  EXPECT_EQ(type_of(m), 56);
  return {m[6], m[7], field(m, 10, 96)};
}

// A transfer of 58s rebuilt as the client does, checking each message's place in it.
struct SafeTransfer {
  std::string key;
  int width = 0, height = 0;
  std::vector<std::uint8_t> grid;
  std::size_t messages = 0;
};

// A run is three 16 bit values: row, first column and length. On a map 64 wide a run of row 11,
// column 10, length 20 sets the cells 714 to 733. The header's first run index must equal the runs
// counted so far, so a lost, doubled or swapped message fails here.
SafeTransfer rebuild(const std::vector<Bytes>& replies) {
  SafeTransfer t;
  std::size_t received = 0;
  for (const Bytes& m : replies) {
    EXPECT_GE(m.size(), 34u);
    if (m.size() < 34) continue;
    EXPECT_EQ(id_of(m), dw::kMsgGmReply);
    EXPECT_EQ(type_of(m), 58);
    t.key = field(m, 6, 11);
    t.width = i16_at(m, 18);
    t.height = i16_at(m, 20);
    EXPECT_EQ(net::get_u32(m.data() + 22), received) << "first run index of message " << t.messages;
    // Allocated while no run has arrived yet, so later messages paint over the same grid. An empty
    // zone also passes here and yields a grid of zeros.
    if (received == 0) t.grid.assign(static_cast<std::size_t>(t.width * t.height), 0);
    const std::size_t count = net::get_u16(m.data() + 30);
    EXPECT_EQ(m.size(), 34 + 6 * count);
    // The second condition stops at the real end of the message when its count claims more runs
    // than it holds; the EXPECT above has already recorded that.
    for (std::size_t k = 0; k < count && 34 + 6 * k + 6 <= m.size(); ++k) {
      const int y = i16_at(m, 34 + 6 * k), x = i16_at(m, 36 + 6 * k), length = i16_at(m, 38 + 6 * k);
      // Runs are clipped to the map, so one that reaches past an edge cannot write outside the
      // grid. It shows as a grid that differs from the expected one.
      for (int c = std::max(x, 0); c < std::min(x + length, t.width); ++c) {
        if (y >= 0 && y < t.height) t.grid[static_cast<std::size_t>(y * t.width + c)] = 1;
      }
    }
    received += count;
    ++t.messages;
    // Comparing addresses finds the last message. Only there must the total in the header match,
    // because only then have all runs been counted.
    if (&m == &replies.back()) {
      EXPECT_EQ(net::get_u32(m.data() + 26), received);
    }
  }
  return t;
}

class DevMapEditor : public DevGmRequests {
 protected:
  // The tests call place_npcs with this same tile to work out where the NPCs must be, so the two
  // have to stay equal.
  DevMapEditor() { conn.home = kStart; }

  // Besides reading, this chooses the map that the next spot, teleport and safe zone requests
  // apply to. With no key the tests get the map Alba stands on, so once she has been moved away
  // they pass the key.
  Snapshot snapshot(bool monsters = false, std::string_view key = {}) {
    const Reply reply = send(map_request(key, monsters));
    EXPECT_EQ(reply.messages.size(), 1u);
    return reply.messages.empty() ? Snapshot{} : read_snapshot(reply.messages[0]);
  }
  // One result; a spot saved or deleted on the demo map is followed by its
  // monster's object events there, and nothing else.
  EditResult edit(const Bytes& request) {
    const Reply reply = send(request);
    EXPECT_GE(reply.messages.size(), 1u);
    // Message 0 is the result and is checked by the caller. An edit that also brings a map enter
    // or a card, such as closing the map she stands on, fails here and has to go through send.
    for (std::size_t n = 1; n < reply.messages.size(); ++n) {
      EXPECT_EQ(id_of(reply.messages[n]), dw::kObjectEventId) << "message " << n;
    }
    return reply.messages.empty() ? EditResult{} : read_result(reply.messages[0]);
  }
  // Searches the whole record, for lines that are followed by others. Where the order matters the
  // tests use last_line instead.
  bool has_line(const std::string& line) const {
    const auto& lines = world.record.lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // The pointer leads into the snapshot passed in, so keep that snapshot in a variable for as long
  // as the spot is read. Reassigning it makes the pointer stale.
  const Spot* spot_with_id(const Snapshot& s, int id) {
    const auto found = std::find_if(s.spots.begin(), s.spots.end(), [&](const Spot& spot) { return spot.id == id; });
    return found == s.spots.end() ? nullptr : &*found;
  }
};

// ---- The snapshot ----

TEST_F(DevMapEditor, SnapshotOfTheOwnMapHasTheNpcSpotsAPolygonAndAPath) {
  const Snapshot s = snapshot(true);
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.key, "huntzone1");
  EXPECT_EQ(s.access_key, "huntzone1");
  EXPECT_EQ(s.width, 64);
  EXPECT_EQ(s.height, 64);
  EXPECT_EQ(s.players, 1);
  EXPECT_FALSE(s.closed);
  EXPECT_TRUE(s.send_to_city);
  EXPECT_TRUE(s.invited.empty());
  EXPECT_EQ(last_line(), "gm map 50 huntzone1 with monsters");

  const std::vector<dw::NpcPlace> npcs = dw::place_npcs(world.map, kStart);
  ASSERT_EQ(npcs.size(), dw::kNpcKindsAroundPlayer);
  // The order is fixed: one spot for each NPC in the order of place_npcs, then the polygon, then
  // the path. The indexes below depend on it.
  ASSERT_EQ(s.spots.size(), npcs.size() + 2);
  std::set<int> ids;
  for (std::size_t n = 0; n < npcs.size(); ++n) {
    const Spot& spot = s.spots[n];
    SCOPED_TRACE(n);
    EXPECT_EQ(spot.shape, 1);
    EXPECT_EQ(spot.monster, static_cast<int>(npcs[n].kind));
    // Each NPC stands in the middle of a 3 by 3 zone, so the corner is one tile up and left: an
    // NPC at 22,23 gives a zone from 21,22 to 23,24.
    EXPECT_EQ(spot.x, npcs[n].tile.x - 1);
    EXPECT_EQ(spot.y, npcs[n].tile.y - 1);
    EXPECT_EQ(spot.w, 3);
    EXPECT_EQ(spot.h, 3);
    EXPECT_GE(spot.max_alive, 1);
    EXPECT_LE(spot.alive, spot.max_alive);
    EXPECT_TRUE(spot.corners.empty());
    EXPECT_TRUE(spot.waypoints.empty());
    ids.insert(spot.id);
  }

  const Spot& polygon = s.spots[npcs.size()];
  EXPECT_EQ(polygon.shape, 3);
  EXPECT_GE(polygon.corners.size(), 3u);
  // The box is half open, like the map: with x 30 and w 4 the corners may have x 30 to 33.
  for (const auto& [x, y] : polygon.corners) {
    EXPECT_GE(x, polygon.x);
    EXPECT_LT(x, polygon.x + polygon.w);
    EXPECT_GE(y, polygon.y);
    EXPECT_LT(y, polygon.y + polygon.h);
  }
  const Spot& path = s.spots[npcs.size() + 1];
  EXPECT_EQ(path.shape, 2);
  EXPECT_FALSE(path.waypoints.empty());
  // Each id on the path has to be in the snapshot's own waypoint list, otherwise the editor would
  // have no tile for it.
  for (int id : path.waypoints) {
    EXPECT_TRUE(std::any_of(s.waypoints.begin(), s.waypoints.end(), [&](const Waypoint& w) { return w.id == id; }))
        << "waypoint " << id;
  }
  for (const Spot* spot : {&polygon, &path}) {
    EXPECT_GE(spot->max_alive, 1);
    EXPECT_LE(spot->alive, spot->max_alive);
    // Monster ids are positions in the monster list, so being below the list's size is enough for
    // the id to exist. This is why the test asks for the snapshot with monsters.
    EXPECT_LT(spot->monster, static_cast<int>(s.monsters.size()));
    ids.insert(spot->id);
  }
  EXPECT_EQ(ids.size(), s.spots.size()) << "spot ids are distinct";

  const std::vector<std::pair<std::string, bool>> maps = {
      {dw::kCityHallMapKey, false}, {"fightzone9", false}, {"huntzone1", false}};
  // The order in which the snapshot lists the maps is left open; both sides are compared sorted,
  // so the expected list has to be written in sorted order.
  std::vector<std::pair<std::string, bool>> listed = s.maps;
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, maps);
}

TEST_F(DevMapEditor, MonsterListOnlyWhenAskedFor) {
  const Snapshot with = snapshot(true);
  ASSERT_EQ(with.monsters.size(), dw::kDemoNpcKinds.size() + dw::kDemoBossKinds.size());
  for (std::size_t n = 0; n < dw::kDemoNpcKinds.size(); ++n) {
    EXPECT_EQ(with.monsters[n].id, static_cast<int>(n));
    EXPECT_EQ(with.monsters[n].name, dw::kDemoNpcKinds[n].table_name);
    EXPECT_EQ(with.monsters[n].appearance, dw::kDemoNpcKinds[n].owner_type);
  }
  for (std::size_t n = 0; n < dw::kDemoBossKinds.size(); ++n) {
    // Bosses are numbered on from the ordinary kinds, so boss n has the id kDemoNpcKinds.size() +
    // n. Adding an ordinary kind shifts every boss id.
    const Monster& boss = with.monsters[dw::kDemoNpcKinds.size() + n];
    EXPECT_EQ(boss.id, static_cast<int>(dw::kDemoNpcKinds.size() + n));
    EXPECT_EQ(boss.name, dw::kDemoBossKinds[n].table_name);
    EXPECT_EQ(boss.appearance, dw::kDemoBossKinds[n].npc_type);
  }

  const Reply reply = send(map_request({}, false));
  ASSERT_EQ(reply.messages.size(), 1u);
  const Bytes& m = reply.messages[0];
  EXPECT_EQ(net::get_u16(m.data() + 46), 0);
  // The monster section keeps its place but has to be all zero: 200 records of 26 bytes from 8192
  // to 13392. The message has the same size either way.
  EXPECT_TRUE(std::all_of(m.begin() + 8192, m.begin() + 13392, [](std::uint8_t b) { return b == 0; }));
  EXPECT_EQ(last_line(), "gm map 50 huntzone1");
  // The rest is the same snapshot.
  EXPECT_EQ(read_snapshot(m).spots.size(), with.spots.size());
}

TEST_F(DevMapEditor, TheDoorIsThreeAdjacentWalkableTilesToTheArena) {
  const Snapshot s = snapshot();
  ASSERT_GE(s.teleports.size(), 3u);
  const std::vector<dw::NpcPlace> npcs = dw::place_npcs(world.map, kStart);
  for (std::size_t k = 0; k < 3; ++k) {
    const Teleport& t = s.teleports[k];
    SCOPED_TRACE(k);
    EXPECT_EQ(t.x, s.teleports[0].x + static_cast<int>(k));
    EXPECT_EQ(t.y, s.teleports[0].y);
    EXPECT_EQ(t.dest_map, "fightzone9");
    EXPECT_EQ(t.dest_x, kStart.x);
    EXPECT_EQ(t.dest_y, kStart.y);
    // Facings go from 0 to 8. With 0 the arriving character keeps the direction she stepped in,
    // and a save with 9 is refused.
    EXPECT_LE(t.facing, 8);
    EXPECT_TRUE(world.map.walkable(t.x, t.y));
    // Chebyshev distance is the larger of the two axis distances, which is the number of steps
    // when diagonals count as one. From 20,21 to 30,24 it is 10.
    const int steps = dw::chebyshev({t.x, t.y}, kStart);
    EXPECT_GE(steps, 6);
    EXPECT_LE(steps, 14);
    // No door tile may be one an NPC stands on, since an occupied tile refuses the step and that
    // part of the door could not be used.
    EXPECT_TRUE(std::none_of(npcs.begin(), npcs.end(), [&](const dw::NpcPlace& npc) { return npc.tile == dw::Tile{t.x, t.y}; }));
  }
  std::set<int> ids;
  for (const Teleport& t : s.teleports) ids.insert(t.id);
  EXPECT_EQ(ids.size(), s.teleports.size()) << "teleport ids are distinct";

  // The world's own gate to the city hall is listed too, as a door of its own.
  ASSERT_EQ(s.teleports.size(), 4u);
  const Teleport& gate = s.teleports[3];
  EXPECT_EQ(std::make_tuple(gate.x, gate.y, gate.dest_map, gate.dest_x, gate.dest_y),
            std::make_tuple(dw::kDemoMapGate.x, dw::kDemoMapGate.y, std::string(dw::kCityHallMapKey),
                            dw::kCityHallArrival.x, dw::kCityHallArrival.y));
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_FALSE(s.teleports[k].x == gate.x && s.teleports[k].y == gate.y) << "the door keeps clear of the gate";
  }
}

TEST(DevMapEditorDemoMap, OnTheGeneratedGroundTheDoorAndSpotsFitAroundTheStart) {
  // Seed 1 is the one `make run` writes; the others show the layout does not
  // depend on one lucky ground.
  for (const std::uint32_t seed : {1u, 2u, 5u, 23u, 977u}) {
    SCOPED_TRACE(seed);
    // Builds the ground tile by tile from demo_tile_blocked, without the fixture, so each seed
    // gets its own blocked tiles.
    dw::DemoMap map = dw::DemoMap::open_field(dw::kDemoMapSize, dw::kDemoMapSize);
    for (int y = 0; y < map.height(); ++y) {
      for (int x = 0; x < map.width(); ++x) map.set_blocked(x, y, dw::demo_tile_blocked(x, y, seed));
    }
    // The start depends on the ground and differs between seeds, so the expected NPC count and the
    // safe tile are worked out from it and not from kStart.
    const dw::StartTile start = dw::demo_start_tile(map);
    const dw::EditorMap editor = dw::demo_editor_map(map, {start.x, start.y});
    ASSERT_EQ(editor.teleports.size(), 4u);
    for (std::size_t k = 0; k < 3; ++k) {
      const dw::EditorTeleport& t = editor.teleports[k];
      EXPECT_TRUE(map.walkable(t.x, t.y)) << t.x << "," << t.y;
      EXPECT_EQ(t.dest_map, "fightzone9");
      EXPECT_EQ(t.x, editor.teleports[0].x + static_cast<int>(k));
      EXPECT_EQ(t.y, editor.teleports[0].y);
      EXPECT_FALSE(t.x == dw::kDemoMapGate.x && t.y == dw::kDemoMapGate.y) << "clear of the hall's gate";
    }
    EXPECT_EQ(editor.teleports[3].dest_map, dw::kCityHallMapKey);
    EXPECT_EQ(editor.spots.size(), dw::place_npcs(map, {start.x, start.y}).size() + 2);
    for (const dw::EditorSpot& spot : editor.spots) {
      EXPECT_GE(spot.x, 0);
      EXPECT_GE(spot.y, 0);
      // A zone may touch the edge: x + width equal to the map's width means its last column is
      // width - 1.
      EXPECT_LE(spot.x + spot.width, map.width());
      EXPECT_LE(spot.y + spot.height, map.height());
    }
    // The safe grid is stored row by row, one byte a tile, so a tile sits at y * width + x. The
    // at() call throws if that is outside the grid.
    EXPECT_EQ(editor.safe.at(static_cast<std::size_t>(start.y * map.width() + start.x)), 1);
  }
}

TEST_F(DevMapEditor, KeysAskedForPickTheMap) {
  // Asked for in mixed case, the map is found and answered under its lower case key.
  const Snapshot arena = snapshot(false, "FightZone9");
  EXPECT_EQ(arena.status, 0);
  EXPECT_EQ(arena.key, "fightzone9");
  EXPECT_EQ(arena.width, 64);
  EXPECT_EQ(arena.players, 0) << "the player stands on the demo map";
  EXPECT_TRUE(arena.spots.empty());
  EXPECT_TRUE(arena.teleports.empty());
  EXPECT_EQ(arena.maps.size(), 3u);

  // The hall, where a game master sent to the city goes on editing, holds
  // only its gate home.
  const Snapshot hall = snapshot(false, dw::kCityHallMapKey);
  EXPECT_EQ(hall.status, 0);
  EXPECT_EQ(hall.width, dw::kCityHallMapSize);
  EXPECT_TRUE(hall.spots.empty());
  ASSERT_EQ(hall.teleports.size(), 1u);
  EXPECT_EQ(hall.teleports[0].x, dw::kCityHallGate.x);
  EXPECT_EQ(hall.teleports[0].y, dw::kCityHallGate.y);

  const Reply unknown = send(map_request("nowhere", true));
  ASSERT_EQ(unknown.messages.size(), 1u);
  // An unknown map gets a reply of full size with status 1 and the asked key repeated. The ASSERT
  // on the size has to come before the bytes are indexed.
  ASSERT_EQ(unknown.messages[0].size(), 22196u);
  EXPECT_EQ(unknown.messages[0][6], 1) << "an unknown map answers status 1";
  EXPECT_EQ(field(unknown.messages[0], 10, 11), "nowhere");
  EXPECT_EQ(last_line(), "gm map 50 nowhere unknown map");
}

TEST_F(DevMapEditor, RepeatedPollsAreRecordedOnce) {
  snapshot();
  // Counted after the first poll, which does write its line. The edit further down writes a line
  // of its own, and that is what makes the next identical poll count as new.
  const std::size_t lines = world.record.lines().size();
  snapshot();
  snapshot();
  EXPECT_EQ(world.record.lines().size(), lines);
  edit(spot_request(SpotEdit{}));
  snapshot();
  EXPECT_EQ(last_line(), "gm map 50 huntzone1") << "a poll after an edit is recorded again";
}

// ---- The safe zone ----

TEST_F(DevMapEditor, SafeZoneComesInSeveralMessagesThatRebuildTheSquare) {
  // The transfer request names no map; this snapshot makes huntzone1 the one it is answered for.
  snapshot();
  const Reply reply = send(safe_zone_request());
  const SafeTransfer t = rebuild(reply.messages);
  EXPECT_GE(t.messages, 3u);
  EXPECT_EQ(t.key, "huntzone1");
  ASSERT_EQ(t.width, 64);
  ASSERT_EQ(t.height, 64);
  for (int y = 0; y < t.height; ++y) {
    for (int x = 0; x < t.width; ++x) {
      // Half open on both axes: from 20,21 the square covers x 10 to 29 and y 11 to 30, 20 by 20
      // tiles. A run lies within one row, so at least twenty runs are needed.
      const bool in_square = x >= kStart.x - 10 && x < kStart.x + 10 && y >= kStart.y - 10 && y < kStart.y + 10;
      ASSERT_EQ(t.grid[static_cast<std::size_t>(y * t.width + x)], in_square ? 1 : 0) << x << "," << y;
    }
  }
  EXPECT_EQ(last_line(), "gm map 57 safe huntzone1 " + std::to_string(t.messages) + " messages");
}

TEST_F(DevMapEditor, SafeBatchesChangeTheNextTransferWithinTheMap) {
  snapshot();
  EXPECT_TRUE(send(tile_batch(57, 0, {{kStart.x, kStart.y}, {kStart.x + 1, kStart.y}})).messages.empty());
  EXPECT_EQ(last_line(), "gm map 57 safe 2 tiles to 0");
  // Of the four tiles only 2,3 is on the 64 by 64 map: -1 is left of it, column 64 is one past the
  // last and so is row 64. The record counts just the tile that was taken.
  EXPECT_TRUE(send(tile_batch(57, 1, {{2, 3}, {-1, 5}, {64, 0}, {3, 64}})).messages.empty());
  EXPECT_EQ(last_line(), "gm map 57 safe 1 tiles to 1") << "tiles outside the map are skipped";

  const SafeTransfer t = rebuild(send(safe_zone_request()).messages);
  ASSERT_EQ(t.grid.size(), 64u * 64u);
  EXPECT_EQ(t.grid[kStart.y * 64 + kStart.x], 0);
  EXPECT_EQ(t.grid[kStart.y * 64 + kStart.x + 1], 0);
  // The tile west of the start was not in the batch and must still be safe, which shows that the
  // batch changed single tiles and did not replace the zone.
  EXPECT_EQ(t.grid[kStart.y * 64 + kStart.x - 1], 1);
  EXPECT_EQ(t.grid[3 * 64 + 2], 1);
}

TEST_F(DevMapEditor, AnEmptyZoneIsOneMessageOfNoRuns) {
  snapshot(false, "fightzone9");
  const Reply reply = send(safe_zone_request());
  ASSERT_EQ(reply.messages.size(), 1u);
  const Bytes& m = reply.messages[0];
  // The header alone is 34 bytes. First index, total and count are all 0, and the map's key is
  // still there.
  ASSERT_EQ(m.size(), 34u);
  EXPECT_EQ(field(m, 6, 11), "fightzone9");
  EXPECT_EQ(net::get_u32(m.data() + 22), 0u);
  EXPECT_EQ(net::get_u32(m.data() + 26), 0u);
  EXPECT_EQ(net::get_u16(m.data() + 30), 0);
}

TEST(DevMapEditorRows, AZoneOfManyRunsStaysWithinItsMessages) {
  dw::EditorMap map;
  map.key = "huntzone1";
  map.width = 752;
  map.height = 752;
  map.safe.assign(752u * 752u, 0);
  // Every second tile is the worst case for runs: a row of 752 gives 376 runs of one tile, and 752
  // rows give 282752. At six bytes each that is about 1.7 million bytes to split. The number is
  // also past 65535, which is why the run index and the total are 32 bit fields.
  for (std::size_t at = 0; at < map.safe.size(); at += 2) map.safe[at] = 1;
  const std::vector<Bytes> messages = dw::safe_rows_bytes(map);
  EXPECT_LE(messages.size(), dw::kMostSafeMessages);
  for (const Bytes& m : messages) EXPECT_LE(m.size(), net::kMaxMessageSize);
  const SafeTransfer t = rebuild(messages);
  EXPECT_EQ(t.grid, map.safe);
}

// A batch names no map: it lands on the asker's own, whatever the editor
// last showed, and only the demo map's ground is the one the world walks.
TEST(DevMapEditorDesk, BlockedBatchesBelongToTheAskersOwnMap) {
  // Each row has the map the asker stands on, the copy that must change, whether the ground she
  // walks on changes with it, and the line for the record. The mixed case FightZone9 must still
  // land on fightzone9.
  const struct {
    const char* on;
    const char* changed;  // the copy the batch lands on; null for none
    bool ground;
    std::string record;
  } cases[] = {
      {"huntzone1", "huntzone1", true, "map 53 2 tiles blocked on huntzone1 (1 outside the map)"},
      {"FightZone9", "fightzone9", false, "map 53 2 tiles blocked on fightzone9 (1 outside the map)"},
      {dw::kCityHallMapKey, dw::kCityHallMapKey, false,
       "map 53 2 tiles blocked on " + std::string(dw::kCityHallMapKey) + " (1 outside the map)"},
      {"icecave_1", nullptr, false, "map 53 refused: no copy of icecave_1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.on);
    dw::DemoMap map = dw::DemoMap::open_field(64, 64);
    // The desk works on this very map and keeps no private copy of the demo ground, so walkable
    // below sees its changes at once.
    dw::MapEditorDesk desk(map);
    const dw::MapEditorAsker gm{true, "Alba", c.on, kStart};
    // The editor shows the other map of the two.
    desk.answer(gm, map_request(std::string_view(c.on) == "huntzone1" ? "fightzone9" : "huntzone1", false));
    // Column 70 is outside a map 64 wide, so two tiles are taken and one is reported as outside.
    const dw::GmAnswer answer = desk.answer(gm, tile_batch(53, 1, {{4, 5}, {70, 5}, {6, 7}}));
    EXPECT_TRUE(answer.messages.empty());
    EXPECT_EQ(answer.record, c.record);
    using Changes = std::map<std::pair<int, int>, std::uint8_t>;
    // A copy remembers changes by tile, with 1 for blocked. All three copies are compared, so a
    // batch that also reached a second map would fail on that map's turn.
    const Changes kept = {{{4, 5}, 1}, {{6, 7}, 1}};
    for (const char* key : {"huntzone1", "fightzone9", dw::kCityHallMapKey}) {
      const dw::EditorMap* copy = desk.find(key);
      ASSERT_NE(copy, nullptr);
      const bool changed = c.changed != nullptr && std::string_view(c.changed) == key;
      EXPECT_EQ(copy->blocked_changes, changed ? kept : Changes{}) << key;
    }
    EXPECT_EQ(map.walkable(4, 5), !c.ground);
    EXPECT_EQ(map.walkable(6, 7), !c.ground);
    EXPECT_TRUE(map.walkable(5, 5)) << "only the listed tiles";

    const dw::GmAnswer freed = desk.answer(gm, tile_batch(53, 0, {{4, 5}}));
    // There is no copy of icecave_1 to free a tile on, so its row ends here.
    if (c.changed == nullptr) continue;
    EXPECT_EQ(freed.record, "map 53 1 tiles freed on " + std::string(c.changed));
    EXPECT_TRUE(map.walkable(4, 5));
    EXPECT_EQ(map.walkable(6, 7), !c.ground);
  }
}

TEST_F(DevMapEditor, ABlockedTileRefusesTheStepOntoItAndAFreedOneAllowsIt) {
  // The editor shows the arena; the tile east of Alba is on her own map.
  snapshot(false, "fightzone9");
  // Kept as a value because conn.tile_x changes once the step succeeds. All later expectations
  // refer to this one tile.
  const dw::Tile east{conn.tile_x + 1, conn.tile_y};
  ASSERT_TRUE(world.map.walkable(east.x, east.y));
  // Builds the step from where the connection stands now, so the same call serves for the refused
  // and the allowed try. An empty reply gives -1, which matches neither a confirm nor a reject.
  const auto step_east = [&] {
    MotionMessage step{};
    make_motion_message(step, 1, static_cast<std::int16_t>(conn.tile_x), static_cast<std::int16_t>(conn.tile_y), 3, 0,
                        0, 0, 5);
    const Reply reply = send(Bytes(step.begin(), step.end()));
    return reply.messages.empty() ? -1 : type_of(reply.messages[0]);
  };
  // The lambda sends direction 3 as a bare number. These two checks make sure it does mean one
  // tile east before any result is trusted.
  ASSERT_EQ(direction_tile_step(3).x, 1);
  ASSERT_EQ(direction_tile_step(3).y, 0);

  EXPECT_TRUE(send(tile_batch(53, 1, {east})).messages.empty());
  EXPECT_EQ(last_line(), "gm map 53 1 tiles blocked on huntzone1");
  const std::size_t lines = world.record.lines().size();
  send(tile_batch(53, 1, {east}));
  EXPECT_EQ(world.record.lines().size(), lines + 1) << "every batch is recorded, even a repeated one";

  EXPECT_EQ(step_east(), dw::kMotionReject);
  EXPECT_EQ(last_line(), std::string(dw::stage::kWalkRefused) + " " + std::to_string(east.x) + " " +
                             std::to_string(east.y) + " blocked");
  // A refused step must leave her where she was, otherwise the second try would start from the
  // wrong tile.
  EXPECT_EQ(conn.tile_x, east.x - 1);

  send(tile_batch(53, 0, {east}));
  EXPECT_EQ(last_line(), "gm map 53 1 tiles freed on huntzone1");
  EXPECT_EQ(step_east(), dw::kMotionConfirm);
  EXPECT_EQ(last_line(), std::string(dw::stage::kWalk) + " " + std::to_string(east.x) + " " + std::to_string(east.y));
  EXPECT_EQ(conn.tile_x, east.x);
}

// ---- Spots ----

TEST_F(DevMapEditor, ANewSpotTakesTheNextFreeIdAndADeleteRemovesIt) {
  const Snapshot before = snapshot();
  // Ids at the start run from 0 without gaps, so the first free one equals the number of spots. If
  // the demo map ever began with a gap, this would have to look for it.
  const int next_id = static_cast<int>(before.spots.size());
  SpotEdit add;
  add.max_alive = 7;
  add.monster = 24;
  const EditResult saved = edit(spot_request(add));
  EXPECT_EQ(saved.status, 0);
  EXPECT_EQ(saved.answers, 52);
  EXPECT_FALSE(saved.text.empty());
  EXPECT_EQ(last_line(), "gm map 52 save spot new as " + std::to_string(next_id));

  const Snapshot after = snapshot();
  ASSERT_EQ(after.spots.size(), before.spots.size() + 1);
  const Spot* spot = spot_with_id(after, next_id);
  ASSERT_NE(spot, nullptr);
  EXPECT_EQ(spot->shape, 1);
  EXPECT_EQ(spot->max_alive, 7);
  EXPECT_EQ(spot->monster, 24);
  EXPECT_EQ(std::make_tuple(spot->x, spot->y, spot->w, spot->h), std::make_tuple(30, 30, 4, 3));
  EXPECT_EQ(spot->alive, 0);

  SpotEdit remove;
  remove.op = 1;
  remove.id = static_cast<std::uint8_t>(next_id);
  EXPECT_EQ(edit(spot_request(remove)).status, 0);
  EXPECT_EQ(snapshot().spots.size(), before.spots.size());
  // Deleting twice shows that a refusal carries a text for the player and that the same text ends
  // the line in the record.
  const EditResult again = edit(spot_request(remove));
  EXPECT_NE(again.status, 0);
  EXPECT_EQ(again.text, "There is no spot #" + std::to_string(next_id) + ".");
  EXPECT_EQ(last_line(), "gm map 52 delete spot " + std::to_string(next_id) + " refused: " + again.text);

  // The freed id is given again.
  edit(spot_request(add));
  EXPECT_NE(spot_with_id(snapshot(), next_id), nullptr);
}

TEST_F(DevMapEditor, KeepShapeKeepsAPolygonsCorners) {
  const Snapshot before = snapshot();
  // Copied out of the snapshot, since the comparison comes after two edits. The iterator is used
  // without a check for the end, so this relies on the demo map having a polygon.
  const Spot polygon = *std::find_if(before.spots.begin(), before.spots.end(), [](const Spot& s) { return s.shape == 3; });
  SpotEdit keep;
  keep.id = static_cast<std::uint8_t>(polygon.id);
  // The box is sent unchanged and only max alive is new, so any change in the corners would come
  // from the save itself.
  keep.keep_shape = true;
  keep.x = polygon.x;
  keep.y = polygon.y;
  keep.w = polygon.w;
  keep.h = polygon.h;
  keep.max_alive = 12;
  EXPECT_EQ(edit(spot_request(keep)).status, 0);
  Snapshot s = snapshot();
  const Spot* after = spot_with_id(s, polygon.id);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->shape, 3);
  EXPECT_EQ(after->corners, polygon.corners);
  EXPECT_EQ(after->max_alive, 12);

  // Without keep shape the request's shape replaces it.
  keep.keep_shape = false;
  EXPECT_EQ(edit(spot_request(keep)).status, 0);
  s = snapshot();
  after = spot_with_id(s, polygon.id);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->shape, 1);
  EXPECT_TRUE(after->corners.empty());
}

TEST_F(DevMapEditor, SpotSavesFollowTheShapeAndRangeRules) {
  const Snapshot s = snapshot();
  const int waypoint = s.waypoints.at(0).id;
  // For refused rows the expected shape and max alive are not looked at, so they are 0 there; for
  // accepted rows the text is not compared.
  struct Case {
    const char* what;
    SpotEdit edit;
    int status;
    int shape;
    int max_alive;
    std::string text;
  };
  // Starts from a valid default edit and applies one change, so a refusal can only come from the
  // field the row is about.
  const auto with = [](auto change) {
    SpotEdit e;
    change(e);
    return e;
  };
  const std::vector<Case> cases = {
      {"max alive 0 is 1", with([](SpotEdit& e) { e.max_alive = 0; }), 0, 1, 1, ""},
      {"max alive 250 is 200", with([](SpotEdit& e) { e.max_alive = 250; }), 0, 1, 200, ""},
      {"a polygon of three corners",
       with([](SpotEdit& e) {
         e.shape = 3;
         e.corners = {{30, 30}, {33, 30}, {31, 32}};
       }),
       0, 3, 5, ""},
      {"two corners make a rectangle",
       with([](SpotEdit& e) {
         e.shape = 3;
         // Fewer than three corners make no polygon. The save is not refused but falls back to the
         // rectangle in x, y, w and h.
         e.corners = {{30, 30}, {33, 30}};
       }),
       0, 1, 5, ""},
      {"a path over a map waypoint",
       with([&](SpotEdit& e) {
         e.shape = 2;
         e.waypoints = {static_cast<std::uint8_t>(waypoint)};
       }),
       0, 2, 5, ""},
      {"a path with no waypoint is a rectangle", with([](SpotEdit& e) { e.shape = 2; }), 0, 1, 5, ""},
      {"an unknown waypoint",
       with([](SpotEdit& e) {
         e.shape = 2;
         // A path with no waypoints falls back to a rectangle, but one that names a waypoint the
         // map lacks is refused, with the id in the text.
         e.waypoints = {200};
       }),
       1, 0, 0, "There is no waypoint #200."},
      {"an unknown monster", with([](SpotEdit& e) { e.monster = 28; }), 1, 0, 0, "There is no monster #28."},
      {"a zone past the edge", with([](SpotEdit& e) { e.x = 62; }), 1, 0, 0, "The zone must lie inside the map."},
      {"a zone of no width", with([](SpotEdit& e) { e.w = 0; }), 1, 0, 0, "The zone must lie inside the map."},
      {"a corner outside",
       with([](SpotEdit& e) {
         e.shape = 3;
         // The box of the spot lies on the map, so only this corner, at row -2, can be the reason
         // for the refusal. It also needs the sign to survive put16.
         e.corners = {{30, 30}, {33, 30}, {31, -2}};
       }),
       1, 0, 0, "The zone must lie inside the map."},
      {"an unknown spot", with([](SpotEdit& e) { e.id = 90; }), 1, 0, 0, "There is no spot #90."},
      {"an unknown operation", with([](SpotEdit& e) { e.op = 4; }), 1, 0, 0, "Unknown spot operation."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Accepted rows leave their spot behind, so the map grows from row to row. The count is taken
    // anew for each, and the spot just saved is the last in the list.
    const std::size_t spots = snapshot().spots.size();
    const EditResult result = edit(spot_request(c.edit));
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.answers, 52);
    const Snapshot after = snapshot();
    if (c.status != 0) {
      EXPECT_EQ(result.text, c.text);
      EXPECT_EQ(after.spots.size(), spots);
      continue;
    }
    ASSERT_EQ(after.spots.size(), spots + 1);
    EXPECT_EQ(after.spots.back().shape, c.shape);
    EXPECT_EQ(after.spots.back().max_alive, c.max_alive);
  }
}

// ---- Teleports ----

TEST_F(DevMapEditor, TeleportsAreAddedMovedAndDeletedByTheirTile) {
  const Snapshot before = snapshot();
  const EditResult added = edit(teleport_request(0, {-1, -1}, {40, 40}, {10, 11}, "huntzone1", 3));
  EXPECT_EQ(added.status, 0);
  EXPECT_EQ(added.answers, 54);
  EXPECT_EQ(last_line(), "gm map 54 save teleport new at 40,40 -> huntzone1 10,11");
  Snapshot s = snapshot();
  ASSERT_EQ(s.teleports.size(), before.teleports.size() + 1);
  // A copy, because the snapshot it comes from is overwritten by the next one and the id is needed
  // again after the move.
  const Teleport added_one = s.teleports.back();
  EXPECT_EQ(std::make_tuple(added_one.x, added_one.y, added_one.dest_x, added_one.dest_y, added_one.facing,
                            added_one.dest_map),
            std::make_tuple(40, 40, 10, 11, 3, std::string("huntzone1")));
  for (const Teleport& t : before.teleports) EXPECT_NE(t.id, added_one.id);

  // The first tile picks the teleport standing at 40,40 and the second is its new place. It keeps
  // its id and takes the new target map and facing.
  EXPECT_EQ(edit(teleport_request(0, {40, 40}, {41, 42}, {12, 13}, "fightzone9")).status, 0);
  s = snapshot();
  ASSERT_EQ(s.teleports.size(), before.teleports.size() + 1);
  EXPECT_EQ(s.teleports.back().id, added_one.id);
  EXPECT_EQ(std::make_tuple(s.teleports.back().x, s.teleports.back().y, s.teleports.back().dest_map),
            std::make_tuple(41, 42, std::string("fightzone9")));

  const EditResult deleted = edit(teleport_request(1, {41, 42}, {41, 42}, {0, 0}, {}));
  EXPECT_EQ(deleted.status, 0);
  EXPECT_EQ(deleted.text, "Teleport at 41,42 deleted.");
  EXPECT_EQ(snapshot().teleports.size(), before.teleports.size());
}

TEST_F(DevMapEditor, TeleportEditsThatCannotBeMadeFail) {
  const Snapshot s = snapshot();
  // Only the first door tile is kept. Since the door's tiles are side by side, door.x + 1 is
  // certain to be taken, which the first case needs.
  const Teleport door = s.teleports.at(0);
  struct Case {
    const char* what;
    Bytes request;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"onto another door tile", teleport_request(0, {-1, -1}, {door.x + 1, door.y}, {1, 1}, "huntzone1"),
       "Another teleport stands on " + std::to_string(door.x + 1) + "," + std::to_string(door.y) + "."},
      {"from a tile with none", teleport_request(0, {5, 5}, {6, 6}, {1, 1}, "huntzone1"), "There is no teleport at 5,5."},
      {"outside the map", teleport_request(0, {-1, -1}, {64, 3}, {1, 1}, "huntzone1"), "That tile is outside the map."},
      {"with no arrival map", teleport_request(0, {-1, -1}, {9, 9}, {1, 1}, {}), "A teleport needs an arrival map and tile."},
      {"with a facing past 8", teleport_request(0, {-1, -1}, {9, 9}, {1, 1}, "huntzone1", 9), "There is no such facing."},
      {"a delete of nothing", teleport_request(1, {7, 7}, {7, 7}, {0, 0}, {}), "There is no teleport at 7,7."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const EditResult result = edit(c.request);
    EXPECT_NE(result.status, 0);
    EXPECT_EQ(result.answers, 54);
    EXPECT_EQ(result.text, c.text);
  }
  EXPECT_EQ(snapshot().teleports.size(), s.teleports.size());
}

TEST_F(DevMapEditor, ADoorMovedFurthestTileFirstArrivesWhole) {
  const Snapshot s = snapshot();
  ASSERT_GE(s.teleports.size(), 3u);
  // Two tiles to the right: the rightmost moves first, as the editor sends them.
  for (int k = 2; k >= 0; --k) {
    const Teleport& t = s.teleports[static_cast<std::size_t>(k)];
    EXPECT_EQ(edit(teleport_request(0, {t.x, t.y}, {t.x + 2, t.y}, {t.dest_x, t.dest_y}, t.dest_map, t.facing)).status, 0)
        << k;
  }
  const Snapshot moved = snapshot();
  ASSERT_EQ(moved.teleports.size(), s.teleports.size());
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(moved.teleports[k].id, s.teleports[k].id);
    EXPECT_EQ(moved.teleports[k].x, s.teleports[k].x + 2);
    EXPECT_EQ(moved.teleports[k].y, s.teleports[k].y);
  }
}

// Moved one tile, each tile lands where a neighbour stood: sent in the
// editor's order (furthest along the move first) every save is answered and
// done; sent the other way round the first lands on a tile still taken.
TEST_F(DevMapEditor, ADoorMovedOneTileInTheEditorsOrderAnswersEachSaveAndArrivesWhole) {
  const struct {
    const char* what;
    int dx, dy;
  } moves[] = {{"right", 1, 0}, {"left", -1, 0}, {"down", 0, 1}, {"up", 0, -1}};
  for (const auto& move : moves) {
    SCOPED_TRACE(move.what);
    // Read again for each direction, since every round moves the door for real. Right and left
    // cancel out, as do down and up, so it ends where it began.
    const Snapshot s = snapshot();
    ASSERT_GE(s.teleports.size(), 3u);
    std::vector<Teleport> door(s.teleports.begin(), s.teleports.begin() + 3);
    // Measures how far a tile lies along the move. For "right" this is x, for "left" it is -x, so
    // sorting from large to small puts the leading tile first. For up and down all three share one
    // row and tie, and the stable sort keeps their order.
    const auto along = [&](const Teleport& t) { return move.dx * t.x + move.dy * t.y; };
    std::stable_sort(door.begin(), door.end(), [&](const Teleport& a, const Teleport& b) { return along(a) > along(b); });
    const auto save = [&](const Teleport& t) {
      return teleport_request(0, {t.x, t.y}, {t.x + move.dx, t.y + move.dy}, {t.dest_x, t.dest_y}, t.dest_map, t.facing);
    };

    // Only sideways moves can collide, as the tiles share a row. The refused save changes nothing,
    // so the correct order can follow without a reset.
    if (move.dx != 0) {
      const EditResult wrong = edit(save(door.back()));
      EXPECT_NE(wrong.status, 0) << "the nearest tile first lands on its neighbour";
      EXPECT_EQ(wrong.answers, 54);
    }
    for (const Teleport& t : door) {
      // Sent directly and not through edit, to check that each save is answered by exactly one
      // message.
      const Reply reply = send(save(t));
      ASSERT_EQ(reply.messages.size(), 1u) << "one result for each tile";
      const EditResult result = read_result(reply.messages[0]);
      EXPECT_EQ(result.status, 0) << t.x << "," << t.y << ": " << result.text;
      EXPECT_EQ(result.answers, 54);
    }
    const Snapshot moved = snapshot();
    ASSERT_EQ(moved.teleports.size(), s.teleports.size());
    for (std::size_t k = 0; k < s.teleports.size(); ++k) {
      // Only the first three teleports form the door. The gate to the hall comes after them and
      // must not have moved.
      const int shift = k < 3 ? 1 : 0;
      EXPECT_EQ(moved.teleports[k].id, s.teleports[k].id);
      EXPECT_EQ(moved.teleports[k].x, s.teleports[k].x + shift * move.dx) << k;
      EXPECT_EQ(moved.teleports[k].y, s.teleports[k].y + shift * move.dy) << k;
      EXPECT_EQ(moved.teleports[k].dest_map, s.teleports[k].dest_map);
      EXPECT_EQ(moved.teleports[k].facing, s.teleports[k].facing);
    }
  }
}

// ---- Access ----

TEST_F(DevMapEditor, ClosingSavingAndOpeningShowInTheNextSnapshot) {
  snapshot();
  // Goes through send because this close moves Alba to the hall, so more than the result comes
  // back and edit would fail on it.
  const Reply reply = send(access_request(1, "huntzone1", "Checking the spawns", {"Bram", "Cora"}, 1));
  ASSERT_FALSE(reply.messages.empty());
  const EditResult closed = read_result(reply.messages[0]);
  EXPECT_EQ(closed.status, 0);
  EXPECT_EQ(closed.answers, 55);
  EXPECT_EQ(closed.text, "Closed (1 sent to their city).") << "the game master stood on it";
  EXPECT_TRUE(has_line("gm map 55 close huntzone1"));

  // She is in the city hall now: the editor goes on naming the map.
  Snapshot s = snapshot(false, "huntzone1");
  EXPECT_TRUE(s.closed);
  EXPECT_EQ(s.mode, 1);
  EXPECT_TRUE(s.send_to_city);
  EXPECT_EQ(s.reason, "Checking the spawns");
  EXPECT_EQ(s.invited, (std::vector<std::string>{"Bram", "Cora"}));
  // Also gives false for a map that is not listed at all; which maps are listed is checked in the
  // first snapshot test.
  const auto listed_closed = [](const Snapshot& snap, const std::string& key) {
    for (const auto& [k, c] : snap.maps) {
      if (k == key) return c;
    }
    return false;
  };
  EXPECT_TRUE(listed_closed(s, "huntzone1"));
  EXPECT_FALSE(listed_closed(s, "fightzone9"));

  // A save replaces all the settings and merges nothing: leaving the invited list empty clears
  // Bram and Cora, and mode and send to city change with it.
  const EditResult saved = edit(access_request(3, "huntzone1", "Back at noon", {}, 0, false));
  EXPECT_EQ(saved.status, 0);
  EXPECT_EQ(saved.text, "Saved.");
  s = snapshot(false, "huntzone1");
  EXPECT_EQ(s.reason, "Back at noon");
  EXPECT_EQ(s.mode, 0);
  EXPECT_FALSE(s.send_to_city);
  EXPECT_TRUE(s.invited.empty());

  EXPECT_EQ(edit(access_request(2, "huntzone1")).status, 0);
  s = snapshot(false, "huntzone1");
  EXPECT_FALSE(s.closed);
  EXPECT_TRUE(s.reason.empty());
  EXPECT_FALSE(listed_closed(s, "huntzone1"));
}

TEST_F(DevMapEditor, AccessEditsThatCannotBeMadeFail) {
  const struct {
    const char* what;
    Bytes request;
    std::string text;
  } cases[] = {
      {"opening an open map", access_request(2, "huntzone1"), "huntzone1 is open already."},
      {"saving an open map", access_request(3, "huntzone1"), "huntzone1 is not closed."},
      {"an unknown map", access_request(1, "nowhere"), "There is no map named nowhere."},
      {"an unknown operation", access_request(7, "huntzone1"), "Unknown access operation."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const EditResult result = edit(c.request);
    EXPECT_NE(result.status, 0);
    EXPECT_EQ(result.answers, 55);
    EXPECT_EQ(result.text, c.text);
  }
  // Alba is not on the arena, so closing it brings a result and nothing more, and edit can be
  // used. The second close is refused because the first one took effect.
  EXPECT_EQ(edit(access_request(1, "fightzone9")).status, 0);
  EXPECT_EQ(edit(access_request(1, "fightzone9")).text, "fightzone9 is closed already.");
}

// ---- In the world ----

struct SeenEvent {
  int object = 0, x = 0, y = 0, type = 0;
  bool operator==(const SeenEvent&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SeenEvent& e) {
  return out << "#" << e.object << " at " << e.x << "," << e.y << " type " << e.type;
}

// The object events among `messages`, in the NPC form the client reads whole.
std::vector<SeenEvent> object_events(const std::vector<Bytes>& messages) {
  std::vector<SeenEvent> out;
  for (const Bytes& m : messages) {
    if (id_of(m) != dw::kObjectEventId) continue;
    EXPECT_EQ(m.size(), 42u);
    // The whole 42 bytes are expected, but only the first 14 are read, so a message of the wrong
    // size still gives its event to the comparison as long as those are there.
    if (m.size() < 14) continue;
    EXPECT_EQ(type_of(m), dw::kObjectEventMove);
    out.push_back({net::get_u16(m.data() + 6), i16_at(m, 8), i16_at(m, 10), net::get_u16(m.data() + 12)});
  }
  return out;
}

// The closed map cards among `messages`, read as the client's router reads a 59.
struct ClosedCard {
  std::string key;
  bool sent_to_city = false;
  std::string reason;
  bool operator==(const ClosedCard&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ClosedCard& c) {
  return out << c.key << (c.sent_to_city ? " sent" : " kept out") << " '" << c.reason << "'";
}

// The key takes 6 to 16, the flag for being sent to the city is at 17 and 128 bytes of reason end
// at 146. Other messages are skipped, so the whole reply can be passed in.
std::vector<ClosedCard> closed_cards(const std::vector<Bytes>& messages) {
  std::vector<ClosedCard> out;
  for (const Bytes& m : messages) {
    if (id_of(m) != dw::kMsgGmReply || type_of(m) != 59) continue;
    EXPECT_EQ(m.size(), 146u);
    if (m.size() < 146) continue;
    out.push_back({field(m, 6, 11), m[17] != 0, field(m, 18, 128)});
  }
  return out;
}

// Where the last map enter stands among `messages`, and where the first card does.
std::ptrdiff_t index_of_map_enter(const std::vector<Bytes>& messages) {
  const Bytes* enter = map_enter_in(messages);
  return enter == nullptr ? -1 : enter - messages.data();
}

std::ptrdiff_t index_of_card(const std::vector<Bytes>& messages) {
  const auto found = std::find_if(messages.begin(), messages.end(),
                                  [](const Bytes& m) { return id_of(m) == dw::kMsgGmReply && type_of(m) == 59; });
  return found == messages.end() ? -1 : found - messages.begin();
}

std::string map_key_entered(const std::vector<Bytes>& messages) {
  const Bytes* enter = map_enter_in(messages);
  if (enter == nullptr) return {};
  const auto m = net::read_map_enter(enter->data(), enter->size());
  return m ? m->map_key : std::string();
}

// The objects a view block names, with the NPC types of the demo kinds and bosses.
std::vector<SeenObject> objects_in_view(const Bytes& m, bool map_enter) {
  auto npc_types = demo_npc_types();
  for (const dw::DemoBossKind& boss : dw::kDemoBossKinds) {
    // The table is indexed by NPC type. Spots can hold bosses, which the plain demo table is not
    // relied on to cover, so their entries are filled in before decoding.
    npc_types[static_cast<std::size_t>(boss.npc_type)] = NpcType{boss.npc_type, boss.table_name, 1, 0, 0};
  }
  RecordingSink sink;
  if (map_enter) {
    const auto enter = net::read_map_enter(m.data(), m.size());
    if (!enter) {
      ADD_FAILURE() << "no map enter";
      return {};
    }
    EXPECT_EQ(decode_map_enter_view(*enter, npc_types.data(), sink), net::ViewBlockResult::kComplete);
  } else {
    EXPECT_EQ(net::decode_view_block(i16_at(m, 6), i16_at(m, 8), m.data() + 21, m.size() - 21, npc_types.data(), sink),
              net::ViewBlockResult::kComplete);
  }
  return sink.objects;
}

class DevMapEditorWorld : public DevMapEditor {
 protected:
  // A step from where Alba stands; the reply.
  Reply step(int direction) {
    MotionMessage motion{};
    make_motion_message(motion, 1, static_cast<std::int16_t>(conn.tile_x), static_cast<std::int16_t>(conn.tile_y),
                        static_cast<std::uint8_t>(direction), 0, 0, 0, 5);
    return send(Bytes(motion.begin(), motion.end()));
  }
  // The objects her next turn in place shows around her.
  std::vector<SeenObject> around_her() {
    MotionMessage turn{};
    make_motion_message(turn, 0, static_cast<std::int16_t>(conn.tile_x), static_cast<std::int16_t>(conn.tile_y), 3, 0,
                        0, 0, 5);
    const Reply reply = send(Bytes(turn.begin(), turn.end()));
    if (reply.messages.size() != 1 || type_of(reply.messages[0]) != dw::kMotionConfirm) {
      // A fatal ASSERT can't be used in a function that returns a value. The failure is recorded
      // here and the empty list only lets the test run on.
      ADD_FAILURE() << "no confirm";
      return {};
    }
    return objects_in_view(reply.messages[0], false);
  }
  // Another character entering the world; the answer that holds the map enter.
  Reply enter_as(const std::string& account, const std::string& name, dw::GameConnection& entering) {
    const std::string ticket = world.tickets.issue(account, name, 1000);
    EXPECT_FALSE(world.service.handle(entering, entry_message(name, account, ticket, account + "-dev"), 2000).close);
    return world.service.handle(entering, init_data_request(name, account, dw::server_tables().hashes), 2000);
  }
};

// The pointer leads into the list passed in, so the list needs a name if the object is read
// afterwards. A call on a temporary is fine only for comparing with nullptr.
const SeenObject* object_with_id(const std::vector<SeenObject>& seen, int id) {
  const auto found = std::find_if(seen.begin(), seen.end(), [&](const SeenObject& o) { return o.object.object_id == id; });
  return found == seen.end() ? nullptr : &*found;
}

TEST_F(DevMapEditorWorld, ASavedSpotsMonsterStandsAtItsCentreMovesWithItAndLeavesWithIt) {
  const Snapshot before = snapshot();
  const int id = static_cast<int>(before.spots.size());
  // A spot's monster has a fixed object id: the first spot monster id plus the id of the spot.
  // That is how it can be recognised in later views.
  const int object = dw::kFirstSpotMonsterId + id;
  const int slime = dw::kDemoNpcKinds[0].npc_type;
  // The type of monster 24 further down: as bosses are numbered after the ordinary kinds, boss 5
  // is 24 while there are nineteen of those. A change to either table moves this number.
  const int ogre = dw::kDemoBossKinds[5].npc_type;
  for (const dw::NpcPlace& npc : dw::place_npcs(world.map, kStart)) {
    ASSERT_FALSE(npc.tile == (dw::Tile{22, 23}) || npc.tile == (dw::Tile{26, 23})) << "the centres are free";
  }
  SpotEdit spot;
  // The monster stands at the centre, with halves rounded down: 20 + 4 / 2 = 22 and 22 + 3 / 2 =
  // 23. Moved to x 24, the same zone has its centre at 26,23.
  spot.x = 20;
  spot.y = 22;
  spot.w = 4;
  spot.h = 3;
  spot.monster = 0;

  Reply reply = send(spot_request(spot));
  ASSERT_FALSE(reply.messages.empty());
  EXPECT_EQ(read_result(reply.messages[0]).status, 0);
  EXPECT_EQ(object_events(reply.messages), (std::vector<SeenEvent>{{object, 22, 23, slime}}));
  EXPECT_TRUE(has_line("gm spot " + std::to_string(id) + " monster Slime at 22,23"));
  EXPECT_EQ(last_line(), "gm map 52 save spot new as " + std::to_string(id)) << "the request's own line comes last";
  // Named in every view around her after, and its tile is taken.
  const std::vector<SeenObject> around = around_her();
  const SeenObject* seen = object_with_id(around, object);
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(std::make_tuple(seen->x, seen->y, static_cast<int>(seen->object.npc_type)), std::make_tuple(22, 23, slime));
  // Put by hand on the tile west of the monster, so that one step east runs into it.
  conn.tile_x = 21;
  conn.tile_y = 23;
  EXPECT_EQ(type_of(step(3).messages.at(0)), dw::kMotionReject);
  EXPECT_EQ(last_line(), std::string(dw::stage::kWalkRefused) + " 22 23 occupied");

  // Up to here the id was 255, which would add another spot with each save. From now on the saves
  // change this one.
  spot.id = static_cast<std::uint8_t>(id);
  spot.keep_shape = true;
  const struct {
    const char* what;
    int x;
    int monster;
    // A move is one event with the new tile, and a save that changes nothing sends none. A new
    // kind needs two: the old type leaves at -1,-1, then the new type appears under the same
    // object id.
    std::vector<SeenEvent> events;
  } changes[] = {
      {"moved", 24, 0, {{object, 26, 23, slime}}},
      {"saved unchanged", 24, 0, {}},
      {"another kind leaves and comes back as it", 24, 24, {{object, -1, -1, slime}, {object, 26, 23, ogre}}},
  };
  // The rows build on each other: "saved unchanged" only holds because the row before left the
  // spot at x 24 with monster 0.
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    spot.x = c.x;
    spot.monster = c.monster;
    reply = send(spot_request(spot));
    ASSERT_FALSE(reply.messages.empty());
    EXPECT_EQ(read_result(reply.messages[0]).status, 0);
    EXPECT_EQ(object_events(reply.messages), c.events);
  }

  SpotEdit remove;
  remove.op = 1;
  remove.id = static_cast<std::uint8_t>(id);
  reply = send(spot_request(remove));
  // The leaving event names the type the monster had last, the ogre, and not the one the spot
  // began with.
  EXPECT_EQ(object_events(reply.messages), (std::vector<SeenEvent>{{object, -1, -1, ogre}}));
  EXPECT_TRUE(has_line("gm spot " + std::to_string(id) + " monster gone"));
  EXPECT_EQ(object_with_id(around_her(), object), nullptr);
}

TEST_F(DevMapEditorWorld, ASpotsMonsterGivesWayToTheNpcOnItsCentre) {
  const Snapshot s = snapshot();
  const std::vector<dw::NpcPlace> npcs = dw::place_npcs(world.map, kStart);
  ASSERT_FALSE(npcs.empty());
  // The first spot is the 3 by 3 zone around the first NPC, so its centre is the very tile that
  // NPC stands on. Saving it unchanged has to find the monster another place.
  const Spot& npc_spot = s.spots.at(0);
  SpotEdit same;
  same.id = static_cast<std::uint8_t>(npc_spot.id);
  same.keep_shape = true;
  same.x = npc_spot.x;
  same.y = npc_spot.y;
  same.w = npc_spot.w;
  same.h = npc_spot.h;
  same.monster = npc_spot.monster;
  const std::vector<SeenEvent> events = object_events(send(spot_request(same)).messages);
  ASSERT_EQ(events.size(), 1u);
  // The place is read from the event and not predicted: any walkable tile next to the NPC will do.
  const dw::Tile at{events[0].x, events[0].y};
  EXPECT_FALSE(at == npcs[0].tile) << "the NPC keeps its tile";
  EXPECT_EQ(dw::chebyshev(at, npcs[0].tile), 1) << "the nearest tile of the zone";
  EXPECT_TRUE(world.map.walkable(at.x, at.y));
}

TEST_F(DevMapEditorWorld, SpotsOffHerMapShowNoMonsterToHerUntilSheEntersIt) {
  // The arena's copy keeps spots of its own, with no monster in the world.
  snapshot(false, "fightzone9");
  Reply reply = send(spot_request(SpotEdit{}));
  EXPECT_EQ(read_result(reply.messages.at(0)).status, 0);
  EXPECT_TRUE(object_events(reply.messages).empty());

  // From the hall she edits the demo map: nothing is sent to the hall, and
  // the gate home shows the monster in the map enter's view.
  conn.map_key = dw::kCityHallMapKey;
  // One tile east of the gate home, so the step west in direction 7 takes her through it.
  conn.tile_x = dw::kCityHallGate.x + 1;
  conn.tile_y = dw::kCityHallGate.y;
  snapshot(false, "huntzone1");
  SpotEdit near_home;
  near_home.x = kStart.x + 2;
  near_home.y = kStart.y - 2;
  // A zone of one tile has its centre on that tile, so the monster has to be at 22,19 and can be
  // found in the view by position.
  near_home.w = 1;
  near_home.h = 1;
  reply = send(spot_request(near_home));
  EXPECT_EQ(read_result(reply.messages.at(0)).status, 0);
  EXPECT_TRUE(object_events(reply.messages).empty());

  ASSERT_EQ(direction_tile_step(7).x, -1);
  ASSERT_EQ(direction_tile_step(7).y, 0);
  reply = step(7);
  ASSERT_EQ(map_key_entered(reply.messages), "huntzone1");
  const std::vector<SeenObject> seen = objects_in_view(*map_enter_in(reply.messages), true);
  const auto found = std::find_if(seen.begin(), seen.end(), [&](const SeenObject& o) {
    return o.x == near_home.x && o.y == near_home.y;
  });
  ASSERT_NE(found, seen.end());
  EXPECT_GE(found->object.object_id, dw::kFirstSpotMonsterId);
}

TEST_F(DevMapEditorWorld, ASavedSpotsMonsterIsInTheViewOfALaterEntry) {
  SKIP_UNLESS_LOGIN_SIDE(world);
  const dw::DemoCharacter* bram = world.accounts.character_of("bram");
  ASSERT_NE(bram, nullptr);
  dw::Tile start;
  ASSERT_TRUE(dw::nearest_open_tile(world.map, {bram->tile_x, bram->tile_y}, start));
  const std::vector<dw::NpcPlace> his_npcs = dw::place_npcs(world.map, start);
  dw::Tile spot_tile{start.x + 3, start.y + 1};
  // The zone is a single tile, so a monster has nowhere to give way to if an NPC of Bram's stands
  // there. The tile moves east until it is clear of them.
  while (std::any_of(his_npcs.begin(), his_npcs.end(), [&](const dw::NpcPlace& n) { return n.tile == spot_tile; })) {
    ++spot_tile.x;
  }
  snapshot();
  SpotEdit spot;
  spot.x = spot_tile.x;
  spot.y = spot_tile.y;
  spot.w = 1;
  spot.h = 1;
  const std::vector<SeenEvent> shown = object_events(send(spot_request(spot)).messages);
  ASSERT_EQ(shown.size(), 1u);

  // Bram gets a connection of his own, and conn stays Alba's. He enters after the spot was saved,
  // so he can only know the monster from his map enter.
  dw::GameConnection entering;
  const Reply entered = enter_as("bram", "Bram", entering);
  const Bytes* enter = map_enter_in(entered.messages);
  ASSERT_NE(enter, nullptr);
  const std::vector<SeenObject> in_view = objects_in_view(*enter, true);
  const SeenObject* seen = object_with_id(in_view, shown[0].object);
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(std::make_tuple(seen->x, seen->y), std::make_tuple(shown[0].x, shown[0].y));
}

TEST_F(DevMapEditorWorld, AStepOntoASavedTeleportEntersItsTarget) {
  snapshot();
  const dw::Tile east{kStart.x + 1, kStart.y};
  ASSERT_EQ(direction_tile_step(3).x, 1);
  ASSERT_EQ(direction_tile_step(3).y, 0);
  // With facing 1 she arrives turned to 1; with 0 she keeps 3, the direction of her step. The
  // second row shows that a teleport may lead to another tile of the same map.
  const struct {
    const char* to;
    dw::Tile dest;
    std::uint8_t facing;
    std::string map_after;
    dw::Tile tile_after;
    int direction_after;
  } cases[] = {
      {"fightzone9", {25, 26}, 1, "fightzone9", {25, 26}, 1},
      {"huntzone1", {40, 12}, 0, "huntzone1", {40, 12}, 3},
      // The editor lists the hall's gate too; such a door leads nowhere the world moves her.
      {dw::kCityHallMapKey, {33, 33}, 0, "huntzone1", east, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    // The row before may have left her on another map or tile, so each starts again from home. The
    // edits still reach huntzone1, the map of the snapshot above.
    conn.map_key = dw::kDemoMapKey;
    conn.tile_x = kStart.x;
    conn.tile_y = kStart.y;
    EXPECT_EQ(edit(teleport_request(0, {-1, -1}, east, c.dest, c.to, c.facing)).status, 0);
    const Reply reply = step(3);
    ASSERT_FALSE(reply.messages.empty());
    // The step itself is confirmed first in every case; the map enter, where there is one, comes
    // in the same reply behind it.
    EXPECT_EQ(type_of(reply.messages[0]), dw::kMotionConfirm);
    EXPECT_EQ(conn.map_key, c.map_after);
    EXPECT_EQ(std::make_tuple(conn.tile_x, conn.tile_y), std::make_tuple(c.tile_after.x, c.tile_after.y));
    EXPECT_EQ(conn.direction, c.direction_after);
    if (c.tile_after == east) {
      EXPECT_EQ(map_enter_in(reply.messages), nullptr);
    } else {
      EXPECT_EQ(map_key_entered(reply.messages), c.map_after);
      EXPECT_TRUE(has_line("gm map teleport 21,21 -> " + std::string(c.to) + " " + std::to_string(c.dest.x) + "," +
                           std::to_string(c.dest.y)));
      EXPECT_EQ(last_line(), std::string(dw::stage::kMapEnter) + " " + c.map_after + " " + std::to_string(c.dest.x) +
                                 " " + std::to_string(c.dest.y));
    }
    // Takes the door away again, since the next row adds one on the same tile and would be refused
    // if this one still stood there.
    EXPECT_EQ(edit(teleport_request(1, east, east, {0, 0}, {})).status, 0);
  }
}

TEST_F(DevMapEditorWorld, ClosingTheMapSheStandsOnWithSendToCitySendsHerToTheHallWithTheCard) {
  // Only standing on the closed map with send to city set moves her. Without the flag, or on
  // another map, the text counts 0 and she stays where she is.
  const struct {
    const char* what;
    const char* on;
    bool send_to_city;
    std::string text;
    std::string map_after;
  } cases[] = {
      {"on it, send to city", "huntzone1", true, "Closed (1 sent to their city).", dw::kCityHallMapKey},
      {"on it, kept there", "huntzone1", false, "Closed (0 sent to their city).", "huntzone1"},
      {"on the arena's copy", "fightzone9", true, "Closed (0 sent to their city).", "fightzone9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    conn.map_key = c.on;
    conn.tile_x = kStart.x;
    conn.tile_y = kStart.y;
    snapshot(false, "huntzone1");
    // Sent directly, because the first row also brings a map enter and a card.
    const Reply reply = send(access_request(1, "huntzone1", "Checking the spawns", {}, 0, c.send_to_city));
    ASSERT_FALSE(reply.messages.empty());
    EXPECT_EQ(read_result(reply.messages[0]).text, c.text);
    EXPECT_EQ(conn.map_key, c.map_after);
    const std::vector<ClosedCard> cards = closed_cards(reply.messages);
    if (c.map_after == dw::kCityHallMapKey) {
      EXPECT_EQ(cards, (std::vector<ClosedCard>{{"huntzone1", true, "Checking the spawns"}}));
      EXPECT_EQ(map_key_entered(reply.messages), dw::kCityHallMapKey);
      EXPECT_EQ(std::make_tuple(conn.tile_x, conn.tile_y),
                std::make_tuple(dw::kCityHallArrival.x, dw::kCityHallArrival.y));
      EXPECT_GT(index_of_card(reply.messages), index_of_map_enter(reply.messages));
      EXPECT_EQ(last_line(), "gm map closed card huntzone1 sent to city");
    } else {
      EXPECT_EQ(reply.messages.size(), 1u);
      EXPECT_TRUE(cards.empty());
    }
    // Opened again for the next row, whose close would otherwise be refused as closed already.
    EXPECT_EQ(edit(access_request(2, "huntzone1")).status, 0);
  }
}

TEST_F(DevMapEditorWorld, APlayerWalkingIntoTheClosedMapGetsTheCardUntilItOpens) {
  // From the hall the close has nobody to move, so it is answered by its result alone, as edit
  // expects.
  conn.map_key = dw::kCityHallMapKey;
  snapshot(false, "huntzone1");
  EXPECT_EQ(edit(access_request(1, "huntzone1", "Back soon")).status, 0);
  // Turns the same character into an ordinary player. The flag has to be set back for each edit,
  // as others are refused.
  conn.game_master = false;
  const auto through_the_gate = [&] {
    conn.map_key = dw::kCityHallMapKey;
    conn.tile_x = dw::kCityHallGate.x + 1;
    conn.tile_y = dw::kCityHallGate.y;
    return step(7);
  };
  Reply reply = through_the_gate();
  EXPECT_EQ(map_key_entered(reply.messages), "huntzone1");
  // The map enter is sent all the same, and the card comes after it. Its flag is false here: she
  // was kept out and not sent to the city.
  EXPECT_EQ(closed_cards(reply.messages), (std::vector<ClosedCard>{{"huntzone1", false, "Back soon"}}));
  EXPECT_GT(index_of_card(reply.messages), index_of_map_enter(reply.messages));
  EXPECT_EQ(last_line(), "gm map closed card huntzone1");

  conn.game_master = true;
  EXPECT_TRUE(closed_cards(through_the_gate().messages).empty()) << "a game master may enter";
  EXPECT_EQ(edit(access_request(2, "huntzone1")).status, 0);
  conn.game_master = false;
  reply = through_the_gate();
  EXPECT_EQ(map_key_entered(reply.messages), "huntzone1");
  EXPECT_TRUE(closed_cards(reply.messages).empty()) << "open again";
}

TEST_F(DevMapEditorWorld, APlayerEnteringTheWorldOnTheClosedMapGetsTheCardAfterMapEnterUnlessInvited) {
  SKIP_UNLESS_LOGIN_SIDE(world);
  snapshot();
  // The rows are one sequence and can't be reordered: the first closes the map, the next two save
  // new settings for a closed map and the last opens it. Bram is on the list in the first row too,
  // but mode 0 ignores the list.
  const struct {
    const char* what;
    std::uint8_t op;
    std::uint8_t mode;
    std::vector<std::string> invited;
    bool card;
  } cases[] = {
      {"game masters only", 1, 0, {"Bram"}, true},
      {"invited players may enter", 3, 1, {"Bram"}, false},
      {"another is invited", 3, 1, {"Cora"}, true},
      {"open again", 2, 0, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Keeps Alba off the map being closed, so she is not sent anywhere and edit sees only the
    // result.
    conn.map_key = dw::kCityHallMapKey;
    EXPECT_EQ(edit(access_request(c.op, "huntzone1", "Back soon", c.invited, c.mode)).status, 0);
    dw::GameConnection entering;
    const Reply entered = enter_as("bram", "Bram", entering);
    ASSERT_NE(map_enter_in(entered.messages), nullptr);
    const std::vector<ClosedCard> cards = closed_cards(entered.messages);
    if (c.card) {
      EXPECT_EQ(cards, (std::vector<ClosedCard>{{"huntzone1", false, "Back soon"}}));
      EXPECT_GT(index_of_card(entered.messages), index_of_map_enter(entered.messages));
    } else {
      EXPECT_TRUE(cards.empty());
    }
    // Ends Bram's connection, so that the next row enters as the same character anew.
    world.service.closed(entering);
  }
}

// ---- Refusals ----

TEST_F(DevMapEditor, AnyoneButTheGameMasterIsRefusedUnanswered) {
  conn.game_master = false;
  // One of each request, all well formed, so that the missing game master flag is the only ground
  // for refusing them.
  const std::vector<Bytes> requests = {map_request({}, true),   spot_request(SpotEdit{}),
                                       tile_batch(53, 1, {{3, 3}}), teleport_request(0, {-1, -1}, {9, 9}, {1, 1}, "huntzone1"),
                                       access_request(1, "huntzone1"), safe_zone_request()};
  for (const Bytes& request : requests) {
    const int sub = type_of(request);
    SCOPED_TRACE(sub);
    EXPECT_TRUE(send(request).messages.empty());
    EXPECT_EQ(last_line(), "gm map " + std::to_string(sub) + " refused: not a game master");
  }
  // Set back first, because the snapshot is a game master's request too and would go unanswered.
  conn.game_master = true;
  EXPECT_FALSE(snapshot().closed) << "nothing was changed";
}

TEST_F(DevMapEditor, RequestsOfTheWrongSizeAreRefusedUnanswered) {
  const struct {
    std::uint16_t sub;
    std::size_t size;
  } sizes[] = {{50, 18}, {52, 102}, {53, 522}, {54, 32}, {55, 326}, {57, 522}};
  for (const auto& s : sizes) {
    // One byte short, one byte long and the bare six byte head: for sub 50 these are 17, 19 and 6.
    for (const std::size_t wrong : {s.size - 1, s.size + 1, std::size_t{6}}) {
      SCOPED_TRACE(std::to_string(s.sub) + " of " + std::to_string(wrong));
      // Made at the larger of the two sizes and cut afterwards, so that writing byte 6 stays
      // inside the buffer even when the wrong size is 6.
      Bytes request = gm_request(s.sub, std::max(s.size, wrong));
      if (s.sub == 57) request[6] = 0;
      request.resize(wrong);
      EXPECT_TRUE(send(request).messages.empty());
      EXPECT_EQ(last_line(), "gm map " + std::to_string(s.sub) + " refused: " + std::to_string(wrong) + " bytes");
    }
  }
}

}  // namespace
