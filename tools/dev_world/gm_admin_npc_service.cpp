// The live NPC editor and the drop table window as the development world
// serves them: the NPCs standing around the player with their type's values,
// changed one object at a time, and the NPCs tab's drop tables in pages.
#include "tools/dev_world/gm_admin_npc_service.h"

#include <algorithm>
#include <limits>

#include "client/net/messages.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/server_tables.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;

// Upper bound for the four-byte fields, which are read and kept as signed 32-bit values.
constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
// The highest index an editable NPC may have, with the id base already taken off so it compares
// directly with index_of.
constexpr std::int32_t kLastNpcIndex = kLastNpcObjectId - kNpcObjectIdBase;
// As the view block shows the demo NPCs: facing the player, standing still.
constexpr std::uint8_t kStandingDirection = 5;
// This and the next two values fill fields 44, 45 and 46 of each new live entry.
constexpr std::int32_t kStillMoveType = 0;
constexpr std::int32_t kPlainAiLevel = 1;
constexpr std::int32_t kPlainStrategy = 0;
// Health shares are whole percents, so this is both the ceiling and the divisor when a share
// becomes health points.
constexpr std::uint8_t kFullHealth = 100;

// The callers pair this record with an empty message list, so a request of the wrong size is
// logged but gets no reply.
std::string refused_size(std::string_view what, std::size_t size) {
  return std::string(what) + " refused: " + std::to_string(size) + " bytes";
}

// Does no bounds check of its own: each handler compares the exact request size before reading
// through it.
std::int32_t i32_at(const Bytes& message, std::size_t at) {
  return static_cast<std::int32_t>(net::get_u32(message.data() + at));
}

// The result is signed on purpose: an object id below the base gives a negative index, which
// editable then turns down.
std::int32_t index_of(const NpcPlace& npc) { return static_cast<std::int32_t>(npc.object_id) - kNpcObjectIdBase; }

// The kind check matters beyond this function, since live, answer_snapshot and answer_set index
// kDemoNpcKinds by kind without checking again.
bool editable(const NpcPlace& npc) {
  const std::int32_t index = index_of(npc);
  return npc.kind < kDemoNpcKinds.size() && index >= 0 && index <= kLastNpcIndex;
}

// The player's own NPCs first: theirs is the health the view shows.
struct FoundNpc {
  // Points into one of the asker's lists, so it holds only while that list is not resized; null
  // means no match.
  const NpcPlace* place = nullptr;
  // Becomes follows_view in live: only an own NPC's shown percent may overwrite the kept health.
  bool own = false;
};
// The lists are searched in order, so an NPC standing in both is reported as the player's own.
FoundNpc find_npc(const LiveNpcAsker& asker, std::int32_t index) {
  for (const NpcPlace& npc : asker.npcs) {
    if (editable(npc) && index_of(npc) == index) return {&npc, true};
  }
  for (const NpcPlace& npc : asker.others) {
    if (editable(npc) && index_of(npc) == index) return {&npc, false};
  }
  return {};
}

// Null means the id has no place in the snapshot reply; callers use that both to filter a type's
// fields and to refuse a set.
const LiveField* live_field(std::uint8_t id) {
  for (const LiveField& f : kLiveFields) {
    if (f.id == id) return &f;
  }
  return nullptr;
}

// What a field's place in reply 2 holds; none of the values is below 0, as
// the NPCs tab keeps them.
std::int32_t widest(const LiveField& f) {
  // Signed places lose the top bit: one byte holds up to 127 signed or 255 unsigned, two bytes up
  // to 32767 or 65535.
  if (f.width == 1) return f.is_signed ? 127 : 255;
  if (f.width == 2) return f.is_signed ? 32767 : 65535;
  return kMost;
}

// Zero is kept for the dead. Division rounds down, so 1 of 1000 would give 0 percent; the clamp
// lifts it to 1 while any health is left. The product is taken in 64 bits because health times 100
// can pass the 32-bit range.
std::uint8_t percent_of(std::int32_t health, std::int32_t max_health) {
  if (max_health < 1 || health < 1) return 0;
  const std::int64_t percent = static_cast<std::int64_t>(health) * 100 / max_health;
  return static_cast<std::uint8_t>(std::clamp<std::int64_t>(percent, 1, kFullHealth));
}

// Serves both the set and the step answers; the field byte is written only for a set, so step
// callers leave it at its default.
Bytes short_live_reply(std::uint16_t sub, std::uint8_t status, std::int32_t index, std::uint8_t field = 0) {
  qm::test::MessageBuilder reply(kMsgGmReply, sub);
  reply.u8(kLiveStatusAt, status).i16(kLiveReplyIndexAt, static_cast<std::int16_t>(index));
  if (sub == kGmLiveNpcSetAnswer) reply.u8(kLiveSetAnswerFieldAt, field);
  return reply.length(kLiveShortReplySize).bytes();
}

// An item without a name in the demo terms still gets a readable label, such as "Item 12" for id
// 12.
std::string item_text(std::int16_t id) {
  const std::string name = demo_item_terms(id).name;
  return name.empty() ? "Item " + std::to_string(id) : name;
}

// Rounds up so a partly filled last page counts: at 10 rows a page, 21 rows would give (21 + 9) /
// 10 = 3. An empty table has 0 pages.
std::size_t page_count(const DropTable& table) { return (table.rows.size() + kDropRowsAPage - 1) / kDropRowsAPage; }

// A row is named by its key; 0 never names one.
Bytes drop_page_bytes(std::uint8_t status, std::int32_t table_id, std::uint8_t page, const DropTable* table) {
  qm::test::MessageBuilder reply(kMsgGmReply, kGmDropPage);
  reply.u8(kDropPageStatusAt, status).u8(kDropPagePageAt, page).i32(kDropPageTableIdAt, table_id);
  reply.length(kDropPageSize);
  // Refusals pass no table and end here, with only the status, page and table id written.
  if (table == nullptr) return reply.bytes();
  const std::size_t first = static_cast<std::size_t>(page) * kDropRowsAPage;
  // A page past the end shows no rows. Comparing first keeps the unsigned subtraction from
  // wrapping round to a huge count.
  const std::size_t shown = first < table->rows.size() ? std::min(kDropRowsAPage, table->rows.size() - first) : 0;
  // The page count travels in one byte, so it stops at 255; a plain cast would turn 256 into 0.
  reply.u8(kDropPageCountAt, static_cast<std::uint8_t>(std::min<std::size_t>(page_count(*table), 255)))
      .u8(kDropPageRowsAt, static_cast<std::uint8_t>(shown))
      .text(kDropPageNameAt, table->name, kDropPageNameWidth - 1);
  for (std::size_t n = 0; n < shown; ++n) {
    const DropRow& row = table->rows[first + n];
    // Rows lie back to back at a fixed size, and the offsets below count from the row's own start.
    const std::size_t at = kDropPageFirstRowAt + n * kDropPageRowSize;
    reply.i32(at, row.key)
        .i32(at + kDropRowWeightAt, row.weight)
        .i32(at + kDropRowMinAt, row.min_count)
        .i32(at + kDropRowMaxAt, row.max_count)
        .i16(at + kDropRowTierAt, row.tier)
        .text(at + kDropRowItemAt, item_text(row.item), kDropRowItemWidth - 1);
  }
  return reply.bytes();
}

// Used for the record text only. An unknown column still gets a word here, because the record is
// built before answer_row_change refuses it.
const char* column_name(std::uint8_t column) {
  switch (column) {
    case kColumnWeight: return "weight";
    case kColumnMin: return "min";
    case kColumnMax: return "max";
    case kColumnTier: return "tier";
    default: return "column";
  }
}

}  // namespace

bool is_admin_npc_request(const Bytes& message) {
  // The size is checked before the two sub-command bytes are read; the exact length of each
  // request is left to its handler.
  if (!is_gm_request(message) || message.size() < kGmSubCommandAt + 2) return false;
  switch (net::get_u16(message.data() + kGmSubCommandAt)) {
    case kGmLiveNpcRequest:
    case kGmLiveNpcSet:
    case kGmDropPageRequest:
    case kGmDropRowChange:
    case kGmLiveNpcStep: return true;
    default: return false;
  }
}

GmAnswer AdminNpcDesk::answer(NpcDesk& types, const LiveNpcAsker& asker, const Bytes& request) {
  if (!is_admin_npc_request(request)) return {{}, refused_size("npc live", request.size())};
  const std::uint16_t sub = net::get_u16(request.data() + kGmSubCommandAt);
  // Snapshots leave before the record is cleared below, or repeated polls could never be
  // recognised as repeats.
  if (sub == kGmLiveNpcRequest) return answer_snapshot(types, asker, request);
  // Anything else between two polls makes the next snapshot worth a line.
  last_snapshot_record_.clear();
  switch (sub) {
    case kGmLiveNpcSet: return answer_set(types, asker, request);
    case kGmLiveNpcStep: return answer_step(asker, request);
    case kGmDropPageRequest: return answer_page(types, asker.game_master, request);
    // The check at the top admits five sub-commands and four are handled above, so only a row
    // change reaches this.
    default: return answer_row_change(types, asker.game_master, request);
  }
}

// Values are kept by object id and built from the type on first use. Later calls return the kept
// entry, so a type edited afterwards does not change an NPC that already has one.
AdminNpcDesk::LiveNpc& AdminNpcDesk::live(const NpcDesk& types, const NpcPlace& npc, bool follows_view) {
  const auto kept = live_.find(npc.object_id);
  if (kept != live_.end()) {
    LiveNpc& values = kept->second;
    // Health is recomputed only when the view's percent has moved since last seen. Doing it each
    // time would lose exact values: 555 of 1000 shows as 55 percent, which would come back as 550.
    if (follows_view && values.shown_percent != npc.health_percent) {
      values.fields[kLiveFieldHealth] =
          static_cast<std::int32_t>(static_cast<std::int64_t>(values.max_health) * npc.health_percent / kFullHealth);
      values.shown_percent = npc.health_percent;
    }
    return values;
  }
  const DemoNpcKind& kind = kDemoNpcKinds[npc.kind];
  LiveNpc made;
  // Type fields without a place in the live reply are dropped. If the type is not found, the entry
  // starts with just the values set below.
  if (const KeptNpcType* type = types.find(kind.npc_type)) {
    for (const auto& [id, value] : type->fields) {
      if (live_field(id) != nullptr) made.fields[id] = value;
    }
  }
  // Read before the next statement replaces the type's full health with the current one. A missing
  // or zero health gives a maximum of 1, so the maximum is never below 1.
  made.max_health = std::max(made.fields[kLiveFieldHealth], 1);
  made.fields[kLiveFieldHealth] =
      static_cast<std::int32_t>(static_cast<std::int64_t>(made.max_health) * npc.health_percent / kFullHealth);
  made.shown_percent = npc.health_percent;
  made.fields[kLiveFieldLook] = kind.owner_type;
  // Mana starts full: field 32 is its ceiling here and in answer_set. A type without that field
  // gives 0.
  made.fields[kLiveFieldMana] = made.fields[32];
  // These are set after the type's values are copied, so they win over whatever the type holds for
  // the same ids.
  made.fields[44] = kStillMoveType;
  made.fields[45] = kPlainAiLevel;
  made.fields[46] = kPlainStrategy;
  return live_.emplace(npc.object_id, std::move(made)).first->second;
}

GmAnswer AdminNpcDesk::answer_snapshot(const NpcDesk& types, const LiveNpcAsker& asker, const Bytes& request) {
  if (request.size() != kLiveNpcRequestSize) {
    // A malformed poll also breaks the run of equal records, so the next good one is logged again.
    last_snapshot_record_.clear();
    return {{}, refused_size("npc live", request.size())};
  }
  const std::int32_t index = net::get_u16(request.data() + kLiveIndexAt);
  std::string record = "npc live " + std::to_string(index);
  qm::test::MessageBuilder reply(kMsgGmReply, kGmLiveNpc);
  reply.i16(kLiveReplyIndexAt, static_cast<std::int16_t>(index)).length(kLiveNpcSize);
  // Nothing is looked up for a player who is not a game master, so the refusal does not reveal
  // whether the NPC exists.
  const FoundNpc found = asker.game_master ? find_npc(asker, index) : FoundNpc{};
  const NpcPlace* npc = found.place;
  if (!asker.game_master) {
    reply.u8(kLiveStatusAt, kLiveNotGm);
    record += " " + std::string(kNotGameMaster);
  } else if (npc == nullptr) {
    reply.u8(kLiveStatusAt, kLiveNotFound);
    record += " refused: no such NPC here";
  } else {
    const DemoNpcKind& kind = kDemoNpcKinds[npc->kind];
    // Must come before the health lookup: live puts a health entry in every set of values it
    // builds, which is what lets at() find one.
    const LiveNpc& values = live(types, *npc, found.own);
    const std::int32_t health = values.fields.at(kLiveFieldHealth);
    reply.u8(kLiveStatusAt, kLiveDone)
        .i16(kLiveTypeIdAt, kind.npc_type)
        .text(kLiveNameAt, kind.table_name, kLiveNameWidth - 1)
        .i32(kLiveMaxHealthAt, values.max_health)
        .i16(kLiveTileXAt, static_cast<std::int16_t>(npc->tile.x))
        .i16(kLiveTileYAt, static_cast<std::int16_t>(npc->tile.y))
        .u8(kLiveDirectionAt, kStandingDirection)
        .u8(kLiveActionAt, 0)
        .u8(kLiveDeadAt, health <= 0 ? 1 : 0)
        .i32(kLiveOwnerAt, 0)
        .u8(kLiveEffectAt, 0);
    // Each value goes to its field's own offset and width. The narrowing casts rely on answer_set
    // having refused values too wide for the place.
    for (const auto& [id, value] : values.fields) {
      const LiveField* f = live_field(id);
      if (f == nullptr) continue;
      if (f->width == 4) reply.i32(f->at, value);
      if (f->width == 2) reply.i16(f->at, static_cast<std::int16_t>(value));
      if (f->width == 1) reply.u8(f->at, static_cast<std::uint8_t>(value));
    }
    record += " " + std::string(kind.table_name);
  }
  GmAnswer answer{{reply.bytes()}, record};
  // Only the log line is dropped for a repeated poll; the reply still goes out. The record holds
  // the index and the name or refusal, so changed values alone do not bring a new line.
  if (record == last_snapshot_record_) answer.record.clear();
  last_snapshot_record_ = record;
  return answer;
}

// Changes this one object and leaves its type alone. The checks run from permission to NPC, field
// and range, and each refusal echoes the index and field with its status.
GmAnswer AdminNpcDesk::answer_set(const NpcDesk& types, const LiveNpcAsker& asker, const Bytes& request) {
  if (request.size() != kLiveNpcSetSize) return {{}, refused_size("npc live set", request.size())};
  const std::int32_t index = net::get_u16(request.data() + kLiveIndexAt);
  const std::uint8_t field = request[kLiveSetFieldAt];
  const std::int32_t value = i32_at(request, kLiveSetValueAt);
  const std::string record =
      "npc live " + std::to_string(index) + " set " + std::to_string(field) + " = " + std::to_string(value);
  const auto refuse = [&](std::uint8_t status, std::string_view why) {
    return GmAnswer{{short_live_reply(kGmLiveNpcSetAnswer, status, index, field)}, record + " " + std::string(why)};
  };
  if (!asker.game_master) return refuse(kLiveNotGm, kNotGameMaster);
  const FoundNpc found = find_npc(asker, index);
  const NpcPlace* npc = found.place;
  if (npc == nullptr) return refuse(kLiveNotFound, "refused: no such NPC here");
  const LiveField* f = live_field(field);
  if (f == nullptr) return refuse(kLiveRefused, "refused: no such field");
  // Without the width limit a value would be cut when the snapshot is written: 70000 in a two-byte
  // place would arrive as 4464.
  if (value < 0 || value > widest(*f)) return refuse(kLiveRefused, "refused: out of range");
  LiveNpc& values = live(types, *npc, found.own);
  // Health may reach 0 (the NPC dies); the type's other rules hold as in the NPCs tab.
  if (field == kLiveFieldHealth) {
    values.fields[field] = value;
    // Health above the maximum raises the maximum: 300 on an NPC of 200 makes it 300 of 300. Lower
    // health leaves it, so 50 of 200 shows 25 percent.
    values.max_health = std::max(values.max_health, value);
    const std::uint8_t percent = percent_of(value, values.max_health);
    // The new percent is written back into the player's own list, which the asker refers to, so
    // the view and the kept health agree.
    for (NpcPlace& standing : asker.npcs) {
      if (standing.object_id == npc->object_id) standing.health_percent = percent;
    }
    // Marks this percent as already seen; otherwise the next snapshot would recompute the health
    // from the rounded percent.
    values.shown_percent = percent;
  } else if (field == kLiveFieldMana) {
    if (value > values.fields[32]) return refuse(kLiveRefused, "refused: out of range");
    values.fields[field] = value;
  } else {
    const KeptNpcType* type = types.find(kDemoNpcKinds[npc->kind].npc_type);
    // The type's rule is asked only for fields the type holds; the others are bound by the width
    // check alone.
    const bool type_keeps = type != nullptr && type->fields.count(field) != 0;
    if (type_keeps && !types.field_allows(field, value)) return refuse(kLiveRefused, "refused: out of range");
    values.fields[field] = value;
    // Lowering the ceiling pulls mana down with it: mana 80 becomes 50 when field 32 is set to 50.
    // Raising it leaves mana as it was.
    if (field == 32) values.fields[kLiveFieldMana] = std::min(values.fields[kLiveFieldMana], value);
  }
  return {{short_live_reply(kGmLiveNpcSetAnswer, kLiveDone, index, field)}, record};
}

// Finds the neighbouring index only and changes nothing; the index asked from need not belong to
// an NPC that is still here.
GmAnswer AdminNpcDesk::answer_step(const LiveNpcAsker& asker, const Bytes& request) const {
  if (request.size() != kLiveNpcStepSize) return {{}, refused_size("npc step", request.size())};
  const std::int32_t index = net::get_u16(request.data() + kLiveIndexAt);
  const std::uint8_t direction = request[kLiveStepDirectionAt];
  std::string record = "npc step " + std::to_string(index);
  if (!asker.game_master) {
    return {{short_live_reply(kGmLiveNpcStepAnswer, kLiveNotGm, index)}, record + " " + std::string(kNotGameMaster)};
  }
  if (direction != kStepNext && direction != kStepPrevious) {
    return {{short_live_reply(kGmLiveNpcStepAnswer, kLiveRefused, index)}, record + " refused: no such direction"};
  }
  std::vector<std::int32_t> order;
  // The cast gives both pointers one type, which the braced list needs because the first list is
  // not const.
  for (const std::vector<NpcPlace>* list : {static_cast<const std::vector<NpcPlace>*>(&asker.npcs), &asker.others}) {
    for (const NpcPlace& npc : *list) {
      if (editable(npc)) order.push_back(index_of(npc));
    }
  }
  // Sorting serves the binary searches below, and also brings equal indexes together so that
  // unique can drop an NPC present in both lists.
  std::sort(order.begin(), order.end());
  order.erase(std::unique(order.begin(), order.end()), order.end());
  // The wrap-around below takes front or back, which needs at least one entry.
  if (order.empty()) {
    return {{short_live_reply(kGmLiveNpcStepAnswer, kLiveNotFound, 0)}, record + " refused: no NPC here"};
  }
  std::int32_t to = 0;
  if (direction == kStepNext) {
    // The first index above the given one, wrapping to the lowest. With 2, 5 and 9 here, 5 leads
    // to 9, 7 also to 9, and 9 to 2.
    const auto after = std::upper_bound(order.begin(), order.end(), index);
    to = after == order.end() ? order.front() : *after;
  } else {
    // The last index below the given one, wrapping to the highest. With 2, 5 and 9 here, 5 leads
    // to 2, 7 to 5, and 2 to 9.
    const auto at = std::lower_bound(order.begin(), order.end(), index);
    to = at == order.begin() ? order.back() : *(at - 1);
  }
  return {{short_live_reply(kGmLiveNpcStepAnswer, kLiveDone, to)}, record + " -> " + std::to_string(to)};
}

GmAnswer AdminNpcDesk::answer_page(const NpcDesk& types, bool game_master, const Bytes& request) const {
  if (request.size() != kDropPageRequestSize) return {{}, refused_size("drops page", request.size())};
  const std::int32_t table_id = i32_at(request, kDropPageTableAt);
  const std::uint8_t page = request[kDropPageIndexAt];
  const std::string record = "drops " + std::to_string(table_id) + " page " + std::to_string(page);
  if (!game_master) {
    return {{drop_page_bytes(kLiveNotGm, table_id, page, nullptr)}, record + " " + std::string(kNotGameMaster)};
  }
  const DropTable* table = types.table(table_id);
  // The refused page still carries the table id and page number that were asked for.
  if (table == nullptr) return {{drop_page_bytes(kDropNoTable, table_id, page, nullptr)}, record + " refused: no such table"};
  return {{drop_page_bytes(kLiveDone, table_id, page, table)}, record};
}

GmAnswer AdminNpcDesk::answer_row_change(NpcDesk& types, bool game_master, const Bytes& request) const {
  if (request.size() != kDropRowChangeSize) return {{}, refused_size("drops row", request.size())};
  const std::int32_t table_id = i32_at(request, kDropChangeTableAt);
  const std::int32_t key = i32_at(request, kDropChangeKeyAt);
  const std::uint8_t column = request[kDropChangeColumnAt];
  const std::uint8_t page = request[kDropChangePageAt];
  const std::int32_t value = i32_at(request, kDropChangeValueAt);
  const std::string record = "drops " + std::to_string(table_id) + " row " + std::to_string(key) + " " +
                             column_name(column) + " = " + std::to_string(value);
  const auto answer_bytes = [&](std::uint8_t status) {
    qm::test::MessageBuilder reply(kMsgGmReply, kGmDropRowAnswer);
    reply.u8(kLiveStatusAt, status).u8(kDropAnswerColumnAt, column).u8(kDropAnswerPageAt, page);
    return reply.i32(kDropAnswerTableAt, table_id).length(kDropAnswerSize).bytes();
  };
  // Refusals send the short answer alone, without the page that follows a successful change.
  const auto refuse = [&](std::uint8_t status, std::string_view why) {
    return GmAnswer{{answer_bytes(status)}, record + " " + std::string(why)};
  };
  if (!game_master) return refuse(kLiveNotGm, kNotGameMaster);
  DropTable* table = types.find_table(table_id);
  if (table == nullptr) return refuse(kDropNoTable, "refused: no such table");
  // The iterator is written through at the end, so no row may be added or removed in between.
  const auto named = std::find_if(table->rows.begin(), table->rows.end(), [&](const DropRow& r) { return r.key == key; });
  if (key < 1 || named == table->rows.end()) return refuse(kLiveRefused, "refused: no such row");
  // The edit is made on a copy and checked as a whole, so a refusal at any later step leaves the
  // table untouched.
  DropRow changed = *named;
  switch (column) {
    case kColumnWeight: changed.weight = value; break;
    case kColumnMin: changed.min_count = value; break;
    case kColumnMax: changed.max_count = value; break;
    case kColumnTier:
      // Tested before the cast to one byte, which would otherwise turn 257 into tier 1.
      if (value < 1 || value > kMostDropTier) return refuse(kLiveRefused, "refused: no such tier");
      changed.tier = static_cast<std::uint8_t>(value);
      break;
    default: return refuse(kLiveRefused, "refused: no such column");
  }
  // The NPCs tab's rules: counts 1 to 10000 with the minimum first, weights
  // not negative (nor, as basis points, above certain), an item once a tier.
  if (changed.weight < 0 || changed.weight > kMostDropWeight || changed.min_count < 1 || changed.max_count > kMostDropCount ||
      changed.min_count > changed.max_count) {
    return refuse(kLiveRefused, "refused: bad counts");
  }
  // The row itself is skipped by key, as it would always match its own item and tier when only a
  // count or weight changes.
  for (const DropRow& other : table->rows) {
    if (other.key != key && other.item == changed.item && other.tier == changed.tier) {
      return refuse(kLiveRefused, "refused: already in that tier");
    }
  }
  *named = changed;
  // The window keeps its page until told again: the changed page follows.
  return {{answer_bytes(kLiveDone), drop_page_bytes(kLiveDone, table_id, page, table)}, record};
}

}  // namespace qm::dev_world
