/*
 * Copies the item fields of a notice into a CItem, with the byte offsets taken from a table rather
 * than written into the reader. Two constant tables describe the two message shapes, and
 * read_item_fields works through whichever one it is given, skipping the optional fields that the
 * table leaves unset. Required offsets default to 0, so one left out of a table would read from
 * the start of the message.
 */
#include "client/world/notify/item_field_layout.h"

#include <array>

#include "client/windows/items/item.h"
#include "client/world/notify/item_notices.h"

namespace {
constexpr std::size_t kNameField = 42;
constexpr std::size_t kNameKept = 41;
}  // namespace

const ItemFieldLayout kSafekeepingItemLayout = [] {
  ItemFieldLayout l;
  l.item_id = 94;
  l.count = 52;
  l.durability = 66;
  l.colour = 70;
  l.colour_variant = 71;
  l.stat_bytes = 74;
  l.stat_words = 80;
  l.extra_bytes = 86;
  l.attribute1 = 91;
  l.attribute2 = 93;
  l.attribute3 = 98;
  l.state_words = 100;
  l.custom_image_id = 108;
  return l;
}();

const ItemFieldLayout kRecoveryItemLayout = [] {
  ItemFieldLayout l;
  l.item_id = 89;
  l.name = 7;
  l.count = 49;
  l.durability = 63;
  l.colour = 67;
  l.colour_variant = 68;
  l.stat_bytes = 72;
  l.epic_marker = 87;
  l.attribute1 = 69;
  l.attribute2 = 71;
  l.attribute3 = 93;
  l.state_words = 95;
  return l;
}();

void read_item_fields(const NotifyReader& m, const ItemFieldLayout& l, CItem& item) {
  item.id = m.i16(l.item_id);
  if (l.name) item.name = m.text(*l.name, kNameField).substr(0, kNameKept);
  item.count = m.u64(l.count);
  item.durability = static_cast<std::int16_t>(m.u16(l.durability));
  item.colour = m.u8(l.colour);
  item.dye = m.u8(l.colour_variant);
  m.copy(l.stat_bytes, item.attribute_bytes.data(), item.attribute_bytes.size());
  if (l.stat_words) {
    for (std::size_t i = 0; i < item.gem_id.size(); ++i) item.gem_id[i] = m.u16(*l.stat_words + 2 * i);
  }
  if (l.extra_bytes) {
    std::array<std::uint8_t, 5> bytes{};
    m.copy(*l.extra_bytes, bytes.data(), bytes.size());
    set_gem_levels_and_flags(item, bytes);
  }
  if (l.epic_marker) item.epic = m.u8(*l.epic_marker);
  // These three come separately from the four state words below; the middle one is sent as a
  // single byte and widened.
  item.attribute_words[4] = static_cast<std::int16_t>(m.u16(l.attribute1));
  item.attribute_words[5] = m.u8(l.attribute2);
  item.attribute_words[6] = static_cast<std::int16_t>(m.u16(l.attribute3));
  // With state_words at 100 the words are read at 100, 102, 104 and 106, which ends right before
  // the image id at 108.
  for (std::size_t i = 0; i < 4; ++i) {
    item.attribute_words[i] = static_cast<std::int16_t>(m.u16(l.state_words + 2 * i));
  }
  if (l.custom_image_id) item.appearance_key = m.u64(*l.custom_image_id);
}
