// The tester menu's NPCs tab against the dev world: the type catalogue, a
// type's fields and their live change, drop tables and spell lists, each
// through the game service's own routing.
#include "tests/tools/dev_world/gm_service_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/dev_world/gm_npc_service.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/spell_service.h"
#include "tools/dev_world/trap_service.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;
using namespace dw::test_world;

// The tests lean on how the demo world sets these types up: the Slime and Sorcerer each stand on
// the map once, the Guard and Sorcerer start without a drop table, and the Wyvern shares its table
// with one other type.
constexpr std::int16_t kSlime = 1;
constexpr std::int16_t kGuard = 3;
constexpr std::int16_t kSorcerer = 6;
constexpr std::int16_t kDemon = 31;
constexpr std::int16_t kWyvern = 66;
// An id that no type in the demo world has, used wherever a request must be refused for its type.
constexpr std::int16_t kNoType = 999;

// ---- Requests, laid out byte by byte as the tab sends them ----

Bytes types_request() { return gm_request(29, 10); }

// The request number sits at offset 4, so the payload starts at offset 6; here it is just the type
// id.
Bytes detail_request(std::int16_t type) {
  Bytes out = gm_request(31, 10);
  net::put_u16(out.data() + 6, static_cast<std::uint16_t>(type));
  return out;
}

// Byte 9 is padding that stays as gm_request made it, so the 32-bit value starts at offset 10 and
// ends with the 14-byte request.
Bytes field_change(std::int16_t type, std::uint8_t field, std::int32_t value) {
  Bytes out = gm_request(33, 14);
  net::put_u16(out.data() + 6, static_cast<std::uint16_t>(type));
  out[8] = field;
  net::put_u32(out.data() + 10, static_cast<std::uint32_t>(value));
  return out;
}

// The member order matters, because the tests fill this by position: {table, kDemon, 0} is a plain
// fetch that leaves tier, item, weight and counts at their defaults. The op is 0 to fetch, 1 to
// add, 2 to remove and 3 to change an entry.
struct DropOp {
  std::int32_t table = 0;
  std::int16_t type = kDemon;
  std::uint8_t op = 0;
  std::uint8_t tier = 1;
  std::int32_t item = 0;
  std::int32_t weight = 0;
  std::int32_t min = 1;
  std::int32_t max = 1;
};

// Item, weight, min and max are sent as full 32-bit values, so a test can send an item of -3 or a
// weight of -1 and see the service refuse it.
Bytes drop_request(const DropOp& d) {
  Bytes out = gm_request(35, 30);
  net::put_u32(out.data() + 6, static_cast<std::uint32_t>(d.table));
  net::put_u16(out.data() + 10, static_cast<std::uint16_t>(d.type));
  out[12] = d.op;
  out[13] = d.tier;
  net::put_u32(out.data() + 14, static_cast<std::uint32_t>(d.item));
  net::put_u32(out.data() + 18, static_cast<std::uint32_t>(d.weight));
  net::put_u32(out.data() + 22, static_cast<std::uint32_t>(d.min));
  net::put_u32(out.data() + 26, static_cast<std::uint32_t>(d.max));
  return out;
}

// The op is 0 to fetch the list, 1 to add the spell and 2 to remove it. The spell is a single
// byte, so ids up to 255 can be sent.
Bytes spell_request(std::int16_t type, std::uint8_t op, std::uint8_t spell) {
  Bytes out = gm_request(42, 10);
  net::put_u16(out.data() + 6, static_cast<std::uint16_t>(type));
  out[8] = op;
  out[9] = spell;
  return out;
}

// The wire helper reads unsigned words; the cast brings back the sign of ids and sprites.
std::int16_t i16_of(const Bytes& m, std::size_t at) { return static_cast<std::int16_t>(net::get_u16(m.data() + at)); }

// ---- Replies as the tab reads them ----

struct CatalogueEntry {
  std::int16_t sprite = 0;
  std::string name;
  int boss = 0;
  int tier = 0;
  std::int32_t hp = 0;
  std::int32_t table = 0;
  int on_map = 0;
  // True when the last of the name's 21 bytes is zero, so a name that fills its field can be told
  // from one that was ended properly.
  bool name_ends = false;
};

// Keyed by type id, so two rows with the same id would collapse into one and the map would come
// out smaller than the number of types the service logged.
std::map<std::int16_t, CatalogueEntry> read_catalogue(const Bytes& m) {
  std::map<std::int16_t, CatalogueEntry> out;
  EXPECT_GE(m.size(), 10u);
  // EXPECT only records the failure and carries on, so this return is what keeps the reads below
  // inside a short reply. The other readers guard themselves the same way.
  if (m.size() < 10) return out;
  EXPECT_EQ(id_of(m), dw::kMsgGmReply);
  EXPECT_EQ(type_of(m), 30);
  // The count is capped by the 40-byte rows that really fit: a 90-byte reply claiming 5 rows
  // yields (90 - 10) / 40 = 2, and nothing is read past the end.
  const std::size_t count = std::min<std::size_t>(net::get_u16(m.data() + 8), (m.size() - 10) / 40);
  for (std::size_t n = 0; n < count; ++n) {
    const std::size_t at = 10 + 40 * n;
    CatalogueEntry e;
    e.sprite = i16_of(m, at + 2);
    e.name = field(m, at + 4, 21);
    e.name_ends = m[at + 24] == 0;
    e.boss = m[at + 25];
    e.tier = m[at + 26];
    e.hp = i32_of(m, at + 28);
    e.table = i32_of(m, at + 32);
    e.on_map = net::get_u16(m.data() + at + 36);
    out[i16_of(m, at)] = e;
  }
  return out;
}

struct Detail {
  // Stays at -1 when the reply was too short to read, which no status check in these tests
  // accepts.
  int status = -1;
  std::int16_t type = 0;
  std::int16_t sprite = 0;
  std::string name;
  std::map<int, std::int32_t> fields;
};

// The header takes 38 bytes, with the name at 14 to 34. Each field after it takes 6 bytes: the id
// in the first, the value from the third. Field n therefore has its id at 38 + 6n and its value at
// 40 + 6n.
Detail read_detail(const Bytes& m) {
  Detail out;
  EXPECT_GE(m.size(), 38u);
  if (m.size() < 38) return out;
  EXPECT_EQ(type_of(m), 32);
  out.status = m[6];
  out.type = i16_of(m, 8);
  out.sprite = i16_of(m, 10);
  out.name = field(m, 14, 21);
  const std::size_t count = std::min<std::size_t>(m[7], (m.size() - 38) / 6);
  for (std::size_t n = 0; n < count; ++n) out.fields[m[38 + 6 * n]] = i32_of(m, 38 + 6 * n + 2);
  return out;
}

struct FieldAnswer {
  int status = -1;
  int field = 0;
  std::int16_t type = 0;
  std::int32_t value = 0;
};

// This answer has a fixed size, so the length is checked exactly rather than as a minimum.
FieldAnswer read_field_answer(const Bytes& m) {
  FieldAnswer out;
  EXPECT_EQ(m.size(), 18u);
  if (m.size() < 18) return out;
  EXPECT_EQ(type_of(m), 34);
  return {m[6], m[7], i16_of(m, 8), i32_of(m, 10)};
}

struct DropRowSeen {
  std::int16_t item = 0;
  int tier = 0;
  std::int32_t weight = 0;
  std::int32_t min = 0;
  std::int32_t max = 0;
  // The defaulted comparison covers all five members, so EXPECT_EQ on a row checks item, tier,
  // weight and both counts at once.
  bool operator==(const DropRowSeen&) const = default;
};

struct TableSeen {
  int status = -1;
  bool show_line = false;
  std::int32_t table = 0;
  std::int16_t type = 0;
  int shared_by = 0;
  std::string name;
  std::string line;
  std::vector<DropRowSeen> rows;
};

TableSeen read_table(const Bytes& m) {
  TableSeen out;
  EXPECT_GE(m.size(), 162u);
  if (m.size() < 162) return out;
  EXPECT_EQ(type_of(m), 36);
  out.status = m[6];
  out.show_line = m[7] != 0;
  out.table = i32_of(m, 10);
  out.type = i16_of(m, 14);
  out.shared_by = net::get_u16(m.data() + 16);
  out.name = field(m, 18, 48);
  out.line = field(m, 66, 96);
  const std::size_t count = std::min<std::size_t>(net::get_u16(m.data() + 8), (m.size() - 162) / 16);
  for (std::size_t n = 0; n < count; ++n) {
    const std::size_t at = 162 + 16 * n;
    out.rows.push_back({i16_of(m, at), m[at + 2], i32_of(m, at + 4), i32_of(m, at + 8), i32_of(m, at + 12)});
  }
  return out;
}

struct SpellsSeen {
  int status = -1;
  bool show_line = false;
  std::int16_t type = 0;
  int magic_level = 0;
  int on_map = 0;
  std::int32_t max_mana = 0;
  std::string line;
  std::vector<int> spells;
};

// The reply is always 146 bytes: the message line ends at 113 and the last 32 bytes are spell
// slots, of which byte 10 says how many are in use.
SpellsSeen read_spells(const Bytes& m) {
  SpellsSeen out;
  EXPECT_EQ(m.size(), 146u);
  if (m.size() < 146) return out;
  EXPECT_EQ(type_of(m), 43);
  out.status = m[6];
  out.show_line = m[7] != 0;
  out.type = i16_of(m, 8);
  // The byte goes through int8_t so that a negative level keeps its sign: 255 reads as -1, not
  // 255.
  out.magic_level = static_cast<std::int8_t>(m[11]);
  out.on_map = net::get_u16(m.data() + 12);
  out.max_mana = i32_of(m, 14);
  out.line = field(m, 18, 96);
  // Capping at 32 keeps the reads within the slots, since 114 + 32 is the whole 146 bytes.
  for (std::size_t n = 0; n < std::min<std::size_t>(m[10], 32); ++n) out.spells.push_back(m[114 + n]);
  return out;
}

// Every helper here sends a real request, so each call also replaces what last_line() returns. A
// test that checks the log line has to do so before it calls the next helper.
class DevGmNpcs : public DevGmRequests {
 protected:
  // The types are placed around this tile, and the on-map counts in the catalogue and spell
  // replies come from that placement.
  DevGmNpcs() { conn.npcs = dw::place_npcs(world.map, {20, 21}); }

  // The one reply a request gets.
  Bytes only(const Bytes& request) {
    // On a missing reply the log line is printed with the failure and empty bytes are returned;
    // the reader then fails on the size and hands back its defaults instead of crashing.
    const dw::Reply reply = send(request);
    EXPECT_EQ(reply.messages.size(), 1u) << last_line();
    return reply.messages.empty() ? Bytes{} : reply.messages.front();
  }
  // An accepted field change is followed by the type's detail.
  Bytes field_answer(const Bytes& request) {
    // Requires at least one message rather than exactly one, since only() would fail on the detail
    // that follows an accepted change. The answer is the first message.
    const dw::Reply reply = send(request);
    EXPECT_FALSE(reply.messages.empty()) << last_line();
    return reply.messages.empty() ? Bytes{} : reply.messages.front();
  }
  std::map<std::int16_t, CatalogueEntry> catalogue() { return read_catalogue(only(types_request())); }
  Detail detail(std::int16_t type) { return read_detail(only(detail_request(type))); }
  TableSeen drops(const DropOp& op) { return read_table(only(drop_request(op))); }
  // The defaults make spells(type) a plain fetch that changes nothing.
  SpellsSeen spells(std::int16_t type, std::uint8_t op = 0, std::uint8_t spell = 0) {
    return read_spells(only(spell_request(type, op, spell)));
  }
};

// ---- The catalogue ----

TEST_F(DevGmNpcs, TheCatalogueHoldsEveryDemoKindAndBossWithDemonsTable) {
  const auto types = catalogue();
  EXPECT_EQ(last_line(), "gm npc 29 " + std::to_string(types.size()) + " types");
  // Holds only if no id is used twice across the two demo lists, because the map keeps one entry
  // per id.
  EXPECT_EQ(types.size(), dw::kDemoNpcKinds.size() + dw::kDemoBossKinds.size());
  for (const dw::DemoNpcKind& kind : dw::kDemoNpcKinds) {
    ASSERT_TRUE(types.count(kind.npc_type)) << kind.table_name;
    const CatalogueEntry& e = types.at(kind.npc_type);
    // The name field has 21 bytes with the last kept for the terminator, so longer names arrive
    // cut to 20 characters. Boss names are compared whole below and so must fit as they are.
    EXPECT_EQ(e.name, std::string(kind.table_name).substr(0, 20));
    EXPECT_EQ(e.sprite, kind.owner_type) << kind.table_name;
    // Ordinary kinds may carry boss level 0 or 1; level 2 is reserved for the entries of the boss
    // list.
    EXPECT_LT(e.boss, 2) << kind.table_name;
  }
  for (const dw::DemoBossKind& boss : dw::kDemoBossKinds) {
    ASSERT_TRUE(types.count(boss.npc_type)) << boss.table_name;
    const CatalogueEntry& e = types.at(boss.npc_type);
    EXPECT_EQ(e.name, boss.table_name);
    EXPECT_EQ(e.boss, 2) << boss.table_name;
    EXPECT_EQ(e.sprite, boss.npc_type) << boss.table_name;
  }
  for (const auto& [id, e] : types) {
    EXPECT_TRUE(e.name_ends) << id << ": the name fills its field";
    EXPECT_GE(e.tier, 1) << id;
    EXPECT_LE(e.tier, 12) << id;
    EXPECT_GE(e.hp, 1) << id;
  }
  // The tab's automatic pick: the type named "Demon", which has a table.
  EXPECT_EQ(types.at(kDemon).name, "Demon");
  EXPECT_GE(types.at(kDemon).table, 1);
  // The Slime stands around the player once; the bosses nowhere.
  EXPECT_EQ(types.at(kSlime).on_map, 1);
  EXPECT_EQ(types.at(kDemon).on_map, 0);
}

TEST_F(DevGmNpcs, TheDetailCarriesTheThreeGroupsFieldsAndTheCatalogueAgrees) {
  const Detail slime = detail(kSlime);
  EXPECT_EQ(last_line(), "gm npc 31 1 29 fields");
  EXPECT_EQ(slime.status, 0);
  EXPECT_EQ(slime.type, kSlime);
  EXPECT_EQ(slime.name, "Slime");
  EXPECT_EQ(slime.sprite, 10);
  std::vector<int> ids;
  // The map yields its ids in ascending order, so this comparison needs kKeptNpcFields to be
  // sorted ascending too. A field added there out of order fails the test even if the reply is
  // right.
  for (const auto& [id, value] : slime.fields) ids.push_back(id);
  const std::vector<int> expected(dw::kKeptNpcFields.begin(), dw::kKeptNpcFields.end());
  EXPECT_EQ(ids, expected);
  const CatalogueEntry entry = catalogue().at(kSlime);
  // Ties field numbers to the catalogue's columns: 1 is health, 3 the boss level, 12 the drop
  // table and 13 the tier. Both replies must draw on the same values.
  EXPECT_EQ(slime.fields.at(1), entry.hp);
  EXPECT_EQ(slime.fields.at(3), entry.boss);
  EXPECT_EQ(slime.fields.at(12), entry.table);
  EXPECT_EQ(slime.fields.at(13), entry.tier);
  EXPECT_LE(slime.fields.at(8), slime.fields.at(9)) << "exp min above exp max";
  EXPECT_LE(slime.fields.at(10), slime.fields.at(11)) << "gold min above gold max";
  EXPECT_LE(slime.fields.at(25), slime.fields.at(26)) << "min damage above max damage";
}

TEST_F(DevGmNpcs, AnUnknownTypesDetailIsRefusedWithItsId) {
  const Bytes reply = only(detail_request(kNoType));
  // A refusal is the bare 38-byte header with no field entries, and it still echoes the type asked
  // for.
  ASSERT_EQ(reply.size(), 38u);
  const Detail d = read_detail(reply);
  EXPECT_EQ(d.status, 2);
  EXPECT_EQ(d.type, kNoType);
  EXPECT_TRUE(d.fields.empty());
}

// ---- Field changes ----

TEST_F(DevGmNpcs, AnAcceptedChangeIsAnsweredAndTheNextDetailAndCatalogueCarryIt) {
  // The answer, then the type's detail holding the new value.
  const dw::Reply reply = send(field_change(kSlime, 1, 55));
  EXPECT_EQ(last_line(), "gm npc 33 1 field 1 = 55");
  ASSERT_EQ(reply.messages.size(), 2u);
  const FieldAnswer answer = read_field_answer(reply.messages[0]);
  EXPECT_EQ(answer.status, 0);
  EXPECT_EQ(answer.field, 1);
  EXPECT_EQ(answer.type, kSlime);
  EXPECT_EQ(answer.value, 55);
  EXPECT_EQ(read_detail(reply.messages[1]).fields.at(1), 55);
  EXPECT_EQ(detail(kSlime).fields.at(1), 55);
  EXPECT_EQ(catalogue().at(kSlime).hp, 55);
  // Another type keeps its own value.
  EXPECT_NE(detail(kGuard).fields.at(1), 55);

  // Tier, boss level and drop table feed the catalogue's row too.
  for (const auto& [id, value] : {std::pair{13, 4}, std::pair{3, 1}, std::pair{12, 1}}) {
    const dw::Reply changed = send(field_change(kSlime, static_cast<std::uint8_t>(id), value));
    ASSERT_FALSE(changed.messages.empty()) << id;
    EXPECT_EQ(read_field_answer(changed.messages[0]).status, 0) << id;
  }
  const CatalogueEntry entry = catalogue().at(kSlime);
  EXPECT_EQ(entry.tier, 4);
  EXPECT_EQ(entry.boss, 1);
  EXPECT_EQ(entry.table, 1);
}

TEST_F(DevGmNpcs, ChangesTheWorldCannotHoldAreRefusedAndKeepTheValue) {
  // Read before the refused changes, both to know what the answers should carry and to compare
  // with at the end.
  const std::int32_t hp = detail(kSlime).fields.at(1);
  const std::int32_t boss = detail(kSlime).fields.at(3);
  struct Case {
    std::int16_t type;
    std::uint8_t field;
    std::int32_t value;
    // A refusal answers with the value the type still holds, so the tab can put it back. Asking
    // the Slime for tier 13 gets 1, its present tier, and table 77 gets 3. Where the field or type
    // is unknown there is no value, and the answer is 0.
    std::int32_t answered;
    const char* why;
  };
  const Case cases[] = {
      {kSlime, 3, 3, boss, "out of range"},   // boss levels are 0 to 2
      {kSlime, 1, 0, hp, "out of range"},     // a type has health
      {kSlime, 13, 13, 1, "out of range"},    // tiers run to 12
      {kSlime, 12, 77, 3, "out of range"},    // no table 77
      {kSlime, 2, 5, 0, "no such field"},     // the type's id is not a field here
      {kSlime, 255, 5, 0, "no such field"},
      {kNoType, 1, 100, 0, "no such type"},
  };
  for (const Case& c : cases) {
    // Going through only() also checks that a refusal comes alone, without the detail that follows
    // an accepted change.
    const FieldAnswer answer = read_field_answer(only(field_change(c.type, c.field, c.value)));
    EXPECT_EQ(answer.status, 2) << int(c.field) << " = " << c.value;
    EXPECT_EQ(answer.field, c.field);
    EXPECT_EQ(answer.type, c.type);
    EXPECT_EQ(answer.value, c.answered) << int(c.field);
    EXPECT_NE(last_line().find(c.why), std::string::npos) << last_line();
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(last_line().rfind("gm npc 33 ", 0), 0u) << last_line();
  }
  const Detail after = detail(kSlime);
  EXPECT_EQ(after.fields.at(1), hp);
  EXPECT_EQ(after.fields.at(3), boss);
  EXPECT_EQ(after.fields.count(2), 0u);
}

// ---- Drop tables ----

TEST_F(DevGmNpcs, DemonsTableIsFetchedWholeAndTheWyvernsShareTheirs) {
  const std::int32_t demon_table = catalogue().at(kDemon).table;
  const TableSeen demon = drops({demon_table, kDemon, 0});
  EXPECT_EQ(last_line(), "gm npc 35 0 type 31 table " + std::to_string(demon_table));
  EXPECT_EQ(demon.status, 0);
  EXPECT_FALSE(demon.show_line);
  EXPECT_EQ(demon.table, demon_table);
  EXPECT_EQ(demon.type, kDemon);
  // The count includes the type itself: 1 means the Demon alone uses this table, and the Wyvern's
  // 2 means one other type would be affected by an edit.
  EXPECT_EQ(demon.shared_by, 1);
  EXPECT_FALSE(demon.name.empty());
  ASSERT_GE(demon.rows.size(), 2u);
  std::set<int> tiers;
  for (const DropRowSeen& row : demon.rows) {
    EXPECT_TRUE(dw::in_demo_item_table(row.item)) << row.item;
    EXPECT_LE(row.min, row.max);
    tiers.insert(row.tier);
  }
  EXPECT_EQ(tiers, (std::set<int>{1, 2}));

  const std::int32_t wyvern_table = catalogue().at(kWyvern).table;
  const TableSeen wyvern = drops({wyvern_table, kWyvern, 0});
  EXPECT_EQ(wyvern.shared_by, 2);
  // A type without a table asked with 0: an empty answer, no refusal.
  const TableSeen guard = drops({0, kGuard, 0});
  EXPECT_EQ(guard.status, 0);
  EXPECT_EQ(guard.table, 0);
  EXPECT_TRUE(guard.rows.empty());
}

TEST_F(DevGmNpcs, AnEntryIsAddedChangedAndRemovedByItemAndTier) {
  const std::int32_t table = catalogue().at(kDemon).table;
  // The running count for the steps below: adding the helm in tier 1 gives before + 1, in tier 2
  // before + 2, and removing the tier 1 entry leaves before + 1.
  const std::size_t before = drops({table, kDemon, 0}).rows.size();

  const TableSeen added = drops({table, kDemon, 1, 1, dw::kDemoHelm, 100, 1, 1});
  EXPECT_EQ(added.status, 0);
  EXPECT_TRUE(added.show_line);
  EXPECT_NE(added.line.find("added to tier 1"), std::string::npos) << added.line;
  ASSERT_EQ(added.rows.size(), before + 1);
  // A new entry goes to the end of the table, and the reply to the add already contains it.
  EXPECT_EQ(added.rows.back(), (DropRowSeen{dw::kDemoHelm, 1, 100, 1, 1}));
  // The same item in the other tier is another entry.
  EXPECT_EQ(drops({table, kDemon, 1, 2, dw::kDemoHelm, 7, 1, 1}).rows.size(), before + 2);

  const TableSeen changed = drops({table, kDemon, 3, 1, dw::kDemoHelm, 40, 2, 3});
  EXPECT_EQ(changed.status, 0);
  EXPECT_NE(changed.line.find("changed"), std::string::npos) << changed.line;
  // The iterator returned points into the table passed in, so call it on a named TableSeen; on a
  // temporary it would dangle as soon as the statement ended.
  const auto helm_in = [](const TableSeen& t, int tier) {
    return std::find_if(t.rows.begin(), t.rows.end(),
                        [&](const DropRowSeen& r) { return r.item == dw::kDemoHelm && r.tier == tier; });
  };
  ASSERT_NE(helm_in(changed, 1), changed.rows.end());
  EXPECT_EQ(*helm_in(changed, 1), (DropRowSeen{dw::kDemoHelm, 1, 40, 2, 3}));
  EXPECT_EQ(helm_in(changed, 2)->weight, 7) << "the change reached the other tier's entry";

  const TableSeen removed = drops({table, kDemon, 2, 1, dw::kDemoHelm, 40, 2, 3});
  EXPECT_EQ(removed.status, 0);
  EXPECT_EQ(removed.rows.size(), before + 1);
  EXPECT_EQ(helm_in(removed, 1), removed.rows.end());
  // Only the tier 1 entry may go; the same item in tier 2 has to survive.
  EXPECT_NE(helm_in(removed, 2), removed.rows.end());
  // What was kept shows in the next fetch.
  EXPECT_EQ(drops({table, kDemon, 0}).rows.size(), before + 1);
}

TEST_F(DevGmNpcs, RefusedDropChangesLeaveTheTableAsItWas) {
  const std::int32_t table = catalogue().at(kDemon).table;
  const TableSeen start = drops({table, kDemon, 0});
  ASSERT_FALSE(start.rows.empty());
  // An entry known to be in the table, so that adding its item and tier again is sure to be a
  // duplicate.
  const DropRowSeen first = start.rows.front();
  struct Case {
    DropOp op;
    const char* why;
  };
  // Most cases spoil one thing in an otherwise valid add, so the reason can come from that alone.
  // The "not there" cases rely on the helm being absent from the Demon's table at the start. Table
  // 77 is refused for a plain fetch as well as for an add.
  const Case cases[] = {
      {{table, kDemon, 1, static_cast<std::uint8_t>(first.tier), first.item, 5, 1, 1}, "already there"},
      {{table, kDemon, 1, 1, 6999, 5, 1, 1}, "no such item"},
      {{table, kDemon, 1, 1, -3, 5, 1, 1}, "no such item"},
      {{table, kDemon, 1, 3, dw::kDemoHelm, 5, 1, 1}, "no such tier"},
      {{table, kDemon, 1, 1, dw::kDemoHelm, 5, 4, 2}, "bad counts"},
      {{table, kDemon, 1, 1, dw::kDemoHelm, -1, 1, 1}, "bad counts"},
      {{table, kDemon, 3, 1, dw::kDemoHelm, 5, 1, 1}, "not there"},
      {{table, kDemon, 2, 1, dw::kDemoHelm, 5, 1, 1}, "not there"},
      {{table, kDemon, 9, 1, dw::kDemoHelm, 5, 1, 1}, "unknown operation"},
      {{77, kDemon, 1, 1, dw::kDemoHelm, 5, 1, 1}, "no such table"},
      {{77, kDemon, 0}, "no such table"},
      {{table, kNoType, 1, 1, dw::kDemoHelm, 5, 1, 1}, "no such type"},
  };
  for (const Case& c : cases) {
    const TableSeen seen = drops(c.op);
    EXPECT_EQ(seen.status, 2) << c.why;
    EXPECT_TRUE(seen.show_line) << c.why;
    EXPECT_FALSE(seen.line.empty()) << c.why;
    // The exact reason is looked for in the service's log line; the line shown to the tester only
    // has to be present.
    EXPECT_NE(last_line().find(c.why), std::string::npos) << last_line();
  }
  const TableSeen end = drops({table, kDemon, 0});
  ASSERT_EQ(end.rows.size(), start.rows.size());
  // Compared position by position, so a refused change may not reorder the rows either.
  for (std::size_t n = 0; n < end.rows.size(); ++n) EXPECT_EQ(end.rows[n], start.rows[n]);
}

TEST_F(DevGmNpcs, AnAddToATypeWithoutATableCreatesItsTable) {
  // The test means something only if the Guard starts without a table; otherwise the add would go
  // into an existing one.
  ASSERT_EQ(detail(kGuard).fields.at(12), 0);
  const TableSeen made = drops({0, kGuard, 1, 1, dw::kDemoPotion, 100, 1, 1});
  EXPECT_EQ(made.status, 0);
  EXPECT_GE(made.table, 1);
  EXPECT_EQ(made.type, kGuard);
  EXPECT_EQ(made.shared_by, 1);
  EXPECT_EQ(made.name, "Guard drops");
  EXPECT_TRUE(made.show_line);
  ASSERT_EQ(made.rows.size(), 1u);
  EXPECT_EQ(made.rows[0], (DropRowSeen{dw::kDemoPotion, 1, 100, 1, 1}));
  EXPECT_NE(last_line().find("new table " + std::to_string(made.table)), std::string::npos) << last_line();
  // The type's field 12 now names it, in the detail and in the catalogue.
  EXPECT_EQ(detail(kGuard).fields.at(12), made.table);
  EXPECT_EQ(catalogue().at(kGuard).table, made.table);
  // A tab that still thinks it has none adds to the same table.
  const TableSeen again = drops({0, kGuard, 1, 2, dw::kDemoRing, 10, 1, 1});
  EXPECT_EQ(again.table, made.table);
  EXPECT_EQ(again.rows.size(), 2u);
  // Removing from a type without a table has nothing to remove.
  EXPECT_EQ(drops({0, kSorcerer, 2, 1, dw::kDemoRing, 10, 1, 1}).status, 2);
  // The refused removal must not leave an empty table behind on the type.
  EXPECT_EQ(detail(kSorcerer).fields.at(12), 0);
}

// ---- Spell lists ----

TEST_F(DevGmNpcs, ASpellIsAddedAndRemovedAndTheListCarriesTheTypesManaAndLevel) {
  const SpellsSeen start = spells(kSorcerer);
  EXPECT_EQ(last_line(), "gm npc 42 0 type 6");
  EXPECT_EQ(start.status, 0);
  EXPECT_FALSE(start.show_line);
  EXPECT_EQ(start.type, kSorcerer);
  // These three spells are the starting point for the steps below: adding 12 puts it at the end,
  // giving 0, 1, 10, 12, and removing 1 closes the gap, giving 0, 10, 12.
  EXPECT_EQ(start.spells, (std::vector<int>{0, 1, 10}));
  const Detail sorcerer = detail(kSorcerer);
  EXPECT_EQ(start.magic_level, sorcerer.fields.at(28));
  EXPECT_EQ(start.max_mana, sorcerer.fields.at(32));
  EXPECT_GT(start.max_mana, 0);
  EXPECT_EQ(start.on_map, 1);

  const SpellsSeen added = spells(kSorcerer, 1, 12);
  EXPECT_EQ(last_line(), "gm npc 42 1 type 6 spell 12");
  EXPECT_EQ(added.status, 0);
  EXPECT_TRUE(added.show_line);
  EXPECT_EQ(added.line, "Fire Field added.");
  EXPECT_EQ(added.spells, (std::vector<int>{0, 1, 10, 12}));
  const SpellsSeen removed = spells(kSorcerer, 2, 1);
  EXPECT_EQ(removed.line, "Flame Ward removed.");
  EXPECT_EQ(removed.spells, (std::vector<int>{0, 10, 12}));
  EXPECT_EQ(spells(kSorcerer).spells, (std::vector<int>{0, 10, 12}));

  // The mana and level the Combat fields set are what the list reports.
  ASSERT_EQ(read_field_answer(field_answer(field_change(kSorcerer, 28, 4))).status, 0);
  ASSERT_EQ(read_field_answer(field_answer(field_change(kSorcerer, 32, 0))).status, 0);
  const SpellsSeen after = spells(kSorcerer);
  EXPECT_EQ(after.magic_level, 4);
  EXPECT_EQ(after.max_mana, 0);
}

TEST_F(DevGmNpcs, RefusedSpellChangesStillShowTheList) {
  struct Case {
    std::int16_t type;
    std::uint8_t op;
    std::uint8_t spell;
    // Status 3 is a refusal that still carries the type's current list; 2 means there was no type
    // to list.
    int status;
    const char* why;
  };
  const Case cases[] = {
      {kSorcerer, 1, 0, 3, "already there"},
      {kSorcerer, 2, 12, 3, "not there"},
      {kSorcerer, 1, 99, 3, "no such spell"},
      {kSorcerer, 1, 255, 3, "no such spell"},
      {kSorcerer, 7, 0, 3, "unknown operation"},
      // An unknown type leaves the tab's view waiting.
      {kNoType, 1, 0, 2, "no such type"},
  };
  for (const Case& c : cases) {
    const SpellsSeen seen = spells(c.type, c.op, c.spell);
    EXPECT_EQ(seen.status, c.status) << c.why;
    EXPECT_TRUE(seen.show_line) << c.why;
    EXPECT_EQ(seen.type, c.type);
    if (c.type == kSorcerer) {
      // Checked after every case, so a refused change that slipped through would show at once and
      // not be hidden by a later one.
      EXPECT_EQ(seen.spells, (std::vector<int>{0, 1, 10})) << c.why;
    }
    EXPECT_NE(last_line().find(c.why), std::string::npos) << last_line();
  }
}

TEST_F(DevGmNpcs, EverySpellOfTheMagicTableFitsAndTheListNeverPassesThirtyTwo) {
  // The world's magic table holds fewer than 32 spells: all of them go in,
  // and the list the reply carries stays within its 32 bytes.
  std::vector<int> table;
  // Collected in the order the spells are added below, because the final comparison expects the
  // list to keep that order. It also relies on the Slime starting with no spells.
  for (const dw::DemoSpell& s : dw::kDemoSpells) table.push_back(s.id);
  table.push_back(dw::kDemoShopSpell.id);
  for (const dw::DemoTrapSpell& s : dw::kDemoTrapSpells) table.push_back(s.id);
  ASSERT_LE(table.size(), 32u);
  for (const int id : table) {
    const SpellsSeen seen = spells(kSlime, 1, static_cast<std::uint8_t>(id));
    EXPECT_EQ(seen.status, 0) << id << ": " << seen.line;
  }
  const SpellsSeen full = spells(kSlime);
  EXPECT_EQ(full.spells, table);
  // Tries every value a byte can hold: ids already in the list are duplicates and the rest are
  // unknown, so none may be added. The counter is an int because a uint8_t would wrap at 255 and
  // never end the loop.
  for (int id = 0; id < 256; ++id) spells(kSlime, 1, static_cast<std::uint8_t>(id));
  EXPECT_EQ(spells(kSlime).spells, table);
}

// ---- Refusals before anything is read ----

TEST_F(DevGmNpcs, AnyoneButTheGameMasterIsToldSoAndChangesNothing) {
  conn.game_master = false;
  // One request of each kind, and the field, drop and spell ones would succeed for a game master,
  // so the checks at the end can tell a refusal from a change that had no effect.
  const Bytes requests[] = {types_request(), detail_request(kSlime), field_change(kSlime, 1, 5),
                            drop_request({0, kGuard, 1, 1, dw::kDemoPotion, 100, 1, 1}), spell_request(kSlime, 1, 0)};
  for (const Bytes& request : requests) {
    const std::uint16_t sub = net::get_u16(request.data() + 4);
    const Bytes reply = only(request);
    ASSERT_GE(reply.size(), 8u);
    // Each reply is numbered one above its request, even when refused: 29 is answered by 30, and
    // 42 by 43.
    EXPECT_EQ(type_of(reply), static_cast<std::uint16_t>(sub + 1));
    // Status 1 stands for a sender who is not a game master, and it sits at offset 6 in all five
    // reply layouts.
    EXPECT_EQ(reply[6], 1) << sub;
    EXPECT_NE(last_line().find("not a game master"), std::string::npos) << last_line();
  }
  // The rights have to come back first, or the reads below would be refused as well.
  conn.game_master = true;
  // 40 is the Slime's starting health; the refused request asked for 5.
  EXPECT_EQ(detail(kSlime).fields.at(1), 40);
  EXPECT_EQ(detail(kGuard).fields.at(12), 0);
  EXPECT_TRUE(spells(kSlime).spells.empty());
}

TEST_F(DevGmNpcs, RequestsOfAnotherSizeAreRecordedAndUnanswered) {
  const Bytes good[] = {types_request(), detail_request(kSlime), field_change(kSlime, 1, 5),
                        drop_request({1, kDemon, 0}), spell_request(kSlime, 0, 0)};
  for (const Bytes& request : good) {
    const std::uint16_t sub = net::get_u16(request.data() + 4);
    // Six bytes is the shortest size that still holds the request number at offset 4, which the
    // log line needs. The other two are one byte off on either side: a 10-byte request is tried at
    // 6, 9 and 11.
    for (const std::size_t size : {std::size_t{6}, request.size() - 1, request.size() + 1}) {
      Bytes cut = request;
      cut.resize(size, 0);
      const dw::Reply reply = send(cut);
      EXPECT_TRUE(reply.messages.empty()) << sub << " at " << size;
      EXPECT_EQ(last_line(), "gm npc " + std::to_string(sub) + " refused: " + std::to_string(size) + " bytes");
    }
  }
  // The field change with one byte too many still carried a complete value of 5, so the size has
  // to be checked before anything is applied.
  EXPECT_EQ(detail(kSlime).fields.at(1), 40);
}

}  // namespace
