// Where a sliding object stands between its tiles this frame.
#include <cmath>

#include "client/core/game.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/render/appearance_overrides.h"

namespace {

bool slides(int motion) { return motion == 0 || motion == 1 || motion == 2 || motion == 7; }

}  // namespace

void CGame::get_motion_offset(int cell_x, int cell_y, int& x, int& y, float& fraction_x,
                              float& fraction_y) const {
  x = y = 0;
  fraction_x = fraction_y = 0.0f;
  if (map_data == nullptr) return;
  const MapCell* cell = map_data->cell_at_offset(cell_x, cell_y);
  const int motion = current_object.motion;
  if (cell == nullptr || !slides(motion)) return;
  const float whole_x = std::trunc(cell->motion.offset_x);
  const float whole_y = std::trunc(cell->motion.offset_y);
  // A broken slide must not throw the object across the screen.
  if (!std::isfinite(whole_x) || !std::isfinite(whole_y) || std::fabs(whole_x) > 1.0e6f ||
      std::fabs(whole_y) > 1.0e6f) {
    return;
  }
  x = static_cast<int>(whole_x);
  y = static_cast<int>(whole_y);
  fraction_x = cell->motion.offset_x - whole_x;
  fraction_y = cell->motion.offset_y - whole_y;

  if (motion > 1 || player == nullptr || player->name.empty() ||
      loaded_name(current_object) != player->name) {
    return;
  }
  // A server correction eases the player from the shown tile to the
  // corrected one over 385 ms, cubic ease-out.
  int ease_x = 0;
  int ease_y = 0;
  if (blink_trail_offset(ease_x, ease_y)) {
    x += ease_x;
    y += ease_y;
  }
}
