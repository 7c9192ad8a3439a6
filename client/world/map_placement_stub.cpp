// Temporary bodies of the placement, view shift and sweep operations: enough
// for the window to hold objects until the full code replaces this file.
#include "client/world/map_data.h"

#include <algorithm>
#include <cstring>

bool CMapData::update_object(std::uint16_t id, int x, int y, std::uint16_t type,
                             std::uint8_t direction, const std::uint8_t* drawing,
                             const std::uint8_t* appearance, const std::string& name,
                             std::int16_t action, std::int16_t /*arg_a*/, std::int16_t /*arg_b*/,
                             std::int16_t /*arg_c*/, std::int32_t /*as_corpse*/,
                             std::uint8_t /*start_frame*/, std::int16_t npc_type,
                             std::int16_t /*arg_d*/, bool /*keep_running*/) {
  MapCell* target = cell_at(x, y);
  if (target == nullptr || id == 0) return false;
  // An object stands on one cell: any other copy goes.
  for (MapCell& cell : cells) {
    if (&cell != target && cell.object_id == id && cell.object_type != 0) {
      cell.object_id = 0;
      cell.object_type = 0;
      cell.npc_type = -1;
      cell.name.clear();
    }
  }
  target->object_id = id;
  target->object_type = static_cast<std::int16_t>(type);
  target->npc_type = npc_type;
  target->name = name;
  if (drawing != nullptr) std::memcpy(target->drawing.data(), drawing, kMapDrawingBytes);
  if (appearance != nullptr) std::memcpy(target->appearance.data(), appearance, kMapAppearanceBytes);
  target->animation.action = static_cast<std::uint8_t>(action);
  target->animation.direction = direction;
  if (id < kObjectIdTableSize) {
    x_by_id[id] = x;
    y_by_id[id] = y;
  }
  return true;
}

bool CMapData::evict_occupant(int /*dx*/, int /*dy*/, std::int16_t /*action*/, bool /*near*/) {
  return false;
}

int CMapData::step_duration(std::int16_t /*action*/, bool /*slowed*/, bool /*running_bonus*/,
                            bool /*haste*/, bool /*mounted*/) {
  return 536;
}

void CMapData::shift_view(std::uint8_t /*direction*/) {}

void CMapData::reset_for_map_enter() {
  for (MapCell& cell : cells) cell.reset();
  x_by_id.fill(0);
  y_by_id.fill(0);
  pivot_x = kNoView;
  pivot_y = kNoView;
}

void CMapData::sweep_ghosts(std::int16_t /*tile_x*/, std::int16_t /*tile_y*/) {}

bool CMapData::add_corpse(std::uint16_t /*id*/, std::int16_t x, std::int16_t y,
                          std::uint16_t /*type*/, std::uint8_t /*direction*/,
                          const std::uint8_t* /*drawing*/, const std::uint8_t* /*appearance*/,
                          const std::string& /*name*/, std::int16_t /*npc_type*/) {
  return cell_at(x, y) != nullptr;
}

bool CMapData::set_ground_item(std::int16_t x, std::int16_t y, std::int16_t /*item_id*/,
                               const std::uint8_t* /*record*/, std::uint8_t /*dropped*/,
                               std::uint32_t /*highlight_ms*/) {
  return cell_at(x, y) != nullptr;
}

bool CMapData::set_ground_object(std::int16_t x, std::int16_t y, std::uint16_t /*unused*/,
                                 std::int16_t /*kind*/, std::uint8_t /*spawned*/) {
  return cell_at(x, y) != nullptr;
}

std::array<std::uint8_t, kMapGroundItemBytes> CMapData::ground_item_record(
    const ItemDescription& /*item*/) {
  return {};
}

void MapCell::reset() {
  const std::uint32_t keep_ground_start = ground_object_start_ms;
  const auto keep_drift = ground_object_drift;
  const std::uint32_t keep_label_start = item_label_start_ms;
  const std::uint8_t keep_direction = corpse_direction;
  *this = MapCell{};
  appearance.fill(0);
  corpse_appearance.fill(0);
  drawing.fill(0);
  corpse_drawing.fill(0);
  ground_object_start_ms = keep_ground_start;
  ground_object_drift = keep_drift;
  item_label_start_ms = keep_label_start;
  corpse_direction = keep_direction;
}
