/*
 * Turns a recovery message's bytes into entries or a status text. `read_entries` settles how many
 * entries may be read before `read_entry` decodes one at its fixed offsets, so the decoder itself
 * checks no bounds.
 */
#include "client/windows/items/recovery_entry.h"

#include <algorithm>

#include "common/message_reader.h"

namespace recovery {

namespace {

RecoveryEntry read_entry(const qm::common::MessageReader& m, std::size_t at) {
  RecoveryEntry e;
  e.entry_id = m.i32(at + 0);
  e.price = m.i32(at + 4);
  e.item_id = m.i16(at + 8);
  e.count = m.i16(at + 10);
  // Each attribute is the first byte of a two-byte field.
  e.primary_type = m.u8(at + 12);
  e.primary_value = m.u8(at + 14);
  e.secondary_type = m.u8(at + 16);
  e.secondary_value = m.u8(at + 18);
  e.upgrade_level = m.u8(at + 20);
  e.durability = m.i16(at + 22);
  e.special_a = m.i16(at + 24);
  e.special_b = m.i16(at + 26);
  e.damage_vs_bonus = m.i16(at + 28);
  e.colour = m.u8(at + 30);
  // Ids take two bytes each (32, 34, 36) and levels one (38, 39, 40), which puts the next field at
  // 41.
  for (std::size_t g = 0; g < e.gem_ids.size(); ++g) {
    e.gem_ids[g] = m.i16(at + 32 + 2 * g);
    e.gem_levels[g] = m.u8(at + 38 + g);
  }
  e.epic = m.u8(at + 41);
  return e;
}

}  // namespace

std::vector<RecoveryEntry> read_entries(const std::uint8_t* message, std::size_t length) {
  const qm::common::MessageReader m(message, length);
  const int declared = m.i16(kCountAt);
  // The length test also guards the unsigned subtraction below from wrapping.
  if (declared <= 0 || !m.has(kEntriesAt, 0)) return {};
  const std::size_t whole = (m.length() - kEntriesAt) / kEntryBytes;
  // With 60 declared and 440 bytes, (440 - 10) / 43 gives 10 whole entries, so 10 are read.
  const std::size_t count = std::min({static_cast<std::size_t>(declared), kMaxEntries, whole});
  std::vector<RecoveryEntry> out;
  out.reserve(count);
  for (std::size_t i = 0; i < count; ++i) out.push_back(read_entry(m, kEntriesAt + kEntryBytes * i));
  return out;
}

std::string read_status(const std::uint8_t* message, std::size_t length) {
  const qm::common::MessageReader m(message, length);
  return m.text(kStatusAt, m.length());
}

}  // namespace recovery
