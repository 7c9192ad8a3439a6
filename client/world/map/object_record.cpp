/*
 * Writes the living object's fields one by one, because MapCell::reset would also wipe the corpse
 * and the ground item beside it.
 */
#include "client/world/map/object_record.h"

#include "client/world/map/map_data.h"

void clear_object_record(MapCell& cell) {
  cell.object_id = 0;
  cell.object_type = 0;
  cell.npc_type = -1;
  cell.name.clear();
  cell.appearance.fill(0);
  cell.drawing.fill(0);
  cell.text_slot = 0;
  cell.status_kind = 0;
  cell.action_args.fill(0);
  cell.status_frame = 0;
  cell.status_frame_count = 0;
  cell.status_start_ms = 0;
  cell.animation.clear();
  cell.motion.clear();
}
