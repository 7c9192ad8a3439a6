// Clearing the Slime King's objects when a world boss takes the map or its
// event is cancelled: the living object and the corpse layer of every cell.
#include "client/core/game.h"
#include "client/world/hud/floating_text_list.h"
#include "client/world/map/map_data.h"

namespace {

constexpr std::int16_t kSlimeKingType = 105;

void release_text(std::int32_t slot) {
  if (slot == 0) return;
  if (FloatingTextList* texts = get_floating_texts()) texts->remove_slot(slot);
}

// Forgets where the id stands when it is at this tile; a corpse is kept negated.
void release_index(CMapData& map, std::uint16_t id, int x, int y) {
  if (id == 0 || id >= kObjectIdTableSize) return;
  if (map.x_by_id[id] == x && map.y_by_id[id] == y) {
    map.x_by_id[id] = 0;
    map.y_by_id[id] = 0;
  }
}

}  // namespace

void CGame::remove_slime_king_objects() {
  if (!map_data) return;
  CMapData& map = *map_data;
  for (int dx = 0; dx < kObjectWindowSize; ++dx) {
    for (int dy = 0; dy < kObjectWindowSize; ++dy) {
      MapCell& cell = *map.cell_at_offset(dx, dy);
      const int x = map.pivot_x + dx;
      const int y = map.pivot_y + dy;
      if (cell.object_type == kSlimeKingType) {
        const std::uint16_t id = cell.object_id;
        cell.clear_living_occupant();
        cell.motion.clear();
        release_index(map, id, x, y);
      }
      if (cell.corpse_type == kSlimeKingType) {
        release_index(map, cell.corpse_id, -x, -y);
        release_text(cell.corpse_text_slot);
        cell.corpse_text_slot = 0;
        cell.corpse_id = 0;
        cell.corpse_type = 0;
        cell.corpse_npc_type = -1;
        cell.corpse_name.clear();
      }
    }
  }
}
