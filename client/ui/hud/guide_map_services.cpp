#include "client/ui/hud/guide_map_services.h"

#include <cmath>

#include "client/core/game.h"
#include "client/render/renderer.h"

namespace {
std::function<void(const InvasionMarkerDraw&)>& marker_observer() {
  static std::function<void(const InvasionMarkerDraw&)> observer;
  return observer;
}
}  // namespace

bool has_minimap_image(const CGame&) { return false; }

void step_minimap_zoom(CGame&, int) {}

bool quest_officer_icon_shown(const CGame&, int) { return false; }

int tutorial_map_targets(const CGame&, std::vector<std::pair<int, int>>& out, int) {
  out.clear();
  return 0;
}

void GuideMapOverlay::draw(CGame&, const FloatMapping&, float, int, int, int, int) {}

void draw_map_torches(qm::shared::render::IRenderer*, int, int, int, int, float, float, float,
                      float) {}

int direction_from_vector(float dx, float dy) {
  if (std::hypot(dx, dy) < 0.05f) return 0;
  // Angle clockwise from straight up, in degrees 0..360.
  double angle = std::atan2(static_cast<double>(dx), static_cast<double>(-dy)) * 180.0 /
                 3.14159265358979323846;
  if (angle < 0) angle += 360.0;
  return static_cast<int>(std::floor((angle + 22.5) / 45.0)) % 8 + 1;
}

void set_invasion_marker_observer(std::function<void(const InvasionMarkerDraw&)> observer) {
  marker_observer() = std::move(observer);
}

void draw_invasion_marker_at(CGame* game, int kind, float x, float y, int direction, bool moving,
                             float scale, std::uint32_t clock, std::uint32_t phase) {
  if (marker_observer()) {
    marker_observer()(InvasionMarkerDraw{kind, x, y, direction, moving, scale, clock, phase});
  }
  if (game != nullptr) game->draw_invasion_marker(kind, x, y, direction, moving, scale, clock, phase);
}

void CGame::draw_invasion_marker(int kind, float x, float y, int, bool, float scale,
                                 std::uint32_t, std::uint32_t) {
  // A plain square of the marker's size until the marker art lands.
  if (renderer == nullptr) return;
  const int size = static_cast<int>(22.0f * scale);
  const qm::shared::render::RgbaColor colour{static_cast<std::uint8_t>(200 + (kind % 2) * 55), 60,
                                             40, 230};
  renderer->fill_rect(static_cast<int>(x) - size / 2, static_cast<int>(y) - size / 2, size, size,
                      &colour);
}

bool CGame::start_walk_path(int, int) { return false; }

// Held until the portal has played; nothing plays it out yet.
void CGame::submit_after_portal(const char* line) {
  if (line != nullptr && line[0] != '\0') pending_chat_lines.emplace_back(line);
}
