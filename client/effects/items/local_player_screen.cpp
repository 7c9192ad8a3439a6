// Where the local player stands on the screen: the anchor of the effects
// drawn over the character after the world pass (potion burst, compact arcs).
#include <cmath>

#include "client/core/game.h"
#include "client/render/view_projection.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace {
constexpr int kTile = 32;
}  // namespace

bool CGame::local_player_screen_position(float& x, float& y) const {
  if (player == nullptr || map_data == nullptr) return false;
  float mx = 0.0f;
  float my = 0.0f;
  const MapCell* cell = map_data->cell_at(player->x, player->y);
  if (cell != nullptr && player->hp > 0 && cell->object_id == player->object_id) {
    // A broken slide must not throw the anchor across the screen.
    if (std::isfinite(cell->motion.offset_x) && std::isfinite(cell->motion.offset_y)) {
      mx = cell->motion.offset_x;
      my = cell->motion.offset_y;
    }
  }
  int slide_x = 0;
  int slide_y = 0;
  if (!blink_trail_offset(slide_x, slide_y)) slide_x = slide_y = 0;
  int origin_x = 0;
  int origin_y = 0;
  if (const Screen_OnGame* screen = get_game_screen()) {
    origin_x = (screen->view_tile_x + screen->view_origin_x) * kTile + screen->view_pixel_x;
    origin_y = (screen->view_tile_y + screen->view_origin_y) * kTile + screen->view_pixel_y;
  }
  const bool view3d = qm::shared::render::view_projection_state().view_active;
  x = std::trunc(camera.error_x) + static_cast<float>(player->x * kTile + slide_x) + std::trunc(mx) -
      static_cast<float>(origin_x) + (view3d ? mx - std::trunc(mx) : 0.0f);
  y = std::trunc(camera.error_y) + static_cast<float>(player->y * kTile + slide_y) + std::trunc(my) -
      static_cast<float>(origin_y) + (view3d ? my - std::trunc(my) : 0.0f);
  return true;
}
