// Where each item's sprites are, by item display id: a sprite archive with
// male and female frames for equipment, or frames of a shared item sheet.
// Read once at start-up from "contents/ItemSpriteMetadata.json".
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

// The file the loading screen reads the table from.
inline constexpr const char* kItemSpriteMetadataFile = "contents/ItemSpriteMetadata.json";

struct ItemSpriteFrames {
  std::int16_t equip_frame_index = -1;
  std::int16_t ground_frame_index = -1;
  std::int16_t pack_frame_index = -1;
  std::int16_t pak_index_start = 0;
  std::int16_t pak_index_end = 0;
};

struct ItemSpriteMeta {
  // Equipment kinds; anything the file names otherwise is kEquipNone.
  static constexpr std::uint8_t kEquipNone = 255;

  std::int16_t id = 0;
  std::string pak_file;
  ItemSpriteFrames male;
  ItemSpriteFrames female;
  std::int16_t inventory_frame_index = -1;
  std::int16_t ground_frame_index = -1;
  std::int16_t sheet = -1;
  std::int16_t sheet_frame = -1;
  std::int16_t sheet_ground_frame = -1;
  // Set for wearable equipment: the entry names its sprite archive.
  bool has_pak = false;
  // 0 weapon, 1 shield, 2 armor, 3 helm, 4 pants, 5 boots, 6 mantle, 7 arm armour.
  std::uint8_t equip_type = kEquipNone;
};

class ItemSpriteMetadata {
 public:
  using Entries = std::map<std::int16_t, ItemSpriteMeta>;

  // The process-wide table, empty until loaded; never destroyed before exit.
  static ItemSpriteMetadata& instance();

  // Replaces the table's entries with the file's. A missing file, broken JSON
  // or a root that is not an array is logged, keeps the old entries and
  // answers false.
  static bool load(ItemSpriteMetadata& table, std::string_view path);

  // Null when the id has no entry.
  const ItemSpriteMeta* find(std::int16_t display_id) const;
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() { entries_.clear(); }

  // In ascending id order; stable while nothing is loaded.
  Entries::const_iterator begin() const { return entries_.begin(); }
  Entries::const_iterator end() const { return entries_.end(); }

 private:
  Entries entries_;
};
