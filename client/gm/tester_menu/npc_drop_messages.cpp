// Builders of the drop table and spell list requests and bounds-safe readers
// of their replies.
#include "client/gm/tester_menu/npc_drop_messages.h"

#include <algorithm>

#include "client/gm/gm_reply_routing.h"
#include "client/net/messages.h"
#include "common/message_reader.h"

namespace tester_menu {

namespace {

// Writes the two requests into fixed-size byte arrays at named offsets and reads the two replies
// into plain structs. Each builder starts from a zeroed array, puts the request id and sub-command
// first and then its own fields. Each reader turns down a null or short message before touching a
// field, then limits the number of list items it takes. Nothing is remembered between calls and
// the status is handed on without being acted on, so pairing a reply with its request is up to the
// caller.
constexpr std::size_t kDropTableIdAt = 6;
constexpr std::size_t kDropTypeAt = 10;
constexpr std::size_t kDropOperationAt = 12;
constexpr std::size_t kDropTierAt = 13;
constexpr std::size_t kDropItemAt = 14;
constexpr std::size_t kDropWeightAt = 18;
constexpr std::size_t kDropMinAt = 22;
constexpr std::size_t kDropMaxAt = 26;

constexpr std::size_t kSpellTypeAt = 6;
constexpr std::size_t kSpellOperationAt = 8;
constexpr std::size_t kSpellValueAt = 9;

// Both replies keep their status and message flag at these two places; the offsets after them
// differ.
constexpr std::size_t kStatusAt = 6;
constexpr std::size_t kShowAt = 7;

// The fixed part has to add up: the name at 18 plus 48 bytes gives 66, and the message there plus
// 96 gives 162, which is kDropReplyHeaderLength, where the entries begin.
constexpr std::size_t kDropCountAt = 8;
constexpr std::size_t kDropReplyTableAt = 10;
constexpr std::size_t kDropReplyTypeAt = 14;
constexpr std::size_t kDropSharedAt = 16;
constexpr std::size_t kDropNameAt = 18;
constexpr std::size_t kDropNameWidth = 48;
constexpr std::size_t kDropMessageAt = 66;
constexpr std::size_t kMessageWidth = 96;
// Counted from the start of an entry, whose first two bytes are the item id. The last field ends
// at 12 + 4 = 16, the entry length.
constexpr std::size_t kEntryTierAt = 2;
constexpr std::size_t kEntryWeightAt = 4;
constexpr std::size_t kEntryMinAt = 8;
constexpr std::size_t kEntryMaxAt = 12;

// The message at 18 plus 96 bytes ends at 114, where the spell ids begin, one byte each. That
// leaves 32 bytes up to kSpellReplyLength, so kMaxNpcSpells cannot grow past 32 without a longer
// reply.
constexpr std::size_t kSpellReplyTypeAt = 8;
constexpr std::size_t kSpellCountAt = 10;
constexpr std::size_t kMagicLevelAt = 11;
constexpr std::size_t kOnMapAt = 12;
constexpr std::size_t kMaxManaAt = 14;
constexpr std::size_t kSpellMessageAt = 18;
constexpr std::size_t kSpellIdsAt = 114;

void put_i32(std::uint8_t* at, std::int32_t v) {
  // The cast keeps the bit pattern, so -1 travels as FF FF FF FF.
  qm::shared::net::put_u32(at, static_cast<std::uint32_t>(v));
}

}  // namespace

std::array<std::uint8_t, kDropRequestLength> drop_table_request(std::int32_t table_id,
                                                                std::int32_t npc_type,
                                                                int operation,
                                                                const DropEntry& entry) {
  std::array<std::uint8_t, kDropRequestLength> m{};
  qm::shared::net::put_u32(m.data(), gm_message::kRequestId);
  qm::shared::net::put_u16(m.data() + gm_message::kSubCommandAt, kDropTableRequest);
  put_i32(m.data() + kDropTableIdAt, table_id);
  // Only the low 16 bits are sent: type 65537 would go out as 1.
  qm::shared::net::put_u16(m.data() + kDropTypeAt, static_cast<std::uint16_t>(npc_type));
  m[kDropOperationAt] = static_cast<std::uint8_t>(operation);
  m[kDropTierAt] = static_cast<std::uint8_t>(entry.tier);
  put_i32(m.data() + kDropItemAt, entry.item_id);
  put_i32(m.data() + kDropWeightAt, entry.weight);
  put_i32(m.data() + kDropMinAt, entry.min_count);
  put_i32(m.data() + kDropMaxAt, entry.max_count);
  return m;
}

std::array<std::uint8_t, kSpellRequestLength> npc_spell_request(std::int32_t npc_type,
                                                                int operation, int value) {
  std::array<std::uint8_t, kSpellRequestLength> m{};
  qm::shared::net::put_u32(m.data(), gm_message::kRequestId);
  qm::shared::net::put_u16(m.data() + gm_message::kSubCommandAt, kNpcSpellRequest);
  qm::shared::net::put_u16(m.data() + kSpellTypeAt, static_cast<std::uint16_t>(npc_type));
  m[kSpellOperationAt] = static_cast<std::uint8_t>(operation);
  // Out-of-range values are pulled to the nearest end, 300 to 255 and -1 to 0, while the operation
  // above is simply cut to its low byte.
  m[kSpellValueAt] = static_cast<std::uint8_t>(std::clamp(value, 0, 255));
  return m;
}

std::optional<DropTableReply> read_drop_table_reply(const std::uint8_t* message,
                                                    std::size_t length) {
  // Also protects the subtraction further down: with a shorter length the unsigned result would
  // wrap to a huge number of entries.
  if (message == nullptr || length < kDropReplyHeaderLength) return std::nullopt;
  const qm::common::MessageReader r(message, length);
  DropTableReply out;
  out.status = r.u8(kStatusAt);
  out.show_message = r.u8(kShowAt) != 0;
  out.table_id = r.i32(kDropReplyTableAt);
  out.npc_type = r.i16(kDropReplyTypeAt);
  out.shared_by = r.u16(kDropSharedAt);
  out.name = r.text(kDropNameAt, kDropNameWidth);
  out.message = r.text(kDropMessageAt, kMessageWidth);
  // Whole entries that really arrived: 200 bytes leave 38 after the header, and 38 / 16 gives 2,
  // with the last 6 bytes ignored.
  const std::size_t present = (length - kDropReplyHeaderLength) / kDropReplyEntryLength;
  // The smaller number wins, so an announced 5 with 2 entries present reads 2, and an announced 1
  // reads 1.
  const std::size_t count = std::min<std::size_t>(r.u16(kDropCountAt), present);
  out.entries.reserve(count);
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t at = kDropReplyHeaderLength + kDropReplyEntryLength * k;
    DropEntry e;
    // The item id takes two bytes here, although the request sends it in four.
    e.item_id = r.i16(at);
    e.tier = r.u8(at + kEntryTierAt);
    e.weight = r.i32(at + kEntryWeightAt);
    e.min_count = r.i32(at + kEntryMinAt);
    e.max_count = r.i32(at + kEntryMaxAt);
    out.entries.push_back(e);
  }
  return out;
}

std::optional<NpcSpellReply> read_npc_spell_reply(const std::uint8_t* message,
                                                  std::size_t length) {
  // The reply has one fixed size, so even an empty spell list must arrive at full length. That is
  // why the ids below are limited by kMaxNpcSpells and not by the length.
  if (message == nullptr || length < kSpellReplyLength) return std::nullopt;
  const qm::common::MessageReader r(message, length);
  NpcSpellReply out;
  out.status = r.u8(kStatusAt);
  out.show_message = r.u8(kShowAt) != 0;
  out.npc_type = r.i16(kSpellReplyTypeAt);
  out.magic_level = r.i8(kMagicLevelAt);
  out.on_map = r.i16(kOnMapAt);
  out.max_mana = r.i32(kMaxManaAt);
  out.message = r.text(kSpellMessageAt, kMessageWidth);
  constexpr auto kMost = static_cast<std::size_t>(kMaxNpcSpells);
  // A count byte of 200 is cut to kMaxNpcSpells, which keeps the reads inside the id field.
  const std::size_t count = std::min(static_cast<std::size_t>(r.u8(kSpellCountAt)), kMost);
  out.spells.reserve(count);
  for (std::size_t k = 0; k < count; ++k) out.spells.push_back(r.u8(kSpellIdsAt + k));
  return out;
}

}  // namespace tester_menu
