// The abyss haze: stacked, drifting layers of dark noise over the chasms.
#include "client/map3d/render/later_passes.h"

namespace map3d {

void draw_mask_layers(scene_t&, float) {}

}  // namespace map3d
