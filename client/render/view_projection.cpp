#include "client/render/view_projection.h"

namespace qm::shared::render {

// The 3D map view does not exist yet: every point keeps its 2D position.
bool project_world_point(float, float, AffineMap&) { return false; }

ViewProjectionFlags view_projection_flags() { return {}; }

}  // namespace qm::shared::render
