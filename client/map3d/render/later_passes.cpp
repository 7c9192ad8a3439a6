// The later passes' entry points; they draw nothing yet.
#include "client/map3d/render/later_passes.h"

namespace map3d {

void draw_grass(float, float, float) {}
void draw_mask_layers(scene_t&, float) {}
void draw_snow(scene_t&, float) {}

bool decal_list_empty() { return true; }
void draw_decals() {}

}  // namespace map3d
