// What the 2D drawing code asks of the 3D map view: whether it applies at a
// point and the local affine map there.
#pragma once

namespace qm::shared::render {

// screen x = a*x + b*y + c, screen y = d*x + e*y + f.
struct AffineMap {
  float a = 1.f, b = 0.f, c = 0.f;
  float d = 0.f, e = 1.f, f = 0.f;

  float map_x(float x, float y) const { return a * x + b * y + c; }
  float map_y(float x, float y) const { return d * x + e * y + f; }
};

// False while the 3D map view is off or does not reach (x, y); `map` is then
// left as it was.
bool project_world_point(float x, float y, AffineMap& map);

struct ViewProjectionFlags {
  bool active = false;
  bool height_ramp = false;
  bool anchor_locked = false;
};
ViewProjectionFlags view_projection_flags();

}  // namespace qm::shared::render
