// The map's own objects on a tile: trees with their shadows, snow and
// see-through rule, building shadows, see-through roofs, lamps and the night
// emitters of some buildings. The world pass reaches it through
// world_layers::draw_map_object; the functions below are shared by its files.
#pragma once

#include <cstdint>

#include "client/world/render/world_layer_hooks.h"

class CGame;
struct DrawnRect;
namespace qm::shared::sprite {
class ISprite;
}

namespace map_objects {

inline constexpr int kTreeFirst = 100;
inline constexpr int kTreeLast = 199;

// A frame box; `valid` is false for a frame outside the sheet.
struct FrameBox {
  bool valid = false;
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// The tile-sheet of `number`, the null sprite when the map names a missing one.
qm::shared::sprite::ISprite& tile_sheet(const CGame& game, int number);
// Where `frame` of `sheet` lands when drawn at (x, y); nothing is drawn.
FrameBox frame_box(const qm::shared::sprite::ISprite& sheet, int x, int y, int frame);

// The tree a simplified view shows for tree n.
int representative_tree(int n);
// The player box lies wholly inside the tree's box.
bool player_inside(const DrawnRect& player, const FrameBox& tree);
// The player box, trimmed to the body, overlaps the roof by 8 pixels or more
// on both axes.
bool player_under_roof(const DrawnRect& player, const FrameBox& roof);

// Tree m at (x - 16, y - 16): swaying when the view allows it, else still;
// see-through draws it at half opacity.
void draw_tree_body(CGame& game, int m, int x, int y, int frame, bool see_through);

struct TileObject {
  int tile_x = 0;
  int tile_y = 0;
  int x = 0;  // the tile's screen point
  int y = 0;
  int sprite = 0;
  int frame = 0;
};

// Trees 100..199. snow_on_ground: the in-game screen's snow flag is 1.
void draw_tree(CGame& game, const TileObject& object, bool player_drawn, bool snow_on_ground);

}  // namespace map_objects
