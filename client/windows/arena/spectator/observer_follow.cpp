// The observer's character walks after a freely panned view: the server only
// sends what lies around the character, so it has to keep up.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/windows/arena/spectator/spectator_camera.h"
#include "client/windows/arena/spectator/spectator_view_state.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"

namespace {

constexpr int kTile = 32;
// The server's observer view needs this many tiles to each side of the
// character, so it never walks nearer to an edge.
constexpr int kEdgeX = 12;
constexpr int kEdgeY = 9;
constexpr std::uint32_t kStepGapMs = 40;
// After the named target is dropped, and after a pause this long, the walk
// starts again from where the character really is.
constexpr std::uint32_t kRestartGapMs = 600;

// Far beyond any map; a camera out there is broken and takes no step.
constexpr float kCameraLimit = 1.0e7F;

int sign(int v) { return (v > 0) - (v < 0); }

bool usable(float v) { return std::isfinite(v) && std::fabs(v) < kCameraLimit; }

}  // namespace

void set_observer_target(const std::string& name) {
  SpectatorCameraState& s = spectator_camera_state();
  s.observer_target = name;
  s.free_camera = 0;
}

int step_toward_view_centre(const CMapData& map, int x, int y, int target_x, int target_y, int& dx,
                            int& dy) {
  dx = 0;
  dy = 0;
  const int width = map.map_size_x;
  const int height = map.map_size_y;
  const int tx = std::clamp(target_x, kEdgeX, std::max(kEdgeX, width - kEdgeX));
  const int ty = std::clamp(target_y, kEdgeY, std::max(kEdgeY, height - kEdgeY));
  if (std::abs(tx - x) <= 1 && std::abs(ty - y) <= 1) return 0;
  int sx = sign(tx - x);
  if (x + sx < kEdgeX || x + sx + kEdgeX > width) sx = 0;
  int sy = sign(ty - y);
  if (y + sy < kEdgeY || y + sy + kEdgeY > height) sy = 0;
  if (sx == 0 && sy == 0) return 0;
  // Indexed by (dx + 1) * 3 + (dy + 1).
  static constexpr int kDirections[9] = {8, 7, 6, 1, 0, 5, 2, 3, 4};
  dx = sx;
  dy = sy;
  return kDirections[(sx + 1) * 3 + (sy + 1)];
}

std::uint8_t CGame::observer_follow_step() {
  SpectatorCameraState& s = spectator_camera_state();
  if (s.free_camera == 0 || !check_view_restriction()) return 0;
  if (player == nullptr || map_data == nullptr) return 0;
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  const std::uint32_t since = now - s.last_step;
  if (since < (s.target_released != 0 ? kRestartGapMs : kStepGapMs)) return 0;
  s.target_released = 0;
  if (since >= kRestartGapMs) {
    s.walk_tile_x = player->x;
    s.walk_tile_y = player->y;
  }
  if (!usable(s.camera_x) || !usable(s.camera_y)) return 0;
  const SpectatorViewGeometry view = spectator_view_geometry();
  const auto centre_x =
      static_cast<int>(std::floor((static_cast<float>(view.centre_x) + s.camera_x) / kTile));
  const auto centre_y =
      static_cast<int>(std::floor((static_cast<float>(view.centre_y) + s.camera_y) / kTile));
  int dx = 0;
  int dy = 0;
  const int direction =
      step_toward_view_centre(*map_data, s.walk_tile_x, s.walk_tile_y, centre_x, centre_y, dx, dy);
  if (direction != 0) {
    s.walk_tile_x += dx;
    s.walk_tile_y += dy;
    s.last_step = now;
    if (!s.observer_target.empty()) {
      s.observer_target.clear();
      s.target_released = 1;
    }
  }
  return static_cast<std::uint8_t>(direction);
}
