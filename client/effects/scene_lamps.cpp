// Until the light layer draws them, lamps are only kept by tile.
#include "client/effects/scene_lamps.h"

#include <cstdint>
#include <unordered_map>

#include "client/base/static_reset.h"

namespace {

std::unordered_map<std::uint64_t, SceneLighting::Lamp>& lamp_map() {
  static std::unordered_map<std::uint64_t, SceneLighting::Lamp> lamps;
  return lamps;
}
[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { SceneLighting::clear_lamps(); });

// Packs both coordinates into one key, x in the high half. Going through uint32 stops a negative y
// from spreading its sign into the x bits: (1, -1) gives 0x00000001FFFFFFFF.
std::uint64_t tile_key(int tile_x, int tile_y) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(tile_x)) << 32) |
         static_cast<std::uint32_t>(tile_y);
}

}  // namespace

void SceneLighting::add_lamp(int x, int y, int tile_x, int tile_y) {
  lamp_map()[tile_key(tile_x, tile_y)] = Lamp{x, y, tile_x, tile_y};
}

// Returns copies in no fixed order, so a caller may add or clear lamps while walking the result.
std::vector<SceneLighting::Lamp> SceneLighting::lamps() {
  std::vector<Lamp> out;
  out.reserve(lamp_map().size());
  for (const auto& entry : lamp_map()) out.push_back(entry.second);
  return out;
}

void SceneLighting::clear_lamps() { lamp_map().clear(); }
