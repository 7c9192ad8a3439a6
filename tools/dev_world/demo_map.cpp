// The demo map as the server sees it, read with the client's own map reader so
// both sides agree on every blocked tile.
#include "tools/dev_world/demo_map.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "client/world/map/map_data.h"
#include "tools/dev_world/art_map3d.h"
#include "tools/dev_world/art_voice_note.h"
#include "tools/dev_world/demo_buildings.h"
#include "tools/dev_world/world_generator.h"

namespace qm::dev_world {

DemoMap DemoMap::load(const std::filesystem::path& world_folder) {
  const std::filesystem::path path = world_folder / kDemoMapPath;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    throw std::runtime_error("dev_world_server: no map file " + path.string() +
                             " (write the world with dev_world_gen first)");
  }
  // The reader fills a grid of the client's full map size; kept off the stack.
  auto reader = std::make_unique<CMapData>(nullptr);
  reader->open_map_data_file(path.string());
  const int width = reader->map_size_x;
  const int height = reader->map_size_y;
  if (width < 1 || height < 1 || width > kMapGridSize || height > kMapGridSize) {
    throw std::runtime_error("dev_world_server: map file " + path.string() + " holds no tiles");
  }
  DemoMap map = open_field(width, height);
  const std::int16_t building = demo_building_sprite();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const MapTile* tile = reader->tile_at(x, y);
      map.set_blocked(x, y, tile == nullptr || tile->walkable == 0);
      if (tile != nullptr && tile->object_sprite == building) map.add_house({x, y, tile->object_frame});
    }
  }
  // A world written before the hill file simply has no hill trip.
  std::ifstream hill(world_folder / kDemo3dHillPath);
  MapHillTop top;
  if (hill >> top.x >> top.y && map.inside(top.x, top.y)) map.set_hill_top(top);
  std::ifstream quarry(world_folder / kDemo3dQuarryPath);
  MapHillTop middle;
  if (quarry >> middle.x >> middle.y && map.inside(middle.x, middle.y)) map.set_quarry(middle);
  // Likewise a world without the media library has no voice note.
  std::ifstream voice(world_folder / kDemoVoiceNotePath, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(voice)), std::istreambuf_iterator<char>());
  constexpr std::size_t kLargestNote = 2 + 32768;
  if (bytes.size() > 2 && bytes.size() <= kLargestNote) {
    const auto frames = static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
    map.set_voice_note(frames, std::vector<std::uint8_t>(bytes.begin() + 2, bytes.end()));
  }
  return map;
}

DemoMap DemoMap::open_field(int width, int height) {
  DemoMap map;
  if (width < 1 || height < 1) return map;
  map.width_ = width;
  map.height_ = height;
  map.blocked_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  return map;
}

bool DemoMap::walkable(int x, int y) const {
  return inside(x, y) && blocked_[static_cast<std::size_t>(y) * width_ + x] == 0;
}

void DemoMap::set_blocked(int x, int y, bool blocked) {
  if (inside(x, y)) blocked_[static_cast<std::size_t>(y) * width_ + x] = blocked ? 1 : 0;
}

}  // namespace qm::dev_world
