// Finding a player or character by name in the object window, for the
// cameras that follow someone the server names.
#include <algorithm>
#include <cmath>
#include <limits>

#include "client/core/game.h"
#include "client/world/map/map_data.h"

namespace {

constexpr int kTile = 32;
constexpr int kFirstCharacterType = 1;
constexpr int kLastCharacterType = 6;
// Server names hold ten characters and their terminator.
constexpr std::size_t kNameLength = 11;
// A slide never reaches two tiles; a larger offset is a broken record.
constexpr float kMaxMotionOffset = 64.0F;

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_name(const std::string& cell_name, const std::string& wanted) {
  const std::size_t a = std::min(cell_name.size(), kNameLength);
  const std::size_t b = std::min(wanted.size(), kNameLength);
  if (a != b) return false;
  for (std::size_t i = 0; i < a; ++i) {
    if (ascii_lower(cell_name[i]) != ascii_lower(wanted[i])) return false;
  }
  return true;
}

float motion_part(float offset) {
  if (!std::isfinite(offset) || std::fabs(offset) > kMaxMotionOffset) return 0.0F;
  return offset;
}

}  // namespace

bool CGame::find_named_object(const std::string& name, float hint_x, float hint_y, float& x,
                              float& y, std::int32_t& tile_x, std::int32_t& tile_y) const {
  const CMapData* map = map_data.get();
  if (map == nullptr || name.empty()) return false;
  if (map->cells.size() < static_cast<std::size_t>(kObjectWindowCells)) return false;
  bool found = false;
  float best = std::numeric_limits<float>::infinity();
  for (int dx = 0; dx < kObjectWindowSize; ++dx) {
    for (int dy = 0; dy < kObjectWindowSize; ++dy) {
      const MapCell* cell = map->cell_at_offset(dx, dy);
      if (cell == nullptr || cell->object_type < kFirstCharacterType ||
          cell->object_type > kLastCharacterType || !same_name(cell->name, name)) {
        continue;
      }
      const int tx = map->pivot_x + dx;
      const int ty = map->pivot_y + dy;
      if (tx < 0 || ty < 0 || tx >= map->map_size_x || ty >= map->map_size_y) continue;
      const float ox = static_cast<float>(tx * kTile) + motion_part(cell->motion.offset_x);
      const float oy = static_cast<float>(ty * kTile) + motion_part(cell->motion.offset_y);
      const float d = (ox - hint_x) * (ox - hint_x) + (oy - hint_y) * (oy - hint_y);
      // A non-finite hint still finds the first match.
      if (found && !(d < best)) continue;
      found = true;
      best = d;
      x = ox;
      y = oy;
      tile_x = tx;
      tile_y = ty;
    }
  }
  return found;
}
