// Stand-ins until the filters land.
#include "client/effects/shaders/terrain_filters.h"

namespace qm::client {
void mask_morph_pass(float*, int, int, int, bool) {}
void mask_box_blur(float*, int, int) {}
void mask_blur_tiles(const float*, float*, int, int) {}
}  // namespace qm::client
