// The NPCs tab as the development world serves it: the demo's NPC types with
// made-up but consistent numbers, kept and changed for the run, the drop
// tables over the world's items and the spell lists over its magic table.
#include "tools/dev_world/gm_npc_service.h"

#include <algorithm>
#include <initializer_list>
#include <limits>

#include "client/net/messages.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/spell_service.h"
#include "tools/dev_world/trap_service.h"
#include "tools/dev_world/text_fill.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;

constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
constexpr std::uint8_t kNormal = 0;
constexpr std::uint8_t kMiniBoss = 1;
constexpr std::uint8_t kBoss = 2;

// What sets a type apart; every other field follows from these.
struct NpcProfile {
  std::int16_t type_id;
  std::uint8_t tier;
  std::int32_t hp;
  std::uint8_t boss_level;
  std::int32_t magic_level;
  std::int32_t attack_range;
};
// Rows are found by type id, so their order is free. A type with no row here gets the kTownsfolk
// profile.
constexpr NpcProfile kProfiles[] = {
    {1, 1, 40, kNormal, 0, 1},          // Slime
    {3, 2, 1200, kNormal, 0, 1},        // Guard
    {6, 3, 900, kNormal, 0, 6},         // Sorcerer
    {12, 2, 1100, kNormal, 0, 1},       // Lookout
    {13, 2, 1100, kNormal, 0, 1},       // Sentry
    {100, 10, 30000, kMiniBoss, 0, 2},  // Black Demon
    {81, 9, 24000, kMiniBoss, 0, 2},    // Viderid
    {97, 4, 2400, kNormal, 3, 6},       // Caster: its fixed spells too
    {70, 8, 24000, kBoss, 0, 2},        // Barlog
    {31, 9, 27000, kBoss, 0, 2},        // Demon
    {49, 7, 21000, kBoss, 0, 1},        // Hellclaw
    {66, 6, 18000, kBoss, 0, 4},        // Wyvern
    {73, 7, 21000, kBoss, 0, 4},        // Fire Wyvern
    {29, 3, 9000, kBoss, 0, 1},         // Ogre
    {53, 5, 15000, kBoss, 2, 5},        // Beholder
    {58, 6, 18000, kBoss, 0, 1},        // Mountain Giant
    {59, 4, 12000, kBoss, 0, 1},        // Ettin
};
// Townsfolk are tier 1 and hard to fell.
constexpr NpcProfile kTownsfolk{0, 1, 1000, kNormal, 0, 1};

// The tables the world starts with: Demon's, one the two wyverns share, the
// Slime's. Every other type starts without one.
struct StartingDrop {
  std::int32_t table;
  std::int16_t item;
  std::uint8_t tier;
  std::int32_t weight;
  std::int32_t min_count;
  std::int32_t max_count;
};
constexpr std::int32_t kDemonTable = 1;
constexpr std::int32_t kWyvernTable = 2;
constexpr std::int32_t kSlimeTable = 3;
// Each row names its table by id, and the constructor gathers the rows of one table in the order
// they stand here.
constexpr StartingDrop kStartingDrops[] = {
    {kDemonTable, kDemoGold, 1, 300, 500, 2000},  {kDemonTable, kDemoPotion, 1, 150, 1, 3},
    {kDemonTable, kDemoRing, 2, 20, 1, 1},        {kDemonTable, kDemoKnightSword, 2, 5, 1, 1},
    {kWyvernTable, kDemoGold, 1, 200, 100, 600},  {kWyvernTable, kDemoCape, 2, 10, 1, 1},
    {kSlimeTable, kDemoGold, 1, 100, 1, 10},      {kSlimeTable, kDemoPotion, 1, 25, 1, 1},
};
struct StartingTable {
  std::int32_t id;
  const char* name;
  // A 0 fills the second slot when only one type uses the table. The constructor looks up both
  // slots and skips an id no type has.
  std::int16_t types[2];
};
constexpr StartingTable kStartingTables[] = {
    {kDemonTable, "Demon hoard", {31, 0}},
    {kWyvernTable, "Wyvern nest", {66, 73}},
    {kSlimeTable, "Slime goo", {1, 0}},
};

// The lists of the types that cast besides their fixed spells.
struct StartingSpells {
  std::int16_t type_id;
  // The list only refers to its elements. They last as long as the program because the table below
  // has static storage.
  std::initializer_list<std::uint8_t> spells;
};
const StartingSpells kStartingSpells[] = {
    {6, {0, 1, 10}},  // Sorcerer
    {97, {10, 12}},   // Caster
    {53, {0, 12}},    // Beholder
};

// The values a field may take; the tab sends digits only, so none is below 0.
struct FieldRange {
  std::uint8_t id;
  std::int32_t low;
  std::int32_t high;
};
// Checked by NpcDesk::field_allows. A field with no row here takes any value from 0 up, and the
// drop table field is checked against the existing tables instead.
constexpr FieldRange kFieldRanges[] = {
    {kFieldHp, 1, kMost}, {kFieldBossLevel, 0, 2}, {4, 0, 1}, {5, 0, 2}, {6, 0, 6},
    {kFieldTier, 1, 12},  {24, 0, 100},            {27, 0, 1000},        {33, 0, 1000},
    // The spell list's reply carries the magic level in a signed byte.
    {kFieldMagicLevel, 0, 127}, {29, 1, 20}, {40, 1, kMost}, {41, 1, kMost}, {42, 1, 50},
};

std::string refused_size(std::uint16_t sub, std::size_t size) {
  return "npc " + std::to_string(sub) + " refused: " + std::to_string(size) + " bytes";
}

std::int32_t i32_at(const Bytes& message, std::size_t at) {
  return static_cast<std::int32_t>(net::get_u32(message.data() + at));
}

// The two bytes are read unsigned and then taken as signed, so 0xFFFF comes out as -1.
std::int16_t i16_at(const Bytes& message, std::size_t at) {
  return static_cast<std::int16_t>(net::get_u16(message.data() + at));
}

// The reference points into a constant table or at kTownsfolk, so there is a result for any id and
// it stays valid.
const NpcProfile& profile_of(std::int16_t type_id) {
  for (const NpcProfile& p : kProfiles) {
    if (p.type_id == type_id) return p;
  }
  return kTownsfolk;
}

// Derives the numbers from the tier once, when the type is made; a later change of tier does not
// work them out again. A tier 1 Slime gets 10 and 40 in fields 10 and 11 and 1200 - 60 = 1140 in
// field 40. A tier 3 Sorcerer casts, so its max mana is 100 + 150 = 250, where a type without
// listed spells gets 0.
std::map<std::uint8_t, std::int32_t> starting_fields(const NpcProfile& p, bool casts) {
  const std::int32_t t = p.tier;
  // With the profiles above, this picks out the same types as a boss level over 0: the largest
  // normal type has 2400 hit points and the smallest boss 9000.
  const bool big = p.hp >= 5000;
  return {
      {kFieldHp, p.hp},
      {kFieldBossLevel, p.boss_level},
      {4, big ? 1 : 0},
      {5, 0},
      {6, p.boss_level > 0 ? 1 : 0},
      {7, 0},
      {8, p.hp / 2},
      {9, p.hp},
      {10, 10 * t},
      {11, 40 * t},
      {kFieldDropTable, 0},
      {kFieldTier, t},
      {20, 50 + 20 * t},
      {21, 15 * t},
      {22, 40 + 15 * t},
      {23, 5 * t},
      {24, std::min(3 * t, 60)},
      {25, 4 * t},
      {26, 9 * t},
      {27, 100},
      {kFieldMagicLevel, p.magic_level},
      {29, p.attack_range},
      {30, t},
      {kFieldMaxMana, casts ? 100 + 50 * t : 0},
      {33, 100},
      {40, std::max(1200 - 60 * t, 500)},
      {41, p.boss_level == kBoss ? 600000 : 30000},
      {42, 6 + t / 2},
      {43, 0},
  };
}

KeptNpcType make_type(std::int16_t type_id, std::int16_t sprite, std::string name) {
  KeptNpcType type;
  type.type_id = type_id;
  type.sprite = sprite;
  type.name = std::move(name);
  // The spells are filled in before the fields, because starting_fields gives mana only to a type
  // whose list is not empty.
  for (const StartingSpells& s : kStartingSpells) {
    if (s.type_id == type_id) type.spells.assign(s.spells.begin(), s.spells.end());
  }
  type.fields = starting_fields(profile_of(type_id), !type.spells.empty());
  return type;
}

// The world's magic table: the spells taught and sold, and the trap kinds'.
std::string magic_table_name(std::uint8_t id) {
  // The first table with the id gives the name. An id found nowhere gives an empty name, which
  // answer_spell_op takes as "no such spell".
  for (const DemoSpell& spell : kDemoSpells) {
    if (spell.id == id) return spell.name;
  }
  if (kDemoShopSpell.id == id) return kDemoShopSpell.name;
  for (const DemoTrapSpell& spell : kDemoTrapSpells) {
    if (spell.id == id) return spell.name;
  }
  return {};
}

std::string item_name(std::int16_t id) {
  const std::string name = demo_item_terms(id).name;
  // An item without a name is still shown by its number, so the lines built from this never have a
  // gap: item 512 would read "Item 512".
  return name.empty() ? "Item " + std::to_string(id) : name;
}

std::uint16_t on_map(const NpcAsker& asker, std::int16_t type_id) {
  // `standing` holds one entry for each NPC, duplicates included, so three of one type on the map
  // count as 3.
  return static_cast<std::uint16_t>(std::count(asker.standing.begin(), asker.standing.end(), type_id));
}

// One layout serves success and refusal. The value is what the type now holds, or 0 where there is
// no game master, type or field to read it for.
Bytes field_answer_bytes(std::uint8_t status, std::uint8_t field, std::int16_t type_id, std::int32_t value) {
  qm::test::MessageBuilder reply(kMsgGmReply, kGmNpcFieldAnswer);
  reply.u8(kFieldAnswerStatusAt, status)
      .u8(kFieldAnswerFieldAt, field)
      .i16(kFieldAnswerTypeAt, type_id)
      .i32(kFieldAnswerValueAt, value);
  return reply.length(kFieldAnswerSize).bytes();
}

Bytes spells_bytes(std::uint8_t status, std::int16_t type_id, const KeptNpcType* type, std::uint16_t standing,
                   std::string_view line) {
  qm::test::MessageBuilder reply(kMsgGmReply, kGmNpcSpells);
  reply.u8(kSpellsStatusAt, status).u8(kSpellsShowLineAt, line.empty() ? 0 : 1).i16(kSpellsTypeAt, type_id);
  // The full length is set before the early return, so a reply without a type is as long as one
  // with a list. An empty `line` clears the show flag.
  reply.text(kSpellsLineAt, std::string(line), kSpellsLineWidth - 1).length(kNpcSpellsSize);
  if (type == nullptr) return reply.bytes();
  // The cap keeps the ids inside the fixed-size message, as the loop below writes one byte for
  // each.
  const std::size_t count = std::min(type->spells.size(), kMostNpcSpells);
  // The magic level passes through a signed byte, which is why kFieldRanges stops it at 127.
  reply.u8(kSpellsCountAt, static_cast<std::uint8_t>(count))
      .u8(kSpellsMagicLevelAt, static_cast<std::uint8_t>(static_cast<std::int8_t>(type->field(kFieldMagicLevel))))
      .u16(kSpellsOnMapAt, standing)
      .i32(kSpellsMaxManaAt, type->field(kFieldMaxMana));
  for (std::size_t n = 0; n < count; ++n) reply.u8(kSpellsIdsAt + n, type->spells[n]);
  return reply.bytes();
}

}  // namespace

std::int32_t KeptNpcType::field(std::uint8_t id) const {
  const auto found = fields.find(id);
  // A missing field reads as 0, which for the drop table field means no table.
  return found == fields.end() ? 0 : found->second;
}

std::vector<std::int16_t> standing_types(const std::vector<NpcPlace>& npcs) {
  std::vector<std::int16_t> out;
  for (const NpcPlace& npc : npcs) {
    // A kind beyond the demo list has no type to look up, so it is left out rather than read past
    // the end. The result can therefore be shorter than `npcs`.
    if (npc.kind < kDemoNpcKinds.size()) out.push_back(kDemoNpcKinds[npc.kind].npc_type);
  }
  return out;
}

bool is_npc_request(const Bytes& message) {
  // The length is checked before the two bytes of the sub-command are read.
  if (!is_gm_request(message) || message.size() < kGmSubCommandAt + 2) return false;
  switch (net::get_u16(message.data() + kGmSubCommandAt)) {
    case kGmNpcTypesRequest:
    case kGmNpcDetailRequest:
    case kGmNpcFieldChange:
    case kGmDropTableOp:
    case kGmNpcSpellOp: return true;
    default: return false;
  }
}

// Types are made first, then the tables, since linking a starting table to its types needs those
// types to be in the list.
NpcDesk::NpcDesk() {
  for (const DemoNpcKind& kind : kDemoNpcKinds) {
    types_.push_back(make_type(kind.npc_type, static_cast<std::int16_t>(kind.owner_type), kind.table_name));
  }
  // A boss's type is also the owner type its pictures go by.
  for (const DemoBossKind& boss : kDemoBossKinds) {
    types_.push_back(make_type(boss.npc_type, boss.npc_type, boss.table_name));
  }
  for (const StartingTable& start : kStartingTables) {
    DropTable made;
    made.id = start.id;
    made.name = start.name;
    for (const StartingDrop& drop : kStartingDrops) {
      // A row whose item the world does not have is left out, so starting tables keep the same
      // rule answer_drop_op applies to added items.
      if (drop.table != start.id || !in_demo_item_table(drop.item)) continue;
      made.add_row({drop.item, drop.tier, drop.weight, drop.min_count, drop.max_count});
    }
    tables_.push_back(std::move(made));
    // Keeps the next id above every starting one: after tables 1, 2 and 3 it is at least 4, so a
    // table made later cannot take an id in use.
    next_table_id_ = std::max(next_table_id_, start.id + 1);
    for (const std::int16_t type_id : start.types) {
      // Several types may hold the same id; 66 and 73 both get table 2, and a change to that table
      // then shows for both.
      if (KeptNpcType* type = find_type(type_id)) type->fields[kFieldDropTable] = start.id;
    }
  }
}

// The pointer leads into types_, which grows only in the constructor, so the handlers can hold it
// through a whole request.
const KeptNpcType* NpcDesk::find(std::int16_t type_id) const {
  for (const KeptNpcType& type : types_) {
    if (type.type_id == type_id) return &type;
  }
  return nullptr;
}

// One search serves both forms. The cast only gives back the write access this non-const method
// already has to its own list.
KeptNpcType* NpcDesk::find_type(std::int16_t type_id) { return const_cast<KeptNpcType*>(find(type_id)); }

const DropTable* NpcDesk::table(std::int32_t id) const {
  for (const DropTable& t : tables_) {
    if (t.id == id) return &t;
  }
  return nullptr;
}

// Unlike types_, this list grows while requests are served. Adding a table can move the others, so
// a pointer from here must not be kept across that.
DropTable* NpcDesk::find_table(std::int32_t id) { return const_cast<DropTable*>(table(id)); }

bool NpcDesk::field_allows(std::uint8_t field, std::int32_t value) const {
  // 0 takes the table away from the type; any other id must exist at this moment, so a type cannot
  // be pointed at a table that is yet to be made.
  if (field == kFieldDropTable) return value == 0 || table(value) != nullptr;
  for (const FieldRange& range : kFieldRanges) {
    if (range.id == field) return value >= range.low && value <= range.high;
  }
  return value >= 0;
}

GmAnswer NpcDesk::answer(const NpcAsker& asker, const Bytes& request) {
  // Checking here lets the switch read the sub-command and lets its default stand for the spell
  // operation, the only one of the five accepted kinds left. A refusal of this sort sends no
  // message and leaves only a record.
  if (!is_npc_request(request)) return {{}, refused_size(0, request.size())};
  switch (net::get_u16(request.data() + kGmSubCommandAt)) {
    case kGmNpcTypesRequest: return answer_catalogue(asker, request);
    case kGmNpcDetailRequest: return answer_detail(asker, request);
    case kGmNpcFieldChange: return answer_field_change(asker, request);
    case kGmDropTableOp: return answer_drop_op(asker, request);
    default: return answer_spell_op(asker, request);
  }
}

GmAnswer NpcDesk::answer_catalogue(const NpcAsker& asker, const Bytes& request) const {
  if (request.size() != kNpcTypesRequestSize) return {{}, refused_size(kGmNpcTypesRequest, request.size())};
  qm::test::MessageBuilder reply(kMsgGmReply, kGmNpcTypes);
  if (!asker.game_master) {
    // Someone who is not a game master gets the head with its status and no entries.
    reply.u8(kNpcTypesStatusAt, kNpcNotGm).length(kNpcTypesHeadSize);
    return {{reply.bytes()}, "npc 29 " + std::string(kNotGameMaster)};
  }
  // The count and the entries come from the same list, so entry n starts at the head size plus n
  // times the entry size. Each name is held to one byte less than its field.
  reply.u8(kNpcTypesStatusAt, kNpcDone).u16(kNpcTypesCountAt, static_cast<std::uint16_t>(types_.size()));
  for (std::size_t n = 0; n < types_.size(); ++n) {
    const KeptNpcType& type = types_[n];
    const std::size_t at = kNpcTypesHeadSize + n * kNpcTypeEntrySize;
    reply.i16(at, type.type_id)
        .i16(at + kNpcEntrySpriteAt, type.sprite)
        .text(at + kNpcEntryNameAt, type.name, kNpcNameWidth - 1)
        .u8(at + kNpcEntryBossAt, static_cast<std::uint8_t>(type.field(kFieldBossLevel)))
        .u8(at + kNpcEntryTierAt, static_cast<std::uint8_t>(type.field(kFieldTier)))
        .i32(at + kNpcEntryHpAt, type.field(kFieldHp))
        .i32(at + kNpcEntryTableAt, type.field(kFieldDropTable))
        .u16(at + kNpcEntryOnMapAt, on_map(asker, type.type_id));
  }
  // The length is set from the list size, so it covers the last entry in full whatever its final
  // bytes hold.
  reply.length(kNpcTypesHeadSize + types_.size() * kNpcTypeEntrySize);
  return {{reply.bytes()}, "npc 29 " + std::to_string(types_.size()) + " types"};
}

GmAnswer NpcDesk::answer_detail(const NpcAsker& asker, const Bytes& request) const {
  if (request.size() != kNpcDetailRequestSize) return {{}, refused_size(kGmNpcDetailRequest, request.size())};
  const std::int16_t type_id = i16_at(request, kNpcRequestTypeAt);
  const std::string record = "npc 31 " + std::to_string(type_id);
  qm::test::MessageBuilder reply(kMsgGmReply, kGmNpcDetail);
  // The type id and head length are set up front because all three outcomes below share them; only
  // success adds pairs and sets a longer length.
  reply.i16(kNpcDetailTypeAt, type_id).length(kNpcDetailHeadSize);
  // The rank is checked before the lookup, so the reply to another player is the same whether or
  // not the type exists.
  if (!asker.game_master) {
    reply.u8(kNpcDetailStatusAt, kNpcNotGm);
    return {{reply.bytes()}, record + " " + std::string(kNotGameMaster)};
  }
  const KeptNpcType* type = find(type_id);
  if (type == nullptr) {
    reply.u8(kNpcDetailStatusAt, kNpcRefused);
    return {{reply.bytes()}, record + " refused: no such type"};
  }
  reply.u8(kNpcDetailStatusAt, kNpcDone)
      .u8(kNpcDetailCountAt, static_cast<std::uint8_t>(type->fields.size()))
      .i16(kNpcDetailSpriteAt, type->sprite)
      .u16(kNpcDetailOnMapAt, on_map(asker, type_id))
      .text(kNpcDetailNameAt, type->name, kNpcNameWidth - 1);
  std::size_t at = kNpcDetailHeadSize;
  // The map is walked in ascending field id, so the pairs go out in that order whatever order they
  // were set in.
  for (const auto& [field, value] : type->fields) {
    reply.u8(at, field).i32(at + kNpcPairValueAt, value);
    at += kNpcFieldPairSize;
  }
  reply.length(at);
  return {{reply.bytes()}, record + " " + std::to_string(type->fields.size()) + " fields"};
}

GmAnswer NpcDesk::answer_field_change(const NpcAsker& asker, const Bytes& request) {
  if (request.size() != kNpcFieldChangeSize) return {{}, refused_size(kGmNpcFieldChange, request.size())};
  const std::int16_t type_id = i16_at(request, kNpcRequestTypeAt);
  const std::uint8_t field = request[kFieldChangeFieldAt];
  const std::int32_t value = i32_at(request, kFieldChangeValueAt);
  const std::string record = "npc 33 " + std::to_string(type_id) + " field " + std::to_string(field) + " = " +
                             std::to_string(value);
  if (!asker.game_master) {
    return {{field_answer_bytes(kNpcNotGm, field, type_id, 0)}, record + " " + std::string(kNotGameMaster)};
  }
  KeptNpcType* type = find_type(type_id);
  if (type == nullptr) {
    return {{field_answer_bytes(kNpcRefused, field, type_id, 0)}, record + " refused: no such type"};
  }
  // Looked up with find, as indexing would add the unknown field to the type and so to every later
  // detail reply.
  const auto kept = type->fields.find(field);
  if (kept == type->fields.end()) {
    return {{field_answer_bytes(kNpcRefused, field, type_id, 0)}, record + " refused: no such field"};
  }
  if (!field_allows(field, value)) {
    // The refusal carries the value still in force, not the one asked for.
    return {{field_answer_bytes(kNpcRefused, field, type_id, kept->second)}, record + " refused: out of range"};
  }
  // Only this field changes. Raising a Slime's tier from 1 to 5 leaves its field 10 at 10, though
  // a type made with tier 5 would have 50.
  kept->second = value;
  // The type's detail follows, so the tab holds the value the type now has
  // and no longer counts the applied text as a change.
  const Bytes detail_request = qm::test::MessageBuilder(kMsgGmRequest, kGmNpcDetailRequest)
                                   .i16(kNpcRequestTypeAt, type_id)
                                   .length(kNpcDetailRequestSize)
                                   .bytes();
  GmAnswer answer{{field_answer_bytes(kNpcDone, field, type_id, value)}, record};
  // The same asker passes the game master check again, and the detail's own record is dropped so
  // the change leaves one record. The temporary answer lives until the loop ends, because the loop
  // is bound to its member.
  for (Bytes& detail : answer_detail(asker, detail_request).messages) answer.messages.push_back(std::move(detail));
  return answer;
}

Bytes NpcDesk::drop_table_bytes(std::uint8_t status, std::int32_t table_id, std::int16_t type_id,
                                std::string_view line) const {
  // Builds the reply from the table as it stands at the time of the call, so a handler has to make
  // its change first. With id 0 or an unknown id only the head goes out, with the status and the
  // line.
  qm::test::MessageBuilder reply(kMsgGmReply, kGmDropTable);
  reply.u8(kDropStatusAt, status)
      .u8(kDropShowLineAt, line.empty() ? 0 : 1)
      .i32(kDropTableIdAt, table_id)
      .i16(kDropTypeAt, type_id)
      .text(kDropLineAt, std::string(line), kDropLineWidth - 1)
      .length(kDropTableHeadSize);
  const DropTable* shown = table(table_id);
  if (shown == nullptr) return reply.bytes();
  // Sharers are counted afresh from the types' own fields, so no separate count has to be kept in
  // step. The wyvern table starts with 2.
  const auto sharers = std::count_if(types_.begin(), types_.end(), [&](const KeptNpcType& type) {
    return type.field(kFieldDropTable) == table_id;
  });
  // The same limit stops answer_drop_op from adding rows, so a table filled there is shown whole.
  const std::size_t count = std::min(shown->rows.size(), kMostDropEntries);
  reply.u16(kDropCountAt, static_cast<std::uint16_t>(count))
      .u16(kDropSharedByAt, static_cast<std::uint16_t>(sharers))
      .text(kDropNameAt, shown->name, kDropNameWidth - 1);
  for (std::size_t n = 0; n < count; ++n) {
    const DropRow& row = shown->rows[n];
    const std::size_t at = kDropTableHeadSize + n * kDropEntrySize;
    reply.i16(at, row.item)
        .u8(at + kDropEntryTierAt, row.tier)
        .i32(at + kDropEntryWeightAt, row.weight)
        .i32(at + kDropEntryMinAt, row.min_count)
        .i32(at + kDropEntryMaxAt, row.max_count);
  }
  reply.length(kDropTableHeadSize + count * kDropEntrySize);
  return reply.bytes();
}

GmAnswer NpcDesk::answer_drop_op(const NpcAsker& asker, const Bytes& request) {
  if (request.size() != kDropOpSize) return {{}, refused_size(kGmDropTableOp, request.size())};
  std::int32_t table_id = i32_at(request, kDropOpTableAt);
  const std::int16_t type_id = i16_at(request, kDropOpTypeAt);
  const std::uint8_t op = request[kDropOpOperationAt];
  DropRow wanted;
  wanted.tier = request[kDropOpTierAt];
  // Kept at 32 bits until its range has been checked; see the cast further down.
  const std::int32_t item = i32_at(request, kDropOpItemAt);
  wanted.weight = i32_at(request, kDropOpWeightAt);
  wanted.min_count = i32_at(request, kDropOpMinAt);
  wanted.max_count = i32_at(request, kDropOpMaxAt);
  std::string record = "npc 35 " + std::to_string(op) + " type " + std::to_string(type_id) + " table " +
                       std::to_string(table_id);
  if (op != kDropFetch) record += " item " + std::to_string(item) + " tier " + std::to_string(wanted.tier);
  // Refusals keep the table as it was, shown again with the reason.
  const auto refuse = [&](std::uint8_t status, std::int32_t shown, const std::string& line, std::string_view why) {
    // `shown` picks the table sent back with the reason; 0 sends none. The lambda reads `record`
    // by reference, so it uses the text as completed above.
    return GmAnswer{{drop_table_bytes(status, shown, type_id, line)}, record + " refused: " + std::string(why)};
  };
  if (!asker.game_master) return refuse(kNpcNotGm, 0, std::string(npc_line::kNotGm), "not a game master");
  KeptNpcType* type = find_type(type_id);
  if (type == nullptr) return refuse(kNpcRefused, 0, fill(npc_line::kNoSuchType, {std::to_string(type_id)}), "no such type");
  // A type without a table is asked about with 0: its own table, if it has one since.
  if (table_id < 1) table_id = type->field(kFieldDropTable);
  // The id can still be 0 here, for a type that has no table. That is a normal answer: done, with
  // an empty head.
  if (op == kDropFetch) {
    if (table_id >= 1 && table(table_id) == nullptr) {
      return refuse(kNpcRefused, 0, fill(npc_line::kNoSuchTable, {std::to_string(table_id)}), "no such table");
    }
    return {{drop_table_bytes(kNpcDone, table_id, type_id, {})}, record};
  }
  if (op > kDropChange) return refuse(kNpcRefused, table_id, std::string(npc_line::kUnknownDropOp), "unknown operation");
  // The range test must come before the cast to 16 bits, which would turn 65537 into 1 and let it
  // pass as another item.
  if (item < 1 || item > kLastDemoItemId || !in_demo_item_table(static_cast<std::int16_t>(item))) {
    return refuse(kNpcRefused, table_id, fill(npc_line::kNoSuchItem, {std::to_string(item)}), "no such item");
  }
  wanted.item = static_cast<std::int16_t>(item);
  const std::string name = item_name(wanted.item);
  const std::string tier_text = std::to_string(wanted.tier);
  if (wanted.tier < 1 || wanted.tier > kMostDropTier) {
    return refuse(kNpcRefused, table_id, std::string(npc_line::kBadTier), "no such tier");
  }
  // A removal needs only item and tier, so its weight and counts are not looked at. For the
  // others, equal counts are fine, while a least of 3 with a most of 2 is refused.
  if (op != kDropRemove && (wanted.weight < 0 || wanted.min_count < 1 || wanted.max_count > kMostDropCount ||
                            wanted.min_count > wanted.max_count)) {
    return refuse(kNpcRefused, table_id, std::string(npc_line::kBadCounts), "bad counts");
  }

  DropTable* target = table_id >= 1 ? find_table(table_id) : nullptr;
  // Reached when the request names a table that does not exist. From here on a null target means
  // only that the type has no table.
  if (table_id >= 1 && target == nullptr) {
    return refuse(kNpcRefused, 0, fill(npc_line::kNoSuchTable, {std::to_string(table_id)}), "no such table");
  }
  if (target == nullptr) {
    // Only an add can start a table; with none there is no row to remove or change.
    if (op != kDropAdd) return refuse(kNpcRefused, 0, fill(npc_line::kNotDropped, {name, tier_text}), "no table");
    DropTable made;
    made.id = next_table_id_++;
    made.name = fill(npc_line::kNewTableName, {type->name});
    made.add_row(wanted);
    tables_.push_back(std::move(made));
    // Linked before the reply is built, so the new table is already counted as used by one type.
    // `type` points into the other list and is not disturbed by the table just added.
    type->fields[kFieldDropTable] = tables_.back().id;
    const std::string line = fill(npc_line::kTableCreated, {std::to_string(tables_.back().id), name, tier_text});
    return {{drop_table_bytes(kNpcDone, tables_.back().id, type_id, line)},
            record + " new table " + std::to_string(tables_.back().id)};
  }

  // Item and tier together identify a row, so the same item may stand in one table at two tiers,
  // but not twice at one.
  const auto row = std::find_if(target->rows.begin(), target->rows.end(), [&](const DropRow& r) {
    return r.item == wanted.item && r.tier == wanted.tier;
  });
  std::string line;
  if (op == kDropAdd) {
    if (row != target->rows.end()) {
      return refuse(kNpcRefused, table_id, fill(npc_line::kAlreadyDropped, {name, tier_text}), "already there");
    }
    if (target->rows.size() >= kMostDropEntries) {
      return refuse(kNpcRefused, table_id, std::string(npc_line::kTableFull), "table full");
    }
    // Adding may move the rows, so `row` must not be used after this.
    target->add_row(wanted);
    line = fill(npc_line::kDropAdded, {name, tier_text});
  } else if (row == target->rows.end()) {
    return refuse(kNpcRefused, table_id, fill(npc_line::kNotDropped, {name, tier_text}), "not there");
  } else if (op == kDropRemove) {
    // Removing the last row leaves an empty table still linked to its types, and the next add goes
    // into it instead of making a new one.
    target->rows.erase(row);
    line = fill(npc_line::kDropRemoved, {name, tier_text});
  } else {
    *row = wanted;
    // The row was matched on item and tier, so the overwrite alters only its weight and counts.
    line = fill(npc_line::kDropChanged, {name, tier_text});
  }
  return {{drop_table_bytes(kNpcDone, table_id, type_id, line)}, record};
}

GmAnswer NpcDesk::answer_spell_op(const NpcAsker& asker, const Bytes& request) {
  if (request.size() != kNpcSpellOpSize) return {{}, refused_size(kGmNpcSpellOp, request.size())};
  const std::int16_t type_id = i16_at(request, kSpellOpTypeAt);
  const std::uint8_t op = request[kSpellOpOperationAt];
  const std::uint8_t spell = request[kSpellOpSpellAt];
  std::string record = "npc 42 " + std::to_string(op) + " type " + std::to_string(type_id);
  if (op != kSpellFetch) record += " spell " + std::to_string(spell);
  if (!asker.game_master) {
    // The null type keeps the spell list and mana out of the reply.
    return {{spells_bytes(kNpcNotGm, type_id, nullptr, 0, npc_line::kNotGm)}, record + " " + std::string(kNotGameMaster)};
  }
  KeptNpcType* type = find_type(type_id);
  if (type == nullptr) {
    return {{spells_bytes(kNpcRefused, type_id, nullptr, 0, fill(npc_line::kNoSuchType, {std::to_string(type_id)}))},
            record + " refused: no such type"};
  }
  // Counted once, since both the refusals and the answers below show it.
  const std::uint16_t standing = on_map(asker, type_id);
  const auto refuse = [&](const std::string& line, std::string_view why) {
    // The type exists by now, so a refusal also sends its unchanged list along with the reason.
    return GmAnswer{{spells_bytes(kSpellsRefused, type_id, type, standing, line)}, record + " refused: " + std::string(why)};
  };
  if (op == kSpellFetch) return {{spells_bytes(kNpcDone, type_id, type, standing, {})}, record};
  if (op > kSpellRemove) return refuse(std::string(npc_line::kUnknownSpellOp), "unknown operation");
  const std::string name = magic_table_name(spell);
  // This comes before the look at the type's own list, so removing an id unknown to the magic
  // table is refused as no such spell, not as one missing from the list.
  if (name.empty()) return refuse(fill(npc_line::kNoSuchSpell, {std::to_string(spell)}), "no such spell");
  const auto there = std::find(type->spells.begin(), type->spells.end(), spell);
  std::string line;
  if (op == kSpellAdd) {
    // Refusing a second copy lets the removal below erase a single entry and be done.
    if (there != type->spells.end()) return refuse(fill(npc_line::kSpellThere, {name}), "already there");
    if (type->spells.size() >= kMostNpcSpells) return refuse(std::string(npc_line::kSpellsFull), "list full");
    // New spells go to the end, so the list keeps the order they were added in. Max mana does not
    // follow: a Slime given its first spell stays at 0 until that field is changed.
    type->spells.push_back(spell);
    line = fill(npc_line::kSpellAdded, {name});
  } else {
    if (there == type->spells.end()) return refuse(fill(npc_line::kSpellNotThere, {name}), "not there");
    type->spells.erase(there);
    line = fill(npc_line::kSpellRemoved, {name});
  }
  return {{spells_bytes(kNpcDone, type_id, type, standing, line)}, record};
}

}  // namespace qm::dev_world
