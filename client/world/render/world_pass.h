// Pieces of the world object pass that other code and the tests reach: the
// projection anchor every world drawing sits under, and the once-per-frame
// repair of the local player's map cell.
#pragma once

#include <cstdint>
#include <functional>

#include "client/render/view_projection.h"

class CMapData;
class CPlayer;
struct MapCell;

// Copies the projection state into `saved`, then anchors the drawing at a
// world point: the anchored mode, the flag (depth for the 3D view), the
// moving flag (lifted over the terrain) and the sub-pixel offsets; every
// other option is cleared. The caller restores `saved` when done.
void push_world_anchor(qm::shared::render::SpriteDrawState& saved, float anchor_x, float anchor_y,
                       bool flag, float sub_x, float sub_y, bool moving = false);

// push_world_anchor for one scope.
class WorldAnchorScope {
 public:
  WorldAnchorScope(float anchor_x, float anchor_y, bool moving = false, float sub_x = 0.0f,
                   float sub_y = 0.0f) {
    push_world_anchor(saved_, anchor_x, anchor_y, true, sub_x, sub_y, moving);
  }
  ~WorldAnchorScope() { qm::shared::render::restore_sprite_draw_state(saved_); }
  WorldAnchorScope(const WorldAnchorScope&) = delete;
  WorldAnchorScope& operator=(const WorldAnchorScope&) = delete;

 private:
  qm::shared::render::SpriteDrawState saved_;
};

enum class SlotRepair {
  kNone,        // the player is where it belongs, or nothing may be done
  kMoved,       // a stale cell's object was moved to the player's tile
  kReinserted,  // the player was put back from its own record
};

// Makes the cell of the player's tile show the player: a cell elsewhere that
// holds its name gives its object up, or a missing player is put back (not
// at 0 hit points, nor over its own dead body). Cells are counted from the
// pivot the pass draws with.
SlotRepair repair_player_slot(CMapData& map, const CPlayer& player, int pivot_x, int pivot_y);

// Moves everything of a cell's living object into another cell and empties
// the first; the floating-text slot goes with it.
void move_living_object(MapCell& from, MapCell& to);

// The layers the pass drew, in order, as seen from outside (tests): each
// call names the layer, the map tile, the screen point and the object id.
enum class WorldPassStep { kGroundItem, kDeadBody, kLivingObject, kMapObject, kDynamicObject };
struct WorldPassEvent {
  WorldPassStep step = WorldPassStep::kGroundItem;
  int tile_x = 0;
  int tile_y = 0;
  int x = 0;
  int y = 0;
  std::uint16_t object_id = 0;
};
// An empty function turns the trace off.
void set_world_pass_trace(std::function<void(const WorldPassEvent&)> trace);
