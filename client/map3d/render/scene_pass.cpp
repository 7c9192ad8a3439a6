// Filled in with the scene pass.
#include "client/map3d/scene/scene.h"

namespace map3d {

void scene_t::draw_scene(float, float, float, bool) {}
std::int32_t scene_t::highlighted_instance() const { return -1; }

}  // namespace map3d
