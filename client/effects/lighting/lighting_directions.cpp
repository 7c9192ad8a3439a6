/*
 * Finds how fixed light directions appear under the turned view by projecting two nearby ground
 * points and measuring the line between them on the screen. The sun's result is then cast back to
 * the ground to get the direction across its rays. Each step that fails leaves the default in
 * place.
 */
#include "client/effects/lighting/lighting_directions.h"

#include <cmath>

#include "client/map3d/world_turn_view.h"

namespace {

constexpr float kSunAngle = 42.0f * 3.14159265f / 180.0f;

}  // namespace

SunDirections default_sun_directions() {
  return SunDirections{GroundPoint{std::cos(kSunAngle), std::sin(kSunAngle)},
                       GroundPoint{-std::sin(kSunAngle), std::cos(kSunAngle)}};
}

SunDirections sun_directions(const WorldTurnView& view) {
  // Starting from the defaults lets each early return hand back a complete pair.
  SunDirections dirs = default_sun_directions();
  const float fx = view.origin_x + view.focus_x;
  const float fy = view.origin_y + view.focus_y;
  float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f, depth = 0.0f;
  if (!project_to_screen(view, fx, fy, 0.0f, ax, ay, depth)) return dirs;
  if (!project_to_screen(view, fx + 100.0f, fy, 0.0f, bx, by, depth)) return dirs;
  const float ox = bx - ax;
  const float oy = by - ay;
  if (!(std::sqrt(ox * ox + oy * oy) > 0.001f)) return dirs;
  // The angle of the projected x axis plus 42°: an axis image with ox = oy > 0 lies at 45°, so the
  // sun goes to 87°.
  const float a = std::atan2(oy, ox) + kSunAngle;
  dirs.screen = GroundPoint{std::cos(a), std::sin(a)};
  GroundPoint hit;
  // hit and the focus are both relative to the view origin, so they subtract directly. A ground
  // step of (3, 4) gives rays (-0.8, 0.6), a quarter turn from it. If the cast fails, screen stays
  // turned while rays keeps its default.
  if (unproject_to_ground(view, ax + dirs.screen.x * 100.0f, ay + dirs.screen.y * 100.0f, hit)) {
    const float gx = hit.x - view.focus_x;
    const float gy = hit.y - view.focus_y;
    const float length = std::sqrt(gx * gx + gy * gy);
    if (length > 0.001f && std::isfinite(length)) dirs.rays = GroundPoint{-gy / length, gx / length};
  }
  return dirs;
}

GroundPoint moon_beam_direction(const WorldTurnView& view) {
  const GroundPoint beam = default_beam_direction();
  const float fx = view.origin_x + view.focus_x;
  const float fy = view.origin_y + view.focus_y;
  const float p[3] = {fx - view.eye_x, fy - view.eye_y, -view.eye_height};
  const float depth = p[0] * view.forward[0] + p[1] * view.forward[1] + p[2] * view.forward[2];
  // The focus must lie at least 16 units ahead of the eye along the forward vector; NaN fails as
  // well.
  if (!(depth >= 16.0f)) return beam;
  float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f, d = 0.0f;
  if (!project_to_screen(view, fx, fy, 0.0f, ax, ay, d)) return beam;
  if (!project_to_screen(view, fx + beam.x * 100.0f, fy + beam.y * 100.0f, 0.0f, bx, by, d))
    return beam;
  const float ox = bx - ax;
  const float oy = by - ay;
  const float length = std::sqrt(ox * ox + oy * oy);
  if (!(length > 0.001f) || !std::isfinite(length)) return beam;
  return GroundPoint{ox / length, oy / length};
}
