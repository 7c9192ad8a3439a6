// The live NPC editor, the drop table window and the item creator's search
// against the dev world, each through the game service's own routing, with
// the bytes laid out as the windows send and read them.
#include "tests/tools/dev_world/gm_service_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tools/dev_world/crowd.h"
#include "tools/dev_world/gm_admin_npc_service.h"
#include "tools/dev_world/gm_npc_service.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/spot_monsters.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;
using namespace dw::test_world;

// The tests build each request as raw bytes, pass it to the fixture's send, and decode the reply
// with a reader that checks its size before touching it. They then compare two results, the
// decoded fields and the last line of the world's record, since a reply carries little more than a
// status when it refuses. An NPC's index is its object id less 10000. The fixture's connection
// keeps its state through a test, so an edit made by one request is visible to the next, and the
// order of requests within a test matters.
constexpr std::int32_t kSlimeIndex = 1;
constexpr std::int32_t kShopkeeperIndex = 2;
// The starting drop table of the Slime. The page and row tests work on it, and one test points the
// Slime away from it to show that the type keeps it.
constexpr std::int32_t kSlimeTable = 3;
// An id no drop table has. As a value to set it is out of range (status 2); as the table of a page
// or row request it is missing (status 3).
constexpr std::int32_t kNoTable = 77;

// ---- Requests ----

Bytes snapshot_request(std::int32_t index) {
  Bytes out = gm_request(1, 10);
  // The index travels as 16 bits and the readers take it back as signed, so a test index has to
  // stay at or below 32767 for its echo to match. The largest used here is 20000.
  net::put_u16(out.data() + 6, static_cast<std::uint16_t>(index));
  return out;
}

// Field at byte 8, value in bytes 10 to 13; byte 9 is not written. A negative value goes out as
// its two's complement, so -1 is sent as 0xFFFFFFFF and is left for the service to refuse.
Bytes set_request(std::int32_t index, std::uint8_t field, std::int32_t value) {
  Bytes out = gm_request(3, 14);
  net::put_u16(out.data() + 6, static_cast<std::uint16_t>(index));
  out[8] = field;
  net::put_u32(out.data() + 10, static_cast<std::uint32_t>(value));
  return out;
}

// Direction 1 asks for the next NPC and 0xFF, which is -1 as a signed byte, for the previous one.
Bytes step_request(std::int32_t index, std::uint8_t direction) {
  Bytes out = gm_request(9, 10);
  net::put_u16(out.data() + 6, static_cast<std::uint16_t>(index));
  out[8] = direction;
  return out;
}

// Pages count from 0, so a table of twelve rows has pages 0 and 1.
Bytes page_request(std::int32_t table, std::uint8_t page) {
  Bytes out = gm_request(5, 14);
  net::put_u32(out.data() + 6, static_cast<std::uint32_t>(table));
  out[10] = page;
  return out;
}

// The key names a row by the number shown with it, not by its position. Columns are 1 for weight,
// 2 for minimum, 3 for maximum and 4 for tier. The value starts at byte 18, leaving bytes 16 and
// 17 unwritten.
Bytes row_change(std::int32_t table, std::int32_t key, std::uint8_t column, std::uint8_t page, std::int32_t value) {
  Bytes out = gm_request(7, 22);
  net::put_u32(out.data() + 6, static_cast<std::uint32_t>(table));
  net::put_u32(out.data() + 10, static_cast<std::uint32_t>(key));
  out[14] = column;
  out[15] = page;
  net::put_u32(out.data() + 18, static_cast<std::uint32_t>(value));
  return out;
}

// The NPCs tab's drop add (35, operation 1), to grow a table past one page,
// or its removal (operation 2).
Bytes tab_drop_add(std::int32_t table, std::int16_t type, std::int16_t item, std::uint8_t tier,
                   std::uint8_t operation = 1) {
  // The item takes four bytes here although the parameter has two. The numbers at 18, 22 and 26
  // are fixed because the callers depend only on the table, item and tier of the row.
  Bytes out = gm_request(35, 30);
  net::put_u32(out.data() + 6, static_cast<std::uint32_t>(table));
  net::put_u16(out.data() + 10, static_cast<std::uint16_t>(type));
  out[12] = operation;
  out[13] = tier;
  net::put_u32(out.data() + 14, static_cast<std::uint32_t>(item));
  net::put_u32(out.data() + 18, 10);
  net::put_u32(out.data() + 22, 1);
  net::put_u32(out.data() + 26, 1);
  return out;
}

// The text sits inside a message of fixed size, so a longer or empty text does not change the
// length the service sees.
Bytes search_request(std::string_view text) {
  Bytes out(net::kLongCommandSize);
  make_long_common_command(out.data(), 2679, 20, 21, 0, 0, 0, 0, text, 0);
  return out;
}

// ---- Replies as the windows read them ----

struct Snapshot {
  // Starts at -1, which is no status the tests expect, so a reply too short to decode cannot pass
  // for a success, which is 0.
  int status = -1;
  std::int16_t index = 0;
  std::int16_t type = 0;
  std::string name;
  std::int32_t health = 0;
  std::int32_t max_health = 0;
  dw::Tile tile;
  bool dead = false;
  int elite = 0;
  std::int32_t drop_table = 0;
  std::int32_t mana = 0;
  std::int32_t max_mana = 0;
  int move_type = 0;
  int day_limit = 0;
};

// EXPECT_EQ records a wrong size but lets the function go on, so the return after it is what keeps
// the fixed offsets below from reading past the end of a short message.
Snapshot read_snapshot(const Bytes& m) {
  Snapshot out;
  EXPECT_EQ(m.size(), 158u);
  if (m.size() < 158) return out;
  EXPECT_EQ(id_of(m), dw::kMsgGmReply);
  EXPECT_EQ(type_of(m), 2);
  // Across these replies 0 is done, 1 is not a game master, 2 is refused or not found, and 3 is a
  // missing drop table.
  out.status = m[6];
  out.index = i16_at(m, 10);
  out.type = i16_at(m, 12);
  out.name = field(m, 14, 24);
  out.health = i32_of(m, 38);
  out.max_health = i32_of(m, 42);
  out.tile = {i16_at(m, 46), i16_at(m, 48)};
  out.dead = m[53] != 0;
  out.elite = m[64];
  out.drop_table = i32_of(m, 86);
  // Read as a signed byte: 100 comes back as 100, but a stored 200 would read as -56.
  out.day_limit = static_cast<std::int8_t>(m[92]);
  out.mana = i32_of(m, 130);
  out.max_mana = i32_of(m, 134);
  out.move_type = m[155];
  return out;
}

// The 14-byte answer to a value change (sub 4), a row change (sub 8) and a step (sub 10). For a
// value change the index is the one asked for, for a step it is the one arrived at, and for a row
// change the same bytes begin a 32-bit table id.
struct Short {
  int sub = 0;
  int status = -1;
  int field = 0;
  std::int16_t index = 0;
};

Short read_short(const Bytes& m) {
  EXPECT_EQ(m.size(), 14u);
  if (m.size() < 14) return {};
  EXPECT_EQ(id_of(m), dw::kMsgGmReply);
  return {type_of(m), m[6], m[7], i16_at(m, 10)};
}

// read_page fills this by position, so the order of the members has to match the order of the
// values it pushes.
struct PageRow {
  std::int32_t key = 0;
  std::int32_t weight = 0;
  std::int32_t min = 0;
  std::int32_t max = 0;
  int tier = 0;
  std::string item;
};

struct Page {
  int status = -1;
  int page = 0;
  int pages = 0;
  std::int32_t table = 0;
  std::string name;
  std::vector<PageRow> rows;
};

// The size is a 62-byte head plus ten rows of 62 bytes, 62 + 620 = 682, whether or not all the
// rows are used.
Page read_page(const Bytes& m) {
  Page out;
  EXPECT_EQ(m.size(), 682u);
  if (m.size() < 682) return out;
  EXPECT_EQ(type_of(m), 6);
  out.status = m[6];
  out.page = m[7];
  out.pages = m[8];
  out.table = i32_of(m, 10);
  out.name = field(m, 14, 48);
  // The count byte is capped at the ten rows that fit. The last one starts at 62 + 62 * 9 = 620
  // and ends at 682, so even a wrong count stays inside the message.
  for (std::size_t n = 0; n < std::min<std::size_t>(m[9], 10); ++n) {
    const std::size_t at = 62 + 62 * n;
    // Within a row come four 32-bit numbers, the tier at 16 and the item name at 20. For the
    // second row, which starts at 124, the name begins at 144.
    out.rows.push_back({i32_of(m, at), i32_of(m, at + 4), i32_of(m, at + 8), i32_of(m, at + 12), i16_at(m, at + 16),
                        field(m, at + 20, 42)});
  }
  return out;
}

struct Found {
  std::int16_t id = 0;
  std::int16_t kind = 0;
  std::string name;
};

// The reply has room for fifty entries of 46 bytes after an 8-byte head: 8 + 2300 = 2308.
std::vector<Found> read_search(const Bytes& m) {
  std::vector<Found> out;
  EXPECT_EQ(m.size(), 2308u);
  if (m.size() < 2308) return out;
  EXPECT_EQ(id_of(m), net::kMsgNotify);
  EXPECT_EQ(type_of(m), 2666);
  // The count is signed, so the clamp covers a negative one as well as one over fifty before it is
  // used for offsets.
  const int count = std::clamp<int>(i16_at(m, 6), 0, 50);
  for (int n = 0; n < count; ++n) {
    const std::size_t at = 8 + 46 * static_cast<std::size_t>(n);
    out.push_back({i16_at(m, at), i16_at(m, at + 2), field(m, at + 4, 42)});
  }
  return out;
}

std::string lower(std::string s) {
  // The cast to unsigned char comes first because std::tolower is undefined for a negative char
  // other than EOF.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Game master requests with the demo NPCs standing on the connection. GoogleTest constructs a new
// fixture for each test, so the NPC list is placed afresh and a killed or cleared NPC does not
// carry over to the next test.
class DevGmLiveNpcs : public DevGmRequests {
 protected:
  DevGmLiveNpcs() { conn.npcs = dw::place_npcs(world.map, {20, 21}); }

  // For requests that must get exactly one message. With none it returns empty bytes, which the
  // reader then reports as a wrong size, instead of calling front() on an empty vector.
  Bytes only(const Bytes& request) {
    const dw::Reply reply = send(request);
    EXPECT_EQ(reply.messages.size(), 1u) << last_line();
    return reply.messages.empty() ? Bytes{} : reply.messages.front();
  }
  // A snapshot is itself a request that may add a record line, so a test that checks last_line()
  // for another request has to do so before calling this.
  Snapshot snapshot(std::int32_t index) { return read_snapshot(only(snapshot_request(index))); }
  Short answer(const Bytes& request) { return read_short(only(request)); }
  Page page(std::int32_t table, std::uint8_t p) { return read_page(only(page_request(table, p))); }
  // Sorted because steps follow object ids, while the list need not be in that order. It covers
  // the connection's own NPCs only, not the crowd's or the spots'.
  std::vector<std::int32_t> standing_indexes() const {
    std::vector<std::int32_t> out;
    for (const dw::NpcPlace& npc : conn.npcs) out.push_back(npc.object_id - 10000);
    std::sort(out.begin(), out.end());
    return out;
  }
  // The type a kind starts with, as the NPCs tab keeps it.
  static dw::KeptNpcType type_of_kind(std::size_t kind) {
    // A new desk holds the starting types, so edits made through the connection cannot leak into
    // the expected values.
    const dw::NpcDesk desk;
    const dw::KeptNpcType* type = desk.find(dw::kDemoNpcKinds[kind].npc_type);
    EXPECT_NE(type, nullptr) << "no type for kind " << kind;
    // Returned by copy because the pointer leads into the local desk. The default type stands in
    // for a missing one so that the caller's comparisons can go on; ASSERT_NE is not possible
    // here, as it needs a function returning void.
    return type != nullptr ? *type : dw::KeptNpcType{};
  }
};

// ---- The snapshot ----

TEST_F(DevGmLiveNpcs, EveryStandingNpcIsShownWithItsKindAndItsTypesValues) {
  // Without this an empty list would let the loop pass having checked nothing.
  ASSERT_FALSE(conn.npcs.empty());
  for (const dw::NpcPlace& npc : conn.npcs) {
    const std::int32_t index = npc.object_id - 10000;
    const dw::DemoNpcKind& kind = dw::kDemoNpcKinds[npc.kind];
    const dw::KeptNpcType type = type_of_kind(npc.kind);
    const Snapshot s = snapshot(index);
    EXPECT_EQ(last_line(), "gm npc live " + std::to_string(index) + " " + kind.table_name);
    EXPECT_EQ(s.status, 0) << kind.table_name;
    EXPECT_EQ(s.index, index);
    EXPECT_EQ(s.type, kind.npc_type);
    EXPECT_EQ(s.name, kind.table_name);
    EXPECT_EQ(s.tile, npc.tile) << kind.table_name;
    // Type field 1 is health. Nothing has been edited yet, so current and maximum health both
    // equal it.
    EXPECT_EQ(s.health, type.field(1)) << kind.table_name;
    EXPECT_EQ(s.max_health, type.field(1)) << kind.table_name;
    EXPECT_FALSE(s.dead) << kind.table_name;
    EXPECT_EQ(s.elite, type.field(3)) << kind.table_name;
    EXPECT_EQ(s.drop_table, type.field(12)) << kind.table_name;
    EXPECT_EQ(s.max_mana, type.field(32)) << kind.table_name;
  }
  // The first demo NPC is index 1, the Slime, whose table is its type's.
  const Snapshot slime = snapshot(kSlimeIndex);
  EXPECT_EQ(slime.name, "Slime");
  EXPECT_EQ(slime.drop_table, kSlimeTable);
  EXPECT_EQ(snapshot(kShopkeeperIndex).name, "Shopkeeper");
}

TEST_F(DevGmLiveNpcs, AnIndexNobodyStandsAtIsNotFoundAndEchoed) {
  // Index 0 is object 10000, which is free until a crowd monster takes it; 20000 would be object
  // 30000, one past the last NPC object.
  for (const std::int32_t index : {0, 18, 999, 20000}) {
    const Snapshot s = snapshot(index);
    EXPECT_EQ(s.status, 2) << index;
    EXPECT_EQ(s.index, index) << index;
    EXPECT_EQ(last_line(), "gm npc live " + std::to_string(index) + " refused: no such NPC here");
  }
}

TEST_F(DevGmLiveNpcs, APollRepeatedUnchangedIsRecordedOnceAndAChangeMakesTheNextWorthALine) {
  // The first poll may write a line, so the count is taken after it and the two repeats have to
  // leave it unchanged.
  snapshot(kSlimeIndex);
  const std::size_t lines = world.record.lines().size();
  snapshot(kSlimeIndex);
  snapshot(kSlimeIndex);
  EXPECT_EQ(world.record.lines().size(), lines);
  // The edit makes the following poll of the same NPC differ from the last one, so it is recorded
  // again.
  answer(set_request(kSlimeIndex, 1, 30));
  EXPECT_EQ(last_line(), "gm npc live 1 set 1 = 30");
  snapshot(kSlimeIndex);
  EXPECT_EQ(last_line(), "gm npc live 1 Slime");
  // A different NPC is worth a line too, even with no edit in between.
  snapshot(kShopkeeperIndex);
  EXPECT_EQ(last_line(), "gm npc live 2 Shopkeeper");
}

// ---- Value changes ----

TEST_F(DevGmLiveNpcs, ASetValueIsAnsweredAndTheNextSnapshotShowsIt) {
  const Short done = answer(set_request(kSlimeIndex, 1, 50));
  EXPECT_EQ(last_line(), "gm npc live 1 set 1 = 50");
  EXPECT_EQ(done.sub, 4);
  EXPECT_EQ(done.status, 0);
  EXPECT_EQ(done.field, 1);
  EXPECT_EQ(done.index, kSlimeIndex);
  // Above its type's health the maximum rises with it.
  Snapshot s = snapshot(kSlimeIndex);
  EXPECT_EQ(s.health, 50);
  EXPECT_EQ(s.max_health, 50);
  EXPECT_FALSE(s.dead);

  struct Case {
    std::uint8_t field;
    std::int32_t value;
  };
  // The maximum mana (32) is set to 80 before the mana (31) is set to 60. The other way round the
  // mana would be refused, since the Slime starts with no mana to hold. The other fields are boss
  // level (3), drop table (12), day limit (7) and move type (44).
  for (const Case c : {Case{3, 2}, Case{12, 1}, Case{7, 100}, Case{44, 3}, Case{32, 80}, Case{31, 60}}) {
    EXPECT_EQ(answer(set_request(kSlimeIndex, c.field, c.value)).status, 0) << int(c.field);
  }
  s = snapshot(kSlimeIndex);
  EXPECT_EQ(s.elite, 2);
  EXPECT_EQ(s.drop_table, 1);
  EXPECT_EQ(s.day_limit, 100);
  EXPECT_EQ(s.move_type, 3);
  EXPECT_EQ(s.max_mana, 80);
  EXPECT_EQ(s.mana, 60);
  // Lowering the maximum brings the mana down to it.
  answer(set_request(kSlimeIndex, 32, 20));
  // The mana was 60 and is cut to the new maximum of 20, without a request naming field 31.
  EXPECT_EQ(snapshot(kSlimeIndex).mana, 20);

  // Per object: the NPCs tab's type and the other NPCs keep their own values.
  EXPECT_EQ(snapshot(kShopkeeperIndex).elite, type_of_kind(1).field(3));
  // Asks the NPCs tab for type 1, to compare the type's own values with those just set on one
  // object.
  const Bytes detail = [&] {
    Bytes r = gm_request(31, 10);
    net::put_u16(r.data() + 6, 1);
    return only(r);
  }();
  ASSERT_GE(detail.size(), 38u);
  // From byte 38 on, the detail is a run of six-byte entries: the field number in the first byte
  // and its value in the last four. Field 12 must still be 3 here, though the Slime's own table is
  // now 1. The bound skips an incomplete entry at the end.
  for (std::size_t at = 38; at + 6 <= detail.size(); at += 6) {
    if (detail[at] == 12) {
      EXPECT_EQ(i32_of(detail, at + 2), kSlimeTable);
    }
  }
}

TEST_F(DevGmLiveNpcs, HealthSetToZeroKillsTheNpcAndItsShownHealthFollows) {
  answer(set_request(kShopkeeperIndex, 1, 0));
  const Snapshot dead = snapshot(kShopkeeperIndex);
  EXPECT_EQ(dead.health, 0);
  EXPECT_TRUE(dead.dead);
  // The iterator is used again after later requests, so it holds only as long as they change this
  // NPC in place and never add to or remove from conn.npcs.
  const auto shop = std::find_if(conn.npcs.begin(), conn.npcs.end(),
                                 [](const dw::NpcPlace& n) { return n.object_id == 10000 + kShopkeeperIndex; });
  ASSERT_NE(shop, conn.npcs.end());
  EXPECT_EQ(shop->health_percent, 0);

  // Read from the dead NPC's snapshot, as killing it leaves the maximum alone.
  const std::int32_t full = dead.max_health;
  answer(set_request(kShopkeeperIndex, 1, full / 2));
  const Snapshot half = snapshot(kShopkeeperIndex);
  EXPECT_FALSE(half.dead);
  EXPECT_EQ(half.health, full / 2);
  // An even maximum gives exactly half: 100 would be set to 50 and shown as 50 percent.
  EXPECT_EQ(shop->health_percent, 50);
  // A hit the view shows elsewhere brings the health along.
  shop->health_percent = 10;
  // The percentage now leads and the health is worked out from it, replacing the value set before:
  // with a maximum of 100, 10 percent gives 10, not the earlier 50.
  EXPECT_EQ(snapshot(kShopkeeperIndex).health, full / 10);
}

TEST_F(DevGmLiveNpcs, ValuesTheWorldCannotHoldAreRefusedAndKeepTheSnapshot) {
  const Snapshot before = snapshot(kSlimeIndex);
  struct Case {
    std::int32_t index;
    std::uint8_t field;
    std::int32_t value;
    int status;
    const char* why;
  };
  const Case cases[] = {
      {kSlimeIndex, 0, 5, 2, "no such field"},       // the type id is shown, never set
      {kSlimeIndex, 13, 5, 2, "no such field"},      // the type's tier is not an object's
      {kSlimeIndex, 99, 5, 2, "no such field"},
      {kSlimeIndex, 1, -1, 2, "out of range"},
      {kSlimeIndex, 3, 3, 2, "out of range"},        // boss levels are 0 to 2
      {kSlimeIndex, 12, kNoTable, 2, "out of range"},
      {kSlimeIndex, 7, 200, 2, "out of range"},      // a signed byte in the snapshot
      {kSlimeIndex, 2, 70000, 2, "out of range"},
      {kSlimeIndex, 31, 1, 2, "out of range"},       // the Slime has no mana to hold
      {999, 1, 5, 2, "no such NPC here"},
  };
  for (const Case& c : cases) {
    const Short a = answer(set_request(c.index, c.field, c.value));
    EXPECT_EQ(a.status, c.status) << int(c.field) << " = " << c.value;
    EXPECT_EQ(a.field, c.field);
    EXPECT_EQ(a.index, c.index);
    // Every case has status 2, so only the recorded reason tells an unknown field from a bad value
    // or a missing NPC.
    EXPECT_NE(last_line().find(c.why), std::string::npos) << last_line();
  }
  const Snapshot after = snapshot(kSlimeIndex);
  EXPECT_EQ(after.health, before.health);
  EXPECT_EQ(after.elite, before.elite);
  EXPECT_EQ(after.drop_table, before.drop_table);
  EXPECT_EQ(after.day_limit, before.day_limit);
}

// ---- Stepping ----

TEST_F(DevGmLiveNpcs, StepsGoThroughTheStandingNpcsInObjectOrderAndWrap) {
  const std::vector<std::int32_t> order = standing_indexes();
  // With only two NPCs the next and the previous would be the same one, and a wrong direction
  // would go unnoticed.
  ASSERT_GE(order.size(), 3u);
  const Short next = answer(step_request(order[0], 1));
  EXPECT_EQ(next.sub, 10);
  EXPECT_EQ(next.status, 0);
  EXPECT_EQ(next.index, order[1]);
  EXPECT_EQ(last_line(), "gm npc step " + std::to_string(order[0]) + " -> " + std::to_string(order[1]));
  EXPECT_EQ(answer(step_request(order[1], 0xFF)).index, order[0]);
  EXPECT_EQ(answer(step_request(order.back(), 1)).index, order.front());
  EXPECT_EQ(answer(step_request(order.front(), 0xFF)).index, order.back());
  // From an index nobody stands at, to its neighbours in order.
  EXPECT_EQ(answer(step_request(order.back() + 50, 1)).index, order.front());
  EXPECT_EQ(answer(step_request(order.back() + 50, 0xFF)).index, order.back());
  // Walking all the way round comes back to the start.
  std::int32_t at = order[0];
  // As many steps as there are NPCs, the last of them being the wrap from the end to the front.
  for (std::size_t n = 0; n < order.size(); ++n) at = answer(step_request(at, 1)).index;
  EXPECT_EQ(at, order[0]);

  // Only 1 and 0xFF are directions; 2 is refused, not taken as two steps.
  const Short odd = answer(step_request(order[0], 2));
  EXPECT_NE(odd.status, 0);
  conn.npcs.clear();
  const Short none = answer(step_request(1, 1));
  // With nobody left to step to, the answer is not found and the index is 0, not the one asked
  // from.
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.index, 0);
}

// Window 85 may name any NPC object, 10000 to 29999: the crowd's monsters
// and the spots' stand beside the player's own, from index 0 up; a crowd
// player is no NPC.
TEST_F(DevGmLiveNpcs, AnyNpcTheMapShowsIsEditedNotOnlyThePlayersOwn) {
  // Index 0, and the base for the next two members, which change only what differs. A kind is a
  // place in kDemoNpcKinds.
  dw::CrowdMember at_zero;
  at_zero.object_id = 10000;
  at_zero.npc_kind = 0;
  at_zero.tile = {30, 30};
  dw::CrowdMember guard = at_zero;
  guard.object_id = 11005;
  guard.npc_kind = 2;
  guard.tile = {31, 30};
  dw::CrowdMember walker = at_zero;
  walker.object_id = 10050;
  // Its id of 10050 lies in the NPC range, so index 50 can only be refused because the member is a
  // player.
  walker.player = true;
  conn.crowd = dw::Crowd::of({at_zero, guard, walker});
  dw::SpotMonster spot;
  spot.spot = 1;
  // Index 3000. A spot monster carries its type and name itself, where a crowd member gives only
  // its kind.
  spot.object_id = 13000;
  spot.tile = {32, 30};
  spot.npc_type = dw::kDemoNpcKinds[0].npc_type;
  spot.name = "Slime";
  conn.spot_monsters = {spot};

  struct Case {
    std::int32_t index;
    const char* name;
    dw::Tile tile;
  };
  const Case cases[] = {{0, "Slime", {30, 30}}, {1005, "Guard", {31, 30}}, {3000, "Slime", {32, 30}}};
  for (const Case& c : cases) {
    const Snapshot s = snapshot(c.index);
    EXPECT_EQ(s.status, 0) << c.index << ": " << last_line();
    EXPECT_EQ(s.name, c.name) << c.index;
    EXPECT_EQ(s.tile, c.tile) << c.index;
    const Short set = answer(set_request(c.index, 1, 77));
    EXPECT_EQ(set.status, 0) << c.index << ": " << last_line();
    // Reading the health back shows that an edit sticks to crowd and spot monsters just as it does
    // to the connection's own NPCs.
    EXPECT_EQ(snapshot(c.index).health, 77) << c.index;
  }
  EXPECT_EQ(snapshot(50).status, 2) << "a crowd player";

  // Steps go through them in object order with the player's own.
  const std::vector<std::int32_t> own = standing_indexes();
  ASSERT_FALSE(own.empty());
  // The joint order runs 0, the player's own, 1005, 3000 and then back to 0. Stepping back from
  // the first of the player's own therefore leaves their list for the crowd.
  EXPECT_EQ(answer(step_request(own.front(), 0xFF)).index, 0);
  EXPECT_EQ(answer(step_request(0, 1)).index, own.front());
  EXPECT_EQ(answer(step_request(1005, 1)).index, 3000);
  EXPECT_EQ(answer(step_request(3000, 1)).index, 0);
}

// ---- Drop table pages ----

TEST_F(DevGmLiveNpcs, ATablesPageCarriesItsRowsWithKeysAndItemNames) {
  const Page p = page(kSlimeTable, 0);
  EXPECT_EQ(last_line(), "gm drops 3 page 0");
  EXPECT_EQ(p.status, 0);
  EXPECT_EQ(p.page, 0);
  EXPECT_EQ(p.pages, 1);
  EXPECT_EQ(p.table, kSlimeTable);
  EXPECT_EQ(p.name, "Slime goo");
  ASSERT_EQ(p.rows.size(), 2u);
  // Keys count from 1, so key 0 never names a row.
  EXPECT_EQ(p.rows[0].key, 1);
  EXPECT_EQ(p.rows[1].key, 2);
  EXPECT_EQ(p.rows[0].item, dw::demo_item_terms(dw::kDemoGold).name);
  EXPECT_EQ(p.rows[1].item, dw::demo_item_terms(dw::kDemoPotion).name);
  EXPECT_EQ(p.rows[0].tier, 1);
  EXPECT_LE(p.rows[0].min, p.rows[0].max);
}

TEST_F(DevGmLiveNpcs, ALongTableIsServedTenRowsAPage) {
  // Grown through the NPCs tab, which the window shares its tables with.
  std::vector<std::int16_t> added;
  for (std::int16_t item = 1; item <= dw::kLastDemoItemId && added.size() < 10; ++item) {
    // The Slime's table already holds these two items, so leaving them out gives ten items that
    // are all new to it.
    if (!dw::in_demo_item_table(item) || item == dw::kDemoGold || item == dw::kDemoPotion) continue;
    const dw::Reply r = send(tab_drop_add(kSlimeTable, 1, item, 2));
    ASSERT_FALSE(r.messages.empty());
    added.push_back(item);
  }
  ASSERT_EQ(added.size(), 10u);
  const Page first = page(kSlimeTable, 0);
  // Two starting rows and ten added make twelve: keys 1 to 10 on page 0, then 11 and 12 on page 1.
  EXPECT_EQ(first.pages, 2);
  ASSERT_EQ(first.rows.size(), 10u);
  for (std::size_t n = 0; n < 10; ++n) EXPECT_EQ(first.rows[n].key, static_cast<std::int32_t>(n + 1));
  const Page second = page(kSlimeTable, 1);
  EXPECT_EQ(second.page, 1);
  EXPECT_EQ(second.pages, 2);
  ASSERT_EQ(second.rows.size(), 2u);
  EXPECT_EQ(second.rows[0].key, 11);
  EXPECT_EQ(second.rows[1].item, dw::demo_item_terms(added.back()).name);
  const Page beyond = page(kSlimeTable, 9);
  // A page past the end is no error while the table exists: it is echoed with no rows. A missing
  // table gets status 3 instead.
  EXPECT_EQ(beyond.status, 0);
  EXPECT_EQ(beyond.page, 9);
  EXPECT_TRUE(beyond.rows.empty());
}

TEST_F(DevGmLiveNpcs, AMissingTableIsADatabaseError) {
  const Page p = page(kNoTable, 0);
  EXPECT_EQ(p.status, 3);
  EXPECT_EQ(p.table, kNoTable);
  EXPECT_TRUE(p.rows.empty());
  EXPECT_EQ(last_line(), "gm drops 77 page 0 refused: no such table");
  // The Shopkeeper's type has none: its Drops button finds the same.
  EXPECT_EQ(page(snapshot(kShopkeeperIndex).drop_table, 0).status, 3);
}

TEST_F(DevGmLiveNpcs, ARowChangeIsAnsweredWithTheChangedPageAndTheNextPageShowsIt) {
  const dw::Reply reply = send(row_change(kSlimeTable, 1, 1, 0, 2500));
  EXPECT_EQ(last_line(), "gm drops 3 row 1 weight = 2500");
  // A change that succeeds is answered twice, first with the short acknowledgement and then with
  // the page holding the new value.
  ASSERT_EQ(reply.messages.size(), 2u);
  const Short done = read_short(reply.messages[0]);
  EXPECT_EQ(done.sub, 8);
  EXPECT_EQ(done.status, 0);
  // The table id starts where a Short has its index but is 32 bits wide, so it is read from the
  // bytes directly.
  EXPECT_EQ(i32_of(reply.messages[0], 10), kSlimeTable);
  EXPECT_EQ(read_page(reply.messages[1]).rows.at(0).weight, 2500);

  // The maximum is raised to 7 before the minimum is set to 5, so the minimum does not pass the
  // maximum at any step. A range turned around is refused as bad counts.
  send(row_change(kSlimeTable, 2, 3, 0, 7));
  EXPECT_EQ(last_line(), "gm drops 3 row 2 max = 7");
  send(row_change(kSlimeTable, 2, 2, 0, 5));
  EXPECT_EQ(last_line(), "gm drops 3 row 2 min = 5");
  send(row_change(kSlimeTable, 2, 4, 0, 2));
  EXPECT_EQ(last_line(), "gm drops 3 row 2 tier = 2");
  const Page p = page(kSlimeTable, 0);
  ASSERT_EQ(p.rows.size(), 2u);
  EXPECT_EQ(p.rows[0].weight, 2500);
  EXPECT_EQ(p.rows[1].min, 5);
  EXPECT_EQ(p.rows[1].max, 7);
  EXPECT_EQ(p.rows[1].tier, 2);
}

// A row removed from the NPCs tab while the window shows the page: the
// window's keys still name the rows it shows, never the one after.
TEST_F(DevGmLiveNpcs, ARowKeepsItsKeyWhenARowBeforeItIsRemoved) {
  const Page before = page(kSlimeTable, 0);
  ASSERT_EQ(before.rows.size(), 2u);
  // Operation 2 names the row by item and tier, so the tier is taken from the page just read.
  const dw::Reply removed = send(tab_drop_add(kSlimeTable, 1, dw::kDemoGold, static_cast<std::uint8_t>(before.rows[0].tier), 2));
  ASSERT_FALSE(removed.messages.empty());
  send(row_change(kSlimeTable, before.rows[1].key, 1, 0, 40));
  EXPECT_EQ(last_line(), "gm drops 3 row " + std::to_string(before.rows[1].key) + " weight = 40");
  // If rows were found by position, this would hit the Potion, now the first row, and its weight
  // would end as 50 instead of 40.
  const dw::Reply gone = send(row_change(kSlimeTable, before.rows[0].key, 1, 0, 50));
  EXPECT_EQ(last_line(), "gm drops 3 row " + std::to_string(before.rows[0].key) + " weight = 50 refused: no such row");
  ASSERT_FALSE(gone.messages.empty());
  EXPECT_NE(read_short(gone.messages[0]).status, 0);
  const Page after = page(kSlimeTable, 0);
  ASSERT_EQ(after.rows.size(), 1u);
  // The remaining row still has key 2: a removal does not renumber the rows after it.
  EXPECT_EQ(after.rows[0].key, before.rows[1].key);
  EXPECT_EQ(after.rows[0].item, dw::demo_item_terms(dw::kDemoPotion).name);
  EXPECT_EQ(after.rows[0].weight, 40);
}

TEST_F(DevGmLiveNpcs, RowChangesAgainstTheTablesRulesAreRefusedAndLeaveThePage) {
  // A second Gold in tier 2, so a tier change onto it collides.
  ASSERT_FALSE(send(tab_drop_add(kSlimeTable, 1, dw::kDemoGold, 2)).messages.empty());
  // Taken after the second Gold is added, so the comparison at the end covers that row as well.
  const Page before = page(kSlimeTable, 0);
  struct Case {
    std::int32_t table;
    std::int32_t key;
    std::uint8_t column;
    std::int32_t value;
    int status;
    const char* why;
  };
  const Case cases[] = {
      {kSlimeTable, 1, 1, -5, 2, "bad counts"},
      {kSlimeTable, 1, 1, 10001, 2, "bad counts"},  // past a certain drop
      {kSlimeTable, 1, 2, 0, 2, "bad counts"},
      {kSlimeTable, 1, 3, 10001, 2, "bad counts"},
      {kSlimeTable, 2, 3, 0, 2, "bad counts"},     // below its minimum
      {kSlimeTable, 1, 4, 3, 2, "no such tier"},
      {kSlimeTable, 1, 4, 0, 2, "no such tier"},
      {kSlimeTable, 1, 4, 2, 2, "already in that tier"},
      {kSlimeTable, 1, 5, 1, 2, "no such column"},
      {kSlimeTable, 0, 1, 1, 2, "no such row"},
      {kSlimeTable, 99, 1, 1, 2, "no such row"},
      {kNoTable, 1, 1, 1, 3, "no such table"},
  };
  for (const Case& c : cases) {
    const dw::Reply r = send(row_change(c.table, c.key, c.column, 0, c.value));
    // A refusal is a single message: no page follows it, unlike after a change that was made.
    ASSERT_EQ(r.messages.size(), 1u) << last_line();
    const Short a = read_short(r.messages[0]);
    EXPECT_EQ(a.sub, 8);
    EXPECT_EQ(a.status, c.status) << last_line();
    EXPECT_NE(last_line().find(c.why), std::string::npos) << last_line();
  }
  const Page after = page(kSlimeTable, 0);
  // An assert, because the loop below uses the same position in both lists.
  ASSERT_EQ(after.rows.size(), before.rows.size());
  for (std::size_t n = 0; n < after.rows.size(); ++n) {
    EXPECT_EQ(after.rows[n].weight, before.rows[n].weight);
    EXPECT_EQ(after.rows[n].min, before.rows[n].min);
    EXPECT_EQ(after.rows[n].max, before.rows[n].max);
    EXPECT_EQ(after.rows[n].tier, before.rows[n].tier);
  }
}

// ---- The item search ----

TEST_F(DevGmLiveNpcs, TheSearchFindsNamesHoldingTheTextInAnyCase) {
  const dw::Reply reply = send(search_request("sword"));
  ASSERT_EQ(reply.messages.size(), 1u);
  const std::vector<Found> found = read_search(reply.messages[0]);
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(last_line(), "gm item search sword " + std::to_string(found.size()) + " found");
  std::set<std::int16_t> ids;
  for (const Found& f : found) {
    EXPECT_NE(lower(f.name).find("sword"), std::string::npos) << f.name;
    ids.insert(f.id);
  }
  EXPECT_TRUE(ids.count(dw::kDemoSword));
  EXPECT_TRUE(ids.count(dw::kDemoKnightSword));
  // Every item holding it is there, none twice, with its table effect kind.
  std::size_t holding = 0;
  // The expected hits are worked out from the item list itself, so an item the search leaves out
  // is noticed and not only a wrong one it returns.
  for (const dw::DemoItemEntry& item : dw::demo_item_list()) {
    if (lower(item.name).find("sword") == std::string::npos) continue;
    ++holding;
    const auto seen = std::find_if(found.begin(), found.end(), [&](const Found& f) { return f.id == item.id; });
    ASSERT_NE(seen, found.end()) << item.name;
    EXPECT_EQ(seen->kind, item.effect_kind) << item.name;
  }
  EXPECT_EQ(ids.size(), holding);

  // The same items have to come back in the same order, whatever the case of the text.
  const std::vector<Found> shouted = read_search(only(search_request("SwOrD")));
  ASSERT_EQ(shouted.size(), found.size());
  for (std::size_t n = 0; n < found.size(); ++n) EXPECT_EQ(shouted[n].id, found[n].id);
  // No hits is still an answer with a count of zero, so only() gets its one message. A refused
  // search gets none.
  EXPECT_TRUE(read_search(only(search_request("no such thing at all"))).empty());
  EXPECT_EQ(last_line(), "gm item search no such thing at all 0 found");
}

TEST_F(DevGmLiveNpcs, AnEmptySearchListsTheFirstFiftyItems) {
  const std::vector<dw::DemoItemEntry>& all = dw::demo_item_list();
  // With fifty items or fewer the whole list would fit and the limit would not be tested.
  ASSERT_GT(all.size(), 50u) << "the table is too small to show the cut";
  const std::vector<Found> found = read_search(only(search_request("")));
  ASSERT_EQ(found.size(), 50u);
  // The record writes (any) for an empty text, and its count is the number of items sent, not the
  // number that match.
  EXPECT_EQ(last_line(), "gm item search (any) 50 found");
  for (std::size_t n = 0; n < found.size(); ++n) {
    EXPECT_EQ(found[n].id, all[n].id);
    EXPECT_EQ(found[n].name, all[n].name);
  }
  // A text more than fifty names hold is cut at fifty too, the first in order.
  std::vector<std::int16_t> holders;
  for (const dw::DemoItemEntry& item : all) {
    if (item.name.find(' ') != std::string::npos) holders.push_back(item.id);
  }
  ASSERT_GT(holders.size(), 50u) << "fewer than fifty names of two words";
  // A single space is a text to look for. Were it trimmed, the search would become the empty one
  // and list the first fifty items instead of the first fifty holders.
  const std::vector<Found> cut = read_search(only(search_request(" ")));
  ASSERT_EQ(cut.size(), 50u);
  for (std::size_t n = 0; n < cut.size(); ++n) EXPECT_EQ(cut[n].id, holders[n]);
}

// ---- Refusals ----

TEST_F(DevGmLiveNpcs, ANonGameMasterIsRefusedEverywhereAndRecordedAsSuch) {
  // Every request below is well formed and would otherwise be served, which leaves the missing
  // role as the only ground for refusal.
  conn.game_master = false;
  struct Case {
    Bytes request;
    int sub;
  };
  const Case cases[] = {
      {snapshot_request(kSlimeIndex), 2},        {set_request(kSlimeIndex, 1, 5), 4},
      {step_request(kSlimeIndex, 1), 10},        {page_request(kSlimeTable, 0), 6},
      {row_change(kSlimeTable, 1, 1, 0, 9), 8},
  };
  for (const Case& c : cases) {
    const dw::Reply r = send(c.request);
    ASSERT_EQ(r.messages.size(), 1u) << c.sub;
    // The refusal comes under the sub the normal answer would have, with status 1 in byte 6.
    EXPECT_EQ(type_of(r.messages[0]), c.sub);
    EXPECT_EQ(r.messages[0][6], 1) << c.sub;
    EXPECT_NE(last_line().find("refused: not a game master"), std::string::npos) << last_line();
  }
  // The item search's reply has no status to carry a refusal, so it stays unanswered and only the
  // record shows it.
  EXPECT_TRUE(send(search_request("sword")).messages.empty());
  EXPECT_EQ(last_line(), "gm item search sword refused: not a game master");
  // Nothing was changed on the way.
  conn.game_master = true;
  // The role has to be back before this, or the snapshot would be refused too. The check works
  // because the Slime does not start with health 5, the value the refused request carried.
  EXPECT_NE(snapshot(kSlimeIndex).health, 5);
  EXPECT_NE(page(kSlimeTable, 0).rows.at(0).weight, 9);
}

TEST_F(DevGmLiveNpcs, RequestsOfTheWrongSizeAreRefusedUnanswered) {
  std::vector<Bytes> cases;
  // One byte short and one byte long, so a service that only checked for a minimum would fail on
  // the second: a snapshot request of 10 bytes is sent as 9 and as 11.
  for (const int delta : {-1, 1}) {
    const auto resized = [delta](Bytes b) {
      b.resize(static_cast<std::size_t>(static_cast<int>(b.size()) + delta));
      return b;
    };
    cases.push_back(resized(snapshot_request(kSlimeIndex)));
    cases.push_back(resized(set_request(kSlimeIndex, 1, 5)));
    cases.push_back(resized(step_request(kSlimeIndex, 1)));
    cases.push_back(resized(page_request(kSlimeTable, 0)));
    cases.push_back(resized(row_change(kSlimeTable, 1, 1, 0, 9)));
    cases.push_back(resized(search_request("sword")));
  }
  for (const Bytes& request : cases) {
    const dw::Reply r = send(request);
    EXPECT_TRUE(r.messages.empty()) << last_line();
    // The size in the record is the one received, such as 9 bytes, not the one expected.
    EXPECT_NE(last_line().find("refused: " + std::to_string(request.size()) + " bytes"), std::string::npos)
        << last_line();
  }
  // The longer set request still held its index, field and value whole, so this shows that the
  // size is checked before anything is applied.
  EXPECT_NE(snapshot(kSlimeIndex).health, 5);
}

}  // namespace
