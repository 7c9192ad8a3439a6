// Filled in with the storm's sand.
#include "client/map3d/render/sand.h"

#include "client/map3d/scene/scene.h"

namespace map3d {

const sand_record_t* sand_amounts() { return nullptr; }
std::uint64_t sand_revision() { return 0; }

void scene_t::update_sand(float) {}

}  // namespace map3d
