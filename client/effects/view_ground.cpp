/*
 * Projects a screen rectangle to four corner points through a replaceable function, and falls back
 * to the rectangle itself when none is set.
 */
#include "client/effects/view_ground.h"

#include <utility>

#include "client/base/static_reset.h"

namespace {
ProjectView3dFn& source() {
  static ProjectView3dFn fn;
  return fn;
}
// Dropping the function at static reset also releases whatever it captured.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { source() = nullptr; });
}  // namespace

void set_project_view3d_source(ProjectView3dFn fn) { source() = std::move(fn); }

// Temporary: the flat screen rectangle itself until the ground cast lands.
bool project_view3d(float x0, float y0, float x1, float y1, float out_x[4], float out_y[4],
                    float distance) {
  if (source()) return source()(x0, y0, x1, y1, out_x, out_y, distance);
  // Corners run top-left, top-right, bottom-right, bottom-left; distance plays no part here.
  out_x[0] = x0;
  out_y[0] = y0;
  out_x[1] = x1;
  out_y[1] = y0;
  out_x[2] = x1;
  out_y[2] = y1;
  out_x[3] = x0;
  out_y[3] = y1;
  return true;
}
