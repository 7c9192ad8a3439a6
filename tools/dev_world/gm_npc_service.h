// The development world's answers to the tester menu's NPCs tab: the type
// catalogue (29, answered by 30), a type's fields (31 by 32) and their live
// change (33 by 34), its drop table (35 by 36) and its spell list (42 by 43).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dev_world/gm_service.h"
#include "tools/dev_world/service_reply.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

inline constexpr std::uint16_t kGmNpcTypesRequest = 29;
inline constexpr std::uint16_t kGmNpcTypes = 30;
inline constexpr std::uint16_t kGmNpcDetailRequest = 31;
inline constexpr std::uint16_t kGmNpcDetail = 32;
inline constexpr std::uint16_t kGmNpcFieldChange = 33;
inline constexpr std::uint16_t kGmNpcFieldAnswer = 34;
inline constexpr std::uint16_t kGmDropTableOp = 35;
inline constexpr std::uint16_t kGmDropTable = 36;
inline constexpr std::uint16_t kGmNpcSpellOp = 42;
inline constexpr std::uint16_t kGmNpcSpells = 43;

// Each request has one size; anything else is refused unanswered.
inline constexpr std::size_t kNpcTypesRequestSize = 10;
inline constexpr std::size_t kNpcDetailRequestSize = 10;
inline constexpr std::size_t kNpcFieldChangeSize = 14;
inline constexpr std::size_t kDropOpSize = 30;
inline constexpr std::size_t kNpcSpellOpSize = 10;

// The statuses the tab tells apart: a non-game-master, and a type (or
// anything else) the world refuses.
inline constexpr std::uint8_t kNpcDone = 0;
inline constexpr std::uint8_t kNpcNotGm = 1;
inline constexpr std::uint8_t kNpcRefused = 2;
// Reply 43 keeps 2 for "the view stays waiting": a refused change of a known
// type's list says 3, so the list still shows.
inline constexpr std::uint8_t kSpellsRefused = 3;

// Reply 30: status, count, then 40 bytes a type.
inline constexpr std::size_t kNpcTypesHeadSize = 10;
inline constexpr std::size_t kNpcTypesStatusAt = 6;
inline constexpr std::size_t kNpcTypesCountAt = 8;
inline constexpr std::size_t kNpcTypeEntrySize = 40;
inline constexpr std::size_t kNpcEntrySpriteAt = 2;
inline constexpr std::size_t kNpcEntryNameAt = 4;
inline constexpr std::size_t kNpcNameWidth = 21;
inline constexpr std::size_t kNpcEntryBossAt = 25;
inline constexpr std::size_t kNpcEntryTierAt = 26;
inline constexpr std::size_t kNpcEntryHpAt = 28;
inline constexpr std::size_t kNpcEntryTableAt = 32;
inline constexpr std::size_t kNpcEntryOnMapAt = 36;

// Request 31 and reply 32: status, pair count, type, sprite, on-map count,
// name, then 6 bytes a (field id, value) pair.
inline constexpr std::size_t kNpcRequestTypeAt = 6;
inline constexpr std::size_t kNpcDetailHeadSize = 38;
inline constexpr std::size_t kNpcDetailStatusAt = 6;
inline constexpr std::size_t kNpcDetailCountAt = 7;
inline constexpr std::size_t kNpcDetailTypeAt = 8;
inline constexpr std::size_t kNpcDetailSpriteAt = 10;
inline constexpr std::size_t kNpcDetailOnMapAt = 12;
inline constexpr std::size_t kNpcDetailNameAt = 14;
inline constexpr std::size_t kNpcFieldPairSize = 6;
inline constexpr std::size_t kNpcPairValueAt = 2;

// Request 33 and reply 34.
inline constexpr std::size_t kFieldChangeFieldAt = 8;
inline constexpr std::size_t kFieldChangeValueAt = 10;
inline constexpr std::size_t kFieldAnswerSize = 18;
inline constexpr std::size_t kFieldAnswerStatusAt = 6;
inline constexpr std::size_t kFieldAnswerFieldAt = 7;
inline constexpr std::size_t kFieldAnswerTypeAt = 8;
inline constexpr std::size_t kFieldAnswerValueAt = 10;

// The fields the world keeps of a type.
inline constexpr std::uint8_t kFieldHp = 1;
inline constexpr std::uint8_t kFieldBossLevel = 3;
inline constexpr std::uint8_t kFieldDropTable = 12;
inline constexpr std::uint8_t kFieldTier = 13;
inline constexpr std::uint8_t kFieldMagicLevel = 28;
inline constexpr std::uint8_t kFieldMaxMana = 32;
inline constexpr std::array<std::uint8_t, 29> kKeptNpcFields = {1,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                                               12, 13, 20, 21, 22, 23, 24, 25, 26, 27,
                                                               28, 29, 30, 32, 33, 40, 41, 42, 43};

// Request 35: table, type, operation, then the entry.
inline constexpr std::size_t kDropOpTableAt = 6;
inline constexpr std::size_t kDropOpTypeAt = 10;
inline constexpr std::size_t kDropOpOperationAt = 12;
inline constexpr std::size_t kDropOpTierAt = 13;
inline constexpr std::size_t kDropOpItemAt = 14;
inline constexpr std::size_t kDropOpWeightAt = 18;
inline constexpr std::size_t kDropOpMinAt = 22;
inline constexpr std::size_t kDropOpMaxAt = 26;
enum DropOperation : std::uint8_t { kDropFetch = 0, kDropAdd = 1, kDropRemove = 2, kDropChange = 3 };

// Reply 36: status, line flag, count, table, type, sharers, name, line,
// then 16 bytes an entry.
inline constexpr std::size_t kDropTableHeadSize = 162;
inline constexpr std::size_t kDropStatusAt = 6;
inline constexpr std::size_t kDropShowLineAt = 7;
inline constexpr std::size_t kDropCountAt = 8;
inline constexpr std::size_t kDropTableIdAt = 10;
inline constexpr std::size_t kDropTypeAt = 14;
inline constexpr std::size_t kDropSharedByAt = 16;
inline constexpr std::size_t kDropNameAt = 18;
inline constexpr std::size_t kDropNameWidth = 48;
inline constexpr std::size_t kDropLineAt = 66;
inline constexpr std::size_t kDropLineWidth = 96;
inline constexpr std::size_t kDropEntrySize = 16;
inline constexpr std::size_t kDropEntryTierAt = 2;
inline constexpr std::size_t kDropEntryWeightAt = 4;
inline constexpr std::size_t kDropEntryMinAt = 8;
inline constexpr std::size_t kDropEntryMaxAt = 12;
// The tab adds to tier 1 or 2; a table holds what one short reply carries.
inline constexpr std::uint8_t kMostDropTier = 2;
inline constexpr std::size_t kMostDropEntries = 64;
inline constexpr std::int32_t kMostDropCount = 10000;

// Request 42 and reply 43: status, line flag, type, count, magic level,
// on-map count, max mana, line, then the spell ids.
inline constexpr std::size_t kSpellOpTypeAt = 6;
inline constexpr std::size_t kSpellOpOperationAt = 8;
inline constexpr std::size_t kSpellOpSpellAt = 9;
enum SpellOperation : std::uint8_t { kSpellFetch = 0, kSpellAdd = 1, kSpellRemove = 2 };
inline constexpr std::size_t kNpcSpellsSize = 146;
inline constexpr std::size_t kSpellsStatusAt = 6;
inline constexpr std::size_t kSpellsShowLineAt = 7;
inline constexpr std::size_t kSpellsTypeAt = 8;
inline constexpr std::size_t kSpellsCountAt = 10;
inline constexpr std::size_t kSpellsMagicLevelAt = 11;
inline constexpr std::size_t kSpellsOnMapAt = 12;
inline constexpr std::size_t kSpellsMaxManaAt = 14;
inline constexpr std::size_t kSpellsLineAt = 18;
inline constexpr std::size_t kSpellsLineWidth = 96;
inline constexpr std::size_t kSpellsIdsAt = 114;
inline constexpr std::size_t kMostNpcSpells = 32;

// The lines of replies 36 and 43.
namespace npc_line {
inline constexpr std::string_view kNotGm = "Only a game master can change NPC types.";
inline constexpr std::string_view kNoSuchType = "There is no NPC type #{}.";
inline constexpr std::string_view kNoSuchTable = "There is no drop table #{}.";
inline constexpr std::string_view kNoSuchItem = "There is no item #{}.";
inline constexpr std::string_view kBadTier = "A drop goes to tier 1 or 2.";
inline constexpr std::string_view kBadCounts = "Counts run from 1 to 10000, the minimum first; weights are not negative.";
inline constexpr std::string_view kAlreadyDropped = "{} is already in tier {}.";
inline constexpr std::string_view kNotDropped = "{} is not in tier {}.";
inline constexpr std::string_view kTableFull = "This drop table holds 64 entries already.";
inline constexpr std::string_view kDropAdded = "{} added to tier {}.";
inline constexpr std::string_view kDropRemoved = "{} removed from tier {}.";
inline constexpr std::string_view kDropChanged = "{} in tier {} changed.";
inline constexpr std::string_view kTableCreated = "New drop table #{}: {} added to tier {}.";
inline constexpr std::string_view kUnknownDropOp = "Unknown drop table operation.";
inline constexpr std::string_view kNoSuchSpell = "There is no spell #{}.";
inline constexpr std::string_view kSpellThere = "It casts {} already.";
inline constexpr std::string_view kSpellNotThere = "It does not cast {}.";
inline constexpr std::string_view kSpellsFull = "It casts 32 spells already.";
inline constexpr std::string_view kSpellAdded = "{} added.";
inline constexpr std::string_view kSpellRemoved = "{} removed.";
inline constexpr std::string_view kUnknownSpellOp = "Unknown spell list operation.";
// The table a type gets when its first drop is added.
inline constexpr std::string_view kNewTableName = "{} drops";
}  // namespace npc_line

// One NPC type as the world keeps it for the run.
struct KeptNpcType {
  std::int16_t type_id = 0;
  std::int16_t sprite = 0;
  std::string name;
  std::map<std::uint8_t, std::int32_t> fields;
  std::vector<std::uint8_t> spells;

  std::int32_t field(std::uint8_t id) const;
};

struct DropRow {
  std::int16_t item = 0;
  std::uint8_t tier = 1;
  std::int32_t weight = 0;
  std::int32_t min_count = 1;
  std::int32_t max_count = 1;
  // Names the row to the drop window for the run, whatever is removed
  // before it meanwhile; from 1.
  std::int32_t key = 0;
};

struct DropTable {
  std::int32_t id = 0;
  std::string name;
  std::vector<DropRow> rows;
  std::int32_t next_row_key = 1;

  void add_row(DropRow row) {
    row.key = next_row_key++;
    rows.push_back(row);
  }
};

// What the answers read of the connection asking: its rank, and the types
// of the NPCs standing around its player.
struct NpcAsker {
  bool game_master = false;
  std::vector<std::int16_t> standing;
};
std::vector<std::int16_t> standing_types(const std::vector<NpcPlace>& npcs);

bool is_npc_request(const Bytes& message);

// The NPC table's types (the demo kinds and the bosses), their drop tables
// and spell lists, made once; one for the whole service, so a change
// outlasts a reconnect.
class NpcDesk {
 public:
  NpcDesk();

  // A well-formed request is answered (status 1 for anyone but a game
  // master); the record is one line a request, "npc <sub> ...".
  GmAnswer answer(const NpcAsker& asker, const Bytes& request);

  const KeptNpcType* find(std::int16_t type_id) const;
  const DropTable* table(std::int32_t id) const;
  const std::vector<KeptNpcType>& types() const { return types_; }
  // The table itself, for the admin drop window's changes of its rows.
  DropTable* find_table(std::int32_t id);
  // Whether `value` may stand in `field` of a type: its range, and for the
  // drop table 0 or a table that exists.
  bool field_allows(std::uint8_t field, std::int32_t value) const;

 private:
  KeptNpcType* find_type(std::int16_t type_id);
  GmAnswer answer_catalogue(const NpcAsker& asker, const Bytes& request) const;
  GmAnswer answer_detail(const NpcAsker& asker, const Bytes& request) const;
  GmAnswer answer_field_change(const NpcAsker& asker, const Bytes& request);
  GmAnswer answer_drop_op(const NpcAsker& asker, const Bytes& request);
  GmAnswer answer_spell_op(const NpcAsker& asker, const Bytes& request);
  Bytes drop_table_bytes(std::uint8_t status, std::int32_t table_id, std::int16_t type_id,
                         std::string_view line) const;

  std::vector<KeptNpcType> types_;
  std::vector<DropTable> tables_;
  std::int32_t next_table_id_ = 1;
};

}  // namespace qm::dev_world
