// The local player must stand exactly in the cell of its own tile; a missed
// move can leave it in another cell of the window, which this puts right.
#include <string>

#include "client/base/logger.h"
#include "client/world/map/map_data.h"
#include "client/world/map/object_record.h"
#include "client/world/player/player_record.h"
#include "client/world/render/world_pass.h"

namespace {

// Nothing is built unless the log level is on, so the string work costs nothing in a normal frame.
// The stale and correct pairs are offsets from the pivot, while world is the map tile: with pivot
// x 100 and player x 112, correct shows 112 - 100 = 12.
void log_repair(const CPlayer& player, int pivot_x, int pivot_y, int fx, int fy, int ex, int ey) {
  if (!qm::logger::is_enabled(qm::logger::log)) return;
  std::string line = "[DispBugFix] resync player slot: stale=(" + std::to_string(fx) + "," +
                     std::to_string(fy) + ") -> correct=(" + std::to_string(ex) + "," +
                     std::to_string(ey) + ") pivot=(" + std::to_string(pivot_x) + "," +
                     std::to_string(pivot_y) + ") world=(" + std::to_string(player.x) + "," +
                     std::to_string(player.y) + ")";
  qm::logger::write(0, qm::logger::log, line);
}

}  // namespace

void push_world_anchor(qm::shared::render::SpriteDrawState& saved, float anchor_x, float anchor_y,
                       bool flag, float sub_x, float sub_y, bool moving) {
  namespace render = qm::shared::render;
  // The state is saved before anything changes, so anchors can nest: an inner one saves the outer
  // one's state and gives it back.
  saved = render::save_sprite_draw_state();
  render::SpriteDrawState anchored = saved;
  // Fresh options keep an outer anchor's offsets or lift from leaking in; state outside the
  // options carries over from the copy.
  anchored.options = render::ViewOptions{};
  anchored.options.anchor_locked = true;
  anchored.options.anchor_x = anchor_x;
  anchored.options.anchor_y = anchor_y;
  anchored.options.depth_refinement = flag;
  anchored.options.terrain_lift = moving;
  anchored.options.point_offset_x = sub_x;
  anchored.options.point_offset_y = sub_y;
  render::restore_sprite_draw_state(anchored);
}

void move_living_object(MapCell& from, MapCell& to) {
  // Moving a cell onto itself would end with its own record cleared below, so it is refused.
  if (&from == &to) return;
  // Whatever stood in the target cell is gone: its floating texts go too.
  if (to.text_slot != from.text_slot) to.clear_living_occupant();
  to.object_id = from.object_id;
  to.object_type = from.object_type;
  to.npc_type = from.npc_type;
  to.name = from.name;
  to.appearance = from.appearance;
  to.drawing = from.drawing;
  // The slot number is copied like the rest, so the texts keep floating over the object in its new
  // cell.
  to.text_slot = from.text_slot;
  to.status_start_ms = from.status_start_ms;
  to.status_kind = from.status_kind;
  to.status_frame = from.status_frame;
  to.status_frame_count = from.status_frame_count;
  to.action_args = from.action_args;
  to.animation = from.animation;
  to.motion = from.motion;
  // The text slot now belongs to the new cell: forgotten here, not released.
  clear_object_record(from);
}

// The name is the key, not the object id. The scan runs column by column and stops at the first
// match, so one call moves at most one stale cell.
SlotRepair repair_player_slot(CMapData& map, const CPlayer& player, int pivot_x, int pivot_y) {
  const int ex = player.x - pivot_x;
  const int ey = player.y - pivot_y;
  MapCell* expected = map.cell_at_offset(ex, ey);
  if (expected == nullptr || player.name.empty()) return SlotRepair::kNone;

  MapCell* found = nullptr;
  int fx = 0;
  int fy = 0;
  for (int dx = 0; dx < kObjectWindowSize && found == nullptr; ++dx) {
    for (int dy = 0; dy < kObjectWindowSize; ++dy) {
      MapCell* cell = map.cell_at_offset(dx, dy);
      if (!cell->name.empty() && cell->name == player.name) {
        found = cell;
        fx = dx;
        fy = dy;
        break;
      }
    }
  }

  if (found == expected) return SlotRepair::kNone;
  if (found != nullptr) {
    log_repair(player, pivot_x, pivot_y, fx, fy, ex, ey);
    // Read before the move, which clears the record it is read from.
    const std::uint16_t id = found->object_id;
    move_living_object(*found, *expected);
    // The id's index must lead to the cell it now stands in.
    if (id < kObjectIdTableSize && map.x_by_id[id] > 0) {
      // The index holds map tiles, not window offsets, hence player.x rather than ex. An id with
      // no positive x entry is left as it is.
      map.x_by_id[id] = player.x;
      map.y_by_id[id] = player.y;
    }
    return SlotRepair::kMoved;
  }

  if (player.hp < 1) return SlotRepair::kNone;
  // Both the id and the name must match; another character's body on the tile does not stop the
  // player from being put back.
  if (expected->corpse_id != 0 && expected->corpse_name == player.name) return SlotRepair::kNone;
  // Any other occupant's record is emptied first, so nothing of it mixes with the player's.
  clear_object_record(*expected);
  map.update_object(player.object_id, player.x, player.y,
                    static_cast<std::uint16_t>(player.appearance_type), player.direction,
                    player.drawing.data(), player.status.data(), player.name, 0, 0, 0, 0, 0, 0, -1,
                    0, false);
  return SlotRepair::kReinserted;
}
