/*
 * Answers name lookups from two hash maps filled in one pass over the item table, one keyed by the
 * full name, the other by the name cut to its field form. Either lookup rebuilds both maps when
 * the stale flag is set, so a table change that does not set the flag keeps giving the old ids.
 */
#include "client/core/item_name_index.h"

#include <algorithm>

#include "client/windows/items/item.h"

namespace {

constexpr std::size_t kFirstId = 1;
constexpr std::size_t kIdEnd = 7000;
// The name field of the item record holds 41 compared bytes.
constexpr std::size_t kFieldBytes = 41;

// Stored names and searched fields both pass through here, so they compare alike: bytes past 41
// and trailing zeros go, zeros in the middle stay.
std::string_view field_key(std::string_view bytes) {
  bytes = bytes.substr(0, std::min(bytes.size(), kFieldBytes));
  const std::size_t last = bytes.find_last_not_of('\0');
  return last == std::string_view::npos ? std::string_view() : bytes.substr(0, last + 1);
}

}  // namespace

void ItemNameIndex::rebuild(const Table& table) const {
  by_name_.clear();
  by_field_.clear();
  const std::size_t end = std::min(kIdEnd, table.size());
  // Id 0 is left out because the lookups return 0 for "not found".
  for (std::size_t id = kFirstId; id < end; ++id) {
    const CItem* item = table[id].get();
    if (item == nullptr) continue;
    // Ids go upwards, so the first entry of a name is the smallest id.
    by_name_.try_emplace(item->name, static_cast<std::uint16_t>(id));
    by_field_.try_emplace(std::string(field_key(item->name)), static_cast<std::uint16_t>(id));
  }
  // Cleared last, so a rebuild that throws is run again by the next lookup.
  stale_ = false;
}

std::uint16_t ItemNameIndex::first_id(const Table& table, std::string_view name) const {
  if (stale_) rebuild(table);
  const auto it = by_name_.find(name);
  return it == by_name_.end() ? 0 : it->second;
}

std::uint16_t ItemNameIndex::first_id_of_field(const Table& table, const char* field) const {
  if (field == nullptr) return 0;
  if (stale_) rebuild(table);
  const auto it = by_field_.find(field_key(std::string_view(field, kFieldBytes)));
  return it == by_field_.end() ? 0 : it->second;
}
