// Where the notices that carry a whole item keep each item field. A layout
// names the offset of each field; fields a notice does not send are absent.
#pragma once

#include <cstddef>
#include <optional>

#include "client/world/notify/notify_families.h"

class CItem;

struct ItemFieldLayout {
  std::size_t item_id = 0;
  std::optional<std::size_t> name;  // 42-byte field, at most 41 characters kept
  std::size_t count = 0;
  std::size_t durability = 0;
  std::size_t colour = 0;
  std::size_t colour_variant = 0;
  std::size_t stat_bytes = 0;
  std::optional<std::size_t> stat_words;
  // All five extra bytes, or only the fourth (the epic marker).
  std::optional<std::size_t> extra_bytes;
  std::optional<std::size_t> epic_marker;
  std::size_t attribute1 = 0;
  std::size_t attribute2 = 0;
  std::size_t attribute3 = 0;
  std::size_t state_words = 0;
  std::optional<std::size_t> custom_image_id;
};

// The item put into safekeeping, and the entry of the recovery list.
extern const ItemFieldLayout kSafekeepingItemLayout;
extern const ItemFieldLayout kRecoveryItemLayout;

void read_item_fields(const NotifyReader& message, const ItemFieldLayout& layout, CItem& item);
