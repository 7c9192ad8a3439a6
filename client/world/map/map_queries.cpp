// The small questions the drawing, the commands, the effects and the picking
// ask the object window and the tile grid.
#include <algorithm>
#include <cstring>

#include "client/world/hud/floating_text_list.h"
#include "client/world/map/map_data.h"

namespace {

// A cell whose animation holds this action still names its occupant, but can_move_to lets others
// onto the tile and get_object_at reports nothing there.
constexpr int kDyingAction = 10;

// Objects that fill three by three tiles and block their neighbours.
bool is_large_blocker(std::int16_t type) {
  return type == 66 || type == 73 || type == 81 || type == 91;
}

// Slot 0 means no text. The caller's field keeps its number, so each caller sets it to 0
// afterwards.
void release_slot(std::int32_t slot) {
  if (slot == 0) return;
  if (FloatingTextList* texts = get_floating_texts()) texts->remove_slot(slot);
}

// Takes the slot into the first cell naming the id, living object first.
bool attach_slot(MapCell& cell, std::uint16_t id, std::int32_t slot) {
  // One cell can hold a living object and a corpse at once, each with its own text slot.
  if (cell.object_id == id) {
    cell.text_slot = slot;
    return true;
  }
  if (cell.corpse_id == id) {
    cell.corpse_text_slot = slot;
    return true;
  }
  return false;
}

}  // namespace

// Corpse fields, motion and animation stay as they are. Any text still held in text_slot is
// removed from the list, so a caller that moves the object elsewhere must first take the slot and
// set it to 0.
void MapCell::clear_living_occupant() {
  object_id = 0;
  object_type = 0;
  npc_type = -1;
  name.clear();
  status_kind = 0;
  release_slot(text_slot);
  text_slot = 0;
}

bool CMapData::can_move_to(int x, int y) const {
  // Widened to 64 bits so that an extreme x or y cannot overflow before the range check.
  const std::int64_t dx = std::int64_t{x} - pivot_x;
  const std::int64_t dy = std::int64_t{y} - pivot_y;
  // The cell and its eight neighbours must all lie in the window.
  if (dx < 1 || dx > kObjectWindowSize - 2 || dy < 1 || dy > kObjectWindowSize - 2) return false;
  const int cx = static_cast<int>(dx);
  const int cy = static_cast<int>(dy);
  const MapCell& cell = *cell_at_offset(cx, cy);
  if (cell.object_type != 0 && cell.animation.action != kDyingAction) return false;
  const MapTile* tile = tile_at(x, y);
  if (tile == nullptr || tile->walkable == 0) return false;
  if (cell.ground_object_kind == 4 || cell.ground_object_kind == 5) return false;
  for (int nx = cx - 1; nx <= cx + 1; ++nx) {
    for (int ny = cy - 1; ny <= cy + 1; ++ny) {
      // The large object is stored only in its middle cell, so a neighbour must be asked: type 66
      // at (10, 10) blocks x 9 to 11 and y 9 to 11.
      if (is_large_blocker(cell_at_offset(nx, ny)->object_type)) return false;
    }
  }
  return true;
}

// Outside the window only name_out is written. A dying occupant is reported as type 0, id 0 and
// false, while an empty cell still returns true, so callers tell it by its type.
bool CMapData::get_object_at(int x, int y, std::string& name_out, std::int16_t& type,
                             std::uint8_t* appearance_out, std::uint16_t& id,
                             std::int16_t* npc_type_out) const {
  const MapCell* cell = cell_at(x, y);
  if (cell == nullptr) {
    name_out.clear();
    return false;
  }
  if (cell->animation.action == kDyingAction) {
    type = 0;
    id = 0;
    name_out.clear();
    if (npc_type_out != nullptr) *npc_type_out = -1;
    return false;
  }
  type = cell->object_type;
  name_out = cell->name;
  if (appearance_out != nullptr) {
    std::memcpy(appearance_out, cell->appearance.data(), kMapAppearanceBytes);
  }
  id = cell->object_id;
  if (npc_type_out != nullptr) *npc_type_out = cell->npc_type;
  return true;
}

std::uint16_t CMapData::get_object_id_at(int x, int y) const {
  const MapCell* cell = cell_at(x, y);
  if (cell == nullptr) return 0;
  return cell->object_id != 0 ? cell->object_id : cell->corpse_id;
}

bool CMapData::is_teleport_at(int x, int y) const {
  // The tile grid reaches beyond the object window; a teleport outside the window is not reported.
  if (cell_at(x, y) == nullptr) return false;
  const MapTile* tile = tile_at(x, y);
  return tile != nullptr && tile->teleport != 0;
}

bool CMapData::is_water_at(int tile_x, int tile_y, int offset_x, int offset_y) const {
  // A point more than half a tile off the centre belongs to the neighbour.
  const auto floor_div = [](std::int64_t a) {
    // Rounds down for negative values too, where plain division would give 0 for -1 / 32. With the
    // 16 added, offsets -16 to 15 stay on the tile, 16 gives +1 and -17 gives -1.
    return a >= 0 ? a / 32 : -((-a + 31) / 32);
  };
  const std::int64_t x = tile_x + floor_div(std::int64_t{offset_x} + 16);
  const std::int64_t y = tile_y + floor_div(std::int64_t{offset_y} + 16);
  if (x < 0 || y < 0 || x >= map_size_x || y >= map_size_y || x >= kMapGridSize ||
      y >= kMapGridSize) {
    return false;
  }
  const MapTile& tile = *tile_at(static_cast<int>(x), static_cast<int>(y));
  if (tile.tile_sprite != 19) return false;
  // Frames are judged in rows of 20. Frame 45 has r = 5 and lies in 20 to 179, so it is water;
  // frame 46 has r = 6 and is below 160, so it is not; frame 170 has r = 10 and is.
  const int f = tile.tile_frame;
  const int r = f % 20;
  if (r <= 5) return f >= 20 && f <= 179;
  return f >= 160 && f <= 239 && r <= 17;
}

// Scans living ids only, not corpses. When nothing matches, the outputs keep their former values.
bool CMapData::find_object(std::uint16_t id, std::uint8_t& type, std::uint8_t& direction,
                           std::uint8_t* drawing_out, std::uint8_t* appearance_out,
                           std::string& name_out) const {
  for (const MapCell& cell : cells) {
    if (cell.object_id != id) continue;
    type = static_cast<std::uint8_t>(cell.object_type & 0xFF);
    direction = cell.animation.direction;
    if (drawing_out != nullptr) std::memcpy(drawing_out, cell.drawing.data(), kMapDrawingBytes);
    if (appearance_out != nullptr) {
      std::memcpy(appearance_out, cell.appearance.data(), kMapAppearanceBytes);
    }
    name_out = cell.name;
    return true;
  }
  return false;
}

bool CMapData::set_text_slot(std::uint16_t id, int x, int y, std::int32_t slot) {
  if (id == 0) return false;
  // (-10, -10): the caller knows no position, so only the full search runs.
  if (x != -10 || y != -10) {
    if (cell_at(x, y) == nullptr) return false;
    // The 9 by 9 tiles around the given position go first, so a match there wins over one
    // elsewhere in the window; cells past the edge come back null and are skipped.
    for (int tx = x - 4; tx <= x + 4; ++tx) {
      for (int ty = y - 4; ty <= y + 4; ++ty) {
        MapCell* cell = cell_at(tx, ty);
        if (cell != nullptr && attach_slot(*cell, id, slot)) return true;
      }
    }
  }
  for (MapCell& cell : cells) {
    if (attach_slot(cell, id, slot)) return true;
  }
  return false;
}

void CMapData::release_text_slot(int x, int y) {
  MapCell* cell = cell_at(x, y);
  if (cell == nullptr) return;
  release_slot(cell->text_slot);
  cell->text_slot = 0;
}

// Drops only the number; the text itself is not taken off the list here.
void CMapData::forget_corpse_text_slot(int x, int y) {
  if (MapCell* cell = cell_at(x, y)) cell->corpse_text_slot = 0;
}

int CMapData::remove_duplicate_object(std::uint16_t id, int keep_dx, int keep_dy) {
  // Cleared cells carry id 0, so without this test every one of them would count as a duplicate.
  if (id == 0) return 0;
  const MapCell* keep = cell_at_offset(keep_dx, keep_dy);
  int cleared = 0;
  for (MapCell& cell : cells) {
    // If the offset to keep lies outside the window, keep is null and every cell with the id is
    // cleared.
    if (&cell == keep || cell.object_id != id) continue;
    cell.clear_living_occupant();
    ++cleared;
  }
  return cleared;
}
