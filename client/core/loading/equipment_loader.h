// Equipment worn on characters: one archive per item display id, two sets of
// 12 poses plus a companion pose each.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class SpriteTable;
struct ItemSpriteMeta;

namespace qm::loading {

inline constexpr std::string_view kEquipmentFailedFormat = "Failed to load equipment pak '{}': {}";
inline constexpr std::string_view kEquipmentSkippedFormat = "Skipped equipment pak '{}': {}";
inline constexpr std::string_view kEquipmentUnsafeReason = "the name leaves the items folder";

// "items/" + the pak_file without a final ".pak" (any letter case); none when
// the pak_file is empty, absolute or has a ".." component.
std::optional<std::string> equipment_archive_name(std::string_view pak_file);

// Counts the entry in `counter` and loads it when its position lies in
// [start, end). Failures are logged; nothing leaves.
void load_equipment_entry(SpriteTable& equipment, const ItemSpriteMeta& entry,
                          std::int32_t& counter, std::int32_t start, std::int32_t end);

}  // namespace qm::loading
