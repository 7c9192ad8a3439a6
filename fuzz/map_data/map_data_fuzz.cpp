// Feeds arbitrary bytes to the map file reader as the whole ".amd" file, then
// asks the window and grid questions at places taken from the same bytes. One
// map object lives across inputs, as in the client, so a load always lands on
// what the previous one left.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "client/world/hud/floating_text_list.h"
#include "client/world/map/map_data.h"

// No game screen runs here, so no floating texts either.
FloatingTextList* get_floating_texts() { return nullptr; }

namespace {

std::int16_t i16_at(const std::uint8_t* data, std::size_t size, std::size_t at) {
  if (size < 2) return 0;
  const std::size_t n = at % (size - 1);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(data[n] | (data[n + 1] << 8)));
}

CMapData& the_map() {
  static CMapData* map = [] {
    // A folder of our own as the working folder: the reader resolves
    // "mapdata/..." against it.
    char pattern[] = "/tmp/qm_fuzz_map_data_XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (dir == nullptr) std::abort();
    std::filesystem::current_path(dir);
    std::filesystem::create_directories("mapdata");
    return new CMapData(nullptr);
  }();
  return *map;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CMapData& map = the_map();
  {
    std::ofstream out("mapdata/fuzz.amd", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  map.open_map_data_file("mapdata/fuzz.amd");

  // Sizes that were accepted name tiles inside the grid.
  if (map.map_size_x >= 1 && map.map_size_x <= kMapGridSize && map.map_size_y >= 1 &&
      map.map_size_y <= kMapGridSize) {
    if (map.tile_at(map.map_size_x - 1, map.map_size_y - 1) == nullptr) __builtin_trap();
  }

  map.set_pivot(i16_at(data, size, 0), i16_at(data, size, 2));
  for (std::size_t k = 0; k < 8; ++k) {
    const int x = i16_at(data, size, 4 + 4 * k);
    const int y = i16_at(data, size, 6 + 4 * k);
    map.can_move_to(x, y);
    map.is_teleport_at(x, y);
    map.is_water_at(x, y, i16_at(data, size, 8 * k + 1) * 4096, i16_at(data, size, 8 * k + 3));
    std::string name;
    std::int16_t type = 0;
    std::uint16_t id = 0;
    std::uint8_t appearance[kMapAppearanceBytes];
    map.get_object_at(x, y, name, type, appearance, id);
    map.set_text_slot(static_cast<std::uint16_t>(x), x, y, 3);
    map.release_text_slot(x, y);
    map.forget_corpse_text_slot(x, y);
  }
  map.remove_duplicate_object(static_cast<std::uint16_t>(i16_at(data, size, 5)),
                              i16_at(data, size, 7), i16_at(data, size, 9));
  return 0;
}
