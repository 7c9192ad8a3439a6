/*
 * Turns the bytes of a profile message into a fixed-size record, reads typed fields out of it by
 * byte offset, and builds the message that saves a card. Numbers are stored low byte first in both
 * directions. record_from_message only copies, so sanitise_record has to be called separately
 * before the texts, frame and style are relied on. The readers answer zero or empty values for a
 * slot, kind or offset out of range.
 */
#include "client/windows/profile/profile_card_record.h"

#include <algorithm>
#include <cstring>

namespace profile_card {

// A short message leaves the rest of the record zero, a long one is cut, and null gives an
// all-zero record.
RecordBytes record_from_message(const std::uint8_t* bytes, std::size_t length) {
  RecordBytes record{};
  if (bytes != nullptr) std::memcpy(record.data(), bytes, std::min(length, kRecordSize));
  return record;
}

// The zeros stop a text that starts before them from running into the fields behind. A frame or
// style number beyond the known count falls back to 0.
void sanitise_record(RecordBytes& record) {
  record[25] = 0;
  record[103] = 0;
  record[183] = 0;
  if (record[184] >= kFrameCount) record[184] = 0;
  if (record[185] >= kStyleCount) record[185] = 0;
}

std::uint16_t CardRecord::u16(std::size_t at) const {
  if (at + 2 > kRecordSize) return 0;
  return static_cast<std::uint16_t>(b_[at] | (b_[at + 1] << 8));
}

// Each byte is widened to unsigned before its shift, so a high top byte cannot reach the sign bit
// of an int.
std::uint32_t CardRecord::u32(std::size_t at) const {
  if (at + 4 > kRecordSize) return 0;
  return static_cast<std::uint32_t>(b_[at]) | (static_cast<std::uint32_t>(b_[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b_[at + 2]) << 16) | (static_cast<std::uint32_t>(b_[at + 3]) << 24);
}

// Ends at the first zero byte, or after `width` bytes when there is none. The width is first cut
// to what is left of the record.
std::string CardRecord::text(std::size_t at, std::size_t width) const {
  if (at >= kRecordSize) return {};
  width = std::min(width, kRecordSize - at);
  const auto* start = b_.data() + at;
  const auto* end = std::find(start, start + width, std::uint8_t{0});
  return std::string(reinterpret_cast<const char*>(start), static_cast<std::size_t>(end - start));
}

std::int32_t CardRecord::showcase(int slot) const {
  if (slot < 0 || slot >= kShowcaseSlots) return 0;
  return i32(50 + 4 * static_cast<std::size_t>(slot));
}

std::int64_t CardRecord::created() const {
  std::uint64_t v = 0;
  // Goes from byte 115 down to 108, so the lowest byte is added last.
  for (int i = 7; i >= 0; --i) v = (v << 8) | b_[108 + static_cast<std::size_t>(i)];
  return static_cast<std::int64_t>(v);
}

std::uint8_t CardRecord::unlock_kind(int kind, int index) const {
  if ((kind != 0 && kind != 1) || index < 0 || index >= 8) return 0;
  // Two runs of eight bytes: kind 1, index 3 is byte 203. Its value in unlock_value starts at byte
  // 252.
  return b_[192 + 8 * static_cast<std::size_t>(kind) + static_cast<std::size_t>(index)];
}

std::int32_t CardRecord::unlock_value(int kind, int index) const {
  if ((kind != 0 && kind != 1) || index < 0 || index >= 8) return 0;
  return i32(208 + 32 * static_cast<std::size_t>(kind) + 4 * static_cast<std::size_t>(index));
}

EquipmentSlot CardRecord::equipment(int slot) const {
  EquipmentSlot e;
  if (slot < 0 || slot >= kEquipmentSlots) return e;
  // Eight bytes a slot, of which the last two are not read. Slot 2 starts at byte 288.
  const std::size_t at = 272 + 8 * static_cast<std::size_t>(slot);
  e.item_id = i16(at);
  e.colour_a = b_[at + 2];
  e.colour_b = b_[at + 3];
  e.upgrade = i16(at + 4);
  return e;
}

EquipmentAttributes CardRecord::attributes(int slot) const {
  EquipmentAttributes a;
  if (slot < 0 || slot >= kEquipmentSlots) return a;
  // Slots are 22 bytes apart: slot 1 starts at byte 398 and its durability at 416.
  const std::size_t at = 376 + 22 * static_cast<std::size_t>(slot);
  for (std::size_t i = 0; i < a.bytes.size(); ++i) a.bytes[i] = b_[at + i];
  for (std::size_t i = 0; i < a.words.size(); ++i) a.words[i] = u16(at + 8 + 2 * i);
  for (std::size_t i = 0; i < a.tail.size(); ++i) a.tail[i] = b_[at + 14 + i];
  a.durability = u16(at + 18);
  return a;
}

// Flattens both kinds into one list, where kind 1, index 3 lands at 11. `received` is set even if
// the record is all zeros.
UnlockTable unlock_table_from(const RecordBytes& record) {
  UnlockTable t;
  const CardRecord r(record);
  t.received = true;
  for (int kind = 0; kind < 2; ++kind) {
    for (int i = 0; i < 8; ++i) {
      t.kinds[static_cast<std::size_t>(8 * kind + i)] = r.unlock_kind(kind, i);
      t.values[static_cast<std::size_t>(8 * kind + i)] = r.unlock_value(kind, i);
    }
  }
  return t;
}

std::array<std::uint8_t, kSaveMessageSize> make_card_save(std::uint16_t flags,
                                                          const std::array<std::int32_t, 3>& showcase,
                                                          const std::string& phrase) {
  // Starts all zero, so the bytes not written below go out as zeros.
  std::array<std::uint8_t, kSaveMessageSize> m{};
  const auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) m[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  put32(0, kSaveMessageId);
  m[6] = static_cast<std::uint8_t>(flags);
  m[7] = static_cast<std::uint8_t>(flags >> 8);
  for (std::size_t i = 0; i < 3; ++i) put32(10 + 4 * i, static_cast<std::uint32_t>(showcase[i]));
  // At most 63 bytes, so the field always ends in a zero.
  std::memcpy(m.data() + 22, phrase.data(), std::min<std::size_t>(phrase.size(), 63));
  return m;
}

}  // namespace profile_card
