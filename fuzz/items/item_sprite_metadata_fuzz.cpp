// Arbitrary bytes as contents/ItemSpriteMetadata.json through the table's
// loader, over a table that already holds an entry: a refused file keeps it,
// an accepted one holds only entries whose fields are in range.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <fstream>
#include <string>
#include <string_view>

#include "client/windows/items/item_sprite_metadata.h"

namespace {

const std::string& file_path() {
  static const std::string path = [] {
    std::string pattern = "/tmp/qm-fuzz-sprite-meta-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::terminate();
    return pattern + "/ItemSpriteMetadata.json";
  }();
  return path;
}

bool load_bytes(ItemSpriteMetadata& table, const char* data, std::size_t size) {
  {
    std::ofstream out(file_path(), std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
  }
  return ItemSpriteMetadata::load(table, file_path());
}

// What the table held before each input: one entry.
const ItemSpriteMetadata& previous() {
  static const ItemSpriteMetadata table = [] {
    constexpr std::string_view kEntry = R"([{"id": -7, "sheet": 3}])";
    ItemSpriteMetadata t;
    if (!load_bytes(t, kEntry.data(), kEntry.size())) __builtin_trap();
    return t;
  }();
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ItemSpriteMetadata table = previous();
  if (!load_bytes(table, reinterpret_cast<const char*>(data), size)) {
    const ItemSpriteMeta* kept = table.find(-7);
    if (table.size() != 1 || kept == nullptr || kept->sheet != 3) __builtin_trap();
    return 0;
  }
  for (const auto& [id, entry] : table) {
    if (entry.id != id) __builtin_trap();
    if (entry.equip_type > 7 && entry.equip_type != ItemSpriteMeta::kEquipNone) __builtin_trap();
    if (entry.has_pak && (entry.sheet != -1 || entry.inventory_frame_index != -1)) __builtin_trap();
    if (!entry.has_pak && (!entry.pak_file.empty() || entry.male.equip_frame_index != -1)) __builtin_trap();
  }
  return 0;
}
