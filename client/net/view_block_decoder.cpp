// Decoding of the view block, bounded by the block's own length: the server's
// entry count and flags never make the decoder read past the message.
#include <algorithm>
#include <cstring>

#include "client/base/logger.h"
#include "client/net/messages.h"
#include "client/net/net_log.h"
#include "client/net/npc_type.h"
#include "client/net/view_block.h"

namespace qm::shared::net {
namespace {

// Passed to the logger as the channel of both warnings below.
constexpr int kNetworkLogChannel = 1;
constexpr char kNoCountLine[] = "[ViewBlock] a block of %zu byte has no entry count; ignored";
constexpr char kCutShortLine[] =
    "[ViewBlock] entry %zu of %zu runs past the block's %zu bytes; the rest of the block is ignored";

// The name is the player record's last field: it starts at 143, and 143 + 11 = 154, the record
// size.
constexpr std::size_t kPlayerNameWidth = 11;
constexpr std::size_t kNpcNameWidth = 5;
// Where the NPC form's two appearance bytes and status go in the full blocks.
constexpr std::size_t kNpcAppearanceAt = 26;
// Status runs from offset 7 to 25, where the five-byte name starts; health at offset 30 closes the
// 31-byte record.
constexpr std::size_t kNpcStatusSize = 18;

std::int16_t get_i16(const std::uint8_t* p) { return static_cast<std::int16_t>(get_u16(p)); }

std::size_t object_size(std::uint16_t object_id) {
  return object_id < kFirstNpcObjectId ? kViewPlayerRecordSize : kViewNpcRecordSize;
}

// The size of the entry at `p` when all of it lies within `left` bytes, else 0.
// An entry is applied whole or not at all.
std::size_t entry_size(const std::uint8_t* p, std::size_t left) {
  if (left < kViewEntryHeadSize) return 0;
  const std::uint8_t flags = p[4];
  std::size_t size = kViewEntryHeadSize;
  // The living object comes first, then the dead one. Each record's length depends on its own id,
  // so two bytes must be there before the id is read. size never exceeds left at this point, so
  // the unsigned subtraction cannot wrap.
  for (std::uint8_t bit : {std::uint8_t{0x01}, std::uint8_t{0x02}}) {
    if ((flags & bit) == 0) continue;
    if (left - size < 2) return 0;
    size += object_size(get_u16(p + size));
    if (size > left) return 0;
  }
  // Item and effect have fixed sizes, so one check at the end covers both. An NPC with an item,
  // flags 0x05, takes 5 + 31 + 17 = 53 bytes.
  if (flags & 0x04) size += kViewItemRecordSize;
  if (flags & 0x08) size += kViewEffectRecordSize;
  return size <= left ? size : 0;
}

// Reads an object record whose whole size entry_size has checked.
std::size_t read_object(const std::uint8_t* p, const NpcType* npc_types, ViewObject& out) {
  // The caller reuses one ViewObject for all records, so both branches must write every field; one
  // left out would keep the previous object's value.
  out.object_id = get_u16(p);
  if (out.object_id < kFirstNpcObjectId) {
    out.is_npc = false;
    out.sprite_type = get_i16(p + 2);
    out.npc_type = -1;
    out.direction = p[4];
    std::memcpy(out.appearance.data(), p + 5, out.appearance.size());
    std::memcpy(out.status.data(), p + 73, out.status.size());
    out.name = read_text_field(p + 143, kPlayerNameWidth);
    out.health_percent = 0;
    return kViewPlayerRecordSize;
  }
  out.is_npc = true;
  // Read unsigned so that one comparison bounds the table index: a wire value of -1 becomes 65535
  // and fails it. npc_type still keeps the signed value, and sprite_type stays 0 for types without
  // a present table entry.
  const std::uint16_t type = get_u16(p + 2);
  out.npc_type = static_cast<std::int16_t>(type);
  out.sprite_type = 0;
  if (npc_types != nullptr && type < kNpcTypeCount && npc_types[type].present != 0) {
    out.sprite_type = npc_types[type].sprite_type;
  }
  out.direction = p[4];
  out.appearance.fill(0);
  out.appearance[kNpcAppearanceAt] = p[5];
  out.appearance[kNpcAppearanceAt + 1] = p[6];
  out.status.fill(0);
  std::memcpy(out.status.data(), p + 7, kNpcStatusSize);
  out.name = read_text_field(p + 25, kNpcNameWidth);
  out.health_percent = p[30];
  return kViewNpcRecordSize;
}

void log_cut_short(std::size_t entry, std::size_t count, std::size_t length) {
  if (!qm::logger::is_enabled(qm::logger::warn)) return;
  // entry counts from zero, the log line from one.
  qm::logger::write(kNetworkLogChannel, qm::logger::warn,
                    format_log(kCutShortLine, entry + 1, count, length));
}

}  // namespace

ViewBlockResult decode_view_block(std::int16_t origin_x, std::int16_t origin_y,
                                  const std::uint8_t* block, std::size_t length,
                                  const NpcType* npc_types, ViewBlockSink& sink) {
  if (block == nullptr || length == 0) return ViewBlockResult::kComplete;
  if (length < 2) {
    if (qm::logger::is_enabled(qm::logger::warn)) {
      qm::logger::write(kNetworkLogChannel, qm::logger::warn, format_log(kNoCountLine, length));
    }
    return ViewBlockResult::kCutShort;
  }
  const std::int16_t signed_count = get_i16(block);
  // The count is signed: 0xFFFF reads as -1 and, like 0, means a complete block without entries.
  if (signed_count < 1) return ViewBlockResult::kComplete;
  const auto count = static_cast<std::size_t>(signed_count);

  // at stays within length, because entry_size never answers more than the bytes left. With fewer
  // entries than the count promises, the bytes left reach 0 and the block ends as cut short.
  std::size_t at = 2;
  // The sink gets references to these two reused records, so it must copy what it wants to keep
  // after the callback.
  ViewObject object;
  ViewItem item;
  for (std::size_t entry = 0; entry < count; ++entry) {
    const std::size_t size = entry_size(block + at, length - at);
    if (size == 0) {
      log_cut_short(entry, count, length);
      return ViewBlockResult::kCutShort;
    }
    const std::uint8_t* head = block + at;
    // The sum is made in int, so an origin of 32000 and an offset of 1000 give 33000 instead of
    // wrapping at 16 bits.
    const int tile_x = origin_x + get_i16(head);
    const int tile_y = origin_y + get_i16(head + 2);
    const std::uint8_t flags = head[4];
    const std::uint8_t* p = head + kViewEntryHeadSize;
    at += size;

    if (flags & 0x01) {
      // read_object answers the same size entry_size counted for this id, which leaves p on the
      // next part the flags announce.
      p += read_object(p, npc_types, object);
      sink.on_object(tile_x, tile_y, object);
    }
    if (flags & 0x02) {
      p += read_object(p, npc_types, object);
      sink.on_dead_object(tile_x, tile_y, object);
    }
    if (flags & 0x04) {
      item.item_id = get_u16(p);
      std::memcpy(item.attributes.data(), p + 2, item.attributes.size());
      // A negative quantity reaches the sink as 0.
      item.quantity = std::max<std::int16_t>(get_i16(p + 9), 0);
      item.attribute_a = get_i16(p + 11);
      item.attribute_b = get_i16(p + 13);
      item.highlight_ms = get_u16(p + 15);
      p += kViewItemRecordSize;
      sink.on_ground_item(tile_x, tile_y, item);
    }
    // The effect is the entry's last part, so p needs no further step.
    if (flags & 0x08) sink.on_map_effect(tile_x, tile_y, get_u16(p), get_i16(p + 2));
  }
  // Bytes after the last counted entry are ignored and do not change the result.
  return ViewBlockResult::kComplete;
}

}  // namespace qm::shared::net
