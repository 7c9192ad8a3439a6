#include "client/map3d/glsl/program_bodies.h"

namespace map3d::glsl {

const char* const fs_mask_layer = "";

}  // namespace map3d::glsl
