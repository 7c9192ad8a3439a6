/*
 * Loads worn equipment from one metadata entry at a time into a shared sprite table. The caller's
 * running counter decides whether an entry belongs to the current slice; if so, its archive name
 * is checked and built, the two pose sets are stored, and then the companion archive adds one more
 * pose per set. Slices only fit together if entries come in the same order on each pass.
 */
#include "client/core/loading/equipment_loader.h"

#include <exception>

#include "client/assets/pak_file.h"
#include "client/core/loading/sprite_keys.h"
#include "client/core/loading/store_sprite.h"
#include "client/windows/items/item_sprite_metadata.h"

namespace qm::loading {

namespace sprite = qm::shared::sprite;
namespace keys = qm::loading_keys;

namespace {

bool ends_with_pak_any_case(std::string_view name) {
  // A bare ".pak" does not count as an ending, so stripping never leaves an empty name.
  if (name.size() <= 4) return false;
  const std::string_view tail = name.substr(name.size() - 4);
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return tail[0] == '.' && lower(tail[1]) == 'p' && lower(tail[2]) == 'a' && lower(tail[3]) == 'k';
}

// The metadata file is outside input; its names must stay below "items/".
bool escapes_items_folder(std::string_view name) {
  // Reads the first character, so the name must not be empty; the caller tests that first.
  if (name.front() == '/' || name.front() == '\\') return true;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t stop = name.find_first_of("/\\", start);
    if (stop == std::string_view::npos) stop = name.size();
    if (name.substr(start, stop - start) == "..") return true;
    start = stop + 1;
  }
  return false;
}

// Both sets use the same layout per id, and the second lies a fixed distance after the first.
std::int64_t equipment_key(std::int16_t id, std::int32_t pose, bool second_set) {
  std::int32_t key = keys::kEquipPoses * id + pose;
  if (second_set) key += keys::kEquipSecondSet;
  return key;
}

}  // namespace

// "Sword.PAK" becomes "items/Sword".
std::optional<std::string> equipment_archive_name(std::string_view pak_file) {
  if (pak_file.empty() || escapes_items_folder(pak_file)) return std::nullopt;
  std::string_view base = pak_file;
  if (ends_with_pak_any_case(base)) base.remove_suffix(4);
  return "items/" + std::string(base);
}

void load_equipment_entry(SpriteTable& equipment, const ItemSpriteMeta& entry,
                          std::int32_t& counter, std::int32_t start, std::int32_t end) {
  // Counted before any check, so skipped and empty entries still take a position and later ones
  // keep theirs.
  const std::int32_t position = counter++;
  if (position < start || position >= end) return;
  if (entry.pak_file.empty()) return;
  const std::optional<std::string> archive = equipment_archive_name(entry.pak_file);
  if (!archive) {
    sprite::warn_load_failure(kEquipmentSkippedFormat, entry.pak_file, kEquipmentUnsafeReason);
    return;
  }
  const std::int16_t id = entry.id;
  try {
    sprite::with_pak(*archive, [&](sprite::PakFile& pak) {
      const std::uint32_t count = pak.sprite_count();
      for (int set = 0; set < 2; ++set) {
        for (std::int32_t column = 0; column < 12; ++column) {
          if (id < 0) continue;
          const std::int64_t key = equipment_key(id, column, set == 1);
          if (key < 0) continue;
          // The sets follow each other in the archive: pose 3 of the second set is entry 15. An
          // archive of 12 sprites fills just the first set.
          const auto archive_entry = static_cast<std::uint32_t>(12 * set + column);
          if (archive_entry >= count) continue;
          store_sprite(equipment, key, pak.create_sprite(archive_entry, true));
        }
      }
    });
    sprite::load_p12_companion(*archive, [&](sprite::PakFile& pak) {
      const std::uint32_t count = pak.sprite_count();
      // Entry 0 belongs to the first set and entry 1 to the second; further entries are ignored.
      for (std::uint32_t i = 0; i < 2 && i < count; ++i) {
        if (id < 0) continue;
        const std::int64_t key = equipment_key(id, keys::kEquipCompanionPose, i == 1);
        if (key < 0) continue;
        store_sprite(equipment, key, pak.create_sprite(i, true));
      }
    });
  } catch (const std::exception& error) {
    // Sprites stored before the failure stay in the table, and an error leaving the main archive's
    // load also skips the companion.
    sprite::warn_load_failure(kEquipmentFailedFormat, *archive, error.what());
  }
}

}  // namespace qm::loading
